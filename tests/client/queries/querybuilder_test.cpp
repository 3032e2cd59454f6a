// The query builder in the running client, driven with the mouse: a query
// on calls designed by dragging fields, given criteria, hidden columns,
// sorting and a detail part, previewed, saved, loaded into a fresh builder
// and deleted, on real data areas of each kind; saves that must not change
// anything; and the builder's messages.
#include "client/queries/widgets/querybuilder.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>

#include "client/main/widgets/mainscreen.h"
#include "client/queries/widgets/fieldfilter.h"
#include "client/queries/widgets/querylist.h"
#include "framework/widgets/datagrid.h"
#include "platform/odbc/hdbc.h"
#include "platform/ui/messages.h"
#include "tests/client/queries/longstatements.h"
#include "tests/client/queries/rowlines.h"
#include "tests/support/clientsession.h"
#include "tests/support/libraryprobe.h"
#include "tests/support/mdiwindows.h"
#include "tests/support/modalwatch.h"
#include "tests/support/screenshot.h"
#include "tests/support/seeds.h"
#include "tests/support/testapp.h"
#include "tests/support/userinput.h"
#include "tests/support/waiting.h"

// gtest prints QString values in failure messages through this overload.
inline void PrintTo(const QString& text, std::ostream* os) { *os << text.toStdString(); }

namespace {

// Joining with newlines makes a failed comparison show one entry per line.
std::string Lines(const QStringList& l) { return l.join("\n").toStdString(); }

class QueryBuilder : public ::testing::TestWithParam<Backend> {
protected:
    // Every test starts logged in as ADMIN, on a data area of its backend, with JANE present as a
    // second user.
    void SetUp() override {
        TestApplication();
        s_ = std::make_unique<ClientSession>(GetParam());
        SeedUser(Db(), "JANE").Password("pw").Person().Insert();
        // A calculated column: twice the priority.
        SeedRow(Db(), "qxddflds",
                {{"code", "QXCALLSDBLPRIO"},
                 {"tbl", "QXCALLS"},
                 {"field_name", "\"qxcalls.priority * 2\""},
                 {"field_alas", "Double Priority"},
                 {"alias_sql", "dblprio"},
                 {"field_real", "C"},
                 {"field_type", "N"},
                 {"field_len", 8},
                 {"field_dec", 0},
                 {"allowquery", "T"}});
        SeedRow(Db(), "qxctvia", {{"code", "PH"}, {"omethod", "Telephone"}});
        SeedRow(Db(), "qxctvia", {{"code", "EM"}, {"omethod", "E-mail"}});
        // Both client names carry a quote, a colon and a percent sign; calls of OBX must fall
        // outside a criterion on "O'Brien: 50%".
        SeedClient(Db(), "OB", "O'Brien: 50%");
        SeedClient(Db(), "OBX", "O'Brien: 50");
        main_ = s_->LogIn("ADMIN", s_->Area().AdminPassword());
    }
    void TearDown() override { CloseMainWindow(main_); }
    THdbc& Db() { return s_->Db(); }

    // Seeds an open call dated at 9:30 on the given day.
    void Call(int number, const QString& client, const QString& user, const QDate& opened,
              int priority, const QString& via) {
        SeedRow(Db(), "qxcalls",
                {{"callnumber", number},
                 {"stat", "O"},
                 {"client_co", client},
                 {"currasgn", user},
                 {"dateopen", QDateTime(opened, QTime(9, 30))},
                 {"priority", priority},
                 {"omethod", via}});
    }
    void Action(int call, int number, const QString& comment) {
        SeedRow(Db(), "qxaction",
                {{"callnumber", call},
                 {"actnumber", number},
                 {"act_coment", comment},
                 {"act_date", QDateTime(QDate(2026, 2, 1), QTime(10, 0))}});
    }
    // Each row becomes one string with its values joined by '|', as the expected lines below show.
    QStringList Rows(const QString& sql, const QVariantMap& params = QVariantMap()) {
        return RowLines(Db(), sql, params);
    }
    QStringList Header(const QString& name) {
        return Rows(
            "select qryowner, qrytable, detailtabl, incmenu, qrypublic, dblclick, sqloveride "
            "from qxqryhed where qryname = :n",
            {{"n", name}});
    }
    // Ordering by fieldtype descending puts the base rows ("H") before the detail rows ("D"), each
    // group by field code; the expected lists rely on this order.
    QStringList Columns(const QString& name) {
        return Rows(
            "select query_fld, qryfield, fieldtype, qryfilter, visible, sort_order, sort_type "
            "from qxqrydet where qryname = :n order by fieldtype desc, qryfield",
            {{"n", name}});
    }
    QStringList QueriesMenu() {
        QStringList items;
        // The texts are read from the main window's miQueries menu, which the builder's saves and
        // deletes update.
        for (QAction* a : main_->findChild<QMenu*>("miQueries")->actions()) items << a->text();
        return items;
    }

