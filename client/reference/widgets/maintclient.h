// TMaintClient: the client register window ("Clients"): client companies,
// their departments and the departments' contacts on one page each, with a
// record navigator per level, the command that moves a contact to another
// department of his company and, with the inventory product integrated, the
// contact's inventory node looked up in the inventory database.
#pragma once

#include <QString>
#include <memory>

#include "framework/databinding/datasource.h"
#include "framework/forms/widgets/modulewindow.h"
#include "platform/odbc/dataset.h"
#include "ui_maintclient.h"

class THdbc;

class TMaintClient : public TModuleWindow, public Ui::MaintClient {
    Q_OBJECT
public:
    TMaintClient(TLoginContext& context, TWindowHost* host, QWidget* parent = nullptr);
    ~TMaintClient() override;

    void FormShow();
    void PageControl1Change();
    void ClientsStateChange();
    void ClientDeptsStateChange();
    void ClientPersonelStateChange();
    void BtnMoveDeptClick();
    void SpeedButton1Click();

    TOEDataSet OClients;
    TOEDataSet OClientDepts;
    TOEDataSet OClientPersonel;
    TDataSource Clients;
    TDataSource ClientDepts;
    TDataSource ClientPersonel;

    // The inventory database, while the integration is on and reachable.
    THdbc* InventoryConnection() const { return inventory_.get(); }

protected:
    void FirstShow() override;

private:
    void BuildData();
    void BuildBindings();
    void BuildLookups();
    void BuildInventoryLookup();
    void BuildNavigators();
    void ShowPages();
    void UpdateMoveButton();
    QString CompanyName() const;

    std::unique_ptr<THdbc> inventory_;
    QString moveTo_;  // the department a contact is being moved to
};
