// The shape every module window shares: the first show (the layout through
// the host, then the window's own step, its error reported), the close
// question, handlers connected with their errors reported, navigators set
// up from data and fields bound from a table.
#include "framework/forms/widgets/modulewindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <stdexcept>

#include "framework/app/clock.h"
#include "framework/app/widgets/connectreporting.h"
#include "framework/databinding/datasource.h"
#include "framework/databinding/widgets/bindfields.h"
#include "framework/databinding/widgets/fieldbinding.h"
#include "framework/forms/windowhost.h"
#include "framework/login/logincontext.h"
#include "framework/navigator/widgets/navigatorsetup.h"
#include "framework/navigator/widgets/swdbnavigator.h"
#include "framework/sql/sqldialect.h"
#include "platform/odbc/hdbc.h"
#include "platform/ui/messages.h"
#include "tests/support/testapp.h"

namespace {

// A window host that records the object name of each form whose design it is asked to load; the
// other overrides return null or false or do nothing, so the tests observe only the layout step.
struct TRecordingHost : TWindowHost {
    QStringList loaded;
    QMdiArea* MdiArea() const override { return nullptr; }
    // The first-show test compares this list with its expected layouts: one entry per
    // LoadFormDesign call, in call order.
    void LoadFormDesign(QWidget* form) override { loaded << form->objectName(); }
    bool ShowForm(const QString&) override { return false; }
    bool OpenCall(double) override { return false; }
    TOEDataSet* ActiveCallData() const override { return nullptr; }
    void RefreshCallScreen(double) override {}
    void CallsChanged() override {}
};

// A module window whose overridden hooks append to steps, so each test can read which hooks ran
// and in what order; setting firstShowError or saveError makes FirstShow, Failing or SaveChanges
// throw.
class TSampleWindow : public TModuleWindow {
public:
    TSampleWindow(TLoginContext& context, TRecordingHost* host, bool loadsLayout)
        : TModuleWindow(context, host), host_(host) {
        setObjectName("SampleWindow");
        SetLoadsLayout(loadsLayout);
    }

    QStringList steps;
    QString firstShowError;
    bool unsaved = false;
    QString saveError;

