// Keeps what the user types into a code editor in upper case, the cursor
// staying where it was.
//
//   KeepUpperCase(ui.EditCode);
#pragma once

class QLineEdit;

void KeepUpperCase(QLineEdit* edit);
