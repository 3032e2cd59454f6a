#include "admin/importexport/importrun.h"

#include <QDateTime>
#include <QLocale>
#include <exception>

#include "admin/importexport/importkey.h"
#include "admin/importexport/importsource.h"
#include "platform/odbc/bulkinsert.h"
#include "platform/odbc/exec.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/reader.h"
#include "platform/odbc/selectvalue.h"

namespace {
// Tables whose rows are numbered from a settings-row counter: importing
// numbers raises the counter so that new numbers never collide.
struct TNumbered {
    const char* table;
    const char* field;
    const char* counter;
};
constexpr TNumbered kNumbered[] = {
    {"qxcalls", "callnumber", "l_callno"}, {"qxcm", "cmnumber", "l_cmno"},
    {"qxslahed", "slanumber", "l_slano"},  {"qxprhead", "prnumber", "l_prno"},
    {"qxpohead", "ponumber", "l_pono"},
};
}  // namespace

struct TImportRun::TPending {
    QVariantList values;
    qint64 line = 0;
    qsizetype width = 0;  // the record's columns: an assigned column past them is not in use
    int inUse = 0;        // the assigned columns the record has (the first ones)
};

namespace {
// What the table readers give: ISO dates and times, a point before decimals.
constexpr TImportFormat kReaderFormat{u'-', u':', u'.', 2};

// On SQLite the write-ahead log is copied back into the database less
// often while a run imports: every commit is still synced, but the pages
// that each batch changes again (the indexes' upper pages) are written to
// the database file and synced once per several batches instead of every
// few. The setting comes back at the end, and the log is copied back then.
class TFewerCheckpoints {
public:
    explicit TFewerCheckpoints(THdbc& db) : db_(db) {
        if (!db_.IsSqlite()) return;
        pages_ = SelectValue(db_, "pragma wal_autocheckpoint").toInt();
        if (pages_ > 0 && pages_ < kPages)
            db_.ExecSQL(QString("pragma wal_autocheckpoint = %1").arg(kPages));
        else
            pages_ = 0;
    }
    ~TFewerCheckpoints() {
        if (pages_ <= 0) return;
        try {
            db_.ExecSQL(QString("pragma wal_autocheckpoint = %1").arg(pages_));
            if (!db_.InTransaction()) db_.ExecSQL("pragma wal_checkpoint(passive)");
        } catch (...) {
        }
    }

private:
    static constexpr int kPages = 20000;
    THdbc& db_;
    int pages_ = 0;
};
}  // namespace

TImportRun::TImportRun(THdbc& db, const QString& table, const QList<TImportField>& fields,
                       const TImportSetting& setting)
    : db_(db), table_(table), fields_(fields), setting_(setting) {
    for (int i = 0; i < setting_.columns.size(); ++i) {
        const QString& name = setting_.columns[i].field;
        if (name.isEmpty()) continue;
        for (int f = 0; f < fields_.size(); ++f)
            if (fields_[f].name.compare(name, Qt::CaseInsensitive) == 0) {
                columns_ << i;
                targets_ << f;
                break;
            }
    }
    if (!setting_.appendRecords) {
        keys_ = UpdateKeyOf(db_, table_);
        // A table without a key can only be appended to.
        if (keys_.isEmpty()) setting_.appendRecords = true;
    }
    for (const TNumbered& n : kNumbered)
        if (table_.compare(n.table, Qt::CaseInsensitive) == 0)
            for (int k = 0; k < targets_.size(); ++k)
                if (fields_[targets_[k]].name.compare(n.field, Qt::CaseInsensitive) == 0) {
                    numberAt_ = k;
                    counter_ = n.counter;
                }
}

void TImportRun::Note(const QVariantList& values) {
    if (numberAt_ < 0) return;
    bool ok = false;
    const qint64 n = values.value(numberAt_).toLongLong(&ok);
    if (ok && n > highest_) highest_ = n;
}

// Commits the open work, the counter raised to the highest number imported
// in the same transaction (never lowered).
void TImportRun::Commit() {
    if (!db_.InTransaction()) return;
    if (highest_ > 0)
        Exec(db_, QString("update qxcontrl set %1 = :n where %1 < :n or %1 is null").arg(counter_),
             {{"n", highest_}});
    db_.Commit();
}

TImportRun::~TImportRun() {
    if (db_.InTransaction()) db_.Rollback();
}

