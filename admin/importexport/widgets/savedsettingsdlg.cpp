/*
 * Lists the named settings of an ini file and lets one be opened or deleted. The list is filled
 * once, from the constructor, and Delete keeps the list, the file and the buttons in step.
 * OnDeleted, when set, is called only after the file has been saved.
 */
#include "admin/importexport/widgets/savedsettingsdlg.h"

#include "admin/importexport/inifile.h"
#include "admin/importexport/settingsfile.h"
#include "framework/app/widgets/connectreporting.h"
#include "platform/ui/messages.h"

TSavedSettingsDlg::TSavedSettingsDlg(TIniFile& ini, const QString& deleteQuestion, QWidget* parent)
    : QDialog(parent), ini_(ini), deleteQuestion_(deleteQuestion) {
    setupUi(this);
    connect(BtnOpen, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(LBoxSettings, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    ConnectReporting(BtnDelete, &QPushButton::clicked, this, &TSavedSettingsDlg::BtnDeleteClick);
    FormShow();
}

void TSavedSettingsDlg::FormShow() {
    LBoxSettings->clear();
    LBoxSettings->addItems(ListSettings(ini_));
    if (LBoxSettings->count()) LBoxSettings->setCurrentRow(0);
    EnableButtons();
}

void TSavedSettingsDlg::EnableButtons() {
    const bool any = LBoxSettings->count() > 0;
    BtnDelete->setEnabled(any);
    BtnOpen->setEnabled(any);
}

QString TSavedSettingsDlg::Selected() const {
    const QListWidgetItem* item = LBoxSettings->currentItem();
    return item ? item->text() : QString();
}

void TSavedSettingsDlg::BtnDeleteClick() {
    const QString name = Selected();
    if (name.isEmpty()) return;
    // deleteQuestion_ carries "%1", which is replaced with the name: "Delete %1?" becomes "Delete
    // Daily?".
    if (!ui::AskYesNo(deleteQuestion_.arg(name), this)) return;
    DeleteSetting(ini_, name);
    QString error;
    // The item leaves the list only after the save succeeds, so after a save error the list still
    // shows the setting.
    if (!ini_.Save(&error)) {
        ui::ShowError(error, this);
        return;
    }
    delete LBoxSettings->takeItem(LBoxSettings->currentRow());
    // After a delete, the first row becomes current rather than the deleted row's neighbour.
    if (LBoxSettings->count()) LBoxSettings->setCurrentRow(0);
    EnableButtons();
    if (OnDeleted) OnDeleted(name);
}
