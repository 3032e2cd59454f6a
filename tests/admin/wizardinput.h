// Keys and mouse on the controls of the transfer wizards and dialogs, as an
// administrator uses them: a closed list moved with the arrow keys, an open
// list clicked, a check box or radio button clicked on its box, an edit
// emptied and typed again; a column of the import wizard's mapping grid
// clicked, and the summary its run ends with.
//
//   Choose(w.ComBoxDBFields, "clname");
//   Pick(w.CBoxTypeFormat, "HTML Tags");
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>

#include "admin/importexport/widgets/frmdbimport.h"
#include "tests/support/userinput.h"

// The entry chosen with the arrow keys, as a user does on a closed list.
inline void Choose(QComboBox* box, const QString& text) {
    const int at = box->findText(text);
    ASSERT_GE(at, 0) << text.toStdString();
    box->setFocus();
    const int steps = at - box->currentIndex();
    for (int i = 0; i < std::abs(steps); ++i) PressKey(box, steps > 0 ? Qt::Key_Down : Qt::Key_Up);
    EXPECT_EQ(box->currentText(), text);
}

// The entry picked with the mouse from the open list.
inline void Pick(QComboBox* box, const QString& text) {
    const int at = box->findText(text);
    ASSERT_GE(at, 0) << text.toStdString();
    box->showPopup();
    QAbstractItemView* view = box->view();
    const QModelIndex item = view->model()->index(at, 0);
    view->scrollTo(item);
    ClickOn(view->viewport(), view->visualRect(item).center());
    EXPECT_EQ(box->currentText(), text);
}

// A click on a check box's or radio button's box.
inline void Tick(QAbstractButton* b) { ClickOn(b, QPoint(8, b->height() / 2)); }

inline void Retype(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    PressKey(edit, Qt::Key_Delete);
    TypeText(edit, text);
}

// A click on the header of a column of the mapping grid.
inline void ClickColumn(quenadmin::TFrmDBImport& w, int column) {
    QHeaderView* header = w.PreviewGrid->horizontalHeader();
    w.PreviewGrid->scrollTo(w.PreviewGrid->model()->index(0, column));
    ClickOn(header->viewport(),
            QPoint(header->sectionViewportPosition(column) + 4, header->height() / 2));
}

inline QString Summary(int imported, int errors = 0) {
    return QString("End of import\r\nNumber of imported records : %1\r\nNumber of errors : %2")
        .arg(imported)
        .arg(errors);
}
