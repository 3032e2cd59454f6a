/*
 * Drives a result's base and detail reads. Start clears both parts, starts the base run and keeps
 * the detail text. MasterMoved then starts the detail for the master's current row, or clears the
 * detail while the master is closed. Each run's Finished signal becomes MasterRead or DetailRead.
 * A detail failure, whether thrown or reported, clears the detail text, so later moves read
 * nothing. MoveDetail wraps MasterMoved so the detail's source is notified either way.
 */
#include "client/queries/resultparts.h"

#include "framework/databinding/datasource.h"
#include "platform/odbc/dataset.h"

TResultParts::TResultParts(TOEDataSet& master, TOEDataSet& detail, const TSqlDialect& dialect,
                           QObject* parent)
    : QObject(parent), masterSet_(master), master_(master, dialect), detail_(detail, dialect) {
    connect(&master_, &TStoredSelectRun::Finished, this,
            [this] { Q_EMIT MasterRead(master_.Error()); });
    connect(&detail_, &TStoredSelectRun::Finished, this, &TResultParts::DetailEnded);
}

// Clear empties detailSql_, and the new text is stored only after master_.Start returns, so a
// refused base text leaves no detail statement behind.
void TResultParts::Start(const QString& baseSql, const QString& detailSql) {
    Clear();
    master_.Start(baseSql);
    detailSql_ = detailSql;
}

void TResultParts::Clear() {
    detailSql_.clear();
    master_.Clear();
    detail_.Clear();
}

void TResultParts::MasterMoved() {
    if (detailSql_.isEmpty()) return;
    if (!masterSet_.Active()) {
        detail_.Clear();
        return;
    }
    try {
        detail_.Start(detailSql_, LinkedParams(*masterSet_.Hdbc(), detailSql_, masterSet_));
    } catch (...) {
        detailSql_.clear();
        throw;
    }
}

void TResultParts::Stop() {
    master_.Stop();
    detail_.Stop();
}

QString TResultParts::Status() const {
    const QString base = master_.Status();
    return base.isEmpty() ? detail_.Status() : base;
}

void TResultParts::DetailEnded() {
    const QString error = detail_.Error();
    if (!error.isEmpty()) detailSql_.clear();
    Q_EMIT DetailRead(error);
}

void MoveDetail(TResultParts& parts, TDataSource& shown) {
    try {
        parts.MasterMoved();
    } catch (...) {
        shown.Notify();
        throw;
    }
    shown.Notify();
}
