// The rows of the filter definition grid while they are edited: at least
// one row (an empty "Field" when there is nothing else); a field dragged in
// goes into an empty last row or a new one, as a single value that "IS";
// a row dragged out goes, or is emptied when it is the only one.
//
//   TFilterGrid grid(ReadFilterDefinition(db, "OPENCALLS"));
//   grid.AddField("Assigned To");     // EFilterGrid "Field already exists in query"
//   grid.Remove(0);
#pragma once

#include <QList>
#include <stdexcept>

#include "client/reports/filterfields.h"

class EFilterGrid : public std::runtime_error {
public:
    explicit EFilterGrid(const QString& message) : std::runtime_error(message.toStdString()) {}
};

class TFilterGrid {
public:
    explicit TFilterGrid(const QList<TFilterDefinitionRow>& rows = {});
    const QList<TFilterDefinitionRow>& Rows() const { return rows_; }
    TFilterDefinitionRow& Row(int i) { return rows_[i]; }
    void AddField(const QString& alias);
    void Remove(int row);

private:
    QList<TFilterDefinitionRow> rows_;
};
