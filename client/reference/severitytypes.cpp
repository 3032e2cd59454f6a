/*
 * Builds the severity types window from its designer form. Rows of qxsevrtp, sorted by rating and
 * then by code, are bound to the code, description and rating edits, and edits are written back
 * keyed by code. The code table navigator is set up with CAMSST and the two edits. The data set
 * opens only after every binding and the navigator are in place.
 */
#include "client/reference/severitytypes.h"

#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>

#include "client/reference/codetablenav.h"
#include "framework/databinding/widgets/fieldbinding.h"
#include "framework/databinding/widgets/uppercase.h"
#include "framework/login/logincontext.h"
#include "framework/navigator/widgets/swdbnavigator.h"
#include "ui_severitytypes.h"

TMaintSevType::TMaintSevType(TLoginContext& context, QWidget* parent, TCallWindowHost* host)
    : TReferenceWindow(parent, host),
      OSevTypes(&context.Db()),
      form_(std::make_unique<Ui::TMaintSevType>()) {
    form_->setupUi(this);
    EdCode = form_->EdCode;
    EdDesc = form_->EdDesc;
    EdRating = form_->EdRating;
    swDBNavigator = form_->swDBNavigator;
    BtnExit = form_->BtnExit;

    OSevTypes.SetSQL(QStringLiteral("select * from qxsevrtp order by rating, code"));
    // Updates go to qxsevrtp, and code alone identifies the row to change.
    OSevTypes.SetUpdateTarget(QStringLiteral("qxsevrtp"), {QStringLiteral("code")});
    SevTypes.setObjectName(QStringLiteral("SevTypes"));
    SevTypes.SetDataSet(&OSevTypes);
    KeepUpperCase(EdCode);
    // Typing in the rating edit is limited to whole numbers from 0 to 100, and the edit owns the
    // validator.
    EdRating->setValidator(new QIntValidator(0, 100, EdRating));
    TFieldBinding::Bind(EdCode, &SevTypes, QStringLiteral("code"));
    TFieldBinding::Bind(EdDesc, &SevTypes, QStringLiteral("descript"));
    TFieldBinding::Bind(EdRating, &SevTypes, QStringLiteral("rating"));

    SetUpCodeTableNavigator(swDBNavigator, &SevTypes, "CAMSST", EdCode, EdDesc);
    swDBNavigator->Loaded();
    connect(BtnExit, &QPushButton::clicked, this, &QWidget::close);
    SevTypes.Open();
}

// Child controls are freed here, before the data set and data source members they show are
// destroyed after this body.
TMaintSevType::~TMaintSevType() { DeleteControls(); }
