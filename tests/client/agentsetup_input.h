// Input helpers of the agent set-up window tests: typing into a box (a code
// lookup's code box), ticking a check box and choosing a list entry with the
// keyboard, as a user does.
#pragma once

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "framework/lookup/widgets/codelookup.h"
#include "tests/support/userinput.h"

// Types into the box, replacing what was there.
inline void Type(QWidget* w, const QString& text) {
    if (auto* lookup = qobject_cast<THKWDBReference*>(w)) w = lookup->CodeBox();
    w->setFocus();
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->selectAll();
        if (text.isEmpty()) PressKey(e, Qt::Key_Delete);
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
        m->selectAll();
        if (text.isEmpty()) PressKey(m, Qt::Key_Delete);
    }
    TypeText(w, text);
}

// Ticks or unticks a check box with the space bar.
inline void SetTicked(QCheckBox* box, bool ticked) {
    if (box->isChecked() == ticked) return;
    box->setFocus();
    PressKey(box, Qt::Key_Space);
}

// Moves through the list with the arrow keys to the entry.
inline void Choose(QComboBox* box, const QString& text) {
    box->setFocus();
    PressKey(box, Qt::Key_Home);
    for (int i = 0; i < box->count() && box->currentText() != text; ++i)
        PressKey(box, Qt::Key_Down);
    ASSERT_EQ(box->currentText(), text);
}
