// Puts a window in the middle of the screen it is on (the primary screen
// when it is on none yet).
//
//   void TDialogX::showEvent(QShowEvent* e) { QDialog::showEvent(e); CentreOnScreen(this); }
#pragma once

class QWidget;

void CentreOnScreen(QWidget* window);
