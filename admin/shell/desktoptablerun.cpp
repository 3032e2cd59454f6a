#include "admin/shell/desktoptablerun.h"

#include <QList>
#include <QMap>
#include <QStringList>
#include <exception>

#include "admin/shell/progressreport.h"
#include "framework/login/loginlock.h"
#include "framework/schema/dictionary.h"
#include "framework/schema/tablecreator.h"
#include "framework/sql/desktopjournal.h"
#include "framework/sql/sqldialect.h"
#include "framework/sql/sqlidentifier.h"
#include "platform/odbc/errors.h"
#include "platform/odbc/exceptionmessage.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"
#include "platform/odbc/selectrows.h"

namespace {

const QString kDictionaryTable = QStringLiteral("QXDDTABL");

// Empty while no other program is logged in to the area (its login lock
// held); else why no table can be opened exclusively.
QString InUse(THdbc& db) {
    const TRows users =
        SelectRows(db, QStringLiteral("select code, lckfile from qxusers order by code"));
    QStringList others;
    for (int r = 0; r < users.Count(); ++r) {
        const QString lock = users.Value(r, 1).toString().trimmed();
        if (lock.isEmpty() || TLoginLock::Own().Holds(lock, db)) continue;
        if (!LoginLockIsFree(lock, false, db)) others << users.Value(r, 0).toString().trimmed();
    }
    if (others.isEmpty()) return QString();
    return QStringLiteral("the data area is in use by another program (logged in: %1)")
        .arg(others.join(QStringLiteral(", ")));
}

}  // namespace

TDesktopTableRun::TDesktopTableRun(THdbc& hdbc1, TProgressReport& progress)
    : hdbc1_(hdbc1), progress_(progress) {}

bool TDesktopTableRun::Is(const char* operation) const {
    return Operation == QLatin1String(operation);
}

int TDesktopTableRun::FlaggedCount() const {
    // Only a Pack works on the dictionary table itself.
    THstmt st(hdbc1_);
    st.SetSQL(
        QStringLiteral("select count(*) from qxddtabl where uppop = 'Y' and "
                       "(upper(code) <> 'QXDDTABL' or :pack = 1)"));
    st.ParamByName(QStringLiteral("pack")) = Is("Pack") ? 1 : 0;
    st.Execute();
    return st.Fetch() ? st.Column(0).toInt() : 0;
}

QString TDesktopTableRun::ZapQuestion() const {
    return QStringLiteral("Zap %1 tables? All their rows will be deleted.").arg(FlaggedCount());
}

void TDesktopTableRun::Run() {
    // The rows and the dictionary are read before anything changes; the run
    // works on a connection of its own to the same data source.
    QList<TTableRow> rows;
    int tableCount = 0;
    {
        THstmt st(hdbc1_);
        st.SetSQL(QStringLiteral("select code, tabldesc, uppop from qxddtabl order by code"));
        st.Execute();
        while (st.Fetch()) {
            ++tableCount;
            if (st.Column(2).toString().trimmed() == QLatin1String("Y"))
                rows.append({st.Column(0).toString().trimmed(), st.Column(1).toString().trimmed()});
        }
    }
    const TDictionary dict = TDictionary::LoadFromDatabase(hdbc1_);

    THdbc db;
    db.DataSource = hdbc1_.DataSource;
    db.ConnectString = hdbc1_.ConnectString;
    db.UserName = hdbc1_.UserName;
    db.Password = hdbc1_.Password;

    progress_.BeginRun(Operation + QStringLiteral(" local Tables"), tableCount);
    bool dictionaryFlagged = false;
    TTableRow dictionaryRow;
    try {
        db.Connect();
        UseDesktopJournal(db);
    } catch (const std::exception& e) {
        progress_.AddError(ExceptionMessage(e));
        progress_.FinishRun();
        return;
    }
    for (const TTableRow& row : rows) {
        progress_.BeginTable(row.description);
        if (row.code.compare(kDictionaryTable, Qt::CaseInsensitive) == 0) {
            dictionaryFlagged = true;
            dictionaryRow = row;
        } else {
            RunTable(db, dict, row);
        }
        progress_.TableDone();
    }
    if (Is("Pack")) {
        // The logged-in connection holds the dictionary open: the dictionary
        // table comes last, and the file is rewritten without it.
        hdbc1_.Disconnect();
        if (dictionaryFlagged) RunTable(db, dict, dictionaryRow);
        Vacuum(db);
        progress_.AddError(QStringLiteral("Finished packing tables"));
    } else if (Is("Zap")) {
        progress_.AddError(QStringLiteral("Finished zapping tables"));
    }
    progress_.BeginTable(QString());
    progress_.FinishRun();
}

