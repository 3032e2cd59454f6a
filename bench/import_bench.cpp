// Importing a delimited file of calls beside the databases' own CSV loads:
// a generated file of qxcalls rows (every column, texts with commas and
// quotes) is imported into a fresh data area of each kind through the
// import run, then loaded into an empty copy of the table by sqlite3
// ".import --csv" or psql "\copy ... csv". Prints records/s and the
// process's peak memory after each step (flat memory: it does not grow with
// the file). The same import is then made through the wizard, as the
// administrator makes it (Finish clicked, the progress dialog shown,
// offscreen): its time should stay close to the run's. Each side is timed
// in five rounds into empty tables (median, min, max); the goals: the import
// at most 3x its database's own load, the wizard at most 1.2x the run.
//
//   bench_import_bench [lines] [sqlite|postgres]     (default: 100000)
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "admin/importexport/dbimportdialog.h"
#include "admin/importexport/importrun.h"
#include "admin/importexport/importsource.h"
#include "admin/importexport/inifile.h"
#include "admin/importexport/widgets/frmdbimport.h"
#include "admin/importexport/widgets/importlauncher.h"
#include "bench/peakmemory.h"
#include "bench/rounds.h"
#include "bench/runkinds.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/reader.h"
#include "platform/odbc/selectvalue.h"
#include "platform/ui/messages.h"
#include "tests/support/dataarea.h"
#include "tests/support/modalwatch.h"
#include "tests/support/pgcluster.h"
#include "tests/support/testapp.h"
#include "tests/support/userinput.h"

