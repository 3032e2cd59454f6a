#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTemporaryDir>

#include "client/main/formregistry.h"
#include "client/main/mainmenu.h"
#include "client/main/mainscreen.h"
#include "client/main/qxdata.h"
#include "framework/passworddigest.h"
#include "framework/rights.h"
#include "framework/splashform.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"
#include "platform/ui/messages.h"
#include "tests/support/dataarea.h"
#include "tests/support/testapp.h"

namespace {

QApplication& App() { return TestApplication(); }

const bool kRegistered = RegisterFormClass("TSmaintReps", [](QWidget* parent) {
    auto* w = new QWidget(parent);
    w->setObjectName("SMaintReps");
    return w;
});

class MainWindow : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        App();
        area_ = std::make_unique<TestDataArea>(GetParam());
        db_ = area_->Connect();
        Exec("insert into qxusers (code, password, isadmin) values ('JANE', '" + PasswordDigest("pw") + "', 'F')");
        Exec("insert into qx_grps (code, grpdesc) values ('DESK', 'Help desk')");
        Exec("insert into qxgrpusr (grpcode, usrcode) values ('DESK', 'JANE')");
        ini_ = dir_.filePath("quendata.ini");
        QFile f(ini_);
        f.open(QIODevice::WriteOnly);
        f.write(QStringLiteral("unused;Main;%1\n").arg(area_->Kind()).toUtf8());
    }
    void Exec(const QString& sql) { db_->ExecSQL(sql); }
    std::unique_ptr<TMainScreen> LogIn(const QString& user, const QString& password) {
        TSplashForm::ConnectionMade = false;
        auto w = std::make_unique<TMainScreen>();
        w->DataAreaFile = ini_;
        w->Arguments = {"Main", user, password};
        w->ConnectStringOverride = area_->ConnectString();
        w->FormShow();
        return w;
    }
    std::unique_ptr<TestDataArea> area_;
    std::unique_ptr<THdbc> db_;
    QTemporaryDir dir_;
    QString ini_;
};

TEST_P(MainWindow, RightsComeFromTheUserOrAGroupWhateverTheRowOrder) {
    // SL: own row allows. RPRP: only a group allows. PRPO: own row refuses but
    // the group allows. PRPR: only refusals. ADSS: nothing.
    Exec("insert into qxsysper (actioncode, usercode, grpcode, allow) values ('SL', 'JANE', '', 'T')");
    Exec("insert into qxsysper (actioncode, usercode, grpcode, allow) values ('RPRP', '', 'DESK', 'T')");
    Exec("insert into qxsysper (actioncode, usercode, grpcode, allow) values ('PRPO', 'JANE', '', 'F')");
    Exec("insert into qxsysper (actioncode, usercode, grpcode, allow) values ('PRPO', '', 'DESK', 'T')");
    Exec("insert into qxsysper (actioncode, usercode, grpcode, allow) values ('PRPR', 'JANE', '', 'F')");
    struct Case {
        const char* event;
        bool granted;
    } cases[] = {{"SL", true}, {"RPRP", true}, {"PRPO", true}, {"PRPR", false}, {"ADSS", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(HasRight(*db_, "JANE", false, c.event), c.granted) << c.event;
        EXPECT_TRUE(HasRight(*db_, "JANE", true, c.event)) << c.event;  // an administrator passes
    }
    Exec("insert into qxsysper (actioncode, usercode, grpcode, allow) values ('CADTAD', 'JANE', '', 'T')");
    Exec("insert into qxsysper (actioncode, usercode, grpcode, allow) values ('CADTDL', '', 'DESK', 'T')");
    const TNavigatorRights r = NavigatorRights(*db_, "JANE", false, "CADT");
    EXPECT_TRUE(r.insert);
    EXPECT_FALSE(r.edit);
    EXPECT_TRUE(r.remove);

    ui::ScriptedAnswerer answers;
    auto w = LogIn("JANE", "pw");
    ASSERT_TRUE(w->LoginOK) << answers.Texts().join('|').toStdString();
    EXPECT_TRUE(FindMenuItem(w.get(), "miSLA")->isVisible());
    EXPECT_TRUE(FindMenuItem(w.get(), "miReports")->isVisible());
    EXPECT_TRUE(FindMenuItem(w.get(), "miPurchaseOrders")->isVisible());
    EXPECT_FALSE(FindMenuItem(w.get(), "miPurchaseRequests")->isVisible());
    EXPECT_FALSE(FindMenuItem(w.get(), "miSystemShutdown")->isVisible());
    EXPECT_FALSE(FindMenuItem(w.get(), "miReportsMaintenance")->isVisible());
    // A window whose menu is hidden does not open by name either.
    EXPECT_FALSE(w->ShowForm("smaintreps"));
    EXPECT_TRUE(w->MdiArea()->subWindowList().isEmpty());
    w->close();
}

TEST_P(MainWindow, ShowFormOpensOnceByNameAndBringsItForward) {
    ui::ScriptedAnswerer answers;
    auto w = LogIn("ADMIN", area_->AdminPassword());
    ASSERT_TRUE(w->LoginOK);
    EXPECT_TRUE(FindMenuItem(w.get(), "miSystemShutdown")->isVisible());  // rights not applied to administrators
    EXPECT_FALSE(FindMenuItem(w.get(), "miCascade")->isEnabled());
    EXPECT_TRUE(w->ShowForm("smaintreps"));
    EXPECT_TRUE(w->ShowForm("SMAINTREPS"));
    ASSERT_EQ(w->MdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(w->MdiArea()->subWindowList().first()->widget()->objectName(), "SMaintReps");
    EXPECT_TRUE(FindMenuItem(w.get(), "miCascade")->isEnabled());
    EXPECT_FALSE(w->ShowForm("Nope"));
    EXPECT_EQ(answers.Texts(), QStringList{"Class TNope not found"});
    w->close();
}

TEST_P(MainWindow, QueriesMenuListsPublicAndOwnQueries) {
    Exec("insert into qxqryhed (qryname, qryowner, qrypublic, incmenu) values ('Open calls', 'BOB', 'T', 'T')");
    Exec("insert into qxqryhed (qryname, qryowner, qrypublic, incmenu) values ('Mine', 'JANE', 'F', 'T')");
    Exec("insert into qxqryhed (qryname, qryowner, qrypublic, incmenu) values ('Bob only', 'BOB', 'F', 'T')");
    Exec("insert into qxqryhed (qryname, qryowner, qrypublic, incmenu) values ('Not listed', 'JANE', 'T', 'F')");
    ui::ScriptedAnswerer answers;
    auto w = LogIn("JANE", "pw");
    ASSERT_TRUE(w->LoginOK);
    QStringList names;
    for (QAction* a : w->findChild<QMenu*>("miQueries")->actions()) names << a->text();
    EXPECT_EQ(names, QStringList({"Mine", "Open calls"}));
    w->close();
}

INSTANTIATE_TEST_SUITE_P(Backends, MainWindow, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
