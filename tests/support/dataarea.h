// A fresh Quenrix database made from the delivered rows, on either backend:
// what every test of the programs starts from. Its ADMIN has the tool bar,
// task bar and tips switched off, so that a window test sees no tip of the
// day; a new area made by the set-up has them on.
//
//   TestDataArea area(Backend::Sqlite);
//   auto db = area.Connect();
#pragma once

#include "tests/support/backends.h"

class TestDataArea : public TestDatabase {
public:
    explicit TestDataArea(Backend b, const QString& adminPassword = QStringLiteral("secret"));
    QString AdminPassword() const { return adminPassword_; }

private:
    QString adminPassword_;
};

// Writes <dir>/quendata.ini, a data-area file that lists `database` as
// "Main" under the data source name `dsn`, and returns its path.
QString WriteMainDataAreaFile(const QString& dir, const QString& dsn, const TestDatabase& database);

// The source tree's data/ folder.
QString SourceDataDir();
