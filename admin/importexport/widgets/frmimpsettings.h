// TFrmImpSettings: the saved import settings of a settings file. Open (or a
// double-click) closes with OK on the chosen setting; Delete asks, then
// erases the setting from the file.
//
//   TFrmImpSettings d(ini, this);
//   d.OnDeleted = [&](const QString& name) { ... };
//   if (d.exec() == QDialog::Accepted) Load(d.Selected());
#pragma once

#include <QDialog>
#include <functional>

#include "ui_frmimpsettings.h"

class TIniFile;

class TFrmImpSettings : public QDialog, public Ui::TFrmImpSettings {
    Q_OBJECT
public:
    TFrmImpSettings(TIniFile& ini, QWidget* parent = nullptr);

    QString Selected() const;
    std::function<void(const QString& name)> OnDeleted;

    void FormShow();
    void BtnDeleteClick();

private:
    void EnableButtons();
    TIniFile& ini_;
};
