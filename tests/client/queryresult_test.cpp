// Saved queries run from the Queries menu into their result windows on real
// data areas of each kind: the rows and columns shown, the detail following
// the base row, a double-click opening the call, a query deleted since the
// menu was built, hand-written statements that must only read and are read
// as written, days that count whole, lookups that keep every row, and
// statements too long to wait for.
#include <gtest/gtest.h>

#include <QAction>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>

#include "client/calls/widgets/callentry.h"
#include "client/main/widgets/mainscreen.h"
#include "client/main/widgets/speedbar.h"
#include "client/queries/widgets/viewcall.h"
#include "framework/widgets/datagrid.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/selectvalue.h"
#include "platform/ui/messages.h"
#include "tests/client/queries/longstatements.h"
#include "tests/support/clientsession.h"
#include "tests/support/layoutcheck.h"
#include "tests/support/libraryprobe.h"
#include "tests/support/mdiwindows.h"
#include "tests/support/screenshot.h"
#include "tests/support/seeds.h"
#include "tests/support/testapp.h"
#include "tests/support/userinput.h"
#include "tests/support/waiting.h"

namespace {

// One qxqrydet row: code, part, criteria, visible, sort position.
struct Column {
    const char* code;
    const char* part;
    const char* criteria;
    const char* visible;
    int sortOrder;
};

// The hidden stat column with criterion "Equal To 'O'" drops closed call 3, so the base grid lists
// only calls 1 and 2. Call number is sort position 1 in both parts; the two D rows make up the
// detail grid.
const QVector<Column> kOpenCalls = {
    {"QXCALLSCALLNUMBER", "H", "", "T", 1},           {"QXCALLSVIADESC", "H", "", "T", 0},
    {"QXCALLSSTAT", "H", "\"Equal To 'O'\"", "F", 0}, {"QXACTIONACTNUMBER", "D", "", "T", 1},
    {"QXACTIONACT_COMENT", "D", "", "T", 0},
};

// A grid's titles, or its rows as "|"-joined cells.
QStringList Titles(const TDataGrid* g) {
    // Column titles in grid order, as shown to the user.
    QStringList t;
    for (const TGridColumn& c : g->Columns()) t << c.Title;
    return t;
}

// Each cell is trimmed and the cells are joined with '|', so one call row reads like
// "1|Telephone".
QStringList Rows(const TDataGrid* g) {
    QStringList rows;
    for (int r = 0; r < g->RowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < g->Columns().size(); ++c) cells << g->CellText(r, c).trimmed();
        rows << cells.join('|');
    }
    return rows;
}

// The centre of the row's first cell, in viewport coordinates, where the click helpers aim.
QPoint RowCentre(TDataGrid* g, int row) {
    return g->visualRect(g->model()->index(row, 0)).center();
}

