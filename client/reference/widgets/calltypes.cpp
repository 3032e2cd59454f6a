#include "client/reference/widgets/calltypes.h"

#include "client/reference/classificationrows.h"
#include "framework/databinding/widgets/bindfields.h"
#include "framework/databinding/widgets/uppercase.h"
#include "framework/login/logincontext.h"
#include "framework/navigator/widgets/navigatorsetup.h"
#include "framework/navigator/widgets/swdbnavigator.h"
#include "framework/widgets/reservedpages.h"

TSProbType::TSProbType(TLoginContext& context, TWindowHost* host, QWidget* parent)
    : TModuleWindow(context, host, parent),
      OMajors(&context.Db()),
      OMinors(&context.Db()),
      pages_(context.HasRight(QStringLiteral("CAMSMA")),
             context.HasRight(QStringLiteral("CAMSMI"))) {
    setupUi(this);
    PrepareMajorCallTypes(OMajors);
    Majors.setObjectName(QStringLiteral("Majors"));
    Majors.SetDataSet(&OMajors);
    PrepareMinorCallTypes(OMinors);
    Minors.setObjectName(QStringLiteral("Minors"));
    Minors.SetDataSet(&OMinors);
    KeepUpperCase(EdMajCode);
    KeepUpperCase(EdMinCode);
    BindFields(&Majors, {{EdMajCode, "code"}, {EdMajDesc, "descmajr"}});
    BindFields(&Minors, {{EdMinCode, "code"}, {EdMinDesc, "descminr"}});

    TNavigatorSetup majors = RecordNavigator(QStringLiteral("CAMSMA"), EdMajCode, EdMajDesc);
    majors.Locks = majors.ConfirmOnExit = majors.FormKeys = false;
    Configure(navMajor, &Majors, majors);
    TNavigatorSetup minors = RecordNavigator(QStringLiteral("CAMSMI"), EdMinCode, EdMinDesc);
    minors.Locks = minors.ConfirmOnExit = minors.FormKeys = false;
    minors.Master = &Majors;
    minors.MasterField = QStringLiteral("maj_code");
    Configure(navMinor, &Minors, minors);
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
    PageControl1->setCurrentIndex(pages_.StartPage());
    UpdatePages();
    PageControl1Change();
}

void TSProbType::PageControl1Change() {
    const int page = PageOnScreen(PageControl1);
    navMajor->setVisible(page == TCallTypePages::Majors);
    navMinor->setVisible(page == TCallTypePages::Minors);
}

void TSProbType::UpdatePages() {
    ShowReservedPages(PageControl1, {{tsMajor, pages_.MajorsVisible(Minors.Editing())},
                                     {tsMinor, pages_.MinorsVisible(Majors.Editing())}});
}
