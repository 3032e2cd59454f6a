// The change-management reference windows in the running client, on real
// data areas of each kind: items, major and minor types by right, codes kept
// upper case, and action types the system needs kept from deletion.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>

#include "client/changes/widgets/chmgitem.h"
#include "client/changes/widgets/cmcodewindow.h"
#include "client/changes/widgets/cmprobty.h"
#include "framework/navigator/widgets/navbutton.h"
#include "framework/navigator/widgets/swdbnavigator.h"
#include "framework/widgets/datagrid.h"
#include "platform/ui/messages.h"
#include "tests/client/loggedin_client.h"
#include "tests/support/screenshot.h"
#include "tests/support/seeds.h"
#include "tests/support/userinput.h"

namespace {

// Fixture for the reference windows; Of is a shorthand for One.
class ChangeReference : public LoggedInClient {
protected:
    QVariant Of(const QString& sql) { return One(sql); }
};

TEST_P(ChangeReference, CodesAreUpperCaseAndRequiredActionTypesStay) {
    // BUILD is seeded with candelete 'F'; the end of the test expects its delete refused.
    SeedRow(Db(), "qxcmacty", {{"code", "BUILD"}, {"actdesc", "Build"}, {"candelete", "F"}});
    ui::ScriptedAnswerer answers;
    LogIn();
    const struct {
        const char* item;
        const char* caption;
        const char* table;
    } windows[] = {{"miCMPriorityTypes", "Change Management Priority Types", "qxcmprty"},
                   {"miCMStatusTypes", "Change Management Status Types", "qxcmsvty"},
                   {"miCMActionTypes", "Change Management Action Types", "qxcmacty"}};
    // Each window gets a code typed in lower case and must store it upper case: "crit" is found as
    // CRIT.
    for (const auto& c : windows) {
        SCOPED_TRACE(c.item);
        auto* w = OpenFromMenu<TCMCodeWindow>(c.item);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), c.caption);
        w->swDBNavigator->setFocus();
        PressKeyOnFocus(Qt::Key_Insert);
        ASSERT_TRUE(w->EdCode->hasFocus());
        TypeText(w->EdCode, "crit");
        TypeText(w->EdDesc, "Critical");
        // F12 posts the new row.
        PressKey(w->EdDesc, Qt::Key_F12);
        EXPECT_EQ(Count(QStringLiteral("select count(*) from %1 where code = 'CRIT'").arg(c.table)),
                  1)
            << answers.Texts().join('|').toStdString();
    }
    // The action types window was opened last, so it is the latest window in the MDI area.
    auto* w = LatestWindow<TCMCodeWindow>(main_->MdiArea());
    ASSERT_EQ(w->objectName(), "CMActionType");
    SaveScreenshot(w, "cmactiontypes");
    answers.Clear();
    // Locate moves OCodes to the row, and Notify runs before the delete click so the window acts
    // on that row.
    ASSERT_TRUE(w->OCodes.Locate("code", "BUILD"));
    w->Codes.Notify();
    ClickOn(w->swDBNavigator->Button(snbDelete));
    // BUILD is refused outright with no question asked, and its row stays.
    EXPECT_EQ(answers.Texts(),
              QStringList{"This action is required by the system and cannot be deleted"});
    EXPECT_EQ(Count("select count(*) from qxcmacty where code = 'BUILD'"), 1);
    // A type of the user's own goes after the question.
    answers.Clear();
    ASSERT_TRUE(w->OCodes.Locate("code", "CRIT"));
    w->Codes.Notify();
    ClickOn(w->swDBNavigator->Button(snbDelete));
    // A type without the flag is deleted once the question is answered yes.
    EXPECT_EQ(answers.Texts(), QStringList{"Delete record?"});
    EXPECT_EQ(Count("select count(*) from qxcmacty where code = 'CRIT'"), 0);
}

