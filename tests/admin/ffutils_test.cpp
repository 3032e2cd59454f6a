/*
 * Tests the table utility window that quenadmin's Pack, Zap and Reindex menu items open on a
 * SQLite data area. Each test logs in through DesktopAdmin and arms a WhenModalShows watcher, so
 * it can drive the modal Tfrmffutils while it is open. It then chooses the menu item and
 * afterwards checks the message boxes recorded by ScriptedAnswerer, the progress window's error
 * list, row counts and how often EndProgram ran. One test also changes an index tag in the
 * dictionary window and checks that Reindex replaces the table's SQLite indexes, leaving the next
 * index check nothing to do.
 */
#include "admin/shell/widgets/ffutils.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>

#include "admin/dictionary/widgets/ddmaint.h"
#include "admin/shell/admindata.h"
#include "admin/shell/widgets/progresswindow.h"
#include "framework/login/widgets/checkindex.h"
#include "framework/navigator/widgets/navbutton.h"
#include "framework/navigator/widgets/swdbnavigator.h"
#include "platform/odbc/hstmt.h"
#include "platform/ui/messages.h"
#include "tests/admin/adminsession.h"
#include "tests/support/itemtexts.h"
#include "tests/support/screenshot.h"
#include "tests/support/userinput.h"

namespace {

using quenadmin::Tmainscreen;

// The last message of every run that ends quenadmin; a Zap run expects its confirmation question
// before it.
const QStringList kClosingBox{
    "All local table index files have been deleted\nQuenrix! QUENADMIN will now terminate\n"
    "When you restart Quenrix! all index files will be recreated automatically"};

// Counts a table's rows with select count(*), returning -1 if no row comes back. The name goes
// into the SQL text as it stands.
int Rows(THdbc& db, const QString& table) {
    THstmt st(db);
    st.SetSQL(QStringLiteral("select count(*) from ") + table);
    st.Execute();
    return st.Fetch() ? st.Column(0).toInt() : -1;
}

// The flag list of a table's row.
QComboBox* FlagOf(QTableWidget* grid, const QString& code) {
    // Finds the row by the table code in column 0 and returns the combo box set as the cell widget
    // of column 2. If no row matches, it records a non-fatal failure and returns nullptr.
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->item(r, 0)->text() == code)
            return qobject_cast<QComboBox*>(grid->cellWidget(r, 2));
    ADD_FAILURE() << "no row " << code.toStdString();
    return nullptr;
}

// quenadmin logged in on a desktop data area, its end counted instead of
// done.
class DesktopAdmin {
public:
    DesktopAdmin() : session_(Backend::Sqlite) {
        // Clears uppop on every qxddtabl row so that no table starts flagged. Other tests set it
        // to 'Y' to flag tables without going through the grid.
        session_.Db().ExecSQL("update qxddtabl set uppop = 'N'");
        screen_ = session_.LogIn("ADMIN", session_.Area().AdminPassword());
        // Counting replaces the real termination, so the test process keeps running and each test
        // can check that quenadmin ended exactly once, or not at all.
        screen_->EndProgram = [this] { ++ends; };
    }
    Tmainscreen* Screen() { return screen_.get(); }
    THdbc& Db() { return session_.Db(); }
    TestDataArea& Area() { return session_.Area(); }
    int ends = 0;

private:
    AdminSession session_;
    // Declared after session_, so it is destroyed first, while the session it was logged into
    // still exists.
    std::unique_ptr<Tmainscreen> screen_;
};

// Expected texts for one menu item. lines is the progress error list after a run, which stays
// empty for Reindex.
struct ModeTexts {
    const char* item;
    const char* caption;
    const char* allButton;
    const char* clearButton;
    const char* column;
    QStringList lines;  // with QXACTTYP and QXSEVRTP flagged
};