void TImportRun::Log(const QString& line) {
    if (!log_.isOpen()) return;
    logText_ << line << '\n';
    logText_.flush();
}

void TImportRun::Execute(TImportSource& source) {
    const bool update = !setting_.appendRecords;
    line_ = done_ = imported_ = errors_ = 0;
    stop_ = false;
    tableSource_ = !source.IsText();
    if (options.logActivity) {
        log_.setFileName(options.logFile.isEmpty() ? QStringLiteral("Import.log")
                                                   : options.logFile);
        const auto mode = QIODevice::WriteOnly | QIODevice::Text |
                          (options.logAppend ? QIODevice::Append : QIODevice::Truncate);
        if (log_.open(mode)) {
            logText_.setDevice(&log_);
            Log(QString());
        }
    }
    estimate_ = std::max<qint64>(0, source.Estimate());
    if (source.IsText()) estimate_ = std::max<qint64>(0, estimate_ - (setting_.startingLine - 1));
    if (!update && setting_.maxLines > 0 && setting_.maxLines < estimate_)
        estimate_ = setting_.maxLines;
    if (update) {
        const qint64 count =
            SelectValue(db_, QString("select count(*) from %1").arg(table_)).toLongLong();
        if (count < estimate_ && !setting_.appendIfEof) estimate_ = count;
        keyAt_ = -1;
        lastKey_.clear();
        NextTarget();
    }
    if (options.showProgress && prompts.startProgress) prompts.startProgress(estimate_);
    const TFewerCheckpoints checkpoints(db_);
    std::exception_ptr failure;
    try {
        QStringList values;
        while (true) {
            if (update && !endOfTarget_ && keyAt_ >= keyPage_.size()) {
                if (!setting_.appendIfEof) break;
                endOfTarget_ = true;
            }
            if (stop_ || (prompts.cancelled && prompts.cancelled())) break;
            if (!source.Next(values)) break;
            if (++line_ < setting_.startingLine) continue;
            if (values.isEmpty()) continue;  // a line of no cell (HTML) is no record
            TPending row{{}, source.Line() > 0 ? source.Line() : line_, values.size()};
            if (!Store(values, row)) continue;
            if (!setting_.appendRecords && setting_.maxLines > 0 && done_ >= setting_.maxLines)
                break;
            if (setting_.appendRecords && setting_.maxLines > 0 && done_ >= setting_.maxLines)
                break;
        }
        Flush();
    } catch (const EImportRead& e) {
        Flush();
        if (options.showErrors && prompts.showError)
            prompts.showError("Error reading the file : " + e.Message());
        Log("Error reading the file : " + e.Message());
    } catch (...) {
        // Any other error reaches the user through the caller, once the
        // records already stored are in and the run is closed.
        failure = std::current_exception();
        Flush();
    }
    Commit();
    if (prompts.endProgress) prompts.endProgress();
    Log(QString("Number of imported records : %1").arg(imported_));
    Log(QString("Number of errors : %1").arg(errors_));
    Log("Ending import at " +
        QLocale::system().toString(QDateTime::currentDateTime(), QLocale::ShortFormat));
    log_.close();
    if (options.showSummary && prompts.showSummary)
        prompts.showSummary(QString("End of import\r\nNumber of imported records : %1\r\n"
                                    "Number of errors : %2")
                                .arg(imported_)
                                .arg(errors_));
    if (failure) std::rethrow_exception(failure);
}

// Fills the row's values; false when the record went no further (an error,
// a stop or a cancel by the events).
bool TImportRun::Store(const QStringList& values, TPending& row) {
    const bool appending = setting_.appendRecords || endOfTarget_;
    row.values.reserve(columns_.size());
    for (int k = 0; k < columns_.size(); ++k) {
        const TImportColumn& col = setting_.columns[columns_[k]];
        const TImportField& field = fields_[targets_[k]];
        // A column the record does not have is not written.
        if (columns_[k] >= values.size()) {
            row.values << QVariant();
            continue;
        }
        ++row.inUse;
        QString text = values.value(columns_[k]);
        if (setting_.upper) text = text.toUpper();
        if (setting_.lower) text = text.toLower();
        if (events.beforeFieldAssign)
            events.beforeFieldAssign(field.name, field.kind, field.size, text);
        try {
            row.values << (tableSource_ ? ImportValue(field, text, -1, kReaderFormat)
                                        : ImportValue(field, text, col.dateOrder, format));
        } catch (const EImportConversion& e) {
            Flush();
            RecordError(QString("Error at line %1, Field '%2' : ").arg(row.line).arg(field.name),
                        e.Message(), field.name, text);
            return false;
        }
    }
    ++done_;
    if (options.showProgress && prompts.progress) prompts.progress(done_);
    if (stop_) return false;
    if (events.beforePost) {
        bool cancelRecord = false, cancelImport = false;
        events.beforePost(cancelRecord, cancelImport);
        if (cancelImport) stop_ = true;
        if (cancelRecord || cancelImport) return false;
    }
    if (appending) {
        batch_ << row;
        // AfterPost may stop the run after any record: with it set, each
        // record is posted on its own.
        if (batch_.size() >= kCommitEvery || events.afterPost) Flush();
        return true;
    }
    return Update(row);
}

