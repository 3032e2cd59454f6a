#include "tools/quensetup/databasesetup.h"

#include <sqlext.h>

#include <QDateTime>
#include <QDir>
#include <stdexcept>

#include "framework/schema/csvfile.h"
#include "framework/schema/dictionary.h"
#include "framework/schema/newdatabase.h"
#include "framework/schema/tablecreator.h"
#include "framework/sql/desktopjournal.h"
#include "framework/sql/sqldialect.h"
#include "platform/odbc/exceptionmessage.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"
#include "platform/odbc/schema.h"

namespace {

[[noreturn]] void Fail(const QString& message) { throw std::runtime_error(message.toStdString()); }

// A CSV text in the column's own type, so every driver stores it alike.
QVariant Typed(const QVariant& raw, const TDictField& f, const QString& where) {
    // An invalid or null cell becomes a null QVariant rather than an empty string.
    if (!raw.isValid() || raw.isNull()) return QVariant();
    const QString text = raw.toString();
    if (f.field_type == QLatin1String("N")) {
        bool ok = false;
        // After trimming, numeric columns without decimals are parsed as 64-bit integers and all
        // others as doubles. With field_dec 0, " 42" gives 42 but "3.5" fails; with field_dec 2,
        // "3.5" gives 3.5.
        if (f.field_dec <= 0) {
            qlonglong n = text.trimmed().toLongLong(&ok);
            if (ok) return n;
        } else {
            double d = text.trimmed().toDouble(&ok);
            if (ok) return d;
        }
        Fail(QStringLiteral("%1: '%2' is not a number for %3").arg(where, text, f.code));
    }
    if (f.field_type == QLatin1String("D")) {
        // Tries "yyyy-MM-dd HH:mm:ss" first and then plain "yyyy-MM-dd", which yields midnight.
        // Anything else fails with the record's location.
        QDateTime d = QDateTime::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!d.isValid()) d = QDateTime::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd"));
        if (!d.isValid())
            Fail(QStringLiteral("%1: '%2' is not a date for %3").arg(where, text, f.code));
        return d;
    }
    // Character columns are checked against field_len without trimming, and a field_len of 0 or
    // less skips the check. Every other field type passes its text through unchanged.
    if (f.field_type == QLatin1String("C") && f.field_len > 0 && text.size() > f.field_len)
        Fail(QStringLiteral("%1: value of %2 is longer than %3 characters")
                 .arg(where, f.code)
                 .arg(f.field_len));
    return text;
}

void InsertRows(THdbc& db, const TDictionary& dict, const QString& table, const TCsvTable& csv,
                const QString& source) {
    // A CSV with no rows inserts nothing and is not checked against the dictionary at all.
    if (csv.rows.isEmpty()) return;
    const QString code = table.toUpper();
    if (!dict.Table(code))
        Fail(QStringLiteral("%1: no table %2 in the dictionary").arg(source, code));
    QList<const TDictField*> fields;
    QStringList marks;
    for (const QString& column : csv.header) {
        // Fields are looked up by the upper-cased table code followed by the upper-cased header
        // name, e.g. table "abc" with column "x" gives "ABCX". A column that is missing from the
        // dictionary or is not stored stops the load.
        const TDictField* f = dict.Field(code + column.toUpper());
        if (!f || !f->IsStored())
            Fail(QStringLiteral("%1: %2 is not a column of %3").arg(source, column, code));
        fields << f;
        marks << QStringLiteral("?");
    }
    THstmt st(db);
    // Uses the lower-cased table name, the header names as written, and one ? per column, so
    // parameter c matches header column c.
    st.SetSQL(QStringLiteral("insert into %1 (%2) values (%3)")
                  .arg(table.toLower(), csv.header.join(QStringLiteral(", ")),
                       marks.join(QStringLiteral(", "))));
    st.Prepare();
    for (int r = 0; r < csv.rows.size(); ++r) {
        // The header counts as record 1, so the first data row (r = 0) is reported as record 2.
        // Each row must hold a cell for every header column.
        const QString where = QStringLiteral("%1 record %2").arg(source).arg(r + 2);
        for (int c = 0; c < fields.size(); ++c)
            st.Param(c) = Typed(csv.rows[r][c], *fields[c], where);
        st.Execute();
    }
}

