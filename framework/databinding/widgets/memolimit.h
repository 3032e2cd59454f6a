// Keeps a memo's text to a number of characters, as a line edit's maximum
// length does. Calling it again changes the limit; 0 removes it.
//
//   LimitMemoLength(MemComments, field.Size());
#pragma once

class QPlainTextEdit;

void LimitMemoLength(QPlainTextEdit* memo, int limit);
