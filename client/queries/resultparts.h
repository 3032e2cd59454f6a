// The two parts of a saved query's result as its windows show them (the
// result window, the query builder's preview), read off the window's thread
// by TStoredSelectRun: the base statement into `master`, then, for the
// master's current row, the detail statement into `detail`, its parameters
// taken from that row by name (LinkedParams). A detail statement that fails
// is reported once; the detail then stays empty for the other rows.
//
//   TResultParts parts(TMaster, TDetail, dialect);
//   connect(&parts, &TResultParts::MasterRead, ...);   // lay out, notify
//   parts.Start(baseSql, detailSql);
//   parts.MasterMoved();                               // on each scroll
#pragma once

#include <QObject>
#include <QString>

#include "client/queries/storedselectrun.h"

class TDataSource;
class TOEDataSet;
class TSqlDialect;

class TResultParts : public QObject {
    Q_OBJECT
public:
    TResultParts(TOEDataSet& master, TOEDataSet& detail, const TSqlDialect& dialect,
                 QObject* parent = nullptr);

    // Starts the base statement; the detail statement (empty: none) follows
    // the master's rows once it is read. A text that is not one SELECT is
    // refused with EStoredQuery.
    void Start(const QString& baseSql, const QString& detailSql);
    // Both data sets closed, runs going on dropped, no detail statement.
    void Clear();
    // The master's current row changed: the detail reads for it.
    void MasterMoved();
    // The user's Stop: both runs end, their rows read so far shown.
    void Stop();
    bool Running() const { return master_.Running() || detail_.Running(); }
    // The base part's status (TStoredSelectRun::Status), else the detail's.
    QString Status() const;

Q_SIGNALS:
    // A part's run ended: its data set is open, or closed with `error`.
    void MasterRead(const QString& error);
    void DetailRead(const QString& error);

private:
    void DetailEnded();

    TOEDataSet& masterSet_;
    TStoredSelectRun master_;
    TStoredSelectRun detail_;
    QString detailSql_;  // empty while the detail shows nothing
};

// The master's current row changed: the detail reads for it, and `shown`
// (the source the detail's grid shows) is told of the detail's change even
// when the read fails.
void MoveDetail(TResultParts& parts, TDataSource& shown);
