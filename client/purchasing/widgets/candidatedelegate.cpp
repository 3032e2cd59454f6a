#include "client/purchasing/widgets/candidatedelegate.h"

#include <QComboBox>

#include "client/purchasing/widgets/candidatemodel.h"

namespace {

const TCandidateModel* ModelOf(const QModelIndex& index) {
    return qobject_cast<const TCandidateModel*>(index.model());
}

bool Picked(int column) {
    return column == TCandidateModel::Create || column == TCandidateModel::ResourceType ||
           column == TCandidateModel::Manufacturer || column == TCandidateModel::PurchasedFrom ||
           column == TCandidateModel::CostCentre;
}

}  // namespace

QWidget* TCandidateDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const {
    if (!Picked(index.column())) return QStyledItemDelegate::createEditor(parent, option, index);
    auto* box = new QComboBox(parent);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    if (index.column() == TCandidateModel::Create) {
        box->addItems({QStringLiteral("Yes"), QStringLiteral("No")});
    } else if (const TCandidateModel* model = ModelOf(index)) {
        if (const TCodeList* codes = model->CodesOf(index.column()))
            for (const auto& [code, description] : *codes) {
                box->addItem(code);
                box->setItemData(box->count() - 1, description, Qt::ToolTipRole);
            }
    }
    return box;
}

void TCandidateDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        box->setEditText(index.data(Qt::EditRole).toString());
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void TCandidateDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                      const QModelIndex& index) const {
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        model->setData(index, box->currentText(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}
