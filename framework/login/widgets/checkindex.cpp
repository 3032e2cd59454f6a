/*
 * Rebuilds the indexes that the data dictionary defines but a desktop database lacks, on a
 * connection of the check's own. It reads the dictionary and the database's table and index names,
 * then issues one create-index statement per missing index. A Disconnecting guard closes the
 * connection on every exit. A failure inside one table's indexing is shown and skipped, while
 * failures before the loop reach the caller.
 */
#include "framework/login/widgets/checkindex.h"

#include <QSet>
#include <exception>

#include "framework/schema/dictionary.h"
#include "framework/schema/tablecreator.h"
#include "framework/sql/desktopjournal.h"
#include "framework/sql/sqldialect.h"
#include "platform/odbc/errors.h"
#include "platform/odbc/exceptionmessage.h"
#include "platform/odbc/schema.h"
#include "platform/ui/messages.h"

const QString TCheckIndex::kReindexing = QStringLiteral("Reindexing....please wait....");

namespace {

// Closes the connection however the check ends.
class Disconnecting {
public:
    explicit Disconnecting(THdbc& db) : db_(db) {}
    // Disconnect is wrapped so that an error while closing, possibly during unwinding from an
    // earlier exception, does not escape the destructor and terminate the program.
    ~Disconnecting() {
        try {
            db_.Disconnect();
        } catch (...) {
        }
    }

private:
    THdbc& db_;
};

}  // namespace

void TCheckIndex::CheckIndex(const QString& dataSource, const QString& userName,
                             const QString& password) {
    // Any earlier connection is dropped before the new settings are applied.
    Hdbc1.Disconnect();
    Hdbc1.ConnectString = ConnectString;
    Hdbc1.DataSource = dataSource;
    Hdbc1.UserName = userName;
    Hdbc1.Password = password;
    // The guard exists before Connect, so the connection is also closed when Connect or anything
    // after it throws.
    Disconnecting closeAtEnd(Hdbc1);
    Hdbc1.Connect();
    UseDesktopJournal(Hdbc1);

    const TDictionary dict = TDictionary::LoadFromDatabase(Hdbc1);
    TOESchema schema(Hdbc1);
    QSet<QString> tables;
    // Database table names are upper-cased, but table.code is compared as it stands, so only an
    // upper-case dictionary code finds its table.
    for (const QString& t : schema.Tables()) tables.insert(t.toUpper());

    // Statements use the dialect of kind "F", the kind for which the login runs this check.
    const TSqlDialect& dialect = TSqlDialect::ForKind(QStringLiteral("F"));
    bool statusShown = false;
    for (const TDictTable& table : dict.Tables()) {
        const QList<TDictIndex> wanted = dict.Indexes(table.code);
        // Making missing tables is the structure check's work, not this one's.
        if (wanted.isEmpty() || !tables.contains(table.code)) continue;
        try {
            QSet<QString> present;
            for (const TSchemaIndex& i : schema.Indexes(table.code))
                present.insert(i.name.toUpper());
            for (const TDictIndex& index : wanted) {
                if (present.contains(index.name.toUpper())) continue;
                // The status text is sent once, just before the first index is built; when nothing
                // is missing, no status is shown.
                if (!statusShown) {
                    statusShown = true;
                    if (ShowStatus) ShowStatus(kReindexing);
                }
                Hdbc1.ExecSQL(CreateIndexStatement(index, table.code, dialect));
                // Recording the new name keeps a second dictionary entry with the same name from
                // being built again.
                present.insert(index.name.toUpper());
            }
        } catch (const std::exception& e) {
            // The error names the table and the check continues with the next one.
            ui::ShowError(table.code + QLatin1Char(' ') + ExceptionMessage(e));
        }
    }
}

// Runs a throwaway check object, so nothing from one check carries into the next.
void RunCheckIndex(const QString& dataSource, const QString& userName, const QString& password,
                   const QString& connectString,
                   const std::function<void(const QString&)>& status) {
    TCheckIndex check;
    check.ShowStatus = status;
    check.ConnectString = connectString;
    check.CheckIndex(dataSource, userName, password);
}
