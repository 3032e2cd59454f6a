/*
 * Shows resource candidates as a flat table, one row per candidate. Text columns map to the
 * candidate's string fields through TextOf. The lookup columns show a description but edit the
 * code, the purchase date edits as a date, and the PO number is read-only. SetCandidates replaces
 * the whole list, and RemoveCandidate drops one row.
 */
#include "client/purchasing/widgets/candidatemodel.h"

namespace {

// Indexed by column number, so the order must match the model's column constants.
const char* const kTitles[] = {"Create Resource",
                               "PO Number",
                               "Generated Resource Code",
                               "Item Description",
                               "Resource Type Description",
                               "Manufacturer",
                               "Serial Number",
                               "Purchase Date",
                               "Purchased From",
                               "Asset Code",
                               "Cost Centre",
                               "Comments"};

// The code is trimmed and compared without regard to case. An unknown code is shown as it is.
QString DescriptionOf(const TCodeList& list, const QString& code) {
    for (const auto& [c, description] : list)
        if (c.compare(code.trimmed(), Qt::CaseInsensitive) == 0) return description;
    return code;
}

}  // namespace

// Only the four lookup columns have code lists; the delegate and data() both ask here.
const TCodeList* TCandidateModel::CodesOf(int column) const {
    switch (column) {
        case ResourceType:
            return &lookups_.ResourceTypes;
        case Manufacturer:
            return &lookups_.Manufacturers;
        case PurchasedFrom:
            return &lookups_.Vendors;
        case CostCentre:
            return &lookups_.CostCentres;
        default:
            return nullptr;
    }
}

void TCandidateModel::SetCandidates(QList<TResourceCandidate> candidates) {
    beginResetModel();
    candidates_ = std::move(candidates);
    endResetModel();
}

void TCandidateModel::RemoveCandidate(int row) {
    // row must be a valid row of the list.
    beginRemoveRows(QModelIndex(), row, row);
    candidates_.removeAt(row);
    endRemoveRows();
}

// Maps a refusal to the column of the cell that caused it. The return after the switch covers
// values outside the enum.
int TCandidateModel::ColumnOf(TCandidateField field) {
    switch (field) {
        case TCandidateField::Code:
            return Code;
        case TCandidateField::Description:
            return Description;
        case TCandidateField::ResourceType:
            return ResourceType;
    }
    return Code;
}

int TCandidateModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(candidates_.size());
}

int TCandidateModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

// PoNumber and Purchased have no text field and get nullptr, so data() and setData() treat them
// apart.
QString* TCandidateModel::TextOf(TResourceCandidate& c, int column) const {
    switch (column) {
        case Create:
            return &c.GenResource;
        case Code:
            return &c.ResCode;
        case Description:
            return &c.ItemDesc;
        case ResourceType:
            return &c.ResourceTypeCode;
        case Manufacturer:
            return &c.Manufacturer;
        case Serial:
            return &c.Serial;
        case PurchasedFrom:
            return &c.PurchasedFrom;
        case Asset:
            return &c.AssetCode;
        case CostCentre:
            return &c.CostCenter;
        case Comments:
            return &c.Comments;
        default:
            return nullptr;
    }
}

QVariant TCandidateModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return QVariant();
    // The const_cast only lets the non-const TextOf be reused; nothing is written here.
    auto& c = const_cast<TResourceCandidate&>(candidates_.at(index.row()));
    const int column = index.column();
    if (column == PoNumber) return c.PoNumber;
    if (column == Purchased)
        return role == Qt::EditRole ? QVariant(c.Purchased.date())
                                    : QVariant(c.Purchased.date().toString(Qt::ISODate));
    const QString* text = TextOf(c, column);
    if (!text) return QVariant();
    if (role == Qt::DisplayRole)
        if (const TCodeList* codes = CodesOf(column)) return DescriptionOf(*codes, *text);
    return *text;
}

bool TCandidateModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole) return false;
    TResourceCandidate& c = candidates_[index.row()];
    if (index.column() == Purchased) {
        const QDate date = value.toDate();
        // A valid date is stored at midnight; anything else clears the purchase date.
        c.Purchased = date.isValid() ? QDateTime(date, QTime(0, 0)) : QDateTime();
    } else if (QString* text = TextOf(c, index.column())) {
        *text = value.toString().trimmed();
    } else {
        // PoNumber and any column without a text field refuse edits.
        return false;
    }
    Q_EMIT dataChanged(index, index);
    return true;
}

QVariant TCandidateModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    return QString::fromLatin1(kTitles[section]);
}

Qt::ItemFlags TCandidateModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Every column but the PO number can be edited.
    if (index.isValid() && index.column() != PoNumber) f |= Qt::ItemIsEditable;
    return f;
}
