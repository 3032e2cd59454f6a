// Paints a pivot's grid on a printer (or a preview's printer), page after
// page: the grid is cut into blocks of rows and of columns that fit a page,
// down first, then across, and every page repeats the header rows and
// columns of its block.
//
//   QPrinter printer;
//   int pages = PrintCubeGrid(printer, view->Grid());
#pragma once

class QPrinter;
class TCubeGrid;

// Returns the number of pages painted.
int PrintCubeGrid(QPrinter& printer, const TCubeGrid& grid);
