/*
 * Builds the change-types window from two data sets on the login's database, the majors and the
 * minors. Each is wrapped in a data source that feeds a grid, a pair of edits and a record
 * navigator. The minors' navigator is tied to the majors source through maj_code, so the minor
 * rows follow the current major. TMajorMinorPages is built last, once both navigators are
 * configured and loaded, and gets the two rights checks. FirstShow then opens the majors and
 * starts the pages, and closes the window when no page is left on screen.
 */
#include "client/changes/widgets/cmprobty.h"

#include <QPushButton>
#include <QTimer>

#include "client/changes/projectrows.h"
#include "client/reference/widgets/majorminorpages.h"
#include "framework/login/logincontext.h"
#include "framework/navigator/widgets/navigatorsetup.h"
#include "framework/navigator/widgets/swdbnavigator.h"
#include "framework/widgets/datagrid.h"
#include "framework/widgets/reservedpages.h"

TCMMajMinType::TCMMajMinType(TLoginContext& context, TWindowHost* host, QWidget* parent)
    : TModuleWindow(context, host, parent), OMajors(&context.Db()), OMinors(&context.Db()) {
    setupUi(this);
    PrepareChangeMajorTypes(OMajors);
    Majors.setObjectName(QStringLiteral("Majors"));
    Majors.SetDataSet(&OMajors);
    PrepareChangeMinorTypes(OMinors);
    Minors.setObjectName(QStringLiteral("Minors"));
    Minors.SetDataSet(&OMinors);
    BindMajorMinorEdits(&Majors, &Minors, {EdMajCode, EdMajDesc, EdMinCode, EdMinDesc});
    MajGrid->SetColumns({{QStringLiteral("code"), QStringLiteral("Major Code"), 100},
                         {QStringLiteral("descmajr"), QStringLiteral("Major Description"), -1}});
    MajGrid->SetDataSource(&Majors);
    MinGrid->SetColumns({{QStringLiteral("code"), QStringLiteral("Minor Code"), 100},
                         {QStringLiteral("descminr"), QStringLiteral("Minor Description"), -1}});
    MinGrid->SetDataSource(&Minors);

    // Two navigators on one window: neither takes the window's keys.
    TNavigatorSetup majors = RecordNavigator(QStringLiteral("DBCMMMMA"), EdMajCode, EdMajDesc);
    majors.FormKeys = false;
    Configure(navMajor, &Majors, majors);
    TNavigatorSetup minors = RecordNavigator(QStringLiteral("DBCMMMMI"), EdMinCode, EdMinDesc);
    minors.FormKeys = false;
    // Master and MasterField make the minors navigator depend on the current row of Majors,
    // matched through maj_code.
    minors.Master = &Majors;
    minors.MasterField = QStringLiteral("maj_code");
    Configure(navMinor, &Minors, minors);
    // Both navigators are configured and marked loaded before TMajorMinorPages receives them.
    navMajor->Loaded();
    navMinor->Loaded();

    // Each right is checked with the same code its navigator was set up with, so a page and its
    // navigator go by one right.
    pages_ =
        new TMajorMinorPages({PageControl1, tsMajor, tsMinor, navMajor, navMinor, &Majors, &Minors},
                             TCallTypePages(context.HasRight(QStringLiteral("DBCMMMMA")),
                                            context.HasRight(QStringLiteral("DBCMMMMI"))),
                             this);
    connect(BtnExit, &QPushButton::clicked, this, &QWidget::close);
}

TCMMajMinType::~TCMMajMinType() { DeleteControls(); }

void TCMMajMinType::FirstShow() {
    // The majors are opened before the pages start, so the first page has its rows when it shows.
    Majors.Open();
    pages_->Start();
    // Neither type's right: the rights message was shown; the window goes.
    if (PageOnScreen(PageControl1) < 0) QTimer::singleShot(0, this, &QWidget::close);
}