// Each test gets its own ClientSession on one backend. SetUp seeds calls 1 and 2 open and call 3
// closed, opened on 1 to 3 January 2026, with actions numbered from 1 on the same day as their
// call.
class QueryResultWindow : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        TestApplication();
        s_ = std::make_unique<ClientSession>(GetParam());
        const struct {
            int number;
            const char* via;
            const char* stat;
            QStringList actions;
        } calls[] = {{1, "Phone", "O", {"first of 1", "second of 1"}},
                     {2, "Walk-in", "O", {"only of 2"}},
                     {3, "Phone", "C", {"closed"}}};
        for (const auto& c : calls) {
            SeedRow(Db(), "qxcalls",
                    {{"callnumber", c.number},
                     {"stat", c.stat},
                     {"omethod", c.via},
                     {"priority", 50},
                     {"probdesc", QStringLiteral("Problem %1").arg(c.number)},
                     {"dateopen", QDateTime(QDate(2026, 1, c.number), QTime(9, 0))}});
            // Call 1 gets actions 1 and 2, and calls 2 and 3 get action 1 each, so there are four
            // action rows in all.
            for (int a = 0; a < c.actions.size(); ++a)
                SeedRow(Db(), "qxaction",
                        {{"callnumber", c.number},
                         {"actnumber", a + 1},
                         {"act_date", QDateTime(QDate(2026, 1, c.number), QTime(10, a))},
                         {"act_coment", c.actions[a]}});
        }
    }
    // The main window is closed after each test.
    void TearDown() override { CloseMainWindow(main_); }
    THdbc& Db() { return s_->Db(); }

    // Writes a saved query straight into qxqryhed and qxqrydet. sqloveride is T only when a master
    // statement is given. A column with sortOrder 0 is stored with a null position and a " "
    // direction; any other value is stored with direction A.
    void SaveQuery(const QString& name, const QString& detail, const QVector<Column>& columns,
                   int dblclick = 0, const QString& master = QString(),
                   const QString& detailSql = QString(), const QString& table = "Calls") {
        SeedRow(Db(), "qxqryhed",
                {{"qryname", name},
                 {"qryowner", "ADMIN"},
                 {"qrytable", table},
                 {"detailtabl", detail},
                 {"incmenu", "T"},
                 {"dblclick", dblclick},
                 {"qrypublic", "T"},
                 {"sqloveride", master.isEmpty() ? "F" : "T"},
                 {"sqlmaster", master},
                 {"sqldetail", detailSql}});
        for (const Column& c : columns)
            SeedRow(Db(), "qxqrydet",
                    {{"qryname", name},
                     {"query_fld", name + c.code},
                     {"qryfield", c.code},
                     {"fieldtype", c.part},
                     {"qryfilter", c.criteria},
                     {"visible", c.visible},
                     {"sort_order", c.sortOrder ? QVariant(c.sortOrder) : QVariant()},
                     {"sort_type", c.sortOrder ? "A" : " "}});
    }
    // The Queries menu read by Run belongs to this main window, so queries saved after LogIn are
    // not in it.
    void LogIn() { main_ = s_->LogIn("ADMIN", s_->Area().AdminPassword()); }

    // Waits until the window's statements have ended.
    static void Settle(TSViewCalls* w) {
        // Gives each window up to 60 seconds for its statements to end, and records a failure if
        // they do not.
        EXPECT_TRUE(WaitUntil([w] { return !w->Running(); }, 60000));
    }
    // Chooses the query in the Queries menu; the window it opened, if any,
    // once its rows are read (`settle`).
    TSViewCalls* Run(const QString& name, bool settle = true) {
        QAction* item = nullptr;
        for (QAction* a : main_->findChild<QMenu*>("miQueries")->actions())
            if (a->text() == name) item = a;
        if (!item) {
            ADD_FAILURE() << "no menu item " << name.toStdString();
            return nullptr;
        }
        ChooseMenuAction(main_.get(), item);
        // Lets the new window be created before it is looked up as the latest TSViewCalls in the
        // MDI area.
        QCoreApplication::processEvents();
        auto* w = LatestWindow<TSViewCalls>(main_->MdiArea());
        // Every result window is sized to 700x460 before its layout is checked.
        if (w) qobject_cast<QMdiSubWindow*>(w->parentWidget())->resize(700, 460);
        QCoreApplication::processEvents();
        // The long-statement test passes settle as false so it can look at a window while its
        // statement is still running.
        if (w && settle) Settle(w);
        return w;
    }
    // Runs the query from the menu: its base grid shows `rows`.
    void ExpectRows(const QString& name, const QStringList& rows) {
        SCOPED_TRACE(name.toStdString());
        TSViewCalls* w = Run(name);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(Rows(w->DBGMaster), rows);
        w->close();
    }
    // What the guard must keep: the calls and actions as seeded.
    QString Stored() {
        QStringList counts;
        for (const char* sql :
             {"select count(*) from qxcalls where stat = 'O'", "select count(*) from qxaction",
              "select count(*) from qxaction where act_coment = 'gone'"})
            counts << SelectValue(Db(), sql).toString();
        return counts.join('/');
    }

    std::unique_ptr<ClientSession> s_;
    std::unique_ptr<TMainScreen> main_;
};

