#include "client/reference/calltypes.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "client/reference/calltypepages.h"
#include "client/reference/codetablenav.h"
#include "framework/databinding/widgets/fieldbinding.h"
#include "framework/databinding/widgets/uppercase.h"
#include "framework/login/logincontext.h"
#include "framework/navigator/widgets/swdbnavigator.h"
#include "framework/widgets/reservedpages.h"
#include "ui_calltypes.h"

TSProbType::TSProbType(TLoginContext& context, QWidget* parent, TCallWindowHost* host)
    : TReferenceWindow(parent, host),
      OMajors(&context.Db()),
      OMinors(&context.Db()),
      form_(std::make_unique<Ui::TSProbType>()),
      pages_(std::make_unique<TCallTypePages>(context.HasRight(QStringLiteral("CAMSMA")),
                                              context.HasRight(QStringLiteral("CAMSMI")))) {
    form_->setupUi(this);
    PageControl1 = form_->PageControl1;
    tsMajor = form_->tsMajor;
    tsMinor = form_->tsMinor;
    EdMajCode = form_->EdMajCode;
    EdMajDesc = form_->EdMajDesc;
    EdMinCode = form_->EdMinCode;
    EdMinDesc = form_->EdMinDesc;
    navMajor = form_->navMajor;
    navMinor = form_->navMinor;
    BtnExit = form_->BtnExit;

    OMajors.SetSQL(QStringLiteral("select * from qxptmajr order by code"));
    OMajors.SetUpdateTarget(QStringLiteral("qxptmajr"), {QStringLiteral("code")});
    Majors.setObjectName(QStringLiteral("Majors"));
    Majors.SetDataSet(&OMajors);
    OMinors.SetSQL(
        QStringLiteral("select * from qxptminr where maj_code = :maj_code order by code"));
    OMinors.SetUpdateTarget(QStringLiteral("qxptminr"), {QStringLiteral("code")});
    Minors.setObjectName(QStringLiteral("Minors"));
    Minors.SetDataSet(&OMinors);

    KeepUpperCase(EdMajCode);
    KeepUpperCase(EdMinCode);
    TFieldBinding::Bind(EdMajCode, &Majors, QStringLiteral("code"));
    TFieldBinding::Bind(EdMajDesc, &Majors, QStringLiteral("descmajr"));
    TFieldBinding::Bind(EdMinCode, &Minors, QStringLiteral("code"));
    TFieldBinding::Bind(EdMinDesc, &Minors, QStringLiteral("descminr"));

    SetUpCodeTableNavigator(navMajor, &Majors, "CAMSMA", EdMajCode, EdMajDesc);
    SetUpCodeTableNavigator(navMinor, &Minors, "CAMSMI", EdMinCode, EdMinDesc);
    navMinor->SetMasterDataSource(&Majors);
    navMinor->MasterDataSourceKey = QStringLiteral("code");
    navMinor->MasterField = QStringLiteral("maj_code");
    navMajor->Loaded();
    navMinor->Loaded();

    connect(PageControl1, &QTabWidget::currentChanged, this, &TSProbType::PageControl1Change);
    connect(&Majors, &TDataSource::stateChanged, this, &TSProbType::UpdatePages);
    connect(&Minors, &TDataSource::stateChanged, this, &TSProbType::UpdatePages);
    connect(BtnExit, &QPushButton::clicked, this, &QWidget::close);
    Majors.Open();
    FormShow();
}

TSProbType::~TSProbType() { DeleteControls(); }

void TSProbType::FormShow() {
    PageControl1->setCurrentIndex(pages_->StartPage());
    UpdatePages();
    PageControl1Change();
}

void TSProbType::PageControl1Change() {
    const int page = PageOnScreen(PageControl1);
    navMajor->setVisible(page == TCallTypePages::Majors);
    navMinor->setVisible(page == TCallTypePages::Minors);
}

void TSProbType::UpdatePages() {
    ShowReservedPages(PageControl1, {{tsMajor, pages_->MajorsVisible(Minors.Editing())},
                                     {tsMinor, pages_->MinorsVisible(Majors.Editing())}});
}
