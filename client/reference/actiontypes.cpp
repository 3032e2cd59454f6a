#include "client/reference/actiontypes.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "client/reference/codetablenav.h"
#include "framework/databinding/widgets/fieldbinding.h"
#include "framework/databinding/widgets/uppercase.h"
#include "framework/login/logincontext.h"
#include "framework/navigator/widgets/swdbnavigator.h"
#include "platform/odbc/field.h"
#include "platform/ui/messages.h"
#include "ui_actiontypes.h"

TSActionTypeMaint::TSActionTypeMaint(TLoginContext& context, QWidget* parent, TCallWindowHost* host)
    : TReferenceWindow(parent, host),
      OActTypes(&context.Db()),
      form_(std::make_unique<Ui::TSActionTypeMaint>()) {
    form_->setupUi(this);
    EdCode = form_->EdCode;
    EdDesc = form_->EdDesc;
    CbSysAct = form_->CbSysAct;
    swdbnavigator1 = form_->swdbnavigator1;
    BtnExit = form_->BtnExit;

    OActTypes.SetSQL(QStringLiteral("select * from qxacttyp order by code"));
    OActTypes.SetUpdateTarget(QStringLiteral("qxacttyp"), {QStringLiteral("code")});
    ActTypes.setObjectName(QStringLiteral("ActTypes"));
    ActTypes.SetDataSet(&OActTypes);
    KeepUpperCase(EdCode);
    TFieldBinding::Bind(EdCode, &ActTypes, QStringLiteral("code"));
    TFieldBinding::Bind(EdDesc, &ActTypes, QStringLiteral("actdesc"));
    TFieldBinding::Bind(CbSysAct, &ActTypes, QStringLiteral("sysact"));

    SetUpCodeTableNavigator(swdbnavigator1, &ActTypes, "CAMSAT", EdCode, EdDesc);
    swdbnavigator1->OnClick = [this](Tswdbnavigator&, TswEventButton button, bool& go) {
        if (button != snbDelete || !OActTypes.Active() || OActTypes.IsEmpty()) return;
        if (OActTypes.FieldByName(QStringLiteral("sysact")).AsString().trimmed() ==
            QLatin1String("T")) {
            ui::ShowInformation(
                QStringLiteral("This action is required by the system and cannot be deleted"),
                this);
            go = false;
        }
    };
    swdbnavigator1->Loaded();
    connect(BtnExit, &QPushButton::clicked, this, &QWidget::close);
    ActTypes.Open();
}

TSActionTypeMaint::~TSActionTypeMaint() { DeleteControls(); }