namespace {

QByteArray Quoted(QByteArray s) { return '"' + s.replace("\"", "\"\"") + '"'; }

// One line per call, a value for every column by its kind.
void WriteCalls(const QString& path, const QList<TImportField>& fields, int lines) {
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    const QByteArray memo =
        QByteArray("The printer on floor 3, \"next to the lift\", jams. ").repeated(2);
    for (int i = 1; i <= lines; ++i) {
        QByteArrayList values;
        for (const TImportField& field : fields) {
            switch (field.kind) {
                case TImportKind::Integer:
                    values << QByteArray::number(i);
                    break;
                case TImportKind::Float:
                    // Numbers as wide as the column allows (the call number is one).
                    values << QByteArray::number(field.size >= 7 ? i : i % 10);
                    break;
                case TImportKind::Boolean:
                    values << QByteArray::number(i % 2);
                    break;
                case TImportKind::Date:
                    values << "2024-03-" + QByteArray::number(1 + i % 28);
                    break;
                case TImportKind::DateTime:
                    values << "2024-03-12 10:15:00";
                    break;
                case TImportKind::Time:
                    values << "10:15:00";
                    break;
                case TImportKind::Memo:
                    values << Quoted(memo);
                    break;
                default: {
                    const int size = field.size > 0 ? field.size : 40;
                    QByteArray text = size >= 12 ? "Desk, \"" + QByteArray::number(i % 97) + "\""
                                                 : QByteArray("A");
                    values << Quoted(text.left(size));
                }
            }
        }
        f.write(values.join(',') + "\n");
    }
}

// The same import through the wizard with the run's setting (kept as the
// last one): the time from the click on Finish to the summary.
double WindowRun(THdbc& db, const QString& csv, const TImportSetting& s, const QString& ini) {
    TIniFile file(ini);
    SaveImportSetting(file, kLastSetting, s);
    file.Save();
    TImportDataSet target{&db, "qxcalls"};
    TDBImportDialog dialog;
    dialog.DataSet = &target;
    dialog.IniFile = ini;
    dialog.ImportFile = csv;
    ui::ScriptedAnswerer answers;  // the summary
    double seconds = 0;
    auto watch = WhenModalShows<quenadmin::TFrmDBImport>([&](quenadmin::TFrmDBImport* w) {
        QElapsedTimer t;
        t.start();
        ClickOn(w->BtnFinish);
        seconds = t.nsecsElapsed() / 1e9;
        ClickOn(w->BtnCancel);
    });
    quenadmin::ExecuteImport(dialog, nullptr);
    return seconds;
}

double Run(Backend kind, int lines) {
    TestDataArea area(kind);
    auto db = area.Connect();
    const QList<TImportField> fields = ImportFieldsOf(*db, "qxcalls");
    QTemporaryDir dir;
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner | QFileDevice::ExeOther |
                                          QFileDevice::ReadOther);
    const QString csv = dir.filePath("calls.csv");
    WriteCalls(csv, fields, lines);
    QFile::setPermissions(
        csv, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    if (kind == Backend::Postgres)
        db->ExecSQL("create table qxcalls_copy (like qxcalls including all)");
    else {
        // The same table and indexes under another name.
        TOEReader ddl(*db);
        ddl.SetSQL(
            "select sql from sqlite_master where tbl_name = 'qxcalls' and sql is not null "
            "order by type desc");
        ddl.Open();
        while (ddl.Next()) {
            QString sql = ddl.AsString(0);
            sql.replace(QRegularExpression("\\bqxcalls\\b"), "qxcalls_copy");
            sql.replace(QRegularExpression("(index\\s+\"?)(\\w+)",
                                           QRegularExpression::CaseInsensitiveOption),
                        "\\1copy_\\2");
            db->ExecSQL(sql);
        }
    }

    TImportSetting s;
    s.recSeparator = kRecLf;
    for (int i = 0; i < fields.size(); ++i) s.columns[i] = {fields[i].name, 2};
    qint64 imported = 0, errors = 0, windowImported = 0;
    TRounds import, own, window;
    long peakImport = 0;
    QElapsedTimer t;
    for (int round = 0; round < kRounds; ++round) {
        for (const char* table : {"qxcalls", "qxcalls_copy"})
            db->ExecSQL(
                QString(kind == Backend::Postgres ? "truncate %1" : "delete from %1").arg(table));
        {
            TImportRun run(*db, "qxcalls", fields, s);
            TTextLayout layout;
            layout.records.mode = kRecLf;
            TTextImportSource source(csv, layout);
            t.start();
            run.Execute(source);
            import.Add(t.nsecsElapsed() / 1e9);
            imported = run.Imported();
            errors = run.Errors();
        }
        peakImport = long(PeakMb() * 1024);

        db->ExecSQL(kind == Backend::Postgres ? "truncate qxcalls" : "delete from qxcalls");
        window.Add(WindowRun(*db, csv, s, dir.filePath("import.ini")));
        windowImported = SelectValue(*db, "select count(*) from qxcalls").toLongLong();

        t.restart();
        if (kind == Backend::Postgres) {
            PgCluster::Shared().Psql(db->DatabaseName(),
                                     QString("\\copy qxcalls_copy from '%1' csv").arg(csv));
        } else {
            db.reset();
            QProcess::execute("sqlite3", {area.Connect()->DatabaseName(),
                                          QString(".import --csv %1 qxcalls_copy").arg(csv)});
        }
        own.Add(t.nsecsElapsed() / 1e9);
        if (!db) db = area.Connect();
    }

    std::printf("%s: %d lines, %d columns, %.1f MB; imported %lld, errors %lld\n", NameOf(kind),
                lines, int(fields.size()), QFileInfo(csv).size() / 1e6, imported, errors);
    std::printf("  import run        %8.2f s %10.0f records/s   peak memory %ld kB\n",
                import.Figures().median, lines / import.Figures().median, peakImport);
    std::printf("  wizard's run      %8.2f s %10.0f records/s   imported %lld\n",
                window.Figures().median, lines / window.Figures().median, windowImported);
    std::printf("  database CSV load %8.2f s %10.0f records/s\n", own.Figures().median,
                lines / own.Figures().median);
    const QString name = QLatin1String(NameOf(kind));
    PrintRatio(qPrintable(name + QStringLiteral(": import run beside the database's CSV load")),
               import, own, 3.0);
    PrintRatio(qPrintable(name + QStringLiteral(": wizard's run beside the import run")), window,
               import, 1.2);
    return import.Figures().median;
}

}  // namespace

int main(int argc, char** argv) {
    TestApplication();
    return RunOnEachKind(argc, argv, 100000, Run);
}
