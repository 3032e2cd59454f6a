// How fast the audit viewer opens over a long system log: 1,000,000 lines of
// 50 users, on each database kind. Timed: the window's first screen (user
// list and first page), a switch to one user, and a page further down, each
// beside the raw "select * from qxsyslog order by lgdatetime" (and the same
// for one user) with the same row limit.
//
//   bench_audit_view_bench [sqlite|postgres] [lines]     (default: 1000000)
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <cstdio>
#include <functional>

#include "bench/besttime.h"
#include "bench/rounds.h"
#include "bench/runkinds.h"
#include "client/users/auditlogmodel.h"
#include "client/users/widgets/auditview.h"
#include "framework/app/clock.h"
#include "framework/login/logincontext.h"
#include "framework/sql/sqldialect.h"
#include "platform/odbc/bulkinsert.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"
#include "tests/support/dataarea.h"
#include "tests/support/testapp.h"

namespace {

// User wraps any index into these codes: User(57) is "U07".
constexpr int kUsers = 50;

QString User(int i) { return QStringLiteral("U%1").arg(i % kUsers, 2, 10, QLatin1Char('0')); }

// Each bulk insert lives in its own scope, so the users are finished before the log lines start.
void Fill(THdbc& db, int lines) {
    {
        TBulkInsert u(db, "qxusers", {"code", "sname", "firstname"});
        for (int i = 0; i < kUsers; ++i) u.Add({User(i), "Surname", "First"});
        u.Finish();
    }
    const QDateTime from(QDate(2025, 1, 1), QTime(0, 0));
    TBulkInsert b(db, "qxsyslog", {"lgdatetime", "lguser", "lgevent"});
    // Lines arrive out of time order, several in the same second.
    for (int i = 0; i < lines; ++i)
        b.Add({from.addSecs((qint64(i) * 7919) % lines / 2), User(i * 13 + i / kUsers),
               QStringLiteral("User changed record %1 of table QXCALLS").arg(i)});
    b.Finish();
}

TRounds Millis(const std::function<void()>& work) { return MillisRounds(work); }

// The reference read: same page size and offset as the model through LimitRows, every row fetched
// and counted; an empty user reads all users.
qint64 Raw(THdbc& db, const TSqlDialect& d, const QString& user, int offset) {
    QString sql = QStringLiteral("select * from qxsyslog");
    if (!user.isEmpty()) sql += QStringLiteral(" where lguser = :user");
    THstmt s(db);
    s.SetSQL(d.LimitRows(sql + QStringLiteral(" order by lgdatetime"),
                         TAuditLogModel::kDefaultPageSize, offset));
    if (!user.isEmpty()) s.ParamByName("user") = user;
    s.Execute();
    qint64 rows = 0;
    while (s.Fetch()) ++rows;
    return rows;
}

void Run(Backend backend, int lines) {
    TestDataArea area(backend);
    auto db = area.Connect();
    const TSqlDialect& dialect = TSqlDialect::ForKind(area.Kind());
    QElapsedTimer t;
    t.start();
    Fill(*db, lines);
    // Fresh planner statistics after the bulk fill, so Postgres plans see the table's real size.
    if (backend == Backend::Postgres) db->ExecSQL("analyze qxsyslog");
    std::printf("%s: %d log lines of %d users filled in %.1f s\n", NameOf(backend), lines, kUsers,
                t.elapsed() / 1000.0);

    TClock clock;
    TLoginContext context(*db, dialect, clock);
    context.UserCode = QStringLiteral("ADMIN");
    context.IsAdmin = true;
    int shown = 0;
    // Each round builds, shows and destroys a whole window, so its time includes the user list and
    // the first page; shown keeps the row count for the printout.
    const TRounds open = Millis([&] {
        TfrmAuditView w(context);
        w.resize(800, 600);
        w.show();
        QCoreApplication::processEvents();
        shown = w.DBGrid1->model()->rowCount();
    });
    const TRounds rawOpen = Millis([&] { Raw(*db, dialect, QString(), 0); });

    // One window stays open for the switch and paging timings.
    TfrmAuditView w(context);
    w.resize(800, 600);
    w.show();
    QCoreApplication::processEvents();
    int switched = 0, entry = 0;
    const TRounds change = Millis([&] {
        // entry runs 1 to 50 and round again (50 % 50 + 1 = 1), so each round picks another entry
        // and never index 0.
        entry = entry % kUsers + 1;
        w.cbUsers->setCurrentIndex(entry);
        switched = w.DBGrid1->model()->rowCount();
    });
    // The raw side always reads U07.
    const TRounds rawChange = Millis([&] { Raw(*db, dialect, User(7), 0); });

    w.cbUsers->setCurrentIndex(0);
    int page = 1;
    const TRounds further = Millis([&] {
        // Each round appends one page; page counts them, and all raw rounds then read at the
        // offset just past the last page fetched.
        w.TAudit->fetchMore(QModelIndex());
        ++page;
    });
    const TRounds rawFurther =
        Millis([&] { Raw(*db, dialect, QString(), page * TAuditLogModel::kDefaultPageSize); });
    const QString name = QLatin1String(NameOf(backend));
    // Each window timing printed beside its raw query.
    PrintRatio(qPrintable(name + QStringLiteral(": first screen (%1 lines) beside raw").arg(shown)),
               open, rawOpen, 0, "ms");
    PrintRatio(
        qPrintable(name + QStringLiteral(": switch of user (%1 lines) beside raw").arg(switched)),
        change, rawChange, 0, "ms");
    PrintRatio(qPrintable(name + QStringLiteral(": next page beside raw")), further, rawFurther, 0,
               "ms");
}

}  // namespace

int main(int argc, char** argv) {
    // 1,000,000 lines unless the command line gives a count.
    TestApplication();
    return RunOnEachKind(argc, argv, 1000000, Run);
}
