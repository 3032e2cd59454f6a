// The audit viewer's grid rows: the system log read one page at a time as
// the grid scrolls down, so a long log opens at once and only the lines
// seen are read. Columns: "Date/Time", "Usercode", "Event".
//
//   TAuditLogModel model(db, dialect);
//   model.SetUser("JANE");   // reads the first page again; empty: every user
//   view->setModel(&model);  // the view asks for further pages (fetchMore)
#pragma once

#include <QAbstractTableModel>
#include <functional>

#include "client/users/auditlog.h"

class TAuditLogModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kDefaultPageSize = 200;

    TAuditLogModel(THdbc& db, const TSqlDialect& dialect, int pageSize = kDefaultPageSize,
                   QObject* parent = nullptr);

    // Starts over with the lines of one user (empty: all users).
    void SetUser(const QString& userCode);
    const TAuditLog& Log() const { return log_; }
    const TAuditLine& Line(int row) const { return lines_.at(row); }
    // How many pages have been read since the last SetUser.
    int PagesRead() const { return pages_; }

    // Told when a page cannot be read (no further pages are asked for).
    std::function<void(const QString& message)> OnError;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    TAuditLog log_;
    int pageSize_;
    QVector<TAuditLine> lines_;
    bool atEnd_ = false;
    int pages_ = 0;
};