    // Throws an int for the text "non-standard", a std::runtime_error carrying the text for any
    // other non-empty text, and nothing for empty text; the int case checks what the reporting
    // path shows for something that is not a std::exception.
    void Raise(const QString& text) {
        if (text == "non-standard") throw 42;
        if (!text.isEmpty()) throw std::runtime_error(text.toStdString());
    }
    void Clicked() { steps << "clicked"; }
    void Valued(int value) { steps << QString("value %1").arg(value); }
    void Failing() { Raise(firstShowError); }

protected:
    void FirstShow() override {
        // Records how many layouts the host had loaded when FirstShow ran, 0 with a null host; the
        // first case expects "after 1 layouts", which shows the layout is loaded before this hook.
        steps << QString("first show after %1 layouts").arg(host_ ? host_->loaded.size() : 0);
        Raise(firstShowError);
    }
    bool HasUnsavedChanges() override { return unsaved; }
    // Raise comes first, so a failing save adds no step and leaves unsaved true; the last close
    // case depends on that.
    void SaveChanges() override {
        Raise(saveError);
        steps << "saved";
        unsaved = false;
    }
    void DiscardChanges() override {
        steps << "discarded";
        unsaved = false;
    }

private:
    TRecordingHost* host_;
};

class ModuleWindow : public ::testing::Test {
protected:
    // Widgets need an application object, so one is made before any window is built.
    void SetUp() override { TestApplication(); }
    THdbc db;
    TClock clock;
    // context is declared after db and clock, which it is given, so both are constructed before
    // it.
    TLoginContext context{db, TSqlDialect::ForKind("C0"), clock};
    TRecordingHost host;
    // Messages shown through the ui layer are collected here; tests read them with Texts, Records
    // or Count and set the answer questions receive.
    ui::ScriptedAnswerer answers;
};

TEST_F(ModuleWindow, FirstShowRunsOnceAfterTheLayoutAndReportsItsError) {
    struct Case {
        bool withHost;
        bool loadsLayout;
        QString error;
        QStringList layouts;
        QString step;
    };
    // The cases cover a host that loads the layout, a window that does not ask for one, no host at
    // all, and a first show that throws; layouts is the list of form names expected at the host,
    // and step is the single FirstShow entry.
    const Case cases[] = {
        {true, true, "", {"SampleWindow"}, "first show after 1 layouts"},
        {true, false, "", {}, "first show after 0 layouts"},
        {false, true, "", {}, "first show after 0 layouts"},
        {true, true, "Table qxmanfct is missing", {"SampleWindow"}, "first show after 1 layouts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.step + " " + c.error).toStdString());
        host.loaded.clear();
        answers.Clear();
        // host and answers are fixture members shared by all cases, so both are cleared before
        // each fresh window.
        TSampleWindow w(context, c.withHost ? &host : nullptr, c.loadsLayout);
        w.firstShowError = c.error;
        // Showing, hiding and showing again must still give exactly one step, which checks that
        // FirstShow runs only on the first show.
        w.show();
        w.hide();
        w.show();
        EXPECT_EQ(w.steps, QStringList{c.step});
        EXPECT_EQ(host.loaded, c.layouts);
        // A thrown error text comes back as exactly one message; an empty error gives no message.
        EXPECT_EQ(answers.Texts(), c.error.isEmpty() ? QStringList() : QStringList{c.error});
        EXPECT_TRUE(w.isVisible()) << "an error of the first show leaves the window open";
    }
}

TEST_F(ModuleWindow, ClosingAsksOnlyAboutUnsavedChanges) {
    struct Case {
        bool unsaved;
        bool answer;
        QString saveError;
        QStringList asked;
        QStringList steps;
        bool closed;
    };
    const QString question = "Save changes before leaving?";
    // Each case gives whether changes are pending, the answer to the question, the save error, the
    // messages and steps expected, and whether close succeeds. In the last case the answer is yes
    // but SaveChanges throws, so both texts are shown and the window stays open.
    const Case cases[] = {
        {false, true, "", {}, {}, true},
        {true, true, "", {question}, {"saved"}, true},
        {true, false, "", {question}, {"discarded"}, true},
        {true, true, "Code must not be empty", {question, "Code must not be empty"}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.steps.join(",") + c.saveError).toStdString());
        answers.Clear();
        TSampleWindow w(context, &host, true);
        w.show();
        // Only the hooks run by close are compared, so the first-show step is cleared.
        w.steps.clear();
        w.unsaved = c.unsaved;
        w.saveError = c.saveError;
        // true chooses saving and false discarding, as the second and third cases show.
        answers.SetDefaultAnswer(c.answer);
        EXPECT_EQ(w.close(), c.closed);
        EXPECT_EQ(answers.Texts(), c.asked);
        EXPECT_EQ(w.steps, c.steps);
        EXPECT_EQ(w.isVisible(), !c.closed);
    }
}

TEST_F(ModuleWindow, ConnectedHandlersReportWhatTheyRaise) {
    TSampleWindow w(context, &host, true);
    auto* button = new QPushButton(&w);
    auto* failing = new QPushButton(&w);
    auto* spin = new QSpinBox(&w);
    // ConnectReporting wires a signal to a window method and turns whatever the method throws into
    // an error message instead of letting it escape the signal.
    ConnectReporting(button, &QPushButton::clicked, &w, &TSampleWindow::Clicked);
    ConnectReporting(spin, &QSpinBox::valueChanged, &w, &TSampleWindow::Valued);
    ConnectReporting(failing, &QPushButton::clicked, &w, &TSampleWindow::Failing);

    button->click();
    // valueChanged passes its int through to Valued, which gives the step "value 7".
    spin->setValue(7);
    EXPECT_EQ(w.steps, (QStringList{"clicked", "value 7"}));
    EXPECT_EQ(answers.Count(), 0);

    // Failing raises firstShowError, so setting it makes the third button throw: a
    // std::runtime_error shows its own text, and the int thrown for "non-standard" shows "Unknown
    // error".
    for (const QString& error : {QString("Record is locked by JANE"), QString("non-standard")}) {
        answers.Clear();
        w.firstShowError = error;
        failing->click();
        ASSERT_EQ(answers.Count(), 1);
        EXPECT_EQ(answers.Records()[0].kind, ui::Kind::Error);
        EXPECT_EQ(answers.Records()[0].text,
                  error == "non-standard" ? QString("Unknown error") : error);
    }
}

TEST_F(ModuleWindow, NavigatorPresetsAndFieldTable) {
    // No module window is needed here: navigator setup and field binding work on plain widgets and
    // data sources.
    QWidget w;
    auto* code = new QLineEdit(&w);
    auto* name = new QLineEdit(&w);
    auto* active = new QCheckBox(&w);
    auto* records = new Tswdbnavigator(&w);
    auto* lines = new Tswdbnavigator(&w);
    TDataSource master, detail;

    // The record navigator setup takes the event key and two editors; the checks below show the
    // first becomes the key control and insert focus and the second the edit focus.
    Configure(records, &master, RecordNavigator("DBMN", code, name));
    EXPECT_EQ(records->DataSource(), &master);
    EXPECT_EQ(records->EventKey, "DBMN");
    // A record navigator has every rule switch on, refresh hidden and search shown.
    for (bool flag : {records->ValidateForm, records->AuditEvents, records->CheckUserRights,
                      records->VirtualLocks, records->DoRefCheckOnDelete,
                      records->ConfirmChangesOnFormExit, records->ProcessFormKeys})
        EXPECT_TRUE(flag);
    EXPECT_FALSE(records->VisibleButtons()[snbRefresh]);
    EXPECT_TRUE(records->VisibleButtons()[snbSearch]);
    EXPECT_EQ(records->PrimaryKeyControl, code);
    EXPECT_EQ(records->FocusControlOnInsert, code);
    EXPECT_EQ(records->FocusControlOnEdit, name);
    EXPECT_EQ(records->MasterDataSource(), nullptr);

    // Audit and Orientation are changed on the returned setup before Configure applies it, so the
    // setup is plain data that can be adjusted.
    TNavigatorSetup setup = LineNavigator("KBPRLK", &master, "probcode");
    setup.Audit = true;
    setup.Orientation = snboVertical;
    Configure(lines, &detail, setup);
    // Only insert, delete, edit, post and cancel stay visible; the button name is printed so that
    // a failure says which button differs.
    for (int b = 0; b < kNavButtonCount; ++b)
        EXPECT_EQ(lines->VisibleButtons()[b], b == snbInsert || b == snbDelete || b == snbEdit ||
                                                  b == snbPost || b == snbCancel)
            << ButtonFlagName(TswEventButton(b)).toStdString();
    EXPECT_TRUE(lines->ValidateForm && lines->CheckUserRights && lines->AuditEvents);
    EXPECT_FALSE(lines->VirtualLocks || lines->ConfirmChangesOnFormExit || lines->ProcessFormKeys);
    EXPECT_EQ(lines->Orientation(), snboVertical);
    EXPECT_EQ(lines->MasterDataSource(), &master);
    // The master key field "code" is not passed in, so it comes from LineNavigator or Configure.
    EXPECT_EQ(lines->MasterDataSourceKey, "code");
    EXPECT_EQ(lines->MasterField, "probcode");

    // One binding is attached per editor and field pair, and each is found again through
    // TFieldBinding::Of on its editor.
    BindFields(&master, {{code, "code"}, {name, "name"}, {active, "active"}});
    for (auto [editor, field] :
         {std::pair<QWidget*, QString>{code, "code"}, {name, "name"}, {active, "active"}}) {
        ASSERT_NE(TFieldBinding::Of(editor), nullptr) << field.toStdString();
        EXPECT_EQ(TFieldBinding::Of(editor)->FieldName(), field);
        EXPECT_EQ(TFieldBinding::Of(editor)->Source(), &master);
    }
    // A label is not accepted as an editor, and neither is a null widget; both throw
    // std::logic_error.
    EXPECT_THROW(BindFields(&master, {{new QLabel(&w), "code"}}), std::logic_error);
    EXPECT_THROW(BindFields(&master, {{nullptr, "code"}}), std::logic_error);
}

}  // namespace
