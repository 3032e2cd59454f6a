// quenrix's windows at the size they open with, in a main window that fills
// a 1024 x 768 screen: every module window it registers (opened as a user
// opens it, on a call), the dialogs those windows open and the login window.
// No caption of a label, check box, radio button, button, group box, tab or
// column heading may be cut; every window opens no smaller than its form
// (within the window area), with no control outside it or over another.
#include <gtest/gtest.h>

#include <QAction>
#include <QDate>
#include <QDialog>
#include <QDirIterator>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>

#include "client/agentsetup/widgets/messflds.h"
#include "client/calls/widgets/bookmarksave.h"
#include "client/calls/widgets/callaction.h"
#include "client/calls/widgets/callentry.h"
#include "client/calls/widgets/forwardcall.h"
#include "client/knowledge/widgets/resl_pop.h"
#include "client/main/widgets/mainscreen.h"
#include "client/reference/widgets/cligroup.h"
#include "client/reference/widgets/maintclient.h"
#include "client/resources/widgets/callresources.h"
#include "client/resources/widgets/resasnls.h"
#include "client/resources/widgets/unassgn.h"
#include "client/sla/widgets/sla.h"
#include "client/sla/widgets/slapt.h"
#include "client/sla/widgets/slares.h"
#include "framework/calls/widgets/closecalldialog.h"
#include "framework/forms/formregistry.h"
#include "framework/login/widgets/splashform.h"
#include "framework/lookup/widgets/searchdialog.h"
#include "framework/navigator/widgets/navbutton.h"
#include "framework/navigator/widgets/swdbnavigator.h"
#include "framework/widgets/pickpopup.h"
#include "platform/odbc/hdbc.h"
#include "platform/ui/messages.h"
#include "tests/support/clientsession.h"
#include "tests/support/layoutcheck.h"
#include "tests/support/mdiwindows.h"
#include "tests/support/modalwatch.h"
#include "tests/support/screenshot.h"
#include "tests/support/seeds.h"
#include "tests/support/userinput.h"

