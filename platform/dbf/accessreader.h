// Tables of an Access database file (.mdb, and .accdb without encryption),
// read only, through libmdb. Each file's start is checked against its size
// before the library sees it, and the library itself runs in a child
// process (TIsolatedReader), so a damaged file raises ETableRead and never
// takes the program down.
//
// Text() gives: texts and memos whole; numbers as written ("-3", "2.5",
// currency with four decimals); dates "yyyy-MM-dd", with " hh:mm:ss" when
// the value has a time of day; yes/no "True"/"False"; OLE and binary values
// byte for byte (Latin-1). NULL values are IsNull; an empty text is not.
// Field types use the dBase letters: C text, M memo, I whole numbers,
// B floating, Y currency, N decimal, T date/time, L yes/no, G binary and OLE.
#pragma once

#include <QStringList>
#include <memory>

#include "platform/dbf/tablereader.h"

// The names of the user tables, in catalogue order (no system tables,
// queries or links). Raises ETableRead.
QStringList ListAccessTables(const QString& path);

// The records of one table (its name in any case). Raises ETableRead.
std::unique_ptr<TTableReader> OpenAccessTable(const QString& path, const QString& table);