TEST(DesktopTableWindow, EachMenuItemOpensItsModeAndEndsQuenadmin) {
    const ModeTexts modes[] = {
        {"Pack1",
         "Pack local Tables",
         "Pack all tables",
         "Clear Pack Flag from all Tables",
         "Pack data",
         {"Packing table Action Types...", "Packing table Severity Types...",
          "Finished packing tables"}},
        {"ZAP1",
         "Zap local Tables",
         "Zap all tables",
         "Clear Zap Flag from all Tables",
         "Zap data",
         {"Zapping table Action Types...", "Zapping table Severity Types...",
          "Finished zapping tables"}},
        {"Reindex1",
         "Reindex local Tables",
         "Reindex all tables",
         "Clear Reindex Flag from all Tables",
         "Reindex data",
         {}},
    };
    for (const ModeTexts& m : modes) {
        SCOPED_TRACE(m.item);
        // A fresh session for each mode, because every run ends quenadmin and Zap deletes rows.
        DesktopAdmin admin;
        Tmainscreen* w = admin.Screen();
        ASSERT_TRUE(w->RefreshData1->menuAction()->isVisible());
        // Taken before the run: afterwards Zap must leave qxsevrtp empty, while Pack and Reindex
        // must keep this count.
        const int severities = Rows(admin.Db(), "qxsevrtp");
        ui::ScriptedAnswerer answers;
        auto watch = WhenModalShows<Tfrmffutils>([&](Tfrmffutils* f) {
            EXPECT_EQ(f->windowTitle(), m.caption);
            EXPECT_EQ(f->Button3->text(), m.allButton);
            EXPECT_EQ(f->Button2->text(), m.clearButton);
            QTableWidget* grid = f->RxDBGrid1;
            EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), "Table");
            EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), "Description");
            EXPECT_EQ(grid->horizontalHeaderItem(2)->text(), m.column);
            EXPECT_EQ(grid->currentRow(), 0);
            // Everything flagged, then nothing, then the two tables by their lists.
            ClickOn(f->Button3);
            EXPECT_EQ(FlagOf(grid, "QXUSERS")->currentText(), "Y");
            ClickOn(f->Button2);
            for (const char* code : {"QXACTTYP", "QXSEVRTP"}) {
                auto* flag = FlagOf(grid, code);
                EXPECT_EQ(flag->currentText(), "N");
                flag->setFocus();
                // Y sits just above N in the list, so one Up press turns N into Y.
                PressKey(flag, Qt::Key_Up);
                EXPECT_EQ(flag->currentText(), "Y");
            }
            if (QLatin1String(m.item) == QLatin1String("ZAP1")) SaveScreenshot(f, "ffutils_zap");
            // Starts the run for the flagged tables; the checks below run after the window has
            // closed.
            ClickOn(f->Button1);
        });
        ChooseMenuItem(w, m.item);
        EXPECT_EQ(watch.Shown(), 1);

        QStringList boxes = kClosingBox;
        if (QLatin1String(m.item) == QLatin1String("ZAP1"))
            boxes.prepend("Zap 2 tables? All their rows will be deleted.");
        EXPECT_EQ(answers.Texts(), boxes);
        EXPECT_EQ(ItemTexts(w->frmprogress()->errorlist), m.lines);
        EXPECT_EQ(w->frmprogress()->lbCurStruTable->text(), "Complete");
        EXPECT_EQ(admin.ends, 1);
        EXPECT_EQ(Rows(admin.Db(), "qxsevrtp"),
                  QLatin1String(m.item) == QLatin1String("ZAP1") ? 0 : severities);
    }
}

TEST(DesktopTableWindow, CancelOnTheZapQuestionChangesNothing) {
    DesktopAdmin admin;
    // Flags every table directly, so Zap asks its question without any clicks in the grid.
    admin.Db().ExecSQL("update qxddtabl set uppop = 'Y'");
    const int users = Rows(admin.Db(), "qxusers");
    ui::ScriptedAnswerer answers;
    // The Zap question is answered no.
    answers.Answer(false);
    QPointer<Tfrmffutils> window;
    auto watch = WhenModalShows<Tfrmffutils>([&](Tfrmffutils* f) {
        window = f;
        ClickOn(f->Button1);
        // After the refused question the window stays open, and Button4 then closes it without a
        // run.
        EXPECT_TRUE(f->isVisible());
        ClickOn(f->Button4);
    });
    ChooseMenuItem(admin.Screen(), "ZAP1");
    EXPECT_EQ(watch.Shown(), 1);
    ASSERT_EQ(answers.Texts().size(), 1);
    EXPECT_TRUE(answers.Texts()[0].startsWith("Zap "));
    EXPECT_EQ(Rows(admin.Db(), "qxusers"), users);
    // Makes sure the unchanged count is not trivially zero equal to zero.
    EXPECT_GT(users, 0);
    EXPECT_EQ(admin.ends, 0);
}

