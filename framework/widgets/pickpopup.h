// A small modal picker: a list of entries, "Save and Exit" (or a double
// click) keeps the chosen entry's code in PickedCode and ends with OK,
// "Exit without saving" ends with Cancel.
//
//   TPickPopup pick("Select a user", {"User"}, {{"JS", {"John Smith"}}}, this);
//   if (pick.exec() == QDialog::Accepted) AddMember(pick.PickedCode);
#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include "ui_pickpopup.h"

struct TPickEntry {
    QString code;
    QStringList columns;  // what the list shows
};

class TPickPopup : public QDialog, public Ui::PickPopup {
    Q_OBJECT
public:
    TPickPopup(const QString& caption, const QStringList& headings,
               const QList<TPickEntry>& entries, QWidget* parent);

    void SpeedButton1Click();
    void SpeedButton4Click();

    QString PickedCode;

private:
    QList<TPickEntry> entries_;
};
