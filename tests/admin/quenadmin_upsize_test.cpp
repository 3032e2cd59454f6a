// quenadmin as an administrator uses it to create and move databases: the
// menu opens the create/move window, its run reports in the progress window
// while the window is hidden, and the progress window's OK brings it back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>

#include "admin/shell/widgets/mainscreen.h"
#include "admin/shell/widgets/progresswindow.h"
#include "admin/upsize/widgets/dataupsize.h"
#include "framework/login/widgets/splashform.h"
#include "framework/schema/dictionary.h"
#include "platform/ui/messages.h"
#include "tests/admin/adminsession.h"
#include "tests/admin/upsize_fixture.h"
#include "tests/admin/upsizewindow.h"
#include "tests/support/itemtexts.h"
#include "tests/support/modalwatch.h"
#include "tests/support/screenshot.h"
#include "tests/support/userinput.h"

namespace {

using quenadmin::Tfrmprogress;
using quenadmin::Tmainscreen;

// The top-level windows that still exist, shown or not.
QStringList TopLevelWindows() {
    QStringList names;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!w->inherits("QMenu")) names << QString::fromUtf8(w->metaObject()->className());
    return names;
}

// The menu item's window, shown and modal.
Tdataupsize* OpenFromMenu(Tmainscreen* w, const char* item) {
    ChooseMenuItem(w, item);
    Tdataupsize* up = ShownUpsizeWindow();
    EXPECT_NE(up, nullptr) << item;
    if (up) {
        EXPECT_EQ(QApplication::activeModalWidget(), up);
    }
    return up;
}

// OK has been pressed on a run that went through: the window is hidden and
// the progress window shows the finished run.
void ExpectFinishedRun(Tmainscreen* w, Tdataupsize* up, int tables) {
    Tfrmprogress* p = w->frmprogress();
    EXPECT_TRUE(up->isHidden());
    EXPECT_TRUE(p->isVisible());
    // Modal as the window it stands for: the menu cannot open a second one
    // while this one waits for OK.
    EXPECT_EQ(QApplication::activeModalWidget(), p);
    EXPECT_EQ(p->ReturnForm, up);
    EXPECT_EQ(p->GroupBox1->title(), " Creating Table Structures on Target Database ");
    EXPECT_EQ(p->lbCurStruTable->text(), "Complete");
    EXPECT_EQ(p->ProgressBar1->maximum(), tables);
    EXPECT_EQ(p->ProgressBar1->value(), tables);
    EXPECT_EQ(ItemTexts(p->errorlist), QStringList{"0 tables were not copied"});
    EXPECT_GT(p->SQLCommands->count(), tables);
}

// The progress window's OK: it goes away and the window is back, modal.
void PressProgressOK(Tmainscreen* w, Tdataupsize* up) {
    ClickOn(w->frmprogress()->btnOK);
    EXPECT_FALSE(w->frmprogress()->isVisible());
    EXPECT_TRUE(up->isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), up);
}

// quenadmin, started on the data-area file, logs in as the user.
void ExpectQuenadminLogsIn(const QString& iniFile, const QString& user, const QString& password) {
    ui::ScriptedAnswerer answers;
    TSplashForm::ConnectionMade = false;
    Tmainscreen w;
    w.DataAreaFile = iniFile;
    w.Arguments = {"Main", user, password};
    auto refused = WhenModalShows<TSplashForm>([](TSplashForm* f) {
        ADD_FAILURE() << "the login was refused";
        f->reject();
    });
    w.show();
    w.FormShow();
    EXPECT_TRUE(w.LoginOK) << answers.Texts().join("|").toStdString();
    EXPECT_EQ(w.UserCode, user);
    w.close();
}