TEST(DesktopTableWindow, ReindexWithNothingFlaggedStillEndsQuenadmin) {
    DesktopAdmin admin;
    ui::ScriptedAnswerer answers;
    auto watch = WhenModalShows<Tfrmffutils>([](Tfrmffutils* f) { ClickOn(f->Button1); });
    ChooseMenuItem(admin.Screen(), "Reindex1");
    // Even with nothing flagged, the closing message appears and quenadmin ends, with an empty
    // error list.
    EXPECT_EQ(answers.Texts(), kClosingBox);
    EXPECT_TRUE(ItemTexts(admin.Screen()->frmprogress()->errorlist).isEmpty());
    EXPECT_EQ(admin.ends, 1);
}

// An index tag changed in the dictionary window: Reindex builds the new
// index in place of the old one, and the next login's index check has
// nothing left to do.
TEST(DesktopTableWindow, ReindexBuildsAChangedTagAndTheNextLoginRebuildsNothing) {
    DesktopAdmin admin;
    THdbc& db = admin.Db();
    // Flags only QXSEVRTP, so Reindex works on that one table.
    db.ExecSQL("update qxddtabl set uppop = 'Y' where code = 'QXSEVRTP'");
    {
        ui::ScriptedAnswerer answers;
        ChooseMenuItem(admin.Screen(), "DataDictionaryMaintenance1");
        QPointer<TfrmDataDict> dict;
        // The dictionary window is shown without blocking the menu call, so it is found afterwards
        // as the visible TfrmDataDict among the top-level widgets.
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<TfrmDataDict*>(t); d && d->isVisible()) dict = d;
        ASSERT_TRUE(dict);
        ASSERT_TRUE(dict->TDDTables.Locate("code", "QXSEVRTP"));
        dict->DDTables.Notify();
        ClickOn(dict->swdbnavigator1->Button(snbEdit));
        // Each field is emptied and retyped as a user would: select all, delete, then type.
        for (auto [box, text] :
             {std::pair{dict->EdNameTag1, "BYDESC"}, {dict->EdIndTag1, "DESCRIPT"}}) {
            box->setFocus();
            box->selectAll();
            PressKey(box, Qt::Key_Delete);
            TypeText(box, text);
        }
        ClickOn(dict->swdbnavigator1->Button(snbPost));
        ClickOn(dict->SpeedButton1);
        // The dictionary edit and save must raise no message box; if any appear, their texts are
        // printed joined by '|'.
        EXPECT_EQ(answers.Count(), 0) << answers.Texts().join("|").toStdString();
    }
    // Lists qxsevrtp's index names in upper case from sqlite_master. The table name is matched
    // without regard to case, and indexes with no sql, which SQLite creates itself, are left out.
    // The names are sorted so that two lists compare item by item.
    auto indexes = [&] {
        THstmt st(db);
        st.SetSQL(
            "select upper(name) from sqlite_master where type = 'index' and tbl_name = "
            "'qxsevrtp' collate nocase and sql is not null order by 1");
        st.Execute();
        QStringList names;
        while (st.Fetch()) names << st.Column(0).toString();
        return names;
    };
    const QStringList before = indexes();
    ASSERT_FALSE(before.isEmpty());
    // The new name, the table code followed by the new tag, is absent before Reindex, so finding
    // it afterwards shows that Reindex built it.
    ASSERT_FALSE(before.contains("QXSEVRTPBYDESC"));

    ui::ScriptedAnswerer answers;
    auto watch = WhenModalShows<Tfrmffutils>([](Tfrmffutils* f) { ClickOn(f->Button1); });
    ChooseMenuItem(admin.Screen(), "Reindex1");
    EXPECT_EQ(admin.ends, 1);
    const QStringList after = indexes();
    EXPECT_TRUE(after.contains("QXSEVRTPBYDESC")) << after.join(",").toStdString();
    // Every index present before must be gone, so the changed tag replaced the old index rather
    // than being added beside it.
    for (const QString& old : before) EXPECT_FALSE(after.contains(old)) << old.toStdString();

    QStringList statuses;
    // Runs the index check that a login performs and collects each status it reports. No statuses
    // and an unchanged index list mean it found nothing to rebuild.
    RunCheckIndex(QString(), "ADMIN", admin.Area().AdminPassword(), admin.Area().ConnectString(),
                  [&](const QString& s) { statuses << s; });
    EXPECT_TRUE(statuses.isEmpty());
    EXPECT_EQ(indexes(), after);
}

}  // namespace
