/*
 * Drives the data dictionary window through a logged-in admin session on SQLite and Postgres,
 * using simulated clicks, keys and typing, and reads results back with direct queries. It first
 * opens the window from the menu and checks the master-key lookup. It then inserts a table row and
 * adds entries for that table on the second page, where refused saves must name the problem in a
 * message box and keep the entry in insert. Finally it toggles Unique and closes the window.
 * Message boxes are answered and recorded by a scripted answerer, whose texts are compared after
 * each save.
 */
#include "admin/dictionary/widgets/ddmaint.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>

#include "admin/dictionary/dictionaryrows.h"
#include "framework/lookup/widgets/codelookup.h"
#include "framework/navigator/widgets/navbutton.h"
#include "framework/navigator/widgets/swdbnavigator.h"
#include "platform/odbc/hstmt.h"
#include "platform/ui/messages.h"
#include "tests/admin/adminsession.h"
#include "tests/support/screenshot.h"
#include "tests/support/userinput.h"

namespace {

using quenadmin::Tmainscreen;

// Parameterised by backend, so each test runs once per database listed in the instantiation at the
// end of the file.
class DataDictWindow : public ::testing::TestWithParam<Backend> {};

// Scans the top-level widgets and returns the first visible dictionary window, or null if none is
// showing.
TfrmDataDict* ShownDictionary() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<TfrmDataDict*>(w); d && d->isVisible()) return d;
    return nullptr;
}

QString Stored(THdbc& db, const QString& sql) {
    THstmt st(db);
    st.SetSQL(sql);
    st.Execute();
    return st.Fetch() ? st.Column(0).toString().trimmed() : QStringLiteral("<none>");
}

bool TabShown(QTabWidget* tabs, QWidget* page) { return tabs->isTabVisible(tabs->indexOf(page)); }

// Replaces the editor's text through focus, select-all, Delete and typing. The change goes through
// the same key events a user would send, not through setText.
void Retype(QLineEdit* e, const QString& text) {
    e->setFocus();
    e->selectAll();
    PressKey(e, Qt::Key_Delete);
    TypeText(e, text);
}