TEST_P(QueryResultWindow, RunsFromTheMenuWithTheDetailFollowingAndOpensTheCall) {
    SaveQuery("Open calls", "Call Actions", kOpenCalls);
    // A query with only a base column, so its window opens without a detail grid.
    SaveQuery("Phone log", "", {{"QXCALLSCALLNUMBER", "H", "", "T", 1}}, 1);
    SaveQuery("Clients", "", {{"QXCLIENTCODE", "H", "", "T", 1}}, 0, "", "", "Client Companies");
    // Client "2" becomes the only row of the Clients query.
    SeedClient(Db(), "2", "Two Ltd");
    LogIn();
    TSViewCalls* w = Run("Open calls");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Query - Open calls");
    EXPECT_EQ(Titles(w->DBGMaster), QStringList({"Call Number", "Call Via Description"}));
    // Call 3 is missing because of the hidden stat criterion. The call seeded with "Phone" shows
    // "Telephone".
    EXPECT_EQ(Rows(w->DBGMaster), QStringList({"1|Telephone", "2|Walk-in"}));
    ASSERT_TRUE(w->DBGDetail->isVisible());
    EXPECT_EQ(Titles(w->DBGDetail), QStringList({"Action Number", "Action Comments"}));
    // Before any click, the detail grid follows the first base row, call 1, with its two actions.
    EXPECT_EQ(Rows(w->DBGDetail), QStringList({"1|first of 1", "2|second of 1"}));
    // The Exit button's left edge must sit 75 pixels from the window's right edge.
    EXPECT_EQ(w->width() - w->BtExit->x(), 75);
    // Each caption that CutCaptions reports for this window is recorded as its own failure.
    for (const QString& cut : CutCaptions(w, "SViewCalls")) ADD_FAILURE() << cut.toStdString();
    SaveScreenshot(w->parentWidget(), QStringLiteral("query_result_%1").arg(NameOf(GetParam())));

    // Clicking row 1 (call 2) reads that call's actions again, and Settle waits for them to arrive
    // before the detail is checked. Clicking back to row 0 brings call 1's actions back.
    ClickOn(w->DBGMaster->viewport(), RowCentre(w->DBGMaster, 1));
    Settle(w);
    EXPECT_EQ(Rows(w->DBGDetail), QStringList({"1|only of 2"}));
    ClickOn(w->DBGMaster->viewport(), RowCentre(w->DBGMaster, 0));
    Settle(w);
    EXPECT_EQ(Rows(w->DBGDetail), QStringList({"1|first of 1", "2|second of 1"}));

    // Windows of other queries at once, without a detail part: a double-click
    // opens no call when the query does not ask for it, nor on another table.
    for (const auto& [name, rows] :
         {std::pair{"Phone log", QStringList({"1", "2", "3"})}, {"Clients", QStringList({"2"})}}) {
        SCOPED_TRACE(name);
        TSViewCalls* other = Run(name);
        ASSERT_NE(other, nullptr);
        // Each query opens its own window instead of reusing the first.
        ASSERT_NE(other, w);
        EXPECT_FALSE(other->DBGDetail->isVisible());
        EXPECT_EQ(Rows(other->DBGMaster), rows);
        DoubleClickOn(other->DBGMaster->viewport(), RowCentre(other->DBGMaster, 0));
        QCoreApplication::processEvents();
        // No call entry window appeared after the double-click.
        EXPECT_EQ(LatestWindow<TCallEntry>(main_->MdiArea()), nullptr);
    }

    // The first window still opens its own rows' calls.
    main_->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(w->parentWidget()));
    DoubleClickOn(w->DBGMaster->viewport(), RowCentre(w->DBGMaster, 1));
    QCoreApplication::processEvents();
    auto* call = LatestWindow<TCallEntry>(main_->MdiArea());
    ASSERT_NE(call, nullptr);
    // Row 1 of the first window is call 2, so that is the call shown.
    EXPECT_EQ(call->ShownCall(), 2);

    // The query's tool-bar button, once shown, opens the same rows.
    main_->resize(1400, 700);
    ChooseMenuItem(main_.get(), "miToolbarToggle");
    // Puts "Open calls" into the Queries section of the second tool bar so that it has a button.
    main_->Toolbar2->ApplySections({{"Queries", {"Open calls"}, {"Open calls"}}});
    QCoreApplication::processEvents();
    QAction* button = main_->Toolbar2->Button("Queries", "Open calls");
    ASSERT_NE(button, nullptr);
    // The button's object name must start with "QButt".
    EXPECT_TRUE(button->objectName().startsWith("QButt"));
    QWidget* tool = main_->Toolbar2->widgetForAction(button);
    ASSERT_TRUE(tool && tool->isVisible());
    ClickOn(tool);
    QCoreApplication::processEvents();
    auto* fromButton = LatestWindow<TSViewCalls>(main_->MdiArea());
    ASSERT_NE(fromButton, nullptr);
    Settle(fromButton);
    EXPECT_EQ(fromButton->windowTitle(), "Query - Open calls");
    EXPECT_EQ(Rows(fromButton->DBGMaster), QStringList({"1|Telephone", "2|Walk-in"}));
}

