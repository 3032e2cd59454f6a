// A progress report for benchmarks: shows nothing, keeps the error lines a
// run adds, so the benchmark can print or count them.
#pragma once

#include <QStringList>

#include "admin/shell/progressreport.h"

class QuietProgress : public TProgressReport {
public:
    void BeginRun(const QString&, int) override {}
    void BeginTable(const QString&) override {}
    void RowPercent(int) override {}
    void TableDone() override {}
    void AddError(const QString& line) override { errors << line; }
    void AddCommand(const QString&) override {}
    void FinishRun() override {}
    QStringList errors;
};
