// TQueryList: the small dialog that picks one of the saved queries a user
// sees (public ones and the user's own), for loading or deleting it. Its
// caption and OK button read "Load Query" or "Delete Query" by ListMode; a
// double-click on a name presses OK.
//
//   TQueryList d(SavedQueryNames(db, user), this);
//   d.ListMode = "Load";
//   if (d.exec() == QDialog::Accepted) Load(d.ChosenName());
#pragma once

#include <QDialog>
#include <QStringList>

#include "ui_querylist.h"

class TQueryList : public QDialog, public Ui::TQueryList {
    Q_OBJECT
public:
    explicit TQueryList(const QStringList& names, QWidget* parent = nullptr);

    QString ListMode = QStringLiteral("Delete");  // "Load" or "Delete"

    // The name of the current entry; empty when none is chosen.
    QString ChosenName() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormActivate();
    void DBLookupListBox1DblClick();
};