// The rows are deleted after login, so the menu still offers the query. Choosing it only shows
// "Query no longer exists", answered by the ScriptedAnswerer, and leaves no result window.
TEST_P(QueryResultWindow, QueryDeletedSinceTheMenuWasBuilt) {
    SaveQuery("Open calls", "Call Actions", kOpenCalls);
    LogIn();
    ExecWith(Db(), "delete from qxqrydet where qryname = :n", {{"n", "Open calls"}});
    ExecWith(Db(), "delete from qxqryhed where qryname = :n", {{"n", "Open calls"}});
    ui::ScriptedAnswerer answers;
    Run("Open calls");
    // Closed windows are deleted first, so LatestWindow cannot find one that was opened and then
    // closed.
    DeleteClosedWindows();
    EXPECT_EQ(answers.Texts(), QStringList({"Query no longer exists"}));
    EXPECT_EQ(LatestWindow<TSViewCalls>(main_->MdiArea()), nullptr);
}

// Hand-written statements run instead of the generated ones: the grids show
// their own columns and the detail takes its parameter from the base row.
// Anything but one SELECT is refused and the data stays as it was.
TEST_P(QueryResultWindow, OverridesOnlyRead) {
    const QString master =
        "select callnumber, probdesc from qxcalls where stat = 'O' order by callnumber";
    const QString detail =
        "select actnumber, act_coment from qxaction where callnumber = :callnumber "
        "order by actnumber";
    // LibraryProbe supplies a statement that tries to load a library and reports whether it was
    // loaded. Its case must end with a refusal message and Loaded still false.
    LibraryProbe probe;
    const struct {
        const char* name;
        QString master;
        QString detail;
        QStringList masterRows;
        QStringList detailRows;
    } cases[] = {
        {"Own", master, detail, {"1|Problem 1", "2|Problem 2"}, {"1|first of 1", "2|second of 1"}},
        {"Two", "select callnumber from qxcalls; delete from qxaction", detail, {}, {}},
        {"Update", "update qxcalls set stat = 'C'", detail, {}, {}},
        {"DetailUpdate",
         master,
         "update qxaction set act_coment = 'gone' where callnumber = :callnumber",
         {"1|Problem 1", "2|Problem 2"},
         {}},
        {"Library", probe.LoadStatement(), detail, {}, {}},
    };
    // These queries have no column rows, only hand-written master and detail statements.
    for (const auto& c : cases) SaveQuery(c.name, "Call Actions", {}, 0, c.master, c.detail);
    LogIn();
    // Taken after login and before any case runs; each case must leave the counts exactly as they
    // are here.
    const QString before = Stored();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui::ScriptedAnswerer answers;
        TSViewCalls* w = Run(c.name);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(Rows(w->DBGMaster), c.masterRows);
        EXPECT_EQ(Rows(w->DBGDetail), c.detailRows);
        if (c.detailRows.isEmpty()) {
            ASSERT_EQ(answers.Count(), 1);
            // A refused case gives exactly one message. Its text must contain "SELECT", except for
            // the library case, where the expected text depends on the backend.
            const QString expected = QString(c.name) != "Library"    ? "SELECT"
                                     : GetParam() == Backend::Sqlite ? LoadRefusedText()
                                                                     : "load_extension";
            EXPECT_TRUE(answers.Texts()[0].contains(expected)) << answers.Texts()[0].toStdString();
            EXPECT_FALSE(probe.Loaded());
        } else {
            // Column titles are the statement's own column names. Clicking call 2 runs the detail
            // with its callnumber bound from that row.
            EXPECT_EQ(Titles(w->DBGMaster), QStringList({"callnumber", "probdesc"}));
            ClickOn(w->DBGMaster->viewport(), RowCentre(w->DBGMaster, 1));
            Settle(w);
            EXPECT_EQ(Rows(w->DBGDetail), QStringList({"1|only of 2"}));
            EXPECT_EQ(answers.Count(), 0) << answers.Texts().join("\n").toStdString();
        }
        EXPECT_EQ(Stored(), before);
        w->close();
    }
}