TEST_P(ChangeReference, ItemsKeepTheirResponsibleUser) {
    ui::ScriptedAnswerer answers;
    LogIn();
    // Items also store codes upper case: "mail" is read back as MAIL, with ADMIN as person_res.
    auto* w = OpenFromMenu<TfrmChangeManagementItems>("miChangeManagementItems");
    ASSERT_NE(w, nullptr);
    // The expected title keeps its trailing space.
    EXPECT_EQ(w->windowTitle(), "Change Management Items ");
    ClickOn(w->swDBNavigator->Button(snbInsert));
    TypeText(w->EdCode, "mail");
    TypeText(w->EdDesc, "Mail server");
    TypeText(w->PersonRes->CodeBox(), "ADMIN");
    ClickOn(w->swDBNavigator->Button(snbPost));
    EXPECT_EQ(Of("select person_res from qxcmitem where cmitcode = 'MAIL'").toString().trimmed(),
              "ADMIN")
        << answers.Texts().join('|').toStdString();
    EXPECT_EQ(w->ItemsGrid->RowCount(), 1);
    SaveScreenshot(w, "cmitems");
}

TEST_P(ChangeReference, TypePagesFollowTheRightsAndTheEdit) {
    // JANE holds only DBCMMMMI, the minor types' right checked at the end.
    SeedUser(Db(), "JANE").Password("pw").Person().Insert().Right("DBCMMMMI");
    ui::ScriptedAnswerer answers;
    LogIn();
    auto* w = OpenFromMenu<TCMMajMinType>("miCMMajorMinorTypes");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Change Management Types");
    const int major = w->PageControl1->indexOf(w->tsMajor);
    const int minor = w->PageControl1->indexOf(w->tsMinor);
    EXPECT_TRUE(w->PageControl1->isTabVisible(major));
    EXPECT_TRUE(w->PageControl1->isTabVisible(minor));
    // Only the current page's navigator is shown; the major page starts current.
    EXPECT_TRUE(w->navMajor->isVisible());
    EXPECT_FALSE(w->navMinor->isVisible());
    // While a major type is inserted the minor tab hides; it comes back once the row is posted.
    ClickOn(w->navMajor->Button(snbInsert));
    EXPECT_FALSE(w->PageControl1->isTabVisible(minor));
    TypeText(w->EdMajCode, "office");
    ClickOn(w->navMajor->Button(snbPost));
    EXPECT_TRUE(w->PageControl1->isTabVisible(minor)) << answers.Texts().join("|").toStdString();
    EXPECT_EQ(Count("select count(*) from qxcmmajr where code = 'OFFICE'"), 1);
    w->PageControl1->setCurrentIndex(minor);
    EXPECT_TRUE(w->navMinor->isVisible());
    EXPECT_FALSE(w->navMajor->isVisible());
    // The minor type goes under the major type current on the other page, OFFICE; while it is
    // inserted the major tab hides.
    ClickOn(w->navMinor->Button(snbInsert));
    EXPECT_FALSE(w->PageControl1->isTabVisible(major));
    TypeText(w->EdMinCode, "net");
    ClickOn(w->navMinor->Button(snbPost));
    EXPECT_EQ(Count("select count(*) from qxcmminr where code = 'NET' and maj_code = 'OFFICE'"), 1)
        << answers.Texts().join('|').toStdString();
    SaveScreenshot(w, "cmtypes");

    // A user with the minor types' right only sees their page.
    LogOut();
    LogIn("JANE", "pw");
    w = OpenFromMenu<TCMMajMinType>("miCMMajorMinorTypes");
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->PageControl1->isTabVisible(w->PageControl1->indexOf(w->tsMajor)));
    EXPECT_TRUE(w->PageControl1->isTabVisible(w->PageControl1->indexOf(w->tsMinor)));
    EXPECT_TRUE(w->navMinor->isVisible());
    EXPECT_FALSE(w->navMajor->isVisible());
}

// A user holding neither type's right is told so, and the window goes.
TEST_P(ChangeReference, TypesWindowClosesWithoutEitherRight) {
    // NOTYPES is seeded with no rights at all.
    SeedUser(Db(), "NOTYPES").Password("pw").Person().Insert();
    ui::ScriptedAnswerer answers;
    LogIn("NOTYPES", "pw");
    // QPointer turns null once the window is deleted, so it can be checked after the window goes.
    QPointer<TCMMajMinType> w = OpenFromMenu<TCMMajMinType>("miCMMajorMinorTypes");
    QCoreApplication::processEvents();
    // Sending posted DeferredDelete events runs any deleteLater still pending, so the checks below
    // see the window gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(answers.Texts(), QStringList{"You do not have the rights to use this function"});
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(main_->MdiArea()->subWindowList().isEmpty());
}

// Runs every test once on SQLite and once on Postgres.
INSTANTIATE_TEST_SUITE_P(Kinds, ChangeReference,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