// PostgreSQL 15 and later let only the database's owner (or a login granted
// the right) create tables in the schema public.
QString SchemaPublicRefusal(THdbc& db, const QString& serverText) {
    QString login = db.UserName;
    QString database;
    // Either lookup may throw. A failure only leaves a placeholder in the message, so building the
    // refusal never raises a second error.
    try {
        if (login.isEmpty()) login = db.GetInfoString(SQL_USER_NAME);
        database = db.DatabaseName();
    } catch (const std::exception&) {
    }
    if (login.isEmpty()) login = QStringLiteral("<login>");
    if (database.isEmpty()) database = QStringLiteral("<database>");
    return QStringLiteral(
               "The login %1 may not create tables in the schema public of the database %2 "
               "(since PostgreSQL 15 only the database's owner may, unless granted). Give the "
               "database to the login (as a superuser: ALTER DATABASE %2 OWNER TO %1) or grant "
               "the right (connected to %2 as its owner: GRANT CREATE ON SCHEMA public TO %1), "
               "then run quensetup again. The server said: %3")
        .arg(login, database, serverText.trimmed());
}

}  // namespace

QString DefaultDataDir() { return QStringLiteral(QX_SOURCE_DATA_DIR); }

void PopulateDatabase(THdbc& db, const QString& kind, const TSetupOptions& o) {
    auto progress = [&](const QString& s) {
        if (o.progress) o.progress(s);
    };
    if (o.adminPassword.isEmpty())
        Fail(QStringLiteral("The administrator password must not be empty"));
    const QDir data(o.dataDir);
    // Only qxddtabl.csv must exist; the other two dictionary files are skipped when absent.
    if (!data.exists(QStringLiteral("dictionary/qxddtabl.csv")))
        Fail(QStringLiteral("No delivered dictionary in %1").arg(o.dataDir));
    const TDictionary dict =
        TDictionary::LoadFromDirectory(data.filePath(QStringLiteral("dictionary")));
    const TSqlDialect& dialect = TSqlDialect::ForKind(kind);

    db.Connect();
    UseDesktopJournal(db);
    TOESchema schema(db);
    // Only tables the dictionary knows count as a clash; any other tables already in the target
    // are left alone.
    for (const QString& t : schema.Tables()) {
        if (dict.Table(t))
            Fail(QStringLiteral("The target database is not empty: it already holds table %1")
                     .arg(t.toLower()));
    }

    // The transaction starts after the emptiness check, so every create and insert below belongs
    // to it and becomes permanent only at Commit.
    TTransaction transaction(db);
    for (const TDictTable& t : dict.Tables()) {
        progress(QStringLiteral("Creating %1 (%2)").arg(t.code.toLower(), t.tabldesc));
        try {
            CreateTable(db, dict, t.code, dialect);
        } catch (const std::exception& e) {
            // A create refused with PostgreSQL's "permission denied for schema public" is replaced
            // by the guidance from SchemaPublicRefusal. Every other error is rethrown as it is.
            if (ExceptionMessage(e).contains(QLatin1String("permission denied for schema public"),
                                             Qt::CaseInsensitive))
                Fail(SchemaPublicRefusal(db, ExceptionMessage(e)));
            throw;
        }
    }
    progress(QStringLiteral("Loading the data dictionary"));
    for (const QString& t :
         {QStringLiteral("qxddtabl"), QStringLiteral("qxddflds"), QStringLiteral("qxddvari")}) {
        const QString file = data.filePath(QStringLiteral("dictionary/%1.csv").arg(t));
        if (QFile::exists(file))
            InsertRows(db, dict, t, ReadCsvFile(file), QFileInfo(file).fileName());
    }
    const QDir rows(data.filePath(QStringLiteral("rows")));
    // Files load in name order, so the sequence is the same on every run. The table name is the
    // file name without its last extension, e.g. "abc.csv" loads into abc.
    for (const QString& name : rows.entryList({QStringLiteral("*.csv")}, QDir::Files, QDir::Name)) {
        const QString table = QFileInfo(name).completeBaseName();
        // The steps below write the users and the settings row, so a delivered CSV named qxusers
        // or qxcontrl stops the run.
        if (table.compare(QLatin1String("qxusers"), Qt::CaseInsensitive) == 0)
            Fail(QStringLiteral("Users are not delivered as rows: %1").arg(name));
        if (table.compare(QLatin1String("qxcontrl"), Qt::CaseInsensitive) == 0)
            Fail(QStringLiteral("The settings row is not delivered as rows: %1").arg(name));
        progress(QStringLiteral("Loading %1").arg(table));
        InsertRows(db, dict, table, ReadCsvFile(rows.filePath(name)), name);
    }

    progress(QStringLiteral("Writing the settings row"));
    TStartingNumbers numbers;
    numbers.call = o.firstCallNumber;
    numbers.cmProject = o.firstCmNumber;
    numbers.sla = o.firstSlaNumber;
    numbers.purchaseRequest = o.firstRequestNumber;
    numbers.purchaseOrder = o.firstOrderNumber;
    InsertSettingsRow(db, numbers);

    progress(QStringLiteral("Adding the administrator ADMIN"));
    InsertAdminUser(db, dict, o.adminPassword);
    // Commit is the final step and comes after ADMIN is added; an exception anywhere above means
    // it is never called.
    transaction.Commit();
}
