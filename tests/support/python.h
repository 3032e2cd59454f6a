// Runs a Python 3 script of the system's Python (with its csv, dbf and
// dbfread modules) over some arguments, for files written or read by a tool
// other than ours; what it printed.
//
//   RunPython("import csv, sys\n...", {path});
#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

inline QByteArray RunPython(const QString& script, const QStringList& args = {}) {
    QProcess py;
    py.start("/usr/bin/python3", QStringList{"-W", "ignore", "-c", script} + args);
    EXPECT_TRUE(py.waitForFinished(60000));
    EXPECT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    return py.readAllStandardOutput();
}
