#include "admin/verify/dataverify.h"

#include <sql.h>
#include <sqlext.h>

#include "admin/odbc/schemareader.h"
#include "admin/shell/progressreport.h"
#include "admin/upsize/databasemove.h"
#include "admin/verify/rowchecks.h"
#include "admin/verify/tablerebuild.h"
#include "framework/schema/tablecreator.h"
#include "framework/sql/hkw_lib.h"
#include "framework/sql/sqldialect.h"
#include "framework/sql/sqlidentifier.h"
#include "platform/odbc/errors.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"

namespace {

enum { kAdd = 1, kAlter = 2, kDrop = 3 };

QString Name(const QString& name) { return CheckedSimpleName(name).toLower(); }

QString Stamp(const QDateTime& t) { return t.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")); }

bool IsDictionaryTable(const QString& code) {
    return code == QLatin1String("QXDDTABL") || code == QLatin1String("QXDDFLDS");
}

}  // namespace

TDataVerify::TDataVerify(THdbc& db, const TSqlDialect& dialect, TProgressReport& progress)
    : db_(db), dialect_(dialect), progress_(progress) {}

TDataVerify::~TDataVerify() = default;

QString TDataVerify::NoActionText() {
    return QStringLiteral(
        "No action to perform!\nSelect either Verify Mandatory Fields, Verify Referential "
        "Integrity or Verify Data Dictionary Definition");
}

QList<TDatabaseMove::TCopyFlag> TDataVerify::Tables(THdbc& db) {
    QList<TDatabaseMove::TCopyFlag> tables = TDatabaseMove::CopyFlags(db);
    tables.removeIf(
        [](const TDatabaseMove::TCopyFlag& t) { return IsDictionaryTable(t.code.toUpper()); });
    return tables;
}

bool TDataVerify::Run(const TVerifyOptions& options, const QString& connectString) {
    options_ = options;
    halted_ = false;
    reader_ = std::make_unique<TODBC>();
    // Without its own connection no table could be described: every entry
    // would be a finding.
    if (!reader_->DriverConnect(Window, connectString)) {
        reader_.reset();
        return false;
    }
    dict_ = TDictionary::LoadFromDatabase(db_);
    const QList<TDatabaseMove::TCopyFlag> tables = Tables(db_);

    log_.Open(options.logFile, QStringLiteral("Begin Database Verify ") + Stamp(Now()));
    sql_.Open(options.sqlFile, QStringLiteral("Begin SQL Log of Database Verify ") + Stamp(Now()));
    progress_.BeginRun(QStringLiteral(" Checking Tables on Target Database"), int(tables.size()));
    try {
        for (const TDatabaseMove::TCopyFlag& t : tables) {
            indexesDropped_ = false;
            progress_.BeginTable(t.description);
            if (t.copy && !Stopped()) VerifyTable(t.code.toUpper());
            progress_.TableDone();
        }
    } catch (...) {
        reader_.reset();
        progress_.FinishRun();
        throw;
    }
    reader_.reset();
    progress_.FinishRun();
    log_.Close(QStringLiteral("End Database Verify ") + Stamp(Now()));
    sql_.Close(QStringLiteral("End SQL Log of Database Verify ") + Stamp(Now()));
    return true;
}

void TDataVerify::VerifyTable(const QString& code) {
    code_ = code;
    entries_.clear();
    for (const TDictField* f : dict_.StoredFields(code)) entries_ << *f;
    if (options_.definitions) CheckDefinitions();
    if ((options_.references || options_.mandatory) && !Stopped()) {
        TRowChecks rows;
        rows.references = options_.references;
        rows.mandatory = options_.mandatory;
        rows.Finding = [this](const QString& text) { Finding(text); };
        rows.RowPercent = [this](int percent) { progress_.RowPercent(percent); };
        rows.Stopped = [this] { return Stopped(); };
        try {
            rows.Run(db_, code, entries_, dict_.KeyColumns(code));
        } catch (const EOdbcError& e) {
            ShowMessage(QStringLiteral("ERROR - Table %1 : %2").arg(code, e.Message()));
        } catch (const EDatabaseUsage& e) {
            ShowMessage(QStringLiteral("ERROR - Table %1 : %2").arg(code, e.Message()));
        }
    }
    if (indexesDropped_) Indexes(true);
}

void TDataVerify::CheckDefinitions() {
    for (int e = 0; e < entries_.size() && !Stopped();) e = CheckField(e) ? 0 : e + 1;
    if (!Stopped()) ScanColumns();
}

bool TDataVerify::CheckField(int entry) {
    const TDictField f = entries_[entry];
    std::optional<TOdbcColumn> col = reader_->FindColumn(code_, f.field_name);
    if (!col) {
        const QString finding =
            QStringLiteral("ERROR - Field defined in data dictionary does not exist in table : ") +
            code_ + QLatin1Char('.') + f.field_name;
        if (options_.fixMethod == 0) {
            FixField(finding, kAdd, f.field_name, entry);
            return false;
        }
        Finding(finding);
        if (!options_.fixNow) return false;
        RepairDictionary(kDrop, f.field_name, entry);
        return true;
    }
    const QString& type = f.field_type;
    if ((col->dataType == SQL_TIMESTAMP && type != QLatin1String("D")) ||
        (col->dataType == SQL_NUMERIC && type != QLatin1String("N")) ||
        (col->dataType == SQL_CHAR && type != QLatin1String("C"))) {
        FixField(QStringLiteral("ERROR - Data Dictionary and Table field type mismatch of field %1 "
                                "in table %2")
                     .arg(f.field_name, code_),
                 kAlter, f.field_name, entry);
        return false;
    }
    if ((col->nullable == QLatin1String("0") && f.allowblank != QLatin1String("F")) ||
        (col->nullable == QLatin1String("1") && f.allowblank != QLatin1String("T"))) {
        FixField(QStringLiteral("ERROR - Data Dictionary and Table mismatch of null property of "
                                "field %1 in table %2")
                     .arg(f.field_name, code_),
                 kAlter, f.field_name, entry);
        col = reader_->FindColumn(code_, f.field_name);
        if (!col || Stopped()) return false;
    }
    const TDictField& now = entries_[entry];
    if ((col->dataType == SQL_NUMERIC &&
         (col->columnSize != now.field_len || col->scale.toInt() != now.field_dec)) ||
        (col->dataType == SQL_CHAR && col->columnSize != now.field_len))
        FixField(QStringLiteral("ERROR - Data Dictionary and Table mismatch of length/precision "
                                "property of field %1 in table %2")
                     .arg(f.field_name, code_),
                 kAlter, f.field_name, entry);
    return false;
}

void TDataVerify::ScanColumns() {
    QStringList repaired;  // columns a repair left in place are not repaired again
    const int fixAction = options_.fixMethod == 0 ? kDrop : kAdd;
    for (int i = 0; i < reader_->ColumnCount(code_) && !Stopped(); ++i) {
        const QString column = reader_->ColumnName(code_, i);
        if (column.isEmpty() || repaired.contains(column, Qt::CaseInsensitive)) continue;
        bool known = false;
        for (const TDictField& f : entries_)
            known = known || f.field_name.compare(column, Qt::CaseInsensitive) == 0;
        if (known) continue;
        FixField(
            QStringLiteral("ERROR - Field defined in table does not exist in data dictionary : ") +
                code_ + QLatin1Char('.') + column,
            fixAction, column, -1);
        repaired << column;
        if (options_.fixNow) i = -1;
    }
}

void TDataVerify::FixField(const QString& message, int action, const QString& column, int entry) {
    Finding(message);
    if (!options_.definitions || !options_.fixNow) return;
    if (options_.fixMethod == 0)
        RepairTable(action, column, entry >= 0 ? &entries_[entry] : nullptr);
    else
        RepairDictionary(action, column, entry);
}

void TDataVerify::RepairTable(int action, const QString& column, const TDictField* entry) {
    if (!indexesDropped_) {
        Indexes(false);
        indexesDropped_ = true;
    }
    const QString table = Name(code_);
    const QString name = Name(column);
    QString type;
    bool notNull = false;
    if (entry) {
        type = dialect_.ColumnType(entry->field_type, entry->field_len, entry->field_dec);
        notNull = entry->allowblank != QLatin1String("T");
    }
    QStringList statements;
    bool rebuild = false;
    if (action == kDrop && dialect_.AltersColumns()) {
        statements << dialect_.DropColumn(table, name);
    } else if (action == kAdd && (dialect_.AltersColumns() || !notNull)) {
        statements << dialect_.AddColumn(table, name, type, notNull,
                                         notNull ? ZeroLiteral(entry->field_type) : QString());
    } else if (action == kAlter && dialect_.AltersColumns()) {
        statements << dialect_.AlterColumn(table, name, type, notNull);
    } else {
        statements = RebuildTableStatements(db_, table, name, action == kDrop ? QString() : type,
                                            notNull, entry ? entry->field_type : QString());
        rebuild = true;
    }
    RunRepair(statements, column, rebuild);
}

void TDataVerify::RunRepair(const QStringList& statements, const QString& column,
                            bool oneTransaction) {
    for (const QString& s : statements) {
        ShowMessage(s + QLatin1Char(';'));
        sql_.WriteLine(s + QLatin1Char(';'));
    }
    ShowMessage(QStringLiteral("Fixing ") + code_ + QLatin1Char('.') + column.toUpper());
    if (!oneTransaction) {
        for (const QString& s : statements) reader_->ExecAndRefresh(s, code_);
        return;
    }
    // All of the table's remaking or none of it.
    reader_->ExecSQL(QStringLiteral("BEGIN"));
    bool ok = true;
    for (const QString& s : statements) {
        if (s == QLatin1String("BEGIN") || s == QLatin1String("COMMIT")) continue;
        if (!(ok = reader_->ExecSQL(s))) break;
    }
    reader_->ExecSQL(ok ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK"));
    reader_->LoadTableColumns(code_);
}

void TDataVerify::RepairDictionary(int action, const QString& column, int entry) {
    if (action == kDrop) {
        THstmt st(db_);
        st.SetSQL(QStringLiteral("delete from qxddflds where code = :code"));
        st.ParamByName(QStringLiteral("code")) = entries_[entry].code;
        st.Execute();
        entries_.removeAt(entry);
        return;
    }
    const std::optional<TOdbcColumn> col = reader_->FindColumn(code_, column);
    if (!col) return;
    TDictField f;
    if (action == kAdd) {
        f.code = code_ + column.toUpper();
        f.tbl = code_;
        f.field_real = QStringLiteral("R");
        f.field_alas = f.field_name = column.toUpper();
        f.field_len = 1;
        f.field_dec = 0;
        f.isunique = QStringLiteral("F");
        f.allowquery = QStringLiteral("T");
        f.usedef = QStringLiteral("F");
    } else {
        f = entries_[entry];
    }
    if (col->dataType == SQL_TIMESTAMP || col->dataType == SQL_DATE)
        f.field_type = QStringLiteral("D");
    else if (col->dataType == SQL_NUMERIC)
        f.field_type = QStringLiteral("N");
    else if (col->dataType == SQL_CHAR)
        f.field_type = QStringLiteral("C");
    f.allowblank = col->nullable == QLatin1String("0") ? QStringLiteral("F") : QStringLiteral("T");
    if (col->dataType == SQL_CHAR) f.field_len = col->columnSize;
    if (col->dataType == SQL_NUMERIC) {
        f.field_len = col->columnSize;
        f.field_dec = col->scale.toInt();
    }
    THstmt st(db_);
    if (action == kAdd) {
        st.SetSQL(QStringLiteral(
            "insert into qxddflds (code, tbl, field_real, field_alas, field_name, alias_sql, "
            "field_type, field_len, field_dec, allowblank, ref_table, ref_key, ref_field, lookup, "
            "isunique, allowquery, usedef) values (:code, :tbl, :field_real, :field_alas, "
            ":field_name, '', :field_type, :field_len, :field_dec, :allowblank, '', '', '', '', "
            ":isunique, :allowquery, :usedef)"));
        st.ParamByName(QStringLiteral("tbl")) = f.tbl;
        st.ParamByName(QStringLiteral("field_real")) = f.field_real;
        st.ParamByName(QStringLiteral("field_alas")) = f.field_alas;
        st.ParamByName(QStringLiteral("field_name")) = f.field_name;
        st.ParamByName(QStringLiteral("isunique")) = f.isunique;
        st.ParamByName(QStringLiteral("allowquery")) = f.allowquery;
        st.ParamByName(QStringLiteral("usedef")) = f.usedef;
    } else {
        st.SetSQL(QStringLiteral(
            "update qxddflds set field_type = :field_type, field_len = :field_len, field_dec = "
            ":field_dec, allowblank = :allowblank where code = :code"));
    }
    st.ParamByName(QStringLiteral("code")) = f.code;
    st.ParamByName(QStringLiteral("field_type")) = f.field_type;
    st.ParamByName(QStringLiteral("field_len")) = f.field_len;
    st.ParamByName(QStringLiteral("field_dec")) = f.field_dec;
    st.ParamByName(QStringLiteral("allowblank")) = f.allowblank;
    st.Execute();
    if (action == kAdd)
        entries_ << f;
    else
        entries_[entry] = f;
}

void TDataVerify::Indexes(bool create) {
    for (const TDictIndex& index : dict_.Indexes(code_)) {
        if (create)
            DoSql(CreateIndexStatement(index, code_, dialect_));
        else
            DoSql(dialect_.DropIndex(Name(index.name)));
    }
}

void TDataVerify::DoSql(const QString& statement) {
    try {
        db_.ExecSQL(statement);
    } catch (const EOdbcError& e) {
        progress_.AddError(statement + QStringLiteral(" - ") + e.Message());
    }
}

void TDataVerify::ShowMessage(const QString& text) {
    progress_.AddError(text);
    log_.WriteLine(text);
}

void TDataVerify::Finding(const QString& text) {
    ShowMessage(text);
    if (options_.haltOnError) halted_ = true;
}