TEST_P(DataDictWindow, TablesAndTheirEntriesAreEditedOnTwoPages) {
    AdminSession session(GetParam());
    THdbc& db = session.Db();
    auto screen = session.LogIn("ADMIN", session.Area().AdminPassword());
    // Records the text of each message box the window shows, so refusals can be compared with
    // answers.Texts().
    ui::ScriptedAnswerer answers;
    ChooseMenuItem(screen.get(), "DataDictionaryMaintenance1");
    // Held as a QPointer so the final check can see the window being deleted once it is closed.
    QPointer<TfrmDataDict> w = ShownDictionary();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "Data Dictionary");
    EXPECT_TRUE(w->isModal());
    EXPECT_EQ(w->PageControl1->currentWidget(), w->TabSheet1);
    // The combo box holds two items and stays disabled while browsing; inserting a table row
    // enables it.
    EXPECT_EQ(w->RxDBComboBox1->count(), 2);
    EXPECT_FALSE(w->RxDBComboBox1->isEnabled());
    EXPECT_FALSE(w->swdbnavigator1->Button(snbRefresh)->isVisible());
    SaveScreenshot(w, QStringLiteral("ddmaint_tables_") + NameOf(GetParam()));

    // "Master Key" lists only the entries of the row's master table.
    ASSERT_TRUE(w->TDDTables.Locate("code", "QXDDFLDS"));
    // Notifying after Locate makes MasterTable follow the located row before the Master Key lookup
    // is tried.
    w->DDTables.Notify();
    EXPECT_EQ(w->MasterTable->Code(), "QXDDTABL");
    ClickOn(w->swdbnavigator1->Button(snbEdit));
    THKWDBReference* masterKey = w->MasterKey;
    // A code valid for the master table passes, and a code that belongs only to the row's own
    // table is rejected.
    masterKey->SetCode("code");  // an entry of QXDDTABL
    EXPECT_TRUE(masterKey->ReferenceIsValid());
    masterKey->SetCode("field_name");  // an entry of QXDDFLDS only
    EXPECT_FALSE(masterKey->ReferenceIsValid());
    ClickOn(w->swdbnavigator1->Button(snbCancel));

    // A new table row: an application table, no detail; "Fields" hidden.
    ClickOn(w->swdbnavigator1->Button(snbInsert));
    EXPECT_EQ(w->TDDTables.FieldByName("isdetail").AsString(), "F");
    EXPECT_EQ(w->TDDTables.FieldByName("type").AsString(), "D");
    EXPECT_EQ(w->focusWidget(), w->DBEdit1);
    EXPECT_FALSE(TabShown(w->PageControl1, w->TabSheet2));
    EXPECT_TRUE(w->RxDBComboBox1->isEnabled());
    EXPECT_FALSE(w->TDDFields.Active());
    TypeText(w->DBEdit1, "QXNEWTAB");
    Retype(w->DBEdit2, "New table");
    ClickOn(w->swdbnavigator1->Button(snbPost));
    // Reading from the database shows that the insert defaults were actually posted, not just
    // shown in the editors.
    EXPECT_EQ(Stored(db, "select type from qxddtabl where code = 'QXNEWTAB'"), "D");
    EXPECT_EQ(Stored(db, "select isdetail from qxddtabl where code = 'QXNEWTAB'"), "F");
    EXPECT_TRUE(TabShown(w->PageControl1, w->TabSheet2));
    EXPECT_TRUE(w->TDDFields.Active());
    EXPECT_TRUE(w->TDDFields.IsEmpty());

    // Its entries start as entries of the table shown: 254 is written; a
    // length that is too long or no whole number, and another table's code,
    // are refused with the box named and the entry left in edit.
    w->PageControl1->setCurrentWidget(w->TabSheet2);
    // With the second page current, the navigator works on the entries' data source instead of the
    // tables'.
    EXPECT_EQ(w->swdbnavigator1->DataSource(), &w->DDFields);
    // One save attempt. refusal is the expected message-box text, and focus is the editor expected
    // to hold focus after a refusal.
    struct Case {
        const char* length;
        const char* table;  // typed over the one filled in, or null
        QString refusal;    // empty: written
        QWidget* focus;
    } cases[] = {
        {"254", nullptr, "", nullptr},
        {"255", nullptr, kFieldTooLong, w->DBEdit11},
        {"abc", nullptr, "Field Length must be a whole number from 1 to 254", w->DBEdit11},
        {"12", "QXCLIENT", "Table must be QXNEWTAB, the table shown", w->DBEdit8},
    };
    // Each case starts from the entry filled in by Insert. The table editor must already show
    // QXNEWTAB before anything is typed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        // Cleared for each case so Texts() holds only the boxes from this save.
        answers.Clear();
        ClickOn(w->swdbnavigator1->Button(snbInsert));
        EXPECT_FALSE(TabShown(w->PageControl1, w->TabSheet1));
        EXPECT_EQ(w->DBEdit8->text().trimmed(), "QXNEWTAB");
        // The code includes the typed length, so the one accepted case stores "QXNEWTABF254".
        Retype(w->DBEdit7, QStringLiteral("QXNEWTABF%1").arg(c.length));
        if (c.table) Retype(w->DBEdit8, c.table);
        Retype(w->DBEdit9, "F");
        PressKey(w->RxDBComboBox3, Qt::Key_Down);  // Real
        PressKey(w->RxDBComboBox4, Qt::Key_Down);  // Character
        Retype(w->DBEdit11, c.length);
        w->DBCheckBox3->setFocus();
        // Space ticks Unique, so an accepted entry stores "T".
        PressKey(w->DBCheckBox3, Qt::Key_Space);
        ClickOn(w->swdbnavigator1->Button(snbPost));
        if (c.refusal.isEmpty()) {
            EXPECT_EQ(answers.Texts(), QStringList{});
            EXPECT_EQ(w->TDDFields.GetState(), TOEDataSet::dsBrowse);
            EXPECT_EQ(Stored(db, "select isunique from qxddflds where code = 'QXNEWTABF254'"), "T");
            EXPECT_EQ(Stored(db, "select field_real from qxddflds where code = 'QXNEWTABF254'"),
                      "R");
            SaveScreenshot(w, QStringLiteral("ddmaint_fields_") + NameOf(GetParam()));
        } else {
            EXPECT_EQ(answers.Texts(), QStringList{c.refusal});
            EXPECT_EQ(w->TDDFields.GetState(), TOEDataSet::dsInsert);
            EXPECT_EQ(w->focusWidget(), c.focus);
            // Cancelling a refused entry leaves the data set browsing before the next case
            // inserts.
            ClickOn(w->swdbnavigator1->Button(snbCancel));
        }
    }
    // Only the 254 case was written; each refused case left nothing behind.
    EXPECT_EQ(Stored(db, "select count(*) from qxddflds where tbl = 'QXNEWTAB'"), "1");
    // Unticked, "Unique" stores "F".
    ClickOn(w->swdbnavigator1->Button(snbEdit));
    PressKey(w->DBCheckBox3, Qt::Key_Space);
    ClickOn(w->swdbnavigator1->Button(snbPost));
    EXPECT_EQ(Stored(db, "select isunique from qxddflds where code = 'QXNEWTABF254'"), "F");
    // Closing the window schedules its deletion. Flushing deferred deletes lets the QPointer
    // become null, which the next line checks.
    ClickOn(w->SpeedButton1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w);
}

INSTANTIATE_TEST_SUITE_P(Backends, DataDictWindow,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
