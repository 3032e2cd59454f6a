// Writes a pivot's cells to an Excel workbook (.xlsx): one sheet, the
// grid's texts as strings and its counts as numbers. Throws ECubeFileError
// when the file cannot be written.
//
//   WriteCubeGridXlsx(TCubeGrid::Of(cube), "/tmp/calls.xlsx");
#pragma once

#include <QString>

class TCubeGrid;

void WriteCubeGridXlsx(const TCubeGrid& grid, const QString& path);