// Counts and logs an error of a record ("Error at line ... : " and the
// message), then asks about it; may stop the run.
void TImportRun::RecordError(const QString& head, const QString& message, const QString& field,
                             const QString& value) {
    ++errors_;
    Log(head + message);
    const QString question = head + "\r\n" + message;
    if (prompts.animate) prompts.animate(false);
    if (events.onError) {
        bool cancel = false;
        const QString message = question.section("\r\n", 1);
        events.onError(message, field, value, cancel);
        if (cancel) stop_ = true;
    }
    if (!stop_ && options.showErrors && prompts.askContinue &&
        !prompts.askContinue(question + "\r\nContinue the importation ?")) {
        Log("Import canceled by user");
        stop_ = true;
    }
    if (options.maxErrors > 0 && errors_ >= options.maxErrors) {
        const QString text = QString("Max Number of errors (%1) reached, stopping the process. ")
                                 .arg(options.maxErrors);
        Log(text);
        if (options.showErrors && prompts.showError) prompts.showError(text);
        stop_ = true;
    }
    if (prompts.animate) prompts.animate(true);
}

// AfterPost, once a record went in; it may stop the run.
void TImportRun::AfterPost() {
    if (!events.afterPost) return;
    bool cancel = false;
    events.afterPost(cancel);
    if (cancel) stop_ = true;
}

// Runs one record's statement so that a refusal undoes it alone: inside a
// savepoint when the transaction already holds other records (`first`
// false), else by undoing the transaction it began. The refusal is passed
// on.
void TImportRun::WriteAlone(bool first, const std::function<void()>& write) {
    if (!first) db_.ExecSQL("savepoint qx_import_row");
    try {
        write();
        if (!first) db_.ExecSQL("release savepoint qx_import_row");
    } catch (const EOdbcError&) {
        if (first)
            db_.Rollback();
        else
            db_.ExecSQL("rollback to savepoint qx_import_row");
        throw;
    }
}

// Puts the batch's records [from, to), which all have their first `inUse`
// assigned columns (none: a single record), in as one unit: the fields of the columns they lack are
// not named, so they take the table's defaults. The bulk insert of each
// width is kept from batch to batch, so its statements are prepared once a
// run.
void TImportRun::Insert(int inUse, qsizetype from, qsizetype to) {
    if (inUse == 0) {
        // No field written: a row of defaults, one record at a time, undone
        // alone when it fails. A savepoint cannot be the first statement of
        // a transaction (see Update).
        const bool first = !db_.InTransaction();
        if (first) db_.StartTransact();
        try {
            WriteAlone(first,
                       [&] { db_.ExecSQL(QString("insert into %1 default values").arg(table_)); });
        } catch (const EOdbcError& e) {
            throw EBulkInsertError(0, e);
        }
        return;
    }
    std::unique_ptr<TBulkInsert>& bulk = bulks_[inUse];
    try {
        if (bulk) {
            bulk->Restart();
        } else {
            QStringList names;
            for (int k = 0; k < inUse; ++k) names << fields_[targets_[k]].name;
            bulk = std::make_unique<TBulkInsert>(db_, table_, names);
        }
        for (qsizetype j = from; j < to; ++j) bulk->Add(batch_[j].values.mid(0, inUse));
        bulk->Finish();
    } catch (...) {
        bulk.reset();  // undoes what it holds; the next batch starts afresh
        throw;
    }
}

