// Editors of the resource generator's grid: "Create Resource" and the
// lookup columns are edited in a box that offers its choices ("Yes", "No";
// the codes of the lookup's table) and takes a typed value too.
#pragma once

#include <QStyledItemDelegate>

class TCandidateDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
};
