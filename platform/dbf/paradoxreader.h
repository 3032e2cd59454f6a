// A Paradox table (.db) read through pxlib, its memos from the .mb file by
// TParadoxMemoFile (pxlib is never given the memo file). The header and the
// chain of data blocks are checked first, so a damaged table raises
// ETableRead instead of reaching pxlib. Texts are decoded with the table's
// code page (1252 unless the header names another).
//
// Text() gives numbers as written, dates yyyy-mm-dd, times hh:mm:ss,
// timestamps "yyyy-mm-dd hh:mm:ss", logicals "True"/"False", memos and
// binary memos whole; bytes, graphics, OLE and formatted memos have no text.
#pragma once

#include <QString>
#include <memory>

#include "platform/dbf/tablereader.h"

// Raises ETableRead.
std::unique_ptr<TTableReader> OpenParadoxTable(const QString& path);