    // The builder opened from the main menu.
    TQueryBuilder* Open() {
        ChooseMenuItem(main_.get(), "miQueryBuilder");
        auto* w = LatestWindow<TQueryBuilder>(main_->MdiArea());
        // The result is null when the menu opened no builder.
        if (!w) return nullptr;
        // Resizing the MDI frame lays out grids and lists before any click position is worked out;
        // processEvents applies the resize.
        w->parentWidget()->resize(900, 620);
        QCoreApplication::processEvents();
        return w;
    }
    // The page shown, its preview read.
    static void ShowPage(TQueryBuilder* w, QWidget* page, bool settle = true) {
        QTabBar* bar = w->PageControl1->tabBar();
        // The tab is clicked like a user would, at the middle of its tab rectangle.
        ClickOn(bar, bar->tabRect(w->PageControl1->indexOf(page)).center());
        QCoreApplication::processEvents();
        // Showing the preview page starts a run; settle waits for it. Stop cases pass false so the
        // run keeps going.
        if (settle) Settle(w);
    }
    static void Settle(TQueryBuilder* w) {
        // Waits up to 60 seconds for the preview run to end.
        EXPECT_TRUE(WaitUntil([w] { return !w->PreviewRunning(); }, 60000));
    }
    // A click on the preview's base row; the detail follows.
    static void ClickPreviewRow(TQueryBuilder* w, int row) {
        ClickOn(w->PreviewGrid->viewport(),
                w->PreviewGrid->visualRect(w->PreviewGrid->model()->index(row, 0)).center());
        Settle(w);
    }
    static void ChooseTable(TQueryBuilder* w, const QString& description) {
        // findText gives -1 for an unknown description, which leaves the combo box without a
        // choice.
        w->CBTables->setCurrentIndex(w->CBTables->findText(description));
    }
    // Presses on `from` at `press` and lets go over `to` at `at`.
    static void Drag(QWidget* from, QPoint press, QWidget* to, QPoint at,
                     Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // All three events go to the source widget, so the drop point is mapped from the target's
        // coordinates into the source's.
        const QPoint over = from->mapFromGlobal(to->mapToGlobal(at));
        QTest::mousePress(from, Qt::LeftButton, modifiers, press);
        QTest::mouseMove(from, over);
        QTest::mouseRelease(from, Qt::LeftButton, modifiers, over);
    }
    static void DragField(QListWidget* list, const QString& alias, QTableWidget* grid) {
        const auto found = list->findItems(alias, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << alias.toStdString();
        // The drop lands 5 pixels inside the right edge of the grid's viewport, at a height of 10,
        // on the first row.
        Drag(list->viewport(), list->visualItemRect(found[0]).center(), grid->viewport(),
             QPoint(grid->viewport()->width() - 5, 10));
    }
    // Shift and the left button on the column's title, let go on the page.
    static void DragAway(QTableWidget* grid, int column, QWidget* page) {
        // The drag starts on the column's FIELDS cell and ends near the bottom right corner of the
        // page.
        Drag(grid->viewport(), grid->visualItemRect(grid->item(0, column)).center(), page,
             QPoint(page->width() - 4, page->height() - 4), Qt::ShiftModifier);
    }
    // A click on the box of a check box (its middle may lie past its text).
    static void Tick(QCheckBox* box) { ClickOn(box, QPoint(8, box->height() / 2)); }
    static void DoubleClickCell(QTableWidget* grid, int row, int column) {
        DoubleClickOn(grid->viewport(), grid->visualItemRect(grid->item(row, column)).center());
    }
    // A double-click on the column's criteria opens the criteria editor,
    // where one rule is typed, added and saved.
    static void AddCriterion(QTableWidget* grid, int column, const QString& phrase,
                             const QString& from, const QString& to = QString()) {
        // The operator is found with Home and Down presses, as in the criteria editor tests. The
        // rule is added with SpeedButton3 and saved with SpeedButton1.
        auto editor = WhenModalShows<TFieldFilter>([&](TFieldFilter* d) {
            d->CBFiltType->setFocus();
            PressKey(d->CBFiltType, Qt::Key_Home);
            for (int i = 0; i < 7 && d->CBFiltType->currentText() != phrase; ++i)
                PressKey(d->CBFiltType, Qt::Key_Down);
            TypeText(d->valfrom, from);
            if (!to.isEmpty()) TypeText(d->valueto, to);
            ClickOn(d->SpeedButton3);
            ClickOn(d->SpeedButton1);
        });
        // Row 1 is the CRITERIA row, and a double-click there opens the editor.
        DoubleClickCell(grid, 1, column);
        EXPECT_EQ(editor.Shown(), 1) << phrase.toStdString();
    }
    // Row r of the grid, columns from 1 on.
    static QStringList GridRow(QTableWidget* grid, int row) {
        QStringList cells;
        for (int c = 0; c < grid->columnCount(); ++c) cells << grid->item(row, c)->text();
        return cells;
    }
    static void Select(QListWidget* list, const QString& entry) {
        const auto found = list->findItems(entry, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << entry.toStdString();
        ClickOn(list->viewport(), list->visualItemRect(found[0]).center());
    }
    static QStringList Entries(QListWidget* list) {
        QStringList entries;
        for (int i = 0; i < list->count(); ++i) entries << list->item(i)->text();
        return entries;
    }
    static QStringList Shown(TDataGrid* grid, int column) {
        QStringList cells;
        // Cell texts are trimmed, so the checks ignore padding.
        for (int r = 0; r < grid->RowCount(); ++r) cells << grid->CellText(r, column).trimmed();
        return cells;
    }
    static QStringList Titles(TDataGrid* grid) {
        QStringList titles;
        for (const TGridColumn& c : grid->Columns()) titles << c.Title;
        return titles;
    }

public:
    // Picks the query in the query list dialog the button opens.
    void FromList(QToolButton* button, const QString& name, const QString& mode) {
        auto watch = WhenModalShows<TQueryList>([&](TQueryList* d) {
            EXPECT_EQ(d->windowTitle(), mode);
            EXPECT_EQ(d->BitBtn1->text(), mode);
            Select(d->DBLookupListBox1, name);
            ClickOn(d->BitBtn1);
        });
        ClickOn(button);
        EXPECT_EQ(watch.Shown(), 1);
    }

protected:
    // Open calls of February assigned to the user, of the client
    // "O'Brien: 50%": a lookup, a calculated column, three hidden columns
    // with criteria; priority descending then number; actions by number.
    void DesignFebruaryCalls(TQueryBuilder* w) {
        ChooseTable(w, "Calls");
        // The seven fields become columns 0 to 6 in this order, so 4, 5 and 6 below are client
        // name, assignee and opening date.
        for (const char* alias :
             {"Call Number", "Priority %", "Call Via Description", "Double Priority",
              "Call Client Name", "Assigned To", "Date Opened"})
            DragField(w->AvailableFields, alias, w->Fields);
        AddCriterion(w->Fields, 4, "Equal To", "O'Brien: 50%");
        // "User Logged In" is typed as a value here, as a data variable.
        AddCriterion(w->Fields, 5, "Equal To", "User Logged In");
        AddCriterion(w->Fields, 6, "Between", "01/02/2026", "28/02/2026");
        // A double-click on the VISIBLE row turns these three columns to "NO".
        for (int column : {4, 5, 6}) DoubleClickCell(w->Fields, 2, column);
        Tick(w->CBDetail);
        ASSERT_EQ(w->ChildTables->currentItem()->text(), "Call Actions");
        ShowPage(w, w->TSDetail);
        for (const char* alias : {"Action Number", "Action Comments"})
            DragField(w->DBLLBAvailDetailFields, alias, w->SGDetailFields);

        ShowPage(w, w->TSQuerySort);
        Select(w->SrcList, "Priority %");
        ClickOn(w->IncludeBtn);
        // A double-click on the first direction turns Priority % descending; Call Number, included
        // next, stays ascending.
        DoubleClickOn(w->dstlistsorted->viewport(),
                      w->dstlistsorted->visualItemRect(w->dstlistsorted->item(0)).center());
        Select(w->SrcList, "Call Number");
        ClickOn(w->IncludeBtn);
        Select(w->SrcDetailList, "Action Number");
        ClickOn(w->DetIncludeBtn);
    }
    void SeedFebruaryCalls() {
        // Calls 1 to 3 match the design. Call 4 is left out by its assignee, call 5 by its client
        // and call 6 by its date. Only calls 1 and 2 have actions.
        Call(1, "OB", "ADMIN", QDate(2026, 2, 10), 50, "PH");
        Call(2, "OB", "ADMIN", QDate(2026, 2, 20), 80, "EM");
        Call(3, "OB", "ADMIN", QDate(2026, 2, 21), 50, "PH");
        Call(4, "OB", "JANE", QDate(2026, 2, 11), 90, "PH");    // another user's
        Call(5, "OBX", "ADMIN", QDate(2026, 2, 12), 90, "PH");  // another client
        Call(6, "OB", "ADMIN", QDate(2026, 3, 5), 90, "PH");    // in March
        Action(2, 1, "Rang back");
        Action(2, 2, "Sent parts");
        Action(1, 1, "Logged");
    }

    std::unique_ptr<ClientSession> s_;
    std::unique_ptr<TMainScreen> main_;
};

TEST_P(QueryBuilder, DesignPreviewSaveLoadAndDeleteACallsQuery) {
    SeedFebruaryCalls();
    ui::ScriptedAnswerer answers;
    TQueryBuilder* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Query Builder");
    EXPECT_EQ(w->Fields->verticalHeaderItem(0)->text(), "FIELDS");
    EXPECT_EQ(w->Fields->verticalHeaderItem(1)->text(), "CRITERIA");
    EXPECT_EQ(w->Fields->verticalHeaderItem(2)->text(), "VISIBLE");
    // The hidden fourth row holds each column's field code, as the loaded rows further down show.
    EXPECT_TRUE(w->Fields->isRowHidden(3));
    DesignFebruaryCalls(w);
    EXPECT_EQ(answers.Count(), 0) << Lines(answers.Texts());
    EXPECT_EQ(Lines(GridRow(w->Fields, 0)),
              Lines({"Call Number", "Priority %", "Call Via Description", "Double Priority",
                     "Call Client Name", "Assigned To", "Date Opened"}));
    EXPECT_EQ(Lines(GridRow(w->Fields, 2)), Lines({"YES", "YES", "YES", "YES", "NO", "NO", "NO"}));
    // The quote in the client name is doubled inside the rule.
    EXPECT_EQ(GridRow(w->Fields, 1)[4], "\"Equal To 'O''Brien: 50%'\"");
    EXPECT_EQ(Entries(w->DstList), QStringList({"Priority %", "Call Number"}));
    EXPECT_EQ(Entries(w->dstlistsorted), QStringList({"Descending", "Ascending"}));
    SaveScreenshot(w, "querybuilder_sorting");

    ShowPage(w, w->TabSheet3);
    EXPECT_TRUE(w->cbDblClkAct->isVisible());
    EXPECT_EQ(w->cbDblClkAct->itemText(0), "Calls screen");
    w->cbDblClkAct->setCurrentIndex(1);  // "Nothing"
    // The text is typed with the override box left unticked, so the preview still runs the design;
    // the text is saved and loaded back.
    TypeText(w->MemSQLMaster, "select callnumber from qxcalls");
    SaveScreenshot(w, "querybuilder_options");
    ShowPage(w, w->TSDetail);
    SaveScreenshot(w, "querybuilder_detail");
    ShowPage(w, w->TabSheet1);
    w->Fields->scrollToItem(w->Fields->item(1, 6));
    SaveScreenshot(w, "querybuilder_design");

    ShowPage(w, w->TabSheet2);
    EXPECT_EQ(answers.Count(), 0) << Lines(answers.Texts());
    EXPECT_EQ(Titles(w->PreviewGrid), QStringList({"Call Number", "Priority %",
                                                   "Call Via Description", "Double Priority"}));
    // Sorting is by priority descending, then by number: call 2 (80) first, then calls 1 and 3
    // (both 50). Double Priority shows 160, 100, 100.
    EXPECT_EQ(Shown(w->PreviewGrid, 0), QStringList({"2", "1", "3"}));
    EXPECT_EQ(Shown(w->PreviewGrid, 2), QStringList({"E-mail", "Telephone", "Telephone"}));
    EXPECT_EQ(Shown(w->PreviewGrid, 3), QStringList({"160", "100", "100"}));
    EXPECT_EQ(Titles(w->PreviewDetailGrid), QStringList({"Action Number", "Action Comments"}));
    // The detail shows the actions of the first base row, call 2.
    EXPECT_EQ(Shown(w->PreviewDetailGrid, 1), QStringList({"Rang back", "Sent parts"}));
    SaveScreenshot(w, "querybuilder_preview");
    // The detail follows the base row.
    ClickPreviewRow(w, 1);
    EXPECT_EQ(Shown(w->PreviewDetailGrid, 1), QStringList({"Logged"}));
    // Row 2 is call 3, which has no actions.
    ClickPreviewRow(w, 2);
    EXPECT_EQ(Shown(w->PreviewDetailGrid, 1), QStringList());

    ShowPage(w, w->TabSheet1);
    TypeText(w->EdQueryName, "Feb calls");
    ClickOn(w->SpeedButton2);
    EXPECT_EQ(answers.Texts(), QStringList({"Query Feb calls has been saved"}));
    // The saved header reads: owner ADMIN, table Calls, detail Call Actions, include in menu T,
    // public T, double-click choice 1 ("Nothing"), no override.
    EXPECT_EQ(Lines(Header("Feb calls")), "ADMIN|Calls|Call Actions|T|T|1|F");
    // query_fld is the query name followed by the field code. Priority is sort 1 descending and
    // Call Number sort 2 ascending; unsorted columns carry no sort type.
    EXPECT_EQ(
        Lines(Columns("Feb calls")),
        Lines({"Feb callsQXCALLSCALLNUMBER|QXCALLSCALLNUMBER|H||T|2|A",
               "Feb callsQXCALLSCLIENTNAME|QXCALLSCLIENTNAME|H|\"Equal To 'O''Brien: "
               "50%'\"|F|-|",
               "Feb callsQXCALLSCURRASGN|QXCALLSCURRASGN|H|\"Equal To 'User Logged In'\"|F|-|",
               "Feb callsQXCALLSDATEOPEN|QXCALLSDATEOPEN|H|\"Between '01/02/2026' AND "
               "'28/02/2026'\"|F|-|",
               "Feb callsQXCALLSDBLPRIO|QXCALLSDBLPRIO|H||T|-|",
               "Feb callsQXCALLSPRIORITY|QXCALLSPRIORITY|H||T|1|D",
               "Feb callsQXCALLSVIADESC|QXCALLSVIADESC|H||T|-|",
               "Feb callsQXACTIONACTNUMBER|QXACTIONACTNUMBER|D||T|1|A",
               "Feb callsQXACTIONACT_COMENT|QXACTIONACT_COMENT|D||T|-|"}));
    EXPECT_TRUE(QueriesMenu().contains("Feb calls"));
    ClickOn(w->SpeedButton4);
    // Closed windows are disposed, so the next Open finds the new builder as the latest window.
    DeleteClosedWindows();

    // A fresh builder loads the design back.
    answers.Clear();
    w = Open();
    ASSERT_NE(w, nullptr);
    FromList(w->SpeedButton1, "Feb calls", "Load Query");
    EXPECT_EQ(w->windowTitle(), "Query Builder - Feb calls");
    EXPECT_EQ(w->EdQueryName->text(), "Feb calls");
    EXPECT_EQ(w->CBTables->currentText(), "Calls");
    EXPECT_TRUE(w->CBDetail->isChecked());
    EXPECT_EQ(w->PageControl1->tabText(w->PageControl1->indexOf(w->TSDetail)), "Call Actions");
    EXPECT_EQ(w->cbDblClkAct->currentText(), "Nothing");
    EXPECT_FALSE(w->CBSQLOverride->isChecked());
    EXPECT_EQ(w->MemSQLMaster->toPlainText(), "select callnumber from qxcalls");
    EXPECT_TRUE(w->CBPublic->isChecked());
    EXPECT_TRUE(w->CBIncludeMenu->isChecked());
    QStringList loaded;
    for (int c = 0; c < w->Fields->columnCount(); ++c)
        loaded << w->Fields->item(0, c)->text() + "|" + w->Fields->item(1, c)->text() + "|" +
                      w->Fields->item(2, c)->text() + "|" + w->Fields->item(3, c)->text();
    // Sorting the rows means the loaded column order is not checked.
    loaded.sort();
    EXPECT_EQ(
        Lines(loaded),
        Lines({"Assigned To|\"Equal To 'User Logged In'\"|NO|QXCALLSCURRASGN",
               "Call Client Name|\"Equal To 'O''Brien: 50%'\"|NO|QXCALLSCLIENTNAME",
               "Call Number||YES|QXCALLSCALLNUMBER", "Call Via Description||YES|QXCALLSVIADESC",
               "Date Opened|\"Between '01/02/2026' AND '28/02/2026'\"|NO|QXCALLSDATEOPEN",
               "Double Priority||YES|QXCALLSDBLPRIO", "Priority %||YES|QXCALLSPRIORITY"}));
    ShowPage(w, w->TSQuerySort);
    EXPECT_EQ(Entries(w->DstList), QStringList({"Priority %", "Call Number"}));
    EXPECT_EQ(Entries(w->dstlistsorted), QStringList({"Descending", "Ascending"}));
    EXPECT_EQ(Entries(w->DstDetailList), QStringList({"Action Number"}));
    EXPECT_EQ(Entries(w->SrcDetailList), QStringList({"Action Comments"}));
    ShowPage(w, w->TabSheet2);
    EXPECT_EQ(Shown(w->PreviewGrid, 0), QStringList({"2", "1", "3"}));
    EXPECT_EQ(answers.Count(), 0) << Lines(answers.Texts());

    // Delete removes every row and the menu item.
    answers.Answer(true);
    FromList(w->SpeedButton5, "Feb calls", "Delete Query");
    EXPECT_EQ(answers.Texts(), QStringList({"Delete Query Feb calls?"}));
    EXPECT_TRUE(Header("Feb calls").isEmpty());
    EXPECT_TRUE(Columns("Feb calls").isEmpty());
    EXPECT_FALSE(QueriesMenu().contains("Feb calls"));
}

// Saving over a name another user holds: their public query is replaced
// and keeps its owner; their private one, or a column row refused
// part-way, leaves the database as it was and nothing is reported saved.
TEST_P(QueryBuilder, SavingOverAnExistingName) {
    struct Case {
        const char* what;
        const char* owner;
        const char* isPublic;
        // The case's strayRow flag marks a stray row whose key collides with the second column Old
        // would save.
        bool strayRow;  // another query's row holds the key of the second column
        QStringList texts;
        bool saved;
    };
    const QStringList replaced = {"Replace exitsting query called Old?",
                                  "Query Old has been saved"};
    for (const Case& c : {Case{"another user's public query", "JANE", "T", false, replaced, true},
                          Case{"another user's private query", "JANE", "F", false, {}, false},
                          Case{"a column row refused part-way",
                               "ADMIN",
                               "T",
                               true,
                               {"Replace exitsting query called Old?"},
                               false}}) {
        SCOPED_TRACE(c.what);
        SeedRow(Db(), "qxqryhed",
                {{"qryname", "Old"},
                 {"qryowner", c.owner},
                 {"qrytable", "Calls"},
                 {"detailtabl", ""},
                 {"incmenu", "T"},
                 {"dblclick", 1},
                 {"qrypublic", c.isPublic},
                 {"sqloveride", "F"}});
        SeedRow(Db(), "qxqrydet",
                {{"qryname", "Old"},
                 {"query_fld", "OldQXCALLSSTAT"},
                 {"qryfield", "QXCALLSSTAT"},
                 {"fieldtype", "H"},
                 {"qryfilter", ""},
                 {"visible", "T"},
                 {"sort_type", " "}});
        if (c.strayRow)
            SeedRow(Db(), "qxqrydet",
                    {{"qryname", "Stray"},
                     {"query_fld", "OldQXCALLSPRIORITY"},
                     {"qryfield", "QXCALLSPRIORITY"},
                     {"fieldtype", "H"},
                     {"visible", "T"},
                     {"sort_type", " "}});
        // These snapshots are taken before the save, for comparison when it must change nothing.
        const QStringList header = Header("Old");
        const QStringList columns = Columns("Old");

        ui::ScriptedAnswerer answers;
        TQueryBuilder* w = Open();
        ASSERT_NE(w, nullptr);
        ChooseTable(w, "Calls");
        DragField(w->AvailableFields, "Call Number", w->Fields);
        DragField(w->AvailableFields, "Priority %", w->Fields);
        TypeText(w->EdQueryName, "Old");
        ClickOn(w->SpeedButton2);
        QStringList texts = answers.Texts();
        // Saving over another user's private query shows only the database's error, so the
        // remaining texts must be empty.
        if (!c.saved && !c.strayRow) {
            // The database's key error is shown, and nothing else.
            ASSERT_EQ(answers.Count(), 1) << Lines(texts);
            EXPECT_EQ(answers.Records()[0].kind, ui::Kind::Error);
            texts.clear();
        } else if (c.strayRow) {
            ASSERT_EQ(answers.Count(), 2) << Lines(texts);
            EXPECT_EQ(answers.Records()[1].kind, ui::Kind::Error);
            // In the stray case the replace question is followed by an error box; the error is
            // dropped before comparing texts.
            texts.removeLast();
        }
        EXPECT_EQ(texts, c.texts);
        if (c.saved) {
            // The replaced query keeps JANE as owner and takes the builder's settings, with
            // double-click choice 0 and the two new columns in place of the old STAT row.
            EXPECT_EQ(Lines(Header("Old")), "JANE|Calls||T|T|0|F");
            EXPECT_EQ(Columns("Old").size(), 2);
        } else {
            EXPECT_EQ(Header("Old"), header);
            EXPECT_EQ(Columns("Old"), columns);
        }
        ClickOn(w->SpeedButton4);
        DeleteClosedWindows();
        // Both tables are emptied, so the next case can seed "Old" again.
        Db().ExecSQL("delete from qxqrydet");
        Db().ExecSQL("delete from qxqryhed");
    }
}

// Each message of the builder, letter for letter, with what follows the
// answer.
TEST_P(QueryBuilder, Messages) {
    // "Mine" is the query the "delete cancelled" case offers; the final check shows it survived.
    SeedRow(Db(), "qxqryhed",
            {{"qryname", "Mine"},
             {"qryowner", "ADMIN"},
             {"qrytable", "Calls"},
             {"detailtabl", ""},
             {"incmenu", "T"},
             {"dblclick", 0},
             {"qrypublic", "F"},
             {"sqloveride", "F"}});
    struct Case {
        const char* what;
        // act drives a fresh builder, answer replies to any question, texts are the boxes expected
        // and check inspects the builder afterwards.
        std::function<void(QueryBuilder*, TQueryBuilder*)> act;
        bool answer;
        QStringList texts;
        std::function<void(TQueryBuilder*)> check;
    };
    const auto twoColumns = [](QueryBuilder* t, TQueryBuilder* w) {
        ChooseTable(w, "Calls");
        DragField(w->AvailableFields, "Call Number", w->Fields);
        DragField(w->AvailableFields, "Priority %", w->Fields);
        (void)t;
    };
    const Case cases[] = {
        {"blank name",
         [](QueryBuilder*, TQueryBuilder* w) {
             // The name is typed while another page shows, and the message brings the design page
             // back; a name of spaces counts as blank.
             ShowPage(w, w->TabSheet3);
             TypeText(w->EdQueryName, "   ");
             ClickOn(w->SpeedButton2);
         },
         true,
         {"Query Name cannot be left blank"},
         [](TQueryBuilder* w) { EXPECT_EQ(w->PageControl1->currentWidget(), w->TabSheet1); }},
        {"field dropped twice",
         [twoColumns](QueryBuilder* t, TQueryBuilder* w) {
             twoColumns(t, w);
             DragField(w->AvailableFields, "Call Number", w->Fields);
         },
         true,
         {"Field already exists in query"},
         [](TQueryBuilder* w) { EXPECT_EQ(w->Model().base.columns.size(), 2); }},
        {"last visible column",
         [twoColumns](QueryBuilder* t, TQueryBuilder* w) {
             twoColumns(t, w);
             DoubleClickCell(w->Fields, 2, 0);
             DoubleClickCell(w->Fields, 2, 1);
         },
         true,
         {"There must be at least one column visible"},
         [](TQueryBuilder* w) {
             EXPECT_EQ(GridRow(w->Fields, 2), QStringList({"NO", "YES"}));
         }},
        {"removing the only shown column shows the first left",
         [twoColumns](QueryBuilder* t, TQueryBuilder* w) {
             twoColumns(t, w);
             // Call Status stays the only "YES" column, then is dragged away; Call Number, the
             // first left, is shown again.
             DragField(w->AvailableFields, "Call Status", w->Fields);
             DoubleClickCell(w->Fields, 2, 0);
             DoubleClickCell(w->Fields, 2, 1);
             DragAway(w->Fields, 2, w->ScrollBox1);
         },
         true,
         {},
         [](TQueryBuilder* w) {
             EXPECT_EQ(GridRow(w->Fields, 0), QStringList({"Call Number", "Priority %"}));
             EXPECT_EQ(GridRow(w->Fields, 2), QStringList({"YES", "NO"}));
         }},
        {"removing the only column",
         [](QueryBuilder*, TQueryBuilder* w) {
             ChooseTable(w, "Calls");
             DragField(w->AvailableFields, "Call Number", w->Fields);
             // Without Shift the column stays.
             Drag(w->Fields->viewport(), w->Fields->visualItemRect(w->Fields->item(0, 0)).center(),
                  w->ScrollBox1, QPoint(w->ScrollBox1->width() - 4, w->ScrollBox1->height() - 4));
             EXPECT_EQ(w->Model().base.columns.size(), 1);
             DragAway(w->Fields, 0, w->ScrollBox1);
         },
         true,
         {},
         [](TQueryBuilder* w) {
             // After the last column goes, the grid keeps one column with all four rows empty.
             ASSERT_EQ(w->Fields->columnCount(), 1);
             for (int row = 0; row < 4; ++row) EXPECT_EQ(w->Fields->item(row, 0)->text(), "");
         }},
        {"table change cancelled",
         [twoColumns](QueryBuilder* t, TQueryBuilder* w) {
             twoColumns(t, w);
             ChooseTable(w, "Client Companies");
         },
         false,
         {"Changing the table will delete existing query columns - continue?"},
         [](TQueryBuilder* w) {
             // Answering no restores the previous table and its columns.
             EXPECT_EQ(w->CBTables->currentText(), "Calls");
             EXPECT_EQ(w->Model().base.columns.size(), 2);
         }},
        {"table change confirmed",
         [twoColumns](QueryBuilder* t, TQueryBuilder* w) {
             twoColumns(t, w);
             ChooseTable(w, "Client Companies");
             ShowPage(w, w->TabSheet3);
         },
         true,
         {"Changing the table will delete existing query columns - continue?"},
         [](TQueryBuilder* w) {
             EXPECT_EQ(w->Model().table, "Client Companies");
             EXPECT_TRUE(w->Model().base.columns.isEmpty());
             EXPECT_FALSE(w->cbDblClkAct->isVisible());
             EXPECT_FALSE(w->LblDblClkAct->isVisible());
             // For Client Companies the double-click choice is hidden, but its first item names
             // that table's screen.
             EXPECT_EQ(w->cbDblClkAct->itemText(0), "Client Companies screen");
         }},
        {"new query cancelled",
         [twoColumns](QueryBuilder* t, TQueryBuilder* w) {
             twoColumns(t, w);
             ClickOn(w->SpeedButton3);
         },
         false,
         {"Open a blank query?"},
         [](TQueryBuilder* w) { EXPECT_EQ(w->Model().base.columns.size(), 2); }},
        {"new query",
         [twoColumns](QueryBuilder* t, TQueryBuilder* w) {
             twoColumns(t, w);
             Tick(w->CBPublic);
             TypeText(w->EdQueryName, "Draft");
             ClickOn(w->SpeedButton3);
         },
         true,
         {"Open a blank query?"},
         [](TQueryBuilder* w) {
             EXPECT_TRUE(w->Model().base.columns.isEmpty());
             EXPECT_EQ(w->EdQueryName->text(), "");
             EXPECT_EQ(w->CBTables->currentText(), "Calls");
             // A blank query clears the name and the public box and keeps the chosen table.
             EXPECT_FALSE(w->CBPublic->isChecked());
         }},
        {"delete cancelled",
         [](QueryBuilder* t, TQueryBuilder* w) {
             t->FromList(w->SpeedButton5, "Mine", "Delete Query");
         },
         false,
         {"Delete Query Mine?"},
         [](TQueryBuilder*) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui::ScriptedAnswerer answers;
        // The answer is set before the builder opens, so it covers every question that the case
        // raises.
        answers.Answer(c.answer);
        TQueryBuilder* w = Open();
        ASSERT_NE(w, nullptr);
        c.act(this, w);
        EXPECT_EQ(answers.Texts(), c.texts);
        c.check(w);
        // Each case closes its builder, so the next one starts from a fresh window.
        ClickOn(w->SpeedButton4);
        DeleteClosedWindows();
    }
    EXPECT_EQ(Header("Mine").size(), 1);
}

// The sorting page moves what the user selected in the lists; a column
// dragged off the design grid leaves the sorted list with its direction.
TEST_P(QueryBuilder, SortingPageMovesTheSelectedEntries) {
    ui::ScriptedAnswerer answers;
    TQueryBuilder* w = Open();
    ASSERT_NE(w, nullptr);
    ChooseTable(w, "Calls");
    for (const char* alias : {"Call Number", "Call Status", "Date Opened", "Priority %"})
        DragField(w->AvailableFields, alias, w->Fields);
    ShowPage(w, w->TSQuerySort);
    // The master group takes the table's description; the detail group stays hidden while no
    // detail is chosen.
    EXPECT_EQ(w->GBMaster->title(), "Calls");
    EXPECT_FALSE(w->GBDetail->isVisible());
    EXPECT_FALSE(w->ExcludeBtn->isEnabled());
    const auto pick = [](QListWidget* list, const QStringList& entries) {
        // Ctrl-clicks after clearing select exactly the given entries.
        list->clearSelection();
        for (const QString& e : entries)
            QTest::mouseClick(
                list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                list->visualItemRect(list->findItems(e, Qt::MatchExactly)[0]).center());
    };
    pick(w->SrcList, {"Call Number", "Call Status", "Date Opened"});
    ClickOn(w->IncludeBtn);
    // The three arrive in reverse order of their positions.
    EXPECT_EQ(Entries(w->DstList), QStringList({"Date Opened", "Call Status", "Call Number"}));
    EXPECT_EQ(Entries(w->dstlistsorted), QStringList({"Ascending", "Ascending", "Ascending"}));
    EXPECT_EQ(Entries(w->SrcList), QStringList({"Priority %"}));
    ClickOn(w->dstlistsorted->viewport(),
            w->dstlistsorted->visualItemRect(w->dstlistsorted->item(2)).center());
    // Item 2 is Call Number, which SpeedButton7 turns descending.
    ClickOn(w->SpeedButton7);  // descending
    pick(w->DstList, {"Date Opened", "Call Status"});
    ClickOn(w->ExcludeBtn);
    EXPECT_EQ(Entries(w->DstList), QStringList({"Call Number"}));
    EXPECT_EQ(Entries(w->dstlistsorted), QStringList({"Descending"}));
    // Date Opened and Call Status return to the source list in reverse order, after Priority %.
    EXPECT_EQ(Entries(w->SrcList), QStringList({"Priority %", "Call Status", "Date Opened"}));
    ClickOn(w->IncAllBtn);
    EXPECT_EQ(Entries(w->DstList),
              QStringList({"Call Number", "Priority %", "Call Status", "Date Opened"}));
    // With the source list empty, both include buttons are disabled.
    EXPECT_FALSE(w->IncludeBtn->isEnabled());
    EXPECT_FALSE(w->IncAllBtn->isEnabled());

    ShowPage(w, w->TabSheet1);
    DragAway(w->Fields, 1, w->ScrollBox1);  // Call Status
    ShowPage(w, w->TSQuerySort);
    EXPECT_EQ(Entries(w->DstList), QStringList({"Call Number", "Priority %", "Date Opened"}));
    // Call Status leaves the sorted list with its direction; the others keep theirs.
    EXPECT_EQ(Entries(w->dstlistsorted), QStringList({"Descending", "Ascending", "Ascending"}));
    ClickOn(w->ExAllBtn);
    EXPECT_TRUE(Entries(w->DstList).isEmpty());
    EXPECT_TRUE(Entries(w->dstlistsorted).isEmpty());
    EXPECT_EQ(Entries(w->SrcList), QStringList({"Call Number", "Priority %", "Date Opened"}));
    EXPECT_FALSE(w->ExcludeBtn->isEnabled());
    EXPECT_EQ(answers.Count(), 0) << Lines(answers.Texts());
}

// The query list offers the user's own queries and every public one;
// another user's public query can be deleted, with all its rows.
TEST_P(QueryBuilder, QueryListOffersWhatTheUserSees) {
    for (const auto& [name, owner, isPublic] :
         {std::tuple{"Mine", "ADMIN", "F"}, std::tuple{"Theirs", "JANE", "T"},
          std::tuple{"Hidden", "JANE", "F"}}) {
        SeedRow(Db(), "qxqryhed",
                {{"qryname", name},
                 {"qryowner", owner},
                 {"qrytable", "Calls"},
                 {"detailtabl", ""},
                 {"incmenu", "T"},
                 {"dblclick", 0},
                 {"qrypublic", isPublic},
                 {"sqloveride", "F"}});
        SeedRow(Db(), "qxqrydet",
                {{"qryname", name},
                 {"query_fld", QString(name) + "QXCALLSSTAT"},
                 {"qryfield", "QXCALLSSTAT"},
                 {"fieldtype", "H"},
                 {"visible", "T"},
                 {"sort_type", " "}});
    }
    // The rows were written straight to the tables, so the menu is rebuilt to pick them up.
    main_->BuildQueryMenu();
    EXPECT_TRUE(QueriesMenu().contains("Theirs"));
    ui::ScriptedAnswerer answers;
    TQueryBuilder* w = Open();
    ASSERT_NE(w, nullptr);
    auto watch = WhenModalShows<TQueryList>([](TQueryList* d) {
        // JANE's private "Hidden" is not offered.
        EXPECT_EQ(Entries(d->DBLookupListBox1), QStringList({"Mine", "Theirs"}));
        SaveScreenshot(d, "querylist_delete");
        // A double-click on a name presses OK.
        const auto theirs = d->DBLookupListBox1->findItems("Theirs", Qt::MatchExactly);
        ASSERT_EQ(theirs.size(), 1);
        DoubleClickOn(d->DBLookupListBox1->viewport(),
                      d->DBLookupListBox1->visualItemRect(theirs[0]).center());
    });
    ClickOn(w->SpeedButton5);
    EXPECT_EQ(watch.Shown(), 1);
    // With no Answer set, the test expects the deletion to go through.
    EXPECT_EQ(answers.Texts(), QStringList({"Delete Query Theirs?"}));
    EXPECT_TRUE(Header("Theirs").isEmpty());
    EXPECT_TRUE(Columns("Theirs").isEmpty());
    // Hidden's column row is left untouched.
    EXPECT_EQ(Columns("Hidden").size(), 1);
    EXPECT_FALSE(QueriesMenu().contains("Theirs"));
}

// Hand-written texts run read-only as one SELECT: anything else is refused
// with a message and changes nothing; a SELECT shows its own column names.
// They run as written: a colon in quoted text is text, and the detail binds
// only its link.
TEST_P(QueryBuilder, OverrideTextsOnlyRead) {
    Call(1, "OB", "ADMIN", QDate(2026, 2, 10), 50, "PH");
    Action(1, 1, "Logged at 10:30");
    struct Case {
        const char* master;
        bool refused;
    };
    // Nor can a text load a library into the program.
    LibraryProbe probe;
    // The probe supplies a statement that would load a library, and afterwards reports whether one
    // was loaded.
    const QByteArray load = probe.LoadStatement().toUtf8();
    for (const Case& c : {Case{"update qxcalls set priority = 1", true},
                          Case{"select callnumber from qxcalls; delete from qxcalls", true},
                          Case{load.constData(), true},
                          Case{"select callnumber, priority from qxcalls "
                               "where omethod <> ':callnumber'",
                               false}}) {
        SCOPED_TRACE(c.master);
        ui::ScriptedAnswerer answers;
        TQueryBuilder* w = Open();
        ASSERT_NE(w, nullptr);
        ChooseTable(w, "Calls");
        Tick(w->CBDetail);
        ShowPage(w, w->TabSheet3);
        Tick(w->CBSQLOverride);
        w->MemSQLMaster->setPlainText(c.master);
        // The detail binds :callnumber to the base row, while '%10:30' stays text.
        w->MemSQLDetail->setPlainText(
            "select act_coment from qxaction where callnumber = :callnumber "
            "and act_coment like '%10:30'");
        ShowPage(w, w->TabSheet2);
        EXPECT_EQ(answers.Count(), c.refused ? 1 : 0) << Lines(answers.Texts());
        EXPECT_FALSE(probe.Loaded());
        // Priority is still 50, so the refused update did not run.
        EXPECT_EQ(Rows("select priority from qxcalls"), QStringList({"50"}));
        if (!c.refused) {
            // The titles are the statement's own column names, not field aliases.
            EXPECT_EQ(Titles(w->PreviewGrid), QStringList({"callnumber", "priority"}));
            EXPECT_EQ(Shown(w->PreviewGrid, 1), QStringList({"50"}));
            EXPECT_EQ(Shown(w->PreviewDetailGrid, 0), QStringList({"Logged at 10:30"}));
        }
        ClickOn(w->SpeedButton4);
        DeleteClosedWindows();
    }
}

// The preview meets statements too long to wait for as the result window
// does: the first rows and what they are, or a Stop, the program usable
// meanwhile.
TEST_P(QueryBuilder, PreviewShowsTheFirstRowsOrStops) {
    ui::ScriptedAnswerer answers;
    TQueryBuilder* w = Open();
    ASSERT_NE(w, nullptr);
    ChooseTable(w, "Calls");
    ShowPage(w, w->TabSheet3);
    Tick(w->CBSQLOverride);
    for (const LongStatement& c : LongStatements()) {
        // pg_sleep exists only on Postgres, so that case is skipped on SQLite.
        if (c.postgresOnly && GetParam() != Backend::Postgres) continue;
        SCOPED_TRACE(c.name);
        ShowPage(w, w->TabSheet3);
        w->MemSQLMaster->setPlainText(c.sql);
        ShowPage(w, w->TabSheet2, !c.stop);
        if (c.stop) {
            EXPECT_TRUE(w->PreviewRunning());
            EXPECT_EQ(w->PreviewStatusText(), "Executing...");
            // Meanwhile the program works on: its connection reads, the
            // window turns its pages, and the preview runs its text again.
            EXPECT_EQ(Rows("select count(*) from qxusers"), QStringList({"2"}));
            ShowPage(w, w->TabSheet1, false);
            EXPECT_TRUE(w->Fields->isVisible());
            ShowPage(w, w->TabSheet2, false);
            // Coming back to the preview page starts the text again, so the preview is running
            // once more.
            EXPECT_TRUE(w->PreviewRunning());
            ClickOn(w->BtPreviewStop);
            Settle(w);
        }
        EXPECT_EQ(w->PreviewStatusText(), c.status);
        // Once a run ends, Stop is disabled.
        EXPECT_FALSE(w->BtPreviewStop->isEnabled());
        EXPECT_EQ(w->PreviewGrid->RowCount(), c.rows);
        if (c.rows) {
            // The last row shown holds 10000, the number of rows the status reports.
            EXPECT_EQ(w->PreviewGrid->CellText(c.rows - 1, 0).trimmed(), "10000");
        }
        EXPECT_EQ(answers.Count(), 0) << Lines(answers.Texts());
        if (QString(c.name) == "Million") {
            QCoreApplication::processEvents();
            SaveScreenshot(w, "querybuilder_preview_first_rows");
        }
    }
}

// Each test runs once per backend, named by NameOf.
INSTANTIATE_TEST_SUITE_P(Backends, QueryBuilder,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
