// What the export wizard's tests share: a database of the test's kind with
// a table "calls" of 25 records to export and files written beside it.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QStringList>
#include <memory>

#include "platform/odbc/hdbc.h"
#include "tests/support/backends.h"
#include "tests/support/testapp.h"

class ExportCallsTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        TestApplication();
        base_ = std::make_unique<TestDatabase>(GetParam());
        db_ = base_->Connect();
    }

    // Calls 1001 to 1025, status "O", opened on 5 March 2026 at 10:00, each
    // described "Printer <1 to 25>" followed by `describedAfter`. Columns
    // after these are `moreColumns` (", cost numeric(8,2)"), every record
    // holding `moreValues` in them (", 12.75").
    void CreateCalls(const QString& describedAfter = {}, const QString& moreColumns = {},
                     const QString& moreValues = {}) {
        db_->ExecSQL(
            "create table calls (callnumber integer, probdesc varchar(40), stat varchar(1), "
            "dateopen timestamp" +
            moreColumns + ")");
        for (int i = 1; i <= 25; ++i) {
            db_->ExecSQL(
                QStringLiteral("insert into calls values (%1, 'Printer %2").arg(1000 + i).arg(i) +
                describedAfter + "', 'O', {ts '2026-03-05 10::00::00'}" + moreValues + ")");
        }
    }

    QString Path(const QString& name) const { return QDir(base_->Dir()).filePath(name); }

    std::unique_ptr<TestDatabase> base_;
    std::unique_ptr<THdbc> db_;
};
