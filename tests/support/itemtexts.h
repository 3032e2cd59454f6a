// The texts a list or a combo box offers, top to bottom, for comparing with
// what a test expects.
//
//   EXPECT_EQ(ItemTexts(w->LBoxSelFields), QStringList({"code", "descr"}));
#pragma once

#include <QComboBox>
#include <QListWidget>
#include <QStringList>

inline QStringList ItemTexts(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
    return texts;
}

inline QStringList ItemTexts(const QComboBox* box) {
    QStringList texts;
    for (int i = 0; i < box->count(); ++i) texts << box->itemText(i);
    return texts;
}
