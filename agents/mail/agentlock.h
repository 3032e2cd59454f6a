// Only one e-mail agent works on a data area at a time: two would read the
// same mailboxes and send the same queue rows. The lock is held for the
// agent's life and dies with it: for a desktop data area a lock file
// (QUENMAIL.LCK) in the database directory held with an advisory lock, for a
// PostgreSQL data area a session advisory lock, for other servers a global
// temporary table that lives as long as the agent's connection.
//
//   TAgentLock lock;
//   if (!lock.Take(data.Hdbc1)) { Log("...already running..."); quit(); }
#pragma once

#include <QString>

class THdbc;

namespace quenmail {

class TAgentLock {
public:
    TAgentLock() = default;
    ~TAgentLock();
    TAgentLock(const TAgentLock&) = delete;
    TAgentLock& operator=(const TAgentLock&) = delete;

    // True when this agent now holds the data area's lock; false when
    // another agent holds it. Errors of the database or the file system
    // pass out.
    bool Take(THdbc& db);
    void Release();
    bool Held() const { return held_; }

private:
    enum class Kind { None, File, Advisory, TempTable };
    Kind kind_ = Kind::None;
    bool held_ = false;
    int fd_ = -1;
    THdbc* db_ = nullptr;
};

}  // namespace quenmail
