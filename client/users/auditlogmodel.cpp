/*
 * The model holds the lines read so far. The view calls canFetchMore and fetchMore as it scrolls,
 * and each fetch reads one page starting at the number of lines already held. atEnd_ is set after
 * a short page or a failed read. SetUser resets the model and reads the first page at once.
 */
#include "client/users/auditlogmodel.h"

#include "framework/databinding/displayformats.h"
#include "platform/odbc/exceptionmessage.h"

TAuditLogModel::TAuditLogModel(THdbc& db, const TSqlDialect& dialect, int pageSize, QObject* parent)
    : QAbstractTableModel(parent), log_(db, dialect), pageSize_(qMax(1, pageSize)) {
    // With atEnd_ true, canFetchMore is false until SetUser, so nothing is read before a user is
    // chosen.
    atEnd_ = true;  // nothing is read before SetUser
}

void TAuditLogModel::SetUser(const QString& userCode) {
    beginResetModel();
    log_.SetUser(userCode);
    lines_.clear();
    atEnd_ = false;
    pages_ = 0;
    endResetModel();
    // The first page is read right after the reset, so the grid has rows without waiting for the
    // view to ask.
    fetchMore(QModelIndex());
}

int TAuditLogModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(lines_.size());
}

int TAuditLogModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 3;
}

QVariant TAuditLogModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole || index.row() >= lines_.size())
        return QVariant();
    const TAuditLine& line = lines_.at(index.row());
    switch (index.column()) {
        case 0:
            return FormatDateTime(line.when);
        case 1:
            return line.user;
        case 2:
            return line.event;
        default:
            return QVariant();
    }
}

QVariant TAuditLogModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
        case 0:
            return QStringLiteral("Date/Time");
        case 1:
            return QStringLiteral("Usercode");
        case 2:
            return QStringLiteral("Event");
        default:
            return QVariant();
    }
}

bool TAuditLogModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && !atEnd_;
}

void TAuditLogModel::fetchMore(const QModelIndex& parent) {
    if (parent.isValid() || atEnd_) return;
    QVector<TAuditLine> page;
    try {
        // The offset is the number of rows held: after two pages of 200, the third read starts at
        // 400.
        page = log_.ReadPage(static_cast<int>(lines_.size()), pageSize_);
    } catch (const std::exception& e) {
        // After a failure the model reports itself at the end, so the view stops asking for the
        // same failing page.
        atEnd_ = true;
        if (OnError) OnError(ExceptionMessage(e));
        return;
    }
    ++pages_;
    // A short page marks the end. Example: with a page size of 200, a page of 150 lines ends the
    // log. A log of exactly 400 lines needs a third read, which returns 0 lines.
    atEnd_ = page.size() < pageSize_;
    // An empty page inserts nothing; beginInsertRows would otherwise get a last row before its
    // first.
    if (page.isEmpty()) return;
    const int first = static_cast<int>(lines_.size());
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(page.size()) - 1);
    lines_ += page;
    endInsertRows();
}
