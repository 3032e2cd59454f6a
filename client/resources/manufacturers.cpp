/*
 * Builds the Manufacturers register window: one data set over qxmanfct, reached through a data
 * source that the bound editors, the grid and the record navigator all share. The constructor
 * wires everything up but reads nothing. The rows are read on the first show, after the host has
 * applied the saved form design.
 */
#include "client/resources/manufacturers.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShowEvent>

#include "client/calls/callwindowhost.h"
#include "client/resources/registernavigator.h"
#include "framework/databinding/widgets/fieldbinding.h"
#include "framework/databinding/widgets/uppercase.h"
#include "framework/login/logincontext.h"
#include "framework/navigator/widgets/swdbnavigator.h"
#include "framework/widgets/datagrid.h"
#include "ui_manufacturers.h"

TfrmManufacturers::TfrmManufacturers(TLoginContext& context, TCallWindowHost* host, QWidget* parent)
    : QWidget(parent), TManufacturers(&context.Db()), host_(host) {
    setAttribute(Qt::WA_DeleteOnClose);
    Ui::TfrmManufacturers form;
    form.setupUi(this);
    swDBNavigator = form.swDBNavigator;
    EdCode = form.EdCode;
    EdName = form.EdName;
    EdSupPhone = form.EdSupPhone;
    EdWebUrl = form.EdWebUrl;
    MemComments = form.MemComments;
    ManufacturersGrid = form.ManufacturersGrid;

    // Rows are listed by code and written back to qxmanfct with code as the key, so the code picks
    // out the row being updated.
    TManufacturers.SetSQL(QStringLiteral("select * from qxmanfct order by code"));
    TManufacturers.SetUpdateTarget(QStringLiteral("qxmanfct"), {QStringLiteral("code")});
    Manufacturers.setObjectName(QStringLiteral("Manufacturers"));
    Manufacturers.SetDataSet(&TManufacturers);
    TFieldBinding::Bind(EdCode, &Manufacturers, QStringLiteral("code"));
    KeepUpperCase(EdCode);
    TFieldBinding::Bind(EdName, &Manufacturers, QStringLiteral("name"));
    TFieldBinding::Bind(EdSupPhone, &Manufacturers, QStringLiteral("supphone"));
    TFieldBinding::Bind(EdWebUrl, &Manufacturers, QStringLiteral("weburl"));
    TFieldBinding::Bind(MemComments, &Manufacturers, QStringLiteral("comments"));
    ManufacturersGrid->SetColumns(
        {{QStringLiteral("code"), QStringLiteral("Code"), 100},
         {QStringLiteral("name"), QStringLiteral("Name"), 220},
         {QStringLiteral("supphone"), QStringLiteral("Support Phone Line"), 130},
         {QStringLiteral("weburl"), QStringLiteral("WWW Address"), -1}});
    ManufacturersGrid->SetDataSource(&Manufacturers);

    swDBNavigator->SetDataSource(&Manufacturers);
    // The navigator settings shared by the registers go in before the control settings below, and
    // Loaded() is called last, once everything is set.
    SetUpRegisterNavigator(swDBNavigator, QStringLiteral("DBMN"), this);
    swDBNavigator->PrimaryKeyControl = EdCode;
    swDBNavigator->FocusControlOnInsert = EdCode;
    swDBNavigator->FocusControlOnEdit = EdName;
    swDBNavigator->Loaded();
}

TfrmManufacturers::~TfrmManufacturers() {
    // The direct child widgets, whose grid and editors point at the data source, are deleted here
    // while the data set and data source members still exist. The QWidget base would delete them
    // only after those members are gone.
    const auto children = findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    qDeleteAll(children);
}

void TfrmManufacturers::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only the first show loads the design and opens the data; later shows just pass through.
    if (shown_) return;
    shown_ = true;
    if (host_) host_->LoadFormDesign(this);
    Manufacturers.Open();
    swDBNavigator->setFocus();
}
