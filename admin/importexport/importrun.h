// TImportRun: one import into a table of our database. Records come from a
// TImportSource, values are converted by their target field's kind, new
// rows go in through TBulkInsert and existing rows are updated in key
// order. Work is committed every 1,000 records and before any question, so
// an answer never waits on an open transaction; a batch that fails is put
// in again up to the failing record, so each error gets its own log line.
//
//   TImportRun run(db, "qxclient", fields, setting);
//   run.prompts.askContinue = [](const QString& q) { return ui::AskYesNo(q); };
//   run.Execute(source);
#pragma once

#include <QFile>
#include <QList>
#include <QString>
#include <QTextStream>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>

#include "admin/importexport/importsetting.h"
#include "admin/importexport/importvalue.h"

class TBulkInsert;
class THdbc;
class TImportSource;

struct TImportOptions {
    bool logActivity = false;
    QString logFile;  // empty: "Import.log"
    bool logAppend = false;
    int maxErrors = 0;  // 0: no limit
    bool showProgress = true, showSummary = true, showErrors = true;
};

// The component's events; each is called only when set.
struct TImportEvents {
    std::function<void(const QString& field, TImportKind kind, int size, QString& value)>
        beforeFieldAssign;
    std::function<void(bool& cancelRecord, bool& cancelImport)> beforePost;
    std::function<void(bool& cancelImport)> afterPost;
    std::function<void(const QString& message, const QString& field, const QString& value,
                       bool& cancel)>
        onError;
};

// How the run talks to the user (the window fills these with message boxes
// and the progress dialog); unset ones do nothing.
struct TImportPrompts {
    std::function<bool(const QString& question)> askContinue;  // Yes = true
    std::function<void(const QString& text)> showError;
    std::function<void(const QString& text)> showSummary;
    std::function<void(qint64 maximum)> startProgress;
    std::function<void(qint64 done)> progress;  // also lets pending events run
    std::function<bool()> cancelled;
    std::function<void(bool running)> animate;
    std::function<void()> endProgress;
};

class TImportRun {
public:
    static constexpr int kCommitEvery = 1000;

    TImportRun(THdbc& db, const QString& table, const QList<TImportField>& fields,
               const TImportSetting& setting);
    ~TImportRun();

    TImportOptions options;
    TImportEvents events;
    TImportPrompts prompts;
    TImportFormat format;

    void Execute(TImportSource& source);
    // Commits the work done so far: a question is about to wait on the user.
    void Commit();

    qint64 Imported() const { return imported_; }
    qint64 Errors() const { return errors_; }
    qint64 Estimate() const { return estimate_; }

private:
    struct TPending;
    bool Store(const QStringList& values, TPending& row);
    void Flush();
    void WriteAlone(bool first, const std::function<void()>& write);
    void Insert(int inUse, qsizetype from, qsizetype to);
    bool Update(const TPending& row);
    bool NextTarget();
    void RecordError(const QString& head, const QString& message, const QString& field = {},
                     const QString& value = {});
    void AfterPost();
    void Log(const QString& line);
    void Note(const QVariantList& values);

    THdbc& db_;
    QString table_;
    QList<TImportField> fields_;
    TImportSetting setting_;
    QList<int> columns_;  // assigned source columns, in column order
    QList<int> targets_;  // their field index
    QStringList keys_;    // the target's key, for update mode
    QList<QVariantList> keyPage_;
    int keyAt_ = 0;
    QVariantList lastKey_;
    bool endOfTarget_ = false;
    QList<TPending> batch_;
    std::map<int, std::unique_ptr<TBulkInsert>> bulks_;  // by the columns written
    int numberAt_ = -1;                                  // the imported number of a numbered table
    QString counter_;
    qint64 highest_ = 0;
    qint64 line_ = 0, done_ = 0, imported_ = 0, errors_ = 0, estimate_ = 0;
    bool stop_ = false;
    bool tableSource_ = false;  // values as the table readers give them
    QFile log_;
    QTextStream logText_;
};