void TDesktopTableRun::RunTable(THdbc& db, const TDictionary& dict, const TTableRow& table) {
    try {
        const QString name = CheckedSimpleName(table.code);
        TTransaction t(db, TTransaction::kExclusive);
        // Readers are not kept out by the transaction: the table is opened
        // exclusively only while no other program works on the area.
        if (const QString inUse = InUse(db); !inUse.isEmpty()) throw EDatabaseUsage(inUse);
        // The dictionary's indexes of the table, by upper-case name.
        const TSqlDialect& dialect = TSqlDialect::ForKind(QStringLiteral("F"));
        QMap<QString, QString> wanted;
        for (const TDictIndex& index : dict.Indexes(name.toUpper()))
            wanted.insert(index.name.toUpper(),
                          CreateIndexStatement(index, name.toUpper(), dialect));
        QStringList drop;
        {
            THstmt st(db);
            st.SetSQL(
                QStringLiteral("select count(*) from sqlite_master where type = 'table' and "
                               "name = :name collate nocase"));
            st.ParamByName(QStringLiteral("name")) = name;
            st.Execute();
            if (!st.Fetch() || st.Column(0).toInt() == 0)
                throw EDatabaseUsage(QStringLiteral("no such table: %1").arg(name));
            st.Close();
            // SQLite's own indexes (primary keys, UNIQUE constraints) have no
            // statement and stay.
            st.SetSQL(
                QStringLiteral("select name, sql from sqlite_master where type = 'index' and "
                               "tbl_name = :name collate nocase and sql is not null"));
            st.ParamByName(QStringLiteral("name")) = name;
            st.Execute();
            while (st.Fetch()) {
                const QString index = st.Column(0).toString();
                // The VACUUM of a Pack rebuilds every index: one that is
                // already as the dictionary has it need not be built twice.
                const auto it = wanted.constFind(index.toUpper());
                if (Is("Pack") && it != wanted.cend() && it.value() == st.Column(1).toString())
                    wanted.erase(it);
                else
                    drop << index;
            }
        }
        if (Is("Pack"))
            progress_.AddError(QStringLiteral("Packing table %1...").arg(table.description));
        else if (Is("Zap"))
            progress_.AddError(QStringLiteral("Zapping table %1...").arg(table.description));
        for (const QString& index : drop)
            db.ExecSQL(QStringLiteral("DROP INDEX ") + dialect.QuoteIdentifier(index));
        if (Is("Zap")) db.ExecSQL(QStringLiteral("DELETE FROM ") + dialect.QuoteIdentifier(name));
        // Built again at once: no table stays without its unique keys while
        // other programs work on the file.
        for (const QString& statement : wanted) db.ExecSQL(statement);
        t.Commit();
    } catch (const std::exception& e) {
        progress_.AddError(QStringLiteral("Could not open table %1 - %2")
                               .arg(table.description, ExceptionMessage(e)));
    }
}

void TDesktopTableRun::Vacuum(THdbc& db) {
    try {
        if (const QString inUse = InUse(db); !inUse.isEmpty()) throw EDatabaseUsage(inUse);
        db.ExecSQL(QStringLiteral("VACUUM"));
        // The rewritten file is in the write-ahead log until a checkpoint:
        // written back now, the file shrinks now.
        THstmt st(db);
        st.SetSQL(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        st.Execute();
    } catch (const std::exception& e) {
        progress_.AddError(
            QStringLiteral("Could not pack the data file - %1").arg(ExceptionMessage(e)));
    }
}
