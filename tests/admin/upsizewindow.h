// Driving the create/move window as a user does: the window the menu opened,
// an item picked from a list with the arrow keys, a field typed over.
//
//   Tdataupsize* w = ShownUpsizeWindow();
//   ChooseWithKeys(w->cbTO, target.Dsn());
//   ClearAndType(w->EditPassword, "n3w pw");
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

#include "admin/upsize/widgets/dataupsize.h"
#include "tests/support/userinput.h"

// The create/move window that is shown, or null.
inline Tdataupsize* ShownUpsizeWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<Tdataupsize*>(w); d && d->isVisible()) return d;
    return nullptr;
}

// Picks an item of a closed list with the arrow keys.
inline void ChooseWithKeys(QComboBox* box, const QString& text) {
    ASSERT_GE(box->findText(text), 0) << text.toStdString();
    box->setFocus();
    while (box->currentIndex() > box->findText(text)) PressKey(box, Qt::Key_Up);
    while (box->currentIndex() < box->findText(text)) PressKey(box, Qt::Key_Down);
    ASSERT_EQ(box->currentText(), text);
}

inline void ClearAndType(QLineEdit* e, const QString& text) {
    e->setFocus();
    PressKey(e, Qt::Key_End);
    while (!e->text().isEmpty()) PressKey(e, Qt::Key_Backspace);
    if (!text.isEmpty()) TypeText(e, text);
}
