// What the tests of database creation and moving share: a progress report
// that records each step, a target database registered as a data source,
// awkward rows written into a data area, and a table-by-table picture of a
// database to compare copies by.
#pragma once

#include <gtest/gtest.h>

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <cmath>
#include <memory>

#include "admin/shell/progressreport.h"
#include "framework/schema/dictionary.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"
#include "platform/odbc/selectvalue.h"
#include "tests/support/backends.h"
#include "tests/support/dataarea.h"
#include "tests/support/installation.h"
#include "tests/support/seeds.h"

// Each report as one line: "run <caption> <n>", "table <text>", "percent
// <n>", "done", "error <line>", "command <sql>", "finish", "return".
class RecordingProgress : public TProgressReport {
public:
    void BeginRun(const QString& caption, int tableCount) override {
        lines << QStringLiteral("run %1 %2").arg(caption).arg(tableCount);
    }
    void BeginTable(const QString& table) override { lines << QStringLiteral("table ") + table; }
    void RowPercent(int percent) override { lines << QStringLiteral("percent %1").arg(percent); }
    void TableDone() override { lines << QStringLiteral("done"); }
    void AddError(const QString& line) override { lines << QStringLiteral("error ") + line; }
    void AddCommand(const QString& sql) override { lines << QStringLiteral("command ") + sql; }
    void FinishRun() override { lines << QStringLiteral("finish"); }
    void ReturnTo(QWidget* window) override {
        returnTo = window;
        lines << QStringLiteral("return");
    }
    QWidget* returnTo = nullptr;

    QStringList lines;
    // The error lines, in order.
    QStringList Errors() const {
        QStringList out;
        for (const QString& l : lines)
            if (l.startsWith(QLatin1String("error "))) out << l.mid(6);
        return out;
    }
    // The per cents reported for the table whose line ends with "(code)".
    QList<int> PercentsOf(const QString& code) const {
        QList<int> out;
        bool in = false;
        for (const QString& l : lines) {
            if (l.startsWith(QLatin1String("table ")))
                in = l.endsWith(QStringLiteral("(%1)").arg(code));
            else if (in && l.startsWith(QLatin1String("percent ")))
                out << l.mid(8).toInt();
        }
        return out;
    }
};

// An empty database (or a data area when filled) and a data source for it.
class TargetDatabase {
public:
    explicit TargetDatabase(Backend b, bool filled = false)
        : db_(filled ? std::make_unique<TestDataArea>(b) : std::make_unique<TestDatabase>(b)),
          install_(std::make_unique<TestInstallation>(*db_, QStringLiteral("QxTarget"))) {}
    QString Dsn() const { return install_->Dsn(); }
    QString IniFile() const { return install_->IniFile(); }
    QString Kind() const { return db_->Kind(); }
    std::unique_ptr<THdbc> Connect() const { return db_->Connect(); }
    const TestDatabase& Database() const { return *db_; }

private:
    std::unique_ptr<TestDatabase> db_;
    std::unique_ptr<TestInstallation> install_;
};

namespace upsizetest {

inline QString Fill(const QString& start, int length) {
    static const QString pattern = QStringLiteral("it's: \"Zürich\" ñ ∑ — ok; ");
    QString v = start;
    while (v.size() < length) v += pattern;
    return v.left(length);
}

inline QVariant AwkwardValue(const TDictField& f, int row, bool nulls) {
    if (nulls && f.allowblank == QLatin1String("T")) return QVariant();
    if (f.field_type == QLatin1String("C")) {
        if (f.field_len < 4) return QStringLiteral("%1é'").arg(row).left(f.field_len);
        return Fill(QStringLiteral("%1'%2:").arg(row).arg(f.field_name), f.field_len);
    }
    if (f.field_type == QLatin1String("M")) {
        QString memo;
        for (int i = 0; memo.size() < 20000; ++i)
            memo += QStringLiteral("line %1: it's \"quoted\", Grüße ∑ :name ::x\n").arg(i);
        return memo;
    }
    if (f.field_type == QLatin1String("N")) {
        const int whole = qMin(f.field_len - f.field_dec, 12);
        const qint64 big = whole > 1 ? qint64(std::pow(10.0, whole - 1)) : 0;
        if (f.field_dec <= 0) return big + row;
        const double fraction = f.field_dec >= 2 ? 0.01 * ((row * 37 + 3) % 100) : 0.1 * (row + 1);
        return double(big + row) + fraction;
    }
    if (f.field_type == QLatin1String("D"))
        return QDateTime(QDate(1999 + row, 12, 31), QTime(23, 59, 58));
    if (f.field_type == QLatin1String("L"))
        return row % 2 ? QStringLiteral("T") : QStringLiteral("F");
    return QVariant();
}

}  // namespace upsizetest

