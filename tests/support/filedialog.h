// Chooses a file in a file dialog a test watches for, as a user does who
// types its name and presses OK.
//
//   auto watch = WhenModalShows<QFileDialog>([&](QFileDialog* d) { PickFile(d, path); });
#pragma once

#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>

inline void PickFile(QFileDialog* dialog, const QString& path) {
    dialog->selectFile(path);
    // selectFile leaves the name box alone while it has the focus, which the
    // dialog may or may not have taken by now: type it.
    if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        name->setText(QFileInfo(path).fileName());
    static_cast<QDialog*>(dialog)->accept();
}
