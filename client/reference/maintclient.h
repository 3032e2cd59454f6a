// TMaintClient: the client register window ("Clients"): client companies,
// their departments and the departments' contacts on one page each, with a
// record navigator per level, the command that moves a contact to another
// department of his company and, with the inventory product integrated, the
// contact's inventory node looked up in the inventory database.
#pragma once

#include <QString>
#include <QWidget>
#include <memory>

#include "framework/databinding/datasource.h"
#include "platform/odbc/dataset.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class THdbc;
class THKWDBReference;
class TLoginContext;
class Tswdbnavigator;

class TMaintClient : public QWidget {
    Q_OBJECT
public:
    explicit TMaintClient(TLoginContext& context, QWidget* parent = nullptr);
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

    QTabWidget* PageControl1;
    Tswdbnavigator* navClients;
    Tswdbnavigator* navClientDepts;
    Tswdbnavigator* navClientContacts;
    QLineEdit* EditCODE;
    QLineEdit* EditCode1;
    QLineEdit* EditCode2;
    QLabel* lbRcParam;
    QLineEdit* EdRcParam;
    QLabel* lbOstwickId;
    THKWDBReference* lkOstwickId;
    QPushButton* BtnMoveDept;
    QPushButton* SpeedButton1;

    // The inventory database, while the integration is on and reachable.
    THdbc* InventoryConnection() const { return inventory_.get(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildBindings();
    void BuildLookups();
    void BuildNavigators();
    void ShowPages();
    void UpdateMoveButton();
    QString CompanyName() const;

    TLoginContext& context_;
    std::unique_ptr<THdbc> inventory_;
    bool shown_ = false;
    QString moveTo_;  // the department a contact is being moved to
};