namespace {

// The class names the client registers its windows under, read from the
// sources that register them and kept when the registry knows them.
QStringList RegisteredWindows() {
    QStringList names;
    const QRegularExpression quoted(QStringLiteral("\"(T[A-Za-z0-9_]+)\""));
    QDirIterator it(QStringLiteral(QX_SOURCE_DIR "/client"), {QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QString text = QString::fromUtf8(file.readAll());
        if (!text.contains(QLatin1String("RegisterFormClass(")) &&
            !text.contains(QLatin1String("RegisterWindowClass<")))
            continue;
        for (const QRegularExpressionMatch& m : quoted.globalMatch(text))
            if (FindFormClass(m.captured(1)) && !names.contains(m.captured(1)))
                names << m.captured(1);
    }
    names.sort();
    return names;
}

QMdiSubWindow* FrameOf(QMdiArea* area, const QString& className) {
    for (QMdiSubWindow* sub : area->subWindowList())
        if (sub->widget() && QString::fromLatin1(sub->widget()->metaObject()->className())
                                     .compare(className, Qt::CaseInsensitive) == 0)
            return sub;
    return area->currentSubWindow();
}

// Checks the modal window of class T that `open` brings up, then closes it.
template <class T>
void CheckModal(const QString& name, const std::function<void()>& open, QStringList& cuts) {
    SCOPED_TRACE(name.toStdString());
    int shown = 0;
    {
        auto watch = WhenModalShows<T>(
            [&](T* d) {
                cuts << CutCaptions(d, name);
                SaveScreenshot(d, QStringLiteral("layout_") + name);
                d->reject();
            },
            &shown);
        open();
    }
    EXPECT_EQ(shown, 1);
}

class WindowLayout : public ::testing::Test {
protected:
    void SetUp() override {
        // A call with a client, department, contact and both call types, so
        // that windows that follow the active call show all they can.
        // Its client's contacts, e-mail system and the resource on the call
        // have descriptions of ordinary length for the lookups to show.
        SeedRow(s_.Db(), "qx_email", {{"code", "SMTP"}, {"sysdesc", "Internet mail (SMTP)"}});
        SeedClient(
            s_.Db(), "ACME", "Acme Manufacturing Limited",
            {{"psalescon", "BOB"}, {"ssalescon", "BOB"}, {"paccon", "BOB"}, {"saccon", "BOB"}})
            .Department("IT", "Information Technology")
            .Contact("BOB", {{"surname", "Smithers-Montgomery"},
                             {"firstname", "Robert"},
                             {"email_sys", "SMTP"}});
        ExecWith(s_.Db(),
                 "update qxclidep set psalecon = 'BOB', ssalecon = 'BOB', paccon = 'BOB', "
                 "saccon = 'BOB' where cl_code = 'ACME'",
                 {});
        SeedRow(s_.Db(), "qxrestyp", {{"code", "PRINTER"}, {"rtypedesc", "Laser Printer"}});
        SeedRow(s_.Db(), "qxresour",
                {{"code", "PR-0042"},
                 {"restycode", "PRINTER"},
                 {"resdesc", "Second floor laser printer"}});
        SeedRow(s_.Db(), "qxcalres",
                {{"callnumber", 1}, {"res_code", "PR-0042"}, {"comments", "Jams"}});
        ExecWith(s_.Db(),
                 "insert into qxcalls (callnumber, dateopen, stat, client_co, cldep_co, clper_co, "
                 "typemajr, typeminr, probdesc) values (1, :d, 'O', 'ACME', 'IT', 'BOB', "
                 "'HARDWARE', 'PRINTER', 'The printer on the second floor jams')",
                 {{"d", QDate(2026, 1, 5).startOfDay()}});
        // A saved query of the calls with their actions, for its result window.
        SeedRow(s_.Db(), "qxqryhed",
                {{"qryname", "Open calls"},
                 {"qryowner", "ADMIN"},
                 {"qrytable", "Calls"},
                 {"detailtabl", "Call Actions"},
                 {"incmenu", "T"},
                 {"dblclick", 0},
                 {"qrypublic", "T"},
                 {"sqloveride", "F"}});
        for (const auto& [code, part] : {std::pair{"QXCALLSCALLNUMBER", "H"},
                                         {"QXCALLSPROBDESC", "H"},
                                         {"QXACTIONACT_COMENT", "D"}})
            SeedRow(s_.Db(), "qxqrydet",
                    {{"qryname", "Open calls"},
                     {"query_fld", QStringLiteral("Open calls") + code},
                     {"qryfield", code},
                     {"fieldtype", part},
                     {"visible", "T"},
                     {"sort_type", " "}});
        main_ = s_.LogIn(QStringLiteral("ADMIN"), s_.Area().AdminPassword());
        // The program fills the screen; the windows are to fit one of 1024 x 768.
        if (main_) main_->resize(1024, 768);
        if (main_) main_->SelectedQueryName = QStringLiteral("Open calls");
    }
    void TearDown() override { CloseMainWindow(main_); }

    // The size the window's form gives it: as designed, or what its layout
    // asks for.
    QSize FormSize(const QString& className) {
        std::unique_ptr<QWidget> w(FindFormClass(className)(nullptr, main_->LoginContext()));
        return w->testAttribute(Qt::WA_Resized) ? w->size().expandedTo(w->sizeHint())
                                                : w->sizeHint();
    }

    ClientSession s_{Backend::Sqlite};
    ui::ScriptedAnswerer answers_{false};
    std::unique_ptr<TMainScreen> main_;
};

TEST_F(WindowLayout, EveryRegisteredWindowOpensWithItsCaptionsWhole) {
    ASSERT_TRUE(main_ && main_->LoginOK);
    const QStringList names = RegisteredWindows();
    // The windows the menus open are among them (the list is complete).
    for (QAction* a : main_->findChildren<QAction*>()) {
        const QString form = a->property("form").toString();
        if (!form.isEmpty() && FindFormClass(QStringLiteral("T") + form)) {
            EXPECT_TRUE(names.contains(QStringLiteral("T") + form, Qt::CaseInsensitive))
                << form.toStdString();
        }
    }
    ASSERT_FALSE(names.isEmpty()) << names.join(u' ').toStdString();
    ASSERT_TRUE(main_->OpenCall(1));
    QMdiSubWindow* call = main_->MdiArea()->currentSubWindow();

    QStringList cuts;
    const QSize room = main_->MdiArea()->viewport()->size();
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QSize form = FormSize(name);
        main_->MdiArea()->setActiveSubWindow(call);
        ASSERT_TRUE(main_->ShowForm(name.mid(1)));
        QMdiSubWindow* sub = FrameOf(main_->MdiArea(), name);
        ASSERT_NE(sub, nullptr);
        cuts << CutCaptions(sub->widget(), name);
        cuts << OpeningFaults(sub->widget(), name, form,
                              room - (sub->size() - sub->widget()->size()));
        SaveScreenshot(sub, QStringLiteral("layout_") + name);
        if (sub != call) {
            sub->close();
            DeleteClosedWindows();
        }
    }
    EXPECT_EQ(cuts.join(u'\n').toStdString(), "") << names.size() << " windows checked";
}

// The dialogs the windows open that can be made on their own, each shown as
// the window that opens it would show it, with the call's data.
TEST_F(WindowLayout, TheDialogsTheWindowsOpenShowTheirCaptionsWhole) {
    ASSERT_TRUE(main_ && main_->LoginOK);
    ASSERT_TRUE(main_->OpenCall(1));
    auto* call = LatestWindow<TCallEntry>(main_->MdiArea());
    ASSERT_NE(call, nullptr);
    TLoginContext& context = main_->LoginContext();
    // Mode, type, client, department, contact, resource.
    const TAssignStart assign{"RESOURCE", "PRINTER", "ACME", "IT", "BOB", ""};
    const TAssignStart assignClient{"CLIENT", "", "ACME", "", "", "PR-0042"};
    const TUnassignStart unassign{
        "PR-0042", "Second floor laser printer", "ACME", "Acme Manufacturing Limited",
        "BOB",     "Robert Smithers-Montgomery", "Jams"};
    const std::pair<const char*, std::function<QDialog*()>> dialogs[] = {
        {"TfrmSaveBookMark", [&] { return new TfrmSaveBookMark(context, 1, main_.get()); }},
        {"TForwardCall",
         [&] { return new TForwardCall(context, *call, main_.get(), main_.get()); }},
        {"TCloseCall", [&] { return new TCloseCall(s_.Db(), main_.get()); }},
        {"TfrmMesSelFields", [&] { return new TfrmMesSelFields(s_.Db(), main_.get()); }},
        {"TCallAvailableResources",
         [&] { return new TCallAvailableResources(context, call->OCalls, main_.get()); }},
        {"TAvailableResources",
         [&] { return new TAvailableResources(context, assign, main_.get()); }},
        {"TAvailableResources(client)",
         [&] { return new TAvailableResources(context, assignClient, main_.get()); }},
        {"TUnassignResource",
         [&] { return new TUnassignResource(context, unassign, main_.get()); }},
        {"TResolutionsPopup",
         [&] {
             return new TResolutionsPopup({{"PAPER", "Clear the paper path and reseat the tray"}},
                                          main_.get());
         }},
        {"TPickPopup",
         [&] {
             return new TPickPopup(QStringLiteral("Select a user"), {QStringLiteral("User")},
                                   {{"JS", {QStringLiteral("John Smith")}}}, main_.get());
         }},
    };
    QStringList cuts;
    for (const auto& [name, make] : dialogs) {
        SCOPED_TRACE(name);
        std::unique_ptr<QDialog> d(make());
        d->show();
        cuts << CutCaptions(d.get(), QString::fromLatin1(name));
        SaveScreenshot(d.get(), QStringLiteral("layout_") + QString::fromLatin1(name));
        d->reject();
    }
    EXPECT_EQ(cuts.join(u'\n').toStdString(), "");
}

// The modal windows the module windows open from their buttons, as a user
// opens them.
TEST_F(WindowLayout, TheModalWindowsOpenedFromButtonsShowTheirCaptionsWhole) {
    ASSERT_TRUE(main_ && main_->LoginOK);
    SeedClient::Of(s_.Db(), "ACME").Department("SALES", "Sales and Marketing");
    SeedSla(s_.Db(), 5, {{"client", "ACME"}}).Line(1, "HARDWARE", "PRINTER");
    QStringList cuts;
    ASSERT_TRUE(main_->OpenCall(1));
    auto* call = LatestWindow<TCallEntry>(main_->MdiArea());
    ASSERT_NE(call, nullptr);
    CheckModal<TfrmCallAction>(
        "TfrmCallAction", [&] { ClickOn(call->navActions->Button(snbInsert)); }, cuts);
    CheckModal<Tfrmsearch>(
        "Tfrmsearch", [&] { ClickOn(call->swDBNavigator->Button(snbSearch)); }, cuts);

    ASSERT_TRUE(main_->ShowForm(QStringLiteral("MaintClient")));
    auto* clients = LatestWindow<TMaintClient>(main_->MdiArea());
    ASSERT_NE(clients, nullptr);
    clients->findChild<QTabWidget*>(QStringLiteral("PageControl1"))->setCurrentIndex(2);
    CheckModal<TClientGrpPopup>(
        "TClientGrpPopup", [&] { ClickOn(clients->BtnMoveDept); }, cuts);

    ASSERT_TRUE(main_->ShowForm(QStringLiteral("SSLA")));
    auto* sla = LatestWindow<TSSLA>(main_->MdiArea());
    ASSERT_NE(sla, nullptr);
    sla->OvcNotebook1->setCurrentIndex(1);
    CheckModal<TSSLAIssueType>(
        "TSSLAIssueType", [&] { ClickOn(sla->swdbnavCallTypes->Button(snbInsert)); }, cuts);
    sla->OvcNotebook1->setCurrentIndex(0);
    CheckModal<TSSLAResources>(
        "TSSLAResources", [&] { ClickOn(sla->swdbnavigator1->Button(snbInsert)); }, cuts);
    EXPECT_EQ(cuts.join(u'\n').toStdString(), "");
}

// The login window, as it shows again after a refused password.
TEST(LoginWindowLayout, TheLoginWindowShowsItsCaptionsWhole) {
    ClientSession s(Backend::Sqlite);
    ui::ScriptedAnswerer answers(false);
    QStringList cuts;
    std::unique_ptr<TMainScreen> main;
    CheckModal<TSplashForm>(
        "TSplashForm",
        [&] { main = s.LogIn(QStringLiteral("ADMIN"), QStringLiteral("wrong"), false); }, cuts);
    EXPECT_EQ(cuts.join(u'\n').toStdString(), "");
}

}  // namespace
