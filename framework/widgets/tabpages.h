// Notebook page captions: a page that lists rows shows its caption blue,
// an empty one black.
//
//   MarkTabPage(PageControl1, tsContracts, !contracts.IsEmpty());
#pragma once

class QTabWidget;
class QWidget;

// Nothing happens when the page is not on the notebook.
void MarkTabPage(QTabWidget* notebook, QWidget* page, bool marked);
