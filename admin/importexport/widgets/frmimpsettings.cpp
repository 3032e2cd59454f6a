#include "admin/importexport/widgets/frmimpsettings.h"

#include "admin/importexport/importsetting.h"
#include "admin/importexport/inifile.h"
#include "framework/app/widgets/connectreporting.h"
#include "platform/ui/messages.h"

TFrmImpSettings::TFrmImpSettings(TIniFile& ini, QWidget* parent) : QDialog(parent), ini_(ini) {
    setupUi(this);
    connect(BtnOpen, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(LBoxSettings, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    ConnectReporting(BtnDelete, &QPushButton::clicked, this, &TFrmImpSettings::BtnDeleteClick);
    FormShow();
}

void TFrmImpSettings::FormShow() {
    LBoxSettings->clear();
    LBoxSettings->addItems(ListSettings(ini_));
    if (LBoxSettings->count()) LBoxSettings->setCurrentRow(0);
    EnableButtons();
}

void TFrmImpSettings::EnableButtons() {
    const bool any = LBoxSettings->count() > 0;
    BtnDelete->setEnabled(any);
    BtnOpen->setEnabled(any);
}

QString TFrmImpSettings::Selected() const {
    const QListWidgetItem* item = LBoxSettings->currentItem();
    return item ? item->text() : QString();
}

void TFrmImpSettings::BtnDeleteClick() {
    const QString name = Selected();
    if (name.isEmpty()) return;
    if (!ui::AskYesNo("Are you sur that you want to delete the setting '" + name + "' ?", this))
        return;
    DeleteImportSetting(ini_, name);
    QString error;
    if (!ini_.Save(&error)) {
        ui::ShowError(error, this);
        return;
    }
    delete LBoxSettings->takeItem(LBoxSettings->currentRow());
    if (LBoxSettings->count()) LBoxSettings->setCurrentRow(0);
    EnableButtons();
    if (OnDeleted) OnDeleted(name);
}
