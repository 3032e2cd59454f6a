// Calls for the analysis cube's tests: two clients that share a department
// code and a contact code, two assignees, two major and minor types, open
// and closed calls over two years, one call lacking every reference and one
// whose references lead nowhere. CountByDatabase gives the database's own
// count of the calls per pair of cube fields over the same lookups.
//
//   SeedCubeCalls(db);
//   QMap<QStringList, qint64> byClientAndStatus = CountByDatabase(db, "clname", "stat");
#pragma once

#include <QDate>
#include <QDateTime>
#include <QMap>
#include <QStringList>

#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"
#include "tests/support/seeds.h"

inline void SeedCubeCall(THdbc& db, qint64 number, const QVariantMap& columns) {
    QVariantMap row = {{"callnumber", number},
                       {"stat", "O"},
                       {"open_by", "ADMIN"},
                       {"priority", 50},
                       {"covintsla", 0},
                       {"covextsla", 0},
                       {"dateopen", QDateTime(QDate(2024, 12, 30), QTime(9, 0))}};
    for (auto it = columns.begin(); it != columns.end(); ++it) row[it.key()] = it.value();
    SeedRow(db, QStringLiteral("qxcalls"), row);
}

// Writes the reference rows and `calls` generated calls (at least 40 make
// every combination appear), numbered from 1; then the two odd ones.
inline void SeedCubeCalls(THdbc& db, int calls = 60) {
    SeedClient(db, "ACME", "Acme Corp")
        .Department("IT", "Acme IT")
        .Contact("BOB", {{"surname", "Smith"}});
    SeedClient(db, "BETA", "Beta Ltd")
        .Department("IT", "Beta IT")
        .Contact("BOB", {{"surname", "Brown"}});
    SeedClient::Of(db, "BETA").Department("HR", "Beta HR").Contact("ANN", {{"surname", "Jones"}});
    SeedUser(db, "JANE").Columns({{"sname", "Doe"}}).Insert();
    SeedUser(db, "TOM").Columns({{"sname", "Hill"}}).Insert();
    SeedRow(db, "qxptmajr", {{"code", "HW"}, {"descmajr", "Hardware"}});
    SeedRow(db, "qxptmajr", {{"code", "SW"}, {"descmajr", "Software"}});
    SeedRow(db, "qxptminr", {{"code", "PRN"}, {"maj_code", "HW"}, {"descminr", "Printer"}});
    SeedRow(db, "qxptminr", {{"code", "WORD"}, {"maj_code", "SW"}, {"descminr", "Word"}});

    const QStringList clients = {"ACME", "BETA", "BETA"};
    const QStringList departments = {"IT", "IT", "HR"};
    const QStringList contacts = {"BOB", "BOB", "ANN"};
    for (int i = 0; i < calls; ++i) {
        const QDate opened = QDate(2023, 1, 1).addDays(i * 13 % 700);
        const int who = i % 3;
        SeedCubeCall(db, i + 1,
                     {{"stat", i % 4 == 0 ? "C" : "O"},
                      {"client_co", clients[who]},
                      {"cldep_co", departments[who]},
                      {"clper_co", contacts[who]},
                      {"currasgn", i % 5 == 0 ? "TOM" : "JANE"},
                      {"typemajr", i % 2 ? "HW" : "SW"},
                      {"typeminr", i % 2 ? "PRN" : "WORD"},
                      {"dateopen", QDateTime(opened, QTime(9, 0))},
                      {"analy_1", opened.year()},
                      {"analy_2", opened.month()},
                      {"analy_3", opened.weekNumber()}});
    }
    // No references at all, and references to rows that do not exist.
    SeedCubeCall(db, calls + 1, {{"stat", "O"}});
    SeedCubeCall(db, calls + 2,
                 {{"stat", "C"},
                  {"client_co", "GONE"},
                  {"cldep_co", "IT"},
                  {"clper_co", "BOB"},
                  {"currasgn", "NOBODY"},
                  {"typemajr", "XX"},
                  {"typeminr", "YY"},
                  {"analy_1", 2024},
                  {"analy_2", 12},
                  {"analy_3", 52}});
}

// A value as the cube shows it: null as "", whole numbers without decimals.
inline QString CubeMemberText(const QVariant& v) {
    if (v.isNull()) return QString();
    bool whole = false;
    const double d = v.toString().toDouble(&whole);
    if (whole && d == qint64(d) && v.typeId() != QMetaType::QString)
        return QString::number(qint64(d));
    return v.toString();
}

// The number of calls per pair of values of two cube fields, counted by the
// database over the calls and their lookups (departments and contacts
// within the call's client). Null and "" are one value.
inline QMap<QStringList, qint64> CountByDatabase(THdbc& db, const QString& a, const QString& b) {
    const QMap<QString, QString> column = {{"stat", "c.stat"},          {"surname", "p.surname"},
                                           {"clname", "k.clname"},      {"depname", "d.depname"},
                                           {"sname", "u.sname"},        {"descmajr", "ma.descmajr"},
                                           {"descminr", "mi.descminr"}, {"analy_1", "c.analy_1"},
                                           {"analy_2", "c.analy_2"},    {"analy_3", "c.analy_3"}};
    THstmt s(db);
    s.SetSQL(QStringLiteral(
                 "select %1, %2, count(c.callnumber) from qxcalls c "
                 "left join qxclient k on k.code = c.client_co "
                 "left join qxclidep d on d.cl_code = c.client_co and d.depcode = c.cldep_co "
                 "left join qxclicon p on p.cl_code = c.client_co and p.clpercode = c.clper_co "
                 "left join qxusers u on u.code = c.currasgn "
                 "left join qxptmajr ma on ma.code = c.typemajr "
                 "left join qxptminr mi on mi.code = c.typeminr "
                 "group by %1, %2")
                 .arg(column.value(a), column.value(b)));
    s.Execute();
    QMap<QStringList, qint64> counts;
    while (s.Fetch())
        counts[{CubeMemberText(s.Column(0)), CubeMemberText(s.Column(1))}] +=
            s.Column(2).toLongLong();
    return counts;
}
