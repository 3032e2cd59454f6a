// The calls the cube benchmarks analyse: clients, departments and contacts
// (codes shared between clients), users and call types, and `calls` calls
// spread over them and over three years; and the database's own count of
// client x status over the record source's joins.
//
//   SeedCubeBenchCalls(db, 1000000);
//   qint64 total = GroupByClientAndStatus(db);
#pragma once

#include <QDateTime>
#include <QStringList>
#include <functional>

#include "framework/calls/callcube.h"
#include "platform/odbc/bulkinsert.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"

namespace cubebench {

inline constexpr int kClients = 200;
inline constexpr int kDepartments = 5;  // per client, codes shared between clients
inline constexpr int kContacts = 20;    // per client, codes shared between clients
inline constexpr int kUsers = 60;
inline constexpr int kMajors = 20;
inline constexpr int kMinors = 100;

inline void Bulk(THdbc& db, const QString& table, const QStringList& columns, qint64 rows,
                 const std::function<QVariantList(qint64)>& row) {
    TBulkInsert bulk(db, table, columns);
    for (qint64 i = 0; i < rows; ++i) bulk.Add(row(i));
    bulk.Finish();
}

inline void SeedCubeBenchCalls(THdbc& db, qint64 calls) {
    Bulk(db, "qxclient", {"code", "clname"}, kClients, [](qint64 i) {
        return QVariantList{QString("CL%1").arg(i), QString("Client %1").arg(i)};
    });
    Bulk(db, "qxclidep", {"cl_code", "depcode", "depname"}, kClients * kDepartments, [](qint64 i) {
        const qint64 c = i / kDepartments, d = i % kDepartments;
        return QVariantList{QString("CL%1").arg(c), QString("D%1").arg(d),
                            QString("Department %1 of %2").arg(d).arg(c)};
    });
    Bulk(db, "qxclicon", {"cl_code", "clpercode", "surname"}, kClients * kContacts, [](qint64 i) {
        const qint64 c = i / kContacts, p = i % kContacts;
        return QVariantList{QString("CL%1").arg(c), QString("P%1").arg(p),
                            QString("Surname %1").arg(i % 997)};
    });
    Bulk(db, "qxusers", {"code", "sname"}, kUsers, [](qint64 i) {
        return QVariantList{QString("U%1").arg(i), QString("User %1").arg(i)};
    });
    Bulk(db, "qxptmajr", {"code", "descmajr"}, kMajors, [](qint64 i) {
        return QVariantList{QString("M%1").arg(i), QString("Major %1").arg(i)};
    });
    Bulk(db, "qxptminr", {"code", "maj_code", "descminr"}, kMinors, [](qint64 i) {
        return QVariantList{QString("N%1").arg(i), QString("M%1").arg(i % kMajors),
                            QString("Minor %1").arg(i)};
    });
    const QDateTime start(QDate(2022, 1, 1), QTime(9, 0));
    Bulk(db, "qxcalls",
         {"callnumber", "stat", "client_co", "cldep_co", "clper_co", "currasgn", "typemajr",
          "typeminr", "dateopen", "analy_1", "analy_2", "analy_3", "priority", "covintsla",
          "covextsla"},
         calls, [&](qint64 i) {
             const quint64 h = quint64(i) * 2654435761u;
             const QDate opened = start.date().addDays(qint64(h % 1095));
             return QVariantList{i + 1,
                                 (h >> 3) % 3 ? "C" : "O",
                                 QString("CL%1").arg((h >> 5) % kClients),
                                 QString("D%1").arg((h >> 13) % kDepartments),
                                 QString("P%1").arg((h >> 17) % kContacts),
                                 QString("U%1").arg((h >> 7) % kUsers),
                                 QString("M%1").arg((h >> 11) % kMajors),
                                 QString("N%1").arg((h >> 19) % kMinors),
                                 QDateTime(opened, start.time()),
                                 opened.year(),
                                 opened.month(),
                                 opened.weekNumber(),
                                 50,
                                 0,
                                 0};
         });
}

// The database's count of the calls per value of the columns (as the
// record source names them) over the record source's joins; the total.
inline qint64 GroupByCallColumns(THdbc& db, const QStringList& columns) {
    const QString source = CallCubeRecordSource();
    const QString from = source.mid(source.indexOf(" from "));
    const QString list = columns.join(", ");
    THstmt s(db);
    s.SetSQL("select " + list + ", count(qxcalls.callnumber)" + from + " group by " + list);
    s.Execute();
    qint64 total = 0;
    while (s.Fetch()) total += s.Column(int(columns.size())).toLongLong();
    return total;
}

// ... of client x status.
inline qint64 GroupByClientAndStatus(THdbc& db) {
    return GroupByCallColumns(db, {"qxclient.clname", "qxcalls.stat"});
}

// ... over the cube's ten dimensions: every field of the record source but
// the call number it counts.
inline qint64 GroupByTenDimensions(THdbc& db) {
    return GroupByCallColumns(
        db, {"qxcalls.stat", "qxclicon.surname", "qxclient.clname", "qxclidep.depname",
             "qxusers.sname", "qxptmajr.descmajr", "qxptminr.descminr", "qxcalls.analy_1",
             "qxcalls.analy_2", "qxcalls.analy_3"});
}

}  // namespace cubebench
