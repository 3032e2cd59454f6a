/*
 * Builds the call types window with two data sets, the major types and the minor types. The minor
 * navigator is tied to the majors through maj_code. Each level has its own navigator set up from
 * its own right code. A TMajorMinorPages object, given whether the user holds CAMSMA and CAMSMI,
 * runs the page control, and the page handlers below only forward to it.
 */
#include "client/reference/widgets/calltypes.h"

#include "client/reference/classificationrows.h"
#include "client/reference/widgets/majorminorpages.h"
#include "framework/login/logincontext.h"
#include "framework/navigator/widgets/navigatorsetup.h"
#include "framework/navigator/widgets/swdbnavigator.h"

TSProbType::TSProbType(TLoginContext& context, TWindowHost* host, QWidget* parent)
    : TModuleWindow(context, host, parent), OMajors(&context.Db()), OMinors(&context.Db()) {
    setupUi(this);
    PrepareMajorCallTypes(OMajors);
    Majors.setObjectName(QStringLiteral("Majors"));
    Majors.SetDataSet(&OMajors);
    PrepareMinorCallTypes(OMinors);
    Minors.setObjectName(QStringLiteral("Minors"));
    Minors.SetDataSet(&OMinors);
    BindMajorMinorEdits(&Majors, &Minors, {EdMajCode, EdMajDesc, EdMinCode, EdMinDesc});

    TNavigatorSetup majors = RecordNavigator(QStringLiteral("CAMSMA"), EdMajCode, EdMajDesc);
    majors.Locks = majors.ConfirmOnExit = majors.FormKeys = false;
    Configure(navMajor, &Majors, majors);
    TNavigatorSetup minors = RecordNavigator(QStringLiteral("CAMSMI"), EdMinCode, EdMinDesc);
    minors.Locks = minors.ConfirmOnExit = minors.FormKeys = false;
    // The minor navigator takes Majors as its master, linked on maj_code.
    minors.Master = &Majors;
    minors.MasterField = QStringLiteral("maj_code");
    Configure(navMinor, &Minors, minors);
    navMajor->Loaded();
    navMinor->Loaded();

    // Both rights are read once, here, so a change of rights shows only in a newly created window.
    pages_ =
        new TMajorMinorPages({PageControl1, tsMajor, tsMinor, navMajor, navMinor, &Majors, &Minors},
                             TCallTypePages(context.HasRight(QStringLiteral("CAMSMA")),
                                            context.HasRight(QStringLiteral("CAMSMI"))),
                             this);
    connect(BtnExit, &QPushButton::clicked, this, &QWidget::close);
    Majors.Open();
    // FormShow is called directly, so the pages are started before the window is first shown.
    FormShow();
}

TSProbType::~TSProbType() { DeleteControls(); }

void TSProbType::FormShow() { pages_->Start(); }

void TSProbType::PageControl1Change() { pages_->PageChanged(); }

void TSProbType::UpdatePages() { pages_->Update(); }