// A hand-written text runs as written: a colon in quoted text or a
// server's cast is no parameter; only the detail's link is bound.
TEST_P(QueryResultWindow, HandWrittenTextsRunAsWritten) {
    const QDateTime opened(QDate(2025, 6, 1), QTime(10, 30));
    // Call 4's problem contains "10:30" and call 5's starts with ":name"; both are text that looks
    // like a parameter.
    for (const auto& [number, problem] :
         {std::pair{4, "Down at 10:30"}, {5, ":name is not a parameter"}})
        SeedRow(
            Db(), "qxcalls",
            {{"callnumber", number}, {"stat", "O"}, {"probdesc", problem}, {"dateopen", opened}});
    const struct {
        const char* name;
        const char* master;
        const char* detail;
        QStringList masterRows;
        QStringList detailRows;
        bool postgresOnly;
    } cases[] = {
        {"Time",
         "select callnumber from qxcalls where probdesc like '%10:30%'",
         "",
         {"4"},
         {},
         false},
        {"Name",
         "select callnumber from qxcalls where probdesc = ':name is not a parameter'",
         "",
         {"5"},
         {},
         false},
        {"Cast",
         "select callnumber from qxcalls where dateopen::date = '2026-01-02'",
         "",
         {"2"},
         {},
         true},
        {"Link",
         "select callnumber, ':callnumber' as label from qxcalls where callnumber = 1",
         "select act_coment from qxaction where callnumber = :callnumber -- not ':callnumber'\n"
         "and act_coment <> ':callnumber at 10:30' order by actnumber",
         {"1|:callnumber"},
         {"first of 1", "second of 1"},
         false},
    };
    for (const auto& c : cases)
        SaveQuery(c.name, *c.detail ? "Call Actions" : "", {}, 0, c.master, c.detail);
    LogIn();
    for (const auto& c : cases) {
        if (c.postgresOnly && GetParam() != Backend::Postgres) continue;
        SCOPED_TRACE(c.name);
        ui::ScriptedAnswerer answers;
        TSViewCalls* w = Run(c.name);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(Rows(w->DBGMaster), c.masterRows);
        EXPECT_EQ(Rows(w->DBGDetail), c.detailRows);
        // None of these statements may produce a message.
        EXPECT_EQ(answers.Count(), 0) << answers.Texts().join("\n").toStdString();
        w->close();
    }
}

// A day given for a date-time column is the whole day, whatever the time.
TEST_P(QueryResultWindow, DayCriteriaTakeTheWholeDay) {
    // Calls 10 to 16 surround 5 March 2025: call 10 is the minute before it, calls 11 to 13 fall
    // within it (up to 23:59:30), call 14 is the next midnight, and calls 15 and 16 are the last
    // evening of March and the first midnight of April.
    const QDateTime opened[] = {
        {QDate(2025, 3, 4), QTime(23, 59)}, {QDate(2025, 3, 5), QTime(0, 0)},
        {QDate(2025, 3, 5), QTime(9, 30)},  {QDate(2025, 3, 5), QTime(23, 59, 30)},
        {QDate(2025, 3, 6), QTime(0, 0)},   {QDate(2025, 3, 31), QTime(18, 0)},
        {QDate(2025, 4, 1), QTime(0, 0)},
    };
    for (int i = 0; i < 7; ++i)
        SeedRow(Db(), "qxcalls", {{"callnumber", 10 + i}, {"stat", "O"}, {"dateopen", opened[i]}});
    const struct {
        const char* rule;
        QStringList calls;  // besides calls 1 to 3 of 2026 where they count
    } cases[] = {
        {"Equal To '05/03/2025'", {"11", "12", "13"}},
        {"Not Equal To '05/03/2025'", {"1", "2", "3", "10", "14", "15", "16"}},
        {"Between '01/03/2025' AND '31/03/2025'", {"10", "11", "12", "13", "14", "15"}},
        {"Greater Than '05/03/2025'", {"1", "2", "3", "14", "15", "16"}},
        {"Greater Than or Equal To '05/03/2025'",
         {"1", "2", "3", "11", "12", "13", "14", "15", "16"}},
        {"Less Than '05/03/2025'", {"10"}},
        {"Less Than or Equal To '05/03/2025'", {"10", "11", "12", "13"}},
    };
    for (const auto& c : cases) {
        // The rule is stored wrapped in double quotes, the same form the saved criteria take in
        // qxqrydet.
        const QByteArray criteria = "\"" + QByteArray(c.rule) + "\"";
        // Each rule's own text serves as the query name. The date column is hidden, so the grid
        // shows only call numbers, in ascending order.
        SaveQuery(c.rule, "",
                  {{"QXCALLSCALLNUMBER", "H", "", "T", 1},
                   {"QXCALLSDATEOPEN", "H", criteria.constData(), "F", 0}});
    }
    LogIn();
    for (const auto& c : cases) ExpectRows(c.rule, c.calls);
}

