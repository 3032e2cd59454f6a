/*
 * Decides which grid columns get an editable combo box and fills it. The Create column offers Yes
 * and No; each lookup column offers the codes the model holds, with their descriptions as
 * tooltips. Edit text is passed through as typed in both directions.
 */
#include "client/purchasing/widgets/candidatedelegate.h"

#include <QComboBox>
#include <QLineEdit>

#include "client/purchasing/widgets/candidatemodel.h"

namespace {

const TCandidateModel* ModelOf(const QModelIndex& index) {
    return qobject_cast<const TCandidateModel*>(index.model());
}

// True for the Create column and the four lookup columns; every other column keeps the default
// editor.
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
    box->setCompleter(nullptr);  // what is typed is kept as typed
    // Enter in the box's text ends the edit like in any other cell.
    auto* self = const_cast<TCandidateDelegate*>(this);
    connect(box->lineEdit(), &QLineEdit::returnPressed, self, [self, box] {
        // The property makes a second Enter on the same box do nothing, so the data is committed
        // and the editor closed only once.
        if (box->property("ended").toBool()) return;
        box->setProperty("ended", true);
        Q_EMIT self->commitData(box);
        Q_EMIT self->closeEditor(box);
    });
    // A lookup column whose model gives no code list gets an empty box that still takes typed
    // text.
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
        // The edit text is set rather than an item selected, so a value that is not in the list
        // still shows as it is.
        box->setEditText(index.data(Qt::EditRole).toString());
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void TCandidateDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                      const QModelIndex& index) const {
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        // currentText is the typed text even when it matches no item; the model trims it.
        model->setData(index, box->currentText(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}
