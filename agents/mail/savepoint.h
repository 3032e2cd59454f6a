// A savepoint in the transaction the connection runs: the work done since it
// was set is undone alone by Rollback, or when it goes out of scope without
// Keep, and the transaction goes on with the work before it. A kept
// savepoint costs no statement: it ends with the transaction.
//
//   TTransaction t(db);
//   for (const Item& item : group) {
//       TSavepoint one(db);
//       try { Write(item); one.Keep(); } catch (const EOdbcError& e) { one.Rollback(); ... }
//   }
//   t.Commit();
#pragma once

class THdbc;

namespace quenmail {

class TSavepoint {
public:
    explicit TSavepoint(THdbc& db);
    ~TSavepoint();
    TSavepoint(const TSavepoint&) = delete;
    TSavepoint& operator=(const TSavepoint&) = delete;

    void Keep() { done_ = true; }
    void Rollback();

private:
    THdbc& db_;
    bool done_ = false;
};

}  // namespace quenmail