void TImportRun::Flush() {
    qsizetype at = 0;
    while (at < batch_.size()) {
        // Records of the same width go in together.
        const int inUse = batch_[at].inUse;
        qsizetype end = at + 1;
        while (inUse > 0 && end < batch_.size() && batch_[end].inUse == inUse) ++end;
        if (inUse > 0 && !db_.InTransaction()) db_.StartTransact();
        qsizetype failed = -1;
        EBulkInsertError cause{0, EOdbcError(QString())};
        try {
            Insert(inUse, at, end);
        } catch (const EBulkInsertError& e) {
            failed = at + e.Row();
            cause = e;
        }
        const qsizetype good = failed < 0 ? end : failed;
        // The batch went back whole: put in again what came before the failure.
        if (failed >= 0 && good > at) Insert(inUse, at, good);
        for (qsizetype j = at; j < good; ++j) Note(batch_[j].values);
        Commit();
        for (qsizetype j = at; j < good; ++j) {
            ++imported_;
            AfterPost();
        }
        if (failed < 0) {
            at = end;
            continue;
        }
        RecordError(QString("Error at line %1 : ").arg(batch_[failed].line), cause.DriverMessage());
        at = failed + 1;
        if (stop_) break;
    }
    batch_.clear();
    Commit();
}

bool TImportRun::NextTarget() {
    ++keyAt_;
    if (keyAt_ < keyPage_.size()) return true;
    if (!keyPage_.isEmpty() && keyPage_.size() < kCommitEvery) return false;
    const QString list = keys_.join(", ");
    QString sql = QString("select %1 from %2").arg(list, table_);
    QStringList params;
    for (int i = 0; i < keys_.size(); ++i) params << QString(":k%1").arg(i);
    if (!lastKey_.isEmpty()) sql += QString(" where (%1) > (%2)").arg(list, params.join(", "));
    sql += QString(" order by %1 limit %2").arg(list).arg(kCommitEvery);
    TOEReader r(db_);
    r.SetSQL(sql);
    for (int i = 0; i < lastKey_.size(); ++i) r.ParamByName(QString("k%1").arg(i)) = lastKey_[i];
    r.Open();
    keyPage_.clear();
    while (r.Next()) {
        QVariantList key;
        for (int i = 0; i < keys_.size(); ++i) key << r.Value(i);
        keyPage_ << key;
    }
    keyAt_ = 0;
    if (!keyPage_.isEmpty()) lastKey_ = keyPage_.back();
    return !keyPage_.isEmpty();
}

bool TImportRun::Update(const TPending& row) {
    // A savepoint cannot be the first statement of a transaction: the
    // PostgreSQL driver then undoes the whole transaction on an error, and
    // the savepoint with it. The first update needs none.
    const bool first = !db_.InTransaction();
    if (first) db_.StartTransact();
    QStringList sets, where;
    QVariantMap params;
    for (int k = 0; k < targets_.size(); ++k) {
        // A column the record does not have leaves its field as it is.
        if (columns_[k] >= row.width) continue;
        const TImportField& f = fields_[targets_[k]];
        const bool append =
            f.kind == TImportKind::Memo || (setting_.appendFields && f.kind == TImportKind::String);
        if (append && row.values[k].isNull()) continue;  // nothing to add
        sets << (append ? QString("%1 = coalesce(%1, '') || :v%2") : QString("%1 = :v%2"))
                    .arg(f.name)
                    .arg(k);
        params[QString("v%1").arg(k)] = row.values[k];
    }
    if (sets.isEmpty()) {
        // Nothing to write: the record still takes its target row.
        if (first) db_.Commit();
        ++imported_;
        AfterPost();
        NextTarget();
        return true;
    }
    for (int i = 0; i < keys_.size(); ++i) {
        where << QString("%1 = :k%2").arg(keys_[i]).arg(i);
        params[QString("k%1").arg(i)] = keyPage_[keyAt_][i];
    }
    try {
        WriteAlone(first, [&] {
            Exec(db_,
                 QString("update %1 set %2 where %3")
                     .arg(table_, sets.join(", "), where.join(" and ")),
                 params);
        });
    } catch (const EOdbcError& e) {
        Commit();
        RecordError(QString("Error at line %1 : ").arg(row.line), e.Message());
        return false;
    }
    ++imported_;
    Note(row.values);
    if (imported_ % kCommitEvery == 0) Commit();
    AfterPost();
    NextTarget();
    return true;
}
