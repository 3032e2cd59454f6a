// The journal of a desktop data area: the SQLite file runs in write-ahead
// mode with full synchronisation, so a commit is durable once it returns,
// costs one sync of the log instead of three, and readers never block the
// writer (nor the writer them). The mode is kept in the file; the
// synchronisation is set on every writing connection.
//
//   db.Connect();
//   UseDesktopJournal(db);  // no-op on a server database
//
// Every program of a desktop area runs on the machine that holds its file:
// the write-ahead log needs shared memory, which a network share does not give.
#pragma once

class THdbc;

void UseDesktopJournal(THdbc& db);
