// TSavedSettingsDlg: the saved settings of a transfer settings file, as the
// import and the export wizards list them. Open (or a double-click) closes
// with OK on the chosen setting; Delete asks, then erases the setting from
// the file. Each wizard's dialog gives its caption and its question.
//
//   TFrmSettings d(ini, this);
//   d.OnDeleted = [&](const QString& name) { ... };
//   if (d.exec() == QDialog::Accepted) Load(d.Selected());
#pragma once

#include <QDialog>
#include <functional>

#include "ui_savedsettingsdlg.h"

class TIniFile;

class TSavedSettingsDlg : public QDialog, public Ui::TSavedSettingsDlg {
    Q_OBJECT
public:
    // deleteQuestion: the question asked before a delete, "%1" standing for
    // the setting's name.
    TSavedSettingsDlg(TIniFile& ini, const QString& deleteQuestion, QWidget* parent = nullptr);

    QString Selected() const;
    std::function<void(const QString& name)> OnDeleted;

    void FormShow();
    void BtnDeleteClick();

private:
    void EnableButtons();
    TIniFile& ini_;
    QString deleteQuestion_;
};