// Five rows in each of calls, actions, clients, contacts and SLAs, every
// column filled: texts as long as their columns with quotes, colons and
// non-ASCII letters, long memos, dates, decimals; one row with NULLs
// wherever a column may be empty.
inline QStringList AwkwardTables() {
    return {QStringLiteral("QXCALLS"), QStringLiteral("QXACTION"), QStringLiteral("QXCLIENT"),
            QStringLiteral("QXCLICON"), QStringLiteral("QXSLAHED")};
}

inline void WriteAwkwardRows(THdbc& db, const TDictionary& dict) {
    for (const QString& table : AwkwardTables()) {
        const QStringList keys = dict.KeyColumns(table);
        for (int row = 0; row < 5; ++row) {
            QVariantMap values;
            for (const TDictField* f : dict.StoredFields(table)) {
                const bool key = keys.contains(f->field_name.toUpper());
                values[f->field_name.toLower()] =
                    upsizetest::AwkwardValue(*f, row, row == 3 && !key);
            }
            SeedRow(db, table.toLower(), values);
        }
    }
}

// Every row of a table keyed by its key columns, each column's value by
// name in a form that compares across databases.
using TableRows = QMap<QString, QMap<QString, QString>>;

inline QString Comparable(const TDictField* f, const QVariant& v) {
    if (!v.isValid() || v.isNull()) return QStringLiteral("<null>");
    if (!f) return v.toString();
    if (f->field_type == QLatin1String("N"))
        return QString::number(v.toDouble(), 'f', qMax(0, f->field_dec));
    if (f->field_type == QLatin1String("D")) {
        if (v.metaType().id() == QMetaType::QDateTime)
            return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return v.toString().replace(QLatin1Char('T'), QLatin1Char(' ')).left(19);
    }
    return v.toString();
}

inline TableRows ReadTable(THdbc& db, const TDictionary& dict, const QString& code) {
    THstmt st(db);
    st.SetSQL(QStringLiteral("select * from %1").arg(code.toLower()));
    st.Execute();
    const QStringList keys = dict.KeyColumns(code);
    TableRows rows;
    int n = 0;
    while (st.Fetch()) {
        QMap<QString, QString> row;
        for (int c = 0; c < st.ColumnCount(); ++c) {
            const QString name = st.ColumnInfo(c).name.toUpper();
            row[name] = Comparable(dict.Field(code + name), st.Column(c));
        }
        QStringList key;
        for (const QString& k : keys) key << row.value(k);
        if (keys.isEmpty()) key << QStringList(row.values()).join(QLatin1Char('|'));
        QString id = key.join(QLatin1Char('|'));
        if (rows.contains(id)) id += QStringLiteral("#%1").arg(++n);
        rows[id] = row;
    }
    return rows;
}

inline qint64 CountRows(THdbc& db, const QString& table) {
    return SelectValue(db, QStringLiteral("select count(*) from %1").arg(table.toLower()))
        .toLongLong();
}

// Every dictionary table of a and b holds the same rows.
inline void ExpectSameTables(THdbc& a, THdbc& b, const TDictionary& dict) {
    for (const TDictTable& t : dict.Tables()) {
        const TableRows left = ReadTable(a, dict, t.code);
        const TableRows right = ReadTable(b, dict, t.code);
        ASSERT_EQ(left.keys(), right.keys()) << t.code.toStdString();
        for (auto row = left.begin(); row != left.end(); ++row)
            for (auto col = row.value().begin(); col != row.value().end(); ++col)
                EXPECT_EQ(col.value(), right[row.key()].value(col.key(), "<missing>"))
                    << t.code.toStdString() << " row " << row.key().left(40).toStdString()
                    << " column " << col.key().toStdString();
    }
}