TEST(QuenadminUpsize, MoveAndCreateThroughTheMenu) {
    AdminSession s(Backend::Sqlite);
    const TDictionary dict = TDictionary::LoadFromDatabase(s.Db());
    const int tables = int(dict.Tables().size());
    WriteAwkwardRows(s.Db(), dict);
    TargetDatabase moved(Backend::Sqlite);
    TargetDatabase created(Backend::Sqlite);
    ui::ScriptedAnswerer answers;
    auto w = s.LogIn("ADMIN", s.Area().AdminPassword());
    ASSERT_TRUE(w->LoginOK);

    // Move: every table flagged, onto an empty SQLite file.
    QPointer<Tdataupsize> up = OpenFromMenu(w.get(), "DataMigrator1");
    ASSERT_TRUE(up);
    EXPECT_EQ(up->windowTitle(), "Quenrix! Database Upsizer");
    ClickOn(up->Button3);
    ChooseWithKeys(up->cbTO, moved.Dsn());
    EXPECT_EQ(up->cbSQLFlavor->currentText(), "SQLite (desktop)");
    ClickOn(up->Button1);
    ExpectFinishedRun(w.get(), up, tables);
    EXPECT_EQ(w->frmprogress()->ProgressBar3->maximum(), 100);
    SaveScreenshot(w->frmprogress(), "quenadmin_progress_after_move");
    PressProgressOK(w.get(), up);
    ClickOn(up->Button4);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(up.isNull());
    EXPECT_FALSE(w->frmprogress()->isVisible());
    {
        auto db = moved.Connect();
        ExpectSameTables(s.Db(), *db, dict);
        for (const QString& t : AwkwardTables()) EXPECT_EQ(CountRows(*db, t), 5);
    }

    // Create: onto another empty SQLite file, with a new ADMIN password.
    up = OpenFromMenu(w.get(), "CreateNewDatabase1");
    ASSERT_TRUE(up);
    EXPECT_EQ(up->windowTitle(), "Create New Quenrix! Database");
    EXPECT_EQ(up->PageControl1->currentWidget(), up->TabSheet2);
    ChooseWithKeys(up->cbTO, created.Dsn());
    ClearAndType(up->EditPassword, "n3w pw");
    ClearAndType(up->EditPassword2, "n3w pw");
    ClickOn(up->Button1);
    ExpectFinishedRun(w.get(), up, tables);
    PressProgressOK(w.get(), up);
    PressCloseBox(up);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(up.isNull());
    EXPECT_EQ(answers.Count(), 0) << answers.Texts().join("|").toStdString();

    ChooseMenuItem(w.get(), "Quit1");
    EXPECT_FALSE(AnyWindowShown());
    w.reset();
    ExpectQuenadminLogsIn(created.IniFile(), "ADMIN", "n3w pw");
}

// The program ends with the create/move window open, shown or hidden
// behind the progress window, and leaves no window behind.
TEST(QuenadminUpsize, ClosingTheMainWindowEndsWithTheUpsizeWindowOpen) {
    AdminSession s(Backend::Sqlite);
    TargetDatabase target(Backend::Sqlite);
    enum class Ending { CloseBoxWhileOpen, CloseWhileOpen, QuitAfterRun, CloseBoxAfterRun };
    for (Ending ending : {Ending::CloseBoxWhileOpen, Ending::CloseWhileOpen, Ending::QuitAfterRun,
                          Ending::CloseBoxAfterRun}) {
        SCOPED_TRACE(int(ending));
        ui::ScriptedAnswerer answers;  // the second run asks before dropping: Yes
        auto w = s.LogIn("ADMIN", s.Area().AdminPassword());
        ASSERT_TRUE(w->LoginOK);
        QPointer<Tdataupsize> up = OpenFromMenu(w.get(), "DataMigrator1");
        ASSERT_TRUE(up);
        switch (ending) {
            case Ending::CloseBoxWhileOpen:
                PressCloseBox(w.get());
                break;
            case Ending::CloseWhileOpen:
                w->close();
                break;
            case Ending::QuitAfterRun:
            case Ending::CloseBoxAfterRun:
                ChooseWithKeys(up->cbTO, target.Dsn());
                ClickOn(up->Button1);
                EXPECT_TRUE(w->frmprogress()->isVisible());
                if (ending == Ending::QuitAfterRun)
                    ChooseMenuItem(w.get(), "Quit1");
                else
                    PressCloseBox(w.get());
                break;
        }
        EXPECT_FALSE(w->isVisible());
        EXPECT_FALSE(AnyWindowShown());
        w.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(up.isNull());
        EXPECT_EQ(TopLevelWindows(), QStringList());
    }
}

}  // namespace
