// Keeps SQL from loading shared libraries into this process.
//
// SQLite's load_extension() loads a library and runs its code; the SQLite
// ODBC driver switches it on for every connection it opens. Statement texts
// that users store (saved queries, report files, escalation conditions) and
// the SQL worksheet all run through the driver, so this guard replaces the
// function on every SQLite connection the process opens with one that
// refuses, whatever the driver switched on.
//
//   GuardSqliteConnections();  // once, before the first connection
//   // select load_extension('x.so') now fails with kLoadExtensionRefused
#pragma once

// The error every refused load gives.
extern const char kLoadExtensionRefused[];

// Installs the guard for every SQLite connection opened later in this
// process. Safe to call any number of times.
void GuardSqliteConnections();