// A lookup column shows its description beside every row, an empty one
// where the row has none; a criterion on it still chooses the rows.
TEST_P(QueryResultWindow, LookupColumnsKeepEveryRow) {
    SeedClient(Db(), "ACME", "Acme Corp");
    // Only call 2 gets a client; calls 1 and 3 have none.
    ExecWith(Db(), "update qxcalls set client_co = 'ACME' where callnumber = 2", {});
    const struct {
        const char* name;
        QVector<Column> columns;
        QStringList rows;
    } cases[] = {
        {"Client",
         {{"QXCALLSCALLNUMBER", "H", "", "T", 1}, {"QXCALLSCLIENTNAME", "H", "", "T", 0}},
         {"1|", "2|Acme Corp", "3|"}},
        {"Two lookups",
         {{"QXCALLSCALLNUMBER", "H", "", "T", 1},
          {"QXCALLSCLIENTNAME", "H", "", "T", 0},
          {"QXCALLSASSIGNEDNAME", "H", "", "F", 0}},
         {"1|", "2|Acme Corp", "3|"}},
        {"Acme only",
         {{"QXCALLSCALLNUMBER", "H", "", "T", 1},
          {"QXCALLSCLIENTNAME", "H", "\"Equal To 'Acme Corp'\"", "T", 0}},
         {"2|Acme Corp"}},
    };
    for (const auto& c : cases) SaveQuery(c.name, "", c.columns);
    LogIn();
    for (const auto& c : cases) ExpectRows(c.name, c.rows);
}

// Statements with more rows than anyone reads, or without end: the window
// shows the first rows and says so, or runs the statement while the
// program goes on until Stop ends it.
TEST_P(QueryResultWindow, LongStatementsShowTheFirstRowsOrStop) {
    // Each case gives a name, a statement, whether it needs Stop, the expected status text, the
    // expected number of rows shown, and whether it runs only on PostgreSQL.
    const QVector<LongStatement> cases = LongStatements();
    for (const auto& c : cases) SaveQuery(c.name, "", {}, 0, c.sql);
    // A plain query to run while a stopping case is still executing.
    SaveQuery("Calls", "", {{"QXCALLSCALLNUMBER", "H", "", "T", 1}});
    LogIn();
    for (const auto& c : cases) {
        if (c.postgresOnly && GetParam() != Backend::Postgres) continue;
        SCOPED_TRACE(c.name);
        ui::ScriptedAnswerer answers;
        QElapsedTimer clock;
        clock.start();
        // Stopping cases are not settled, so the window is checked while its statement is still
        // running.
        TSViewCalls* w = Run(c.name, !c.stop);
        ASSERT_NE(w, nullptr);
        if (c.stop) {
            EXPECT_TRUE(w->Running());
            EXPECT_EQ(w->StatusText(), "Executing...");
            ASSERT_TRUE(w->BtStop->isEnabled());
            // Meanwhile the program works on: another query shows its rows.
            TSViewCalls* other = Run("Calls");
            ASSERT_NE(other, nullptr);
            EXPECT_EQ(Rows(other->DBGMaster), QStringList({"1", "2", "3"}));
            other->close();
            EXPECT_TRUE(w->Running());
            ClickOn(w->BtStop);
            Settle(w);
        }
        // Each case, including the Stop wait, must finish within 60 seconds.
        EXPECT_LT(clock.elapsed(), 60000);
        EXPECT_EQ(w->StatusText(), c.status);
        EXPECT_FALSE(w->BtStop->isEnabled());
        EXPECT_EQ(w->DBGMaster->RowCount(), c.rows);
        if (c.rows) {
            // When rows are shown, the first cell of the last one reads "10000".
            EXPECT_EQ(w->DBGMaster->CellText(c.rows - 1, 0).trimmed(), "10000");
        }
        EXPECT_EQ(answers.Count(), 0) << answers.Texts().join("\n").toStdString();
        if (QString(c.name) == "Million")
            SaveScreenshot(w->parentWidget(),
                           QStringLiteral("query_result_first_rows_%1").arg(NameOf(GetParam())));
        w->close();
    }
    // A window closed while its statement runs stops it.
    TSViewCalls* w = Run("Endless count", false);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Running());
    ClickOn(w->BtExit);
    DeleteClosedWindows();
    EXPECT_EQ(LatestWindow<TSViewCalls>(main_->MdiArea()), nullptr);
}

// Each test runs once for SQLite and once for PostgreSQL, named after the backend.
INSTANTIATE_TEST_SUITE_P(Kinds, QueryResultWindow,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
