// The system options window in the running client: its own copy of the
// settings row written column by column, the audit line of a save, the data
// source list, the close question, the masked inventory password, the file
// dialogs and the inventory report list, on real data areas of each kind.
#include "client/main/widgets/options.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include "client/main/widgets/mainmenu.h"
#include "framework/lookup/widgets/codelookup.h"
#include "framework/navigator/widgets/swdbnavigator.h"
#include "framework/widgets/datagrid.h"
#include "platform/odbc/administrator.h"
#include "platform/odbc/hdbc.h"
#include "platform/ui/messages.h"
#include "tests/client/loggedin_client.h"
#include "tests/support/mdiwindows.h"
#include "tests/support/modalwatch.h"
#include "tests/support/screenshot.h"
#include "tests/support/seeds.h"
#include "tests/support/userinput.h"

namespace {

// The exact event text a save of the options writes to qxsyslog; SavedLines counts only rows with
// this text, so other audit events never disturb that count.
const char* const kSaved = "User saved global system options";

// Runs once per kind of data area (see the instantiation at the end); Db, One, Count, main_,
// session_ and LogIn come from LoggedInClient.
class SystemOptions : public LoggedInClient {
protected:
    void SetUp() override {
        LoggedInClient::SetUp();
        // Turns on auditing of the 'ADSY' event, so each save is expected to add one kSaved line;
        // one test turns it off again to show that a save then adds none.
        Db().ExecSQL("update qxsysact set recaudit = 'T' where id = 'ADSY'");
    }
    // Logs in only if no main window exists yet, then triggers the miOptions menu item and
    // processes events so the window is built before it is looked up as the newest Tsoptions in
    // the MDI area.
    Tsoptions* Open() {
        if (!main_) LogIn();
        QAction* item = FindMenuItem(main_.get(), "miOptions");
        EXPECT_TRUE(item && item->isEnabled());
        // EXPECT_TRUE records a missing item without stopping, so this returns nullptr and each
        // caller's ASSERT_NE ends the test.
        if (!item) return nullptr;
        item->trigger();
        QCoreApplication::processEvents();
        auto* w = LatestWindow<Tsoptions>(main_->MdiArea());
        // Grows the MDI subwindow to the window's size hint but never below 760 by 560: a hint of
        // 700 by 600 gives 760 by 600.
        if (w) w->parentWidget()->resize(w->sizeHint().expandedTo(QSize(760, 560)));
        return w;
    }
    // Reads one column of the settings table, trimmed, so values compare without surrounding
    // blanks.
    QString Setting(const QString& column) {
        return One("select " + column + " from qxcontrl").toString().trimmed();
    }
    int SavedLines() {
        return Count(
            QStringLiteral("select count(*) from qxsyslog where lgevent = '%1'").arg(kSaved));
    }
    // Every column of the settings row, as text.
    QStringList Row() {
        // Opens a data set over every column and writes each as "name=value" in field order, so
        // two snapshots are equal only if every column's text is unchanged.
        TOEDataSet row(&Db());
        row.SetSQL("select * from qxcontrl");
        row.Open();
        QStringList out;
        for (int i = 0; i < row.FieldCount(); ++i)
            out << row.Fields(i).FieldName() + "=" + row.Fields(i).AsString();
        return out;
    }
    // SpeedButton2 is the button every test here uses to save.
    static void Save(Tsoptions* w) { ClickOn(w->SpeedButton2); }
    // Looks the item up by its exact text; ASSERT_GE in a void helper only returns from the
    // helper, so the calling test goes on after recording the failure.
    static void Choose(QComboBox* combo, const QString& text) {
        const int at = combo->findText(text);
        ASSERT_GE(at, 0) << text.toStdString();
        combo->setFocus();
        combo->setCurrentIndex(at);
    }
};

// For each drop-down: the listed texts in order, then each item saved in turn and the stored
// letter checked.
TEST_P(SystemOptions, DropDownsStoreTheValueListedAfterEachItem) {
    ui::ScriptedAnswerer answers;
    Tsoptions* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Quenrix System Options");
    // Each case names a combo by its object name, the qxcontrl column it is saved to, and the text
    // and stored letter of every item.
    const struct {
        const char* combo;
        const char* column;
        QList<QPair<QString, QString>> items;  // text, stored value, in the list's order
    } cases[] = {
        {"CmbCallsCmop",
         "calls_cmop",
         {{"Leave Call Open", "A"},
          {"Close Call Immediately", "B"},
          {"Close Call when CM Project Closes and allow Call to be edited and closed", "C"},
          {"Close Call when CM Project Closes and allow Call to be edited, but not closed", "D"},
          {"Close Call when CM Project Closes and prevent Call being edited or closed", "E"}}},
        {"CmbPgEn", "pg_en", {{"Odd", "O"}, {"Even", "E"}}},
        {"CmbCubeLive",
         "cubelive",
         {{"Build Quenrix! Data Warehouse Cube on the fly as needed", "T"},
          {"Load Prebuilt Quenrix! Data Warehouse Cube file", "F"}}},
        {"CmbCallsSprb", "calls_sprb", {{"Always", "A"}, {"Never", "N"}, {"Prompt User", "P"}}},
        {"CmbCallsSrsl", "calls_srsl", {{"Always", "A"}, {"Never", "N"}, {"Prompt User", "P"}}},
    };
    for (const auto& c : cases) {
        auto* combo = w->findChild<QComboBox*>(c.combo);
        ASSERT_NE(combo, nullptr) << c.combo;
        QStringList texts;
        for (int i = 0; i < combo->count(); ++i) texts << combo->itemText(i);
        QStringList expected;
        for (const auto& item : c.items) expected << item.first;
        // The whole list must match, in order, before any value is saved.
        EXPECT_EQ(texts, expected) << c.combo;
        // Each item in turn, saved; the last one first so that every save changes the value.
        for (int i = c.items.size() - 1; i >= 0; --i) {
            // Labels any failure below with the item's text.
            SCOPED_TRACE(c.items[i].first.toStdString());
            Choose(combo, c.items[i].first);
            Save(w);
            // Example: choosing "Prompt User" in CmbCallsSprb and saving must leave calls_sprb
            // holding "P".
            EXPECT_EQ(Setting(c.column), c.items[i].second);
            EXPECT_EQ(combo->currentText(), c.items[i].first);  // shown again after the save
        }
    }
    // Check boxes store "T" and "F"; the pager port takes COM1 to COM8 or a device path.
    auto* sla = w->findChild<QCheckBox*>("CbCsSla");
    // Goes to the opposite state and then back, so both saves change the column: if unchecked at
    // first, the first pass clicks and stores "T", the second clicks again and stores "F".
    for (bool on : {!sla->isChecked(), sla->isChecked()}) {
        if (sla->isChecked() != on) ClickOn(sla);
        Save(w);
        EXPECT_EQ(Setting("cs_sla"), on ? "T" : "F");
    }
    QStringList ports;
    for (int i = 0; i < w->CmbPgPort->count(); ++i) ports << w->CmbPgPort->itemText(i);
    // The list offers exactly COM1 to COM8, in that order.
    EXPECT_EQ(ports, (QStringList{"COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8"}));
    Choose(w->CmbPgPort, "COM3");
    Save(w);
    EXPECT_EQ(Setting("pg_port"), "COM3");
    // Selecting all before typing makes the path replace "COM3"; a value not in the list is stored
    // as typed and still shown after the save.
    w->CmbPgPort->lineEdit()->selectAll();
    TypeText(w->CmbPgPort->lineEdit(), "/dev/ttyUSB0");
    Save(w);
    EXPECT_EQ(Setting("pg_port"), "/dev/ttyUSB0");
    EXPECT_EQ(w->CmbPgPort->currentText(), "/dev/ttyUSB0");
    // The default company is a client's code, typed.
    SeedClient(Db(), "ACME", "Acme Corp");
    // The code is set directly; after the save the lookup shows the seeded client's name, so the
    // code was resolved against the client rows.
    w->DefClient->SetCode("ACME");
    Save(w);
    EXPECT_EQ(Setting("def_client"), "ACME");
    EXPECT_EQ(w->DefClient->Description(), "Acme Corp");
    // ScriptedAnswerer records every message shown; an empty list means none of the saves above
    // raised a message.
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join('|').toStdString();
}

TEST_P(SystemOptions, ASaveWritesOnlyTheChangedColumnsAndTheAuditLine) {
    ui::ScriptedAnswerer answers;
    Tsoptions* w = Open();
    ASSERT_NE(w, nullptr);
    // With nothing changed, a save leaves every column as it was, yet adds one row to qxsyslog,
    // and that row is the only kSaved line.
    const QStringList before = Row();
    const int lines = Count("select count(*) from qxsyslog");
    Save(w);
    EXPECT_EQ(Row(), before);
    EXPECT_EQ(Count("select count(*) from qxsyslog"), lines + 1);
    EXPECT_EQ(SavedLines(), 1);

    // Another program takes a call number and renames the remote-control button
    // meanwhile; the window's change of one box keeps both.
    auto other = session_->Area().Connect();
    // Changes two columns on a second connection behind the window's back.
    other->ExecSQL("update qxcontrl set l_callno = l_callno + 5, rc_but_cap = 'Take over'");
    // Read after that update, so it already holds the old number plus 5.
    const QString callNo = Setting("l_callno");
    auto* res = w->findChild<QCheckBox*>("CbCsRes");
    const bool wasOn = res->isChecked();
    ClickOn(res);
    Save(w);
    // The saved box changes while l_callno and rc_but_cap keep the other connection's values, so
    // the save writes only the column that changed.
    EXPECT_EQ(Setting("cs_res"), wasOn ? "F" : "T");
    EXPECT_EQ(Setting("l_callno"), callNo);
    EXPECT_EQ(Setting("rc_but_cap"), "Take over");
    // The caption box shows the other connection's text after the save, so the window reads the
    // row again once it has saved.
    EXPECT_EQ(w->findChild<QLineEdit*>("EdRcButCap")->text(), "Take over");  // read again
    EXPECT_EQ(SavedLines(), 2);

    // Without the event audited a save writes nothing at all.
    Db().ExecSQL("update qxsysact set recaudit = 'F' where id = 'ADSY'");
    Save(w);
    EXPECT_EQ(SavedLines(), 2);
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join('|').toStdString();
}

// Each case opens a fresh window, changes the remote-control caption and closes it, giving one
// answer to the question that follows.
TEST_P(SystemOptions, ClosingWithChangesAsksWhetherToSaveThem) {
    const struct {
        const char* name;
        bool answer;
    } cases[] = {{"Yes saves", true}, {"No drops", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui::ScriptedAnswerer answers;
        Tsoptions* w = Open();
        ASSERT_NE(w, nullptr);
        auto* caption = w->findChild<QLineEdit*>("EdRcButCap");
        const QString before = Setting("rc_but_cap");
        // The typed text differs per case ("Remote yes", "Remote no"), so a value left from the
        // first case cannot pass the second.
        const QString typed = QStringLiteral("Remote %1").arg(c.answer ? "yes" : "no");
        caption->selectAll();
        TypeText(caption, typed);
        // Queued before closing, so it answers the question the close raises.
        answers.Answer(c.answer);
        // close() returning true means the window went away after exactly one question.
        EXPECT_TRUE(w->parentWidget()->close());
        EXPECT_EQ(answers.Texts(), QStringList{"Save changes before leaving?"});
        EXPECT_EQ(Setting("rc_but_cap"), c.answer ? typed : before);
        // One line in both cases: the "Yes" pass writes it, and the "No" pass, run second, adds
        // none, so the count stays 1.
        EXPECT_EQ(SavedLines(), 1);
        EXPECT_EQ(LatestWindow<Tsoptions>(main_->MdiArea()), nullptr);
    }
    // A value typed and typed back is no change: no question.
    ui::ScriptedAnswerer answers;
    Tsoptions* w = Open();
    ASSERT_NE(w, nullptr);
    auto* caption = w->findChild<QLineEdit*>("EdRcButCap");
    const QString before = caption->text();
    // Typing "x" and removing it with Backspace brings the text back to what it was, so closing
    // must ask nothing.
    TypeText(caption, "x");
    PressKey(caption, Qt::Key_Backspace);
    EXPECT_EQ(caption->text(), before);
    EXPECT_TRUE(w->parentWidget()->close());
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join('|').toStdString();
}

TEST_P(SystemOptions, APendingChangeOutlivesTheRereadOfTheSharedSettings) {
    ui::ScriptedAnswerer answers;
    // The "T" flag makes this user the administrator whose main window runs SysAvailTimer, which
    // the check below requires.
    session_->AddUser("JANE", "pw", "T");  // an administrator whose program watches availability
    LogIn("JANE", "pw");
    Tsoptions* w = Open();
    ASSERT_NE(w, nullptr);
    auto* caption = w->findChild<QLineEdit*>("EdRcButCap");
    caption->selectAll();
    TypeText(caption, "Pending");
    ASSERT_TRUE(main_->SysAvailTimer->isActive());
    // Firing the timer rereads the shared settings; the caption typed just before must survive it
    // and then be the value saved.
    TimerRunsOut(main_->SysAvailTimer);
    EXPECT_EQ(caption->text(), "Pending");
    Save(w);
    EXPECT_EQ(Setting("rc_but_cap"), "Pending");
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join('|').toStdString();
}

TEST_P(SystemOptions, ARefusedSaveKeepsTheWindowAndWhatWasTyped) {
    ui::ScriptedAnswerer answers;
    Tsoptions* w = Open();
    ASSERT_NE(w, nullptr);
    auto* caption = w->findChild<QLineEdit*>("EdRcButCap");
    caption->selectAll();
    TypeText(caption, "Kept");
    // Another program removes the settings row meanwhile.
    session_->Area().Connect()->ExecSQL("delete from qxcontrl");
    // "Yes" to the close question starts a save that fails: an error message follows, close()
    // returns false and the window stays with its text and its modified state.
    answers.Answer(true);
    EXPECT_FALSE(w->parentWidget()->close());
    ASSERT_EQ(answers.Count(), 2) << answers.Texts().join('|').toStdString();
    EXPECT_EQ(answers.Texts()[0], "Save changes before leaving?");
    EXPECT_EQ(answers.Records()[1].kind, ui::Kind::Error);
    EXPECT_EQ(LatestWindow<Tsoptions>(main_->MdiArea()), w);
    EXPECT_EQ(caption->text(), "Kept");
    EXPECT_TRUE(w->Options.Modified());
    EXPECT_EQ(SavedLines(), 0);  // nothing saved, nothing audited
    // Given up, it closes.
    answers.Answer(false);
    EXPECT_TRUE(w->parentWidget()->close());
}

TEST_P(SystemOptions, TheDataSourceListNamesEveryDsnAndTakesATypedName) {
    ui::ScriptedAnswerer answers;
    // Registers two user data sources for the list; the Cleanup object removes them when the test
    // ends, including when an ASSERT returns early.
    TOEAdministrator::AddUserDataSource("QxInventoryA", "SQLite3", {{"Database", "/tmp/a.db"}});
    TOEAdministrator::AddUserDataSource("QxInventoryB", "PostgreSQL Unicode",
                                        {{"Servername", "/tmp"}, {"Database", "inv"}});
    struct Cleanup {
        ~Cleanup() {
            TOEAdministrator::RemoveUserDataSource("QxInventoryA");
            TOEAdministrator::RemoveUserDataSource("QxInventoryB");
        }
    } cleanup;
    Tsoptions* w = Open();
    ASSERT_NE(w, nullptr);
    QStringList listed;
    for (int i = 0; i < w->CmbOstwickDsn->count(); ++i) listed << w->CmbOstwickDsn->itemText(i);
    // Checked with contains because other data sources on the machine may be listed as well.
    EXPECT_TRUE(listed.contains("QxInventoryA")) << listed.join('|').toStdString();
    EXPECT_TRUE(listed.contains("QxInventoryB")) << listed.join('|').toStdString();
    Choose(w->CmbOstwickDsn, "QxInventoryB");
    Save(w);
    EXPECT_EQ(Setting("ostwickdsn"), "QxInventoryB");
    // A name the machine does not know yet is typed.
    w->CmbOstwickDsn->lineEdit()->selectAll();
    TypeText(w->CmbOstwickDsn->lineEdit(), "Inventory Server");
    Save(w);
    EXPECT_EQ(Setting("ostwickdsn"), "Inventory Server");
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join('|').toStdString();
}

TEST_P(SystemOptions, TheInventoryPasswordIsMaskedStoredAsTypedAndNeverLogged) {
    ui::ScriptedAnswerer answers;
    // Every event is audited here, not only 'ADSY', so any audit line that could carry the
    // password would be written.
    Db().ExecSQL("update qxsysact set recaudit = 'T'");  // every event audited
    Tsoptions* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->EdOstwickPwd->echoMode(), QLineEdit::Password);
    // The semicolon and single quote must come back unchanged from the table, read without
    // trimming.
    const QString secret = "S3cr;et' pw";
    TypeText(w->EdOstwickPwd, secret);
    Save(w);
    EXPECT_EQ(One("select ostwickpwd from qxcontrl").toString(), secret);
    EXPECT_EQ(SavedLines(), 1);
    // The DSN names its own login: user and password may be emptied.
    w->EdOstwickPwd->selectAll();
    PressKey(w->EdOstwickPwd, Qt::Key_Delete);
    Save(w);
    EXPECT_TRUE(One("select ostwickpwd from qxcontrl").toString().isEmpty());
    w->EdOstwickPwd->setFocus();
    TypeText(w->EdOstwickPwd, secret);
    // The retyped password is saved through the close question answered "Yes".
    answers.Answer(true);
    EXPECT_TRUE(w->parentWidget()->close());
    EXPECT_EQ(One("select ostwickpwd from qxcontrl").toString(), secret);
    // Neither an audit line nor any message text may contain part of the password.
    EXPECT_EQ(Count("select count(*) from qxsyslog where lgevent like '%S3cr%'"), 0);
    for (const QString& text : answers.Texts()) EXPECT_FALSE(text.contains("S3cr"));
}

TEST_P(SystemOptions, FilesArePickedThroughDialogsThatFitTheSystem) {
    ui::ScriptedAnswerer answers;
    // The temporary directory and the three empty files in it are removed when it goes out of
    // scope.
    QTemporaryDir dir;
    const QString picture = dir.filePath("Back.BMP");
    const QString program = dir.filePath("vncviewer");
    const QString report = dir.filePath("assets.qxr");
    for (const QString& f : {picture, program, report}) {
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Made executable for its owner, so a dialog that lists only executables still shows it.
    QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);
    Tsoptions* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->findChild<QCheckBox*>("CbCrEdit")->text().contains("Crystal"), false);

    // Each pick names the button that opens the dialog, the file to choose, the one name filter
    // expected, the column saved to and whether the dialog shows only executables.
    struct Pick {
        QToolButton* button;
        QString file;
        QString filter;
        const char* column;
        bool executablesOnly;
    } picks[] = {
        {w->DCDBEdit1Button, picture, Tsoptions::PictureFilter(), "wallpaper", false},
        {w->DCDBEdit2Button, program, Tsoptions::ProgramFilter(), "rc_prg_exe", true},
    };
    for (const Pick& p : picks) {
        SCOPED_TRACE(p.column);
        // WhenModalShows runs the lambda when a QFileDialog is shown modally; Shown() then counts
        // the dialogs it handled, expected to be exactly one per click.
        auto watch = WhenModalShows<QFileDialog>([&](QFileDialog* d) {
            EXPECT_EQ(d->nameFilters(), QStringList{p.filter});
            EXPECT_EQ(bool(d->filter() & QDir::Executable), p.executablesOnly);
            d->selectFile(p.file);
            // selectFile leaves the name box alone while it has the focus,
            // which the dialog may or may not have taken by now: type it.
            if (auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                name->setText(QFileInfo(p.file).fileName());
            static_cast<QDialog*>(d)->accept();
        });
        ClickOn(p.button);
        EXPECT_EQ(watch.Shown(), 1);
        Save(w);
        // The column stores the full path of the chosen file.
        EXPECT_EQ(Setting(p.column), p.file);
    }
    EXPECT_TRUE(Tsoptions::PictureFilter().contains("*.bmp"));
    // Both cases are listed, so an upper-case name such as Back.BMP matches the filter.
    EXPECT_TRUE(Tsoptions::PictureFilter().contains("*.BMP"));
    EXPECT_EQ(Tsoptions::ReportFilter(), "Report Files (*.qxr)");

    // The report list: a new row starts in its code, an edited one in its description.
    w->PageControl1->setCurrentIndex(6);
    // Inserting puts TInvReps into insert state and puts the grid's cursor on column 0, the code.
    w->navInvReps->ClickButton(snbInsert);
    ASSERT_EQ(w->TInvReps.GetState(), TOEDataSet::dsInsert);
    EXPECT_EQ(w->dxDBGrid1->currentIndex().column(), 0);
    QAbstractItemModel* model = w->dxDBGrid1->model();
    // The new record is row 0 of the grid's model; code and description are written through the
    // model as an editor would.
    ASSERT_TRUE(model->setData(model->index(0, 0), "ASSETS"));
    ASSERT_TRUE(model->setData(model->index(0, 1), "Assets by site"));
    auto watch = WhenModalShows<QFileDialog>([&](QFileDialog* d) {
        EXPECT_EQ(d->nameFilters(), QStringList{Tsoptions::ReportFilter()});
        d->selectFile(report);
        if (auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            name->setText(QFileInfo(report).fileName());
        static_cast<QDialog*>(d)->accept();
    });
    // Choosing column 2 opens the report file dialog, answered with assets.qxr under the report
    // filter.
    w->dxDBGrid1->Choose(2);
    EXPECT_EQ(watch.Shown(), 1);
    w->navInvReps->ClickButton(snbPost);
    // If posting fails, the recorded message texts are printed with the failure.
    ASSERT_EQ(w->TInvReps.GetState(), TOEDataSet::dsBrowse)
        << answers.Texts().join('|').toStdString();
    EXPECT_EQ(One("select filename from qxinvrep where code = 'ASSETS'").toString(), report);
    EXPECT_EQ(One("select repdesc from qxinvrep where code = 'ASSETS'").toString(),
              "Assets by site");
    w->navInvReps->ClickButton(snbEdit);
    // Editing an existing row puts the cursor on column 1, the description.
    ASSERT_EQ(w->TInvReps.GetState(), TOEDataSet::dsEdit);
    EXPECT_EQ(w->dxDBGrid1->currentIndex().column(), 1);
    w->navInvReps->ClickButton(snbCancel);
    SaveScreenshot(w->parentWidget(),
                   QStringLiteral("options_inventory_%1").arg(NameOf(GetParam())));
    // The list is not audited.
    EXPECT_EQ(Count("select count(*) from qxsyslog where lgevent like '%ASSETS%'"), 0);
}

TEST_P(SystemOptions, EveryPageIsDrawn) {
    ui::ScriptedAnswerer answers;
    Tsoptions* w = Open();
    ASSERT_NE(w, nullptr);
    // Each of the seven pages is made current and drawn before its screenshot, and each screenshot
    // must yield a non-empty result.
    ASSERT_EQ(w->PageControl1->count(), 7);
    QStringList titles;
    for (int i = 0; i < w->PageControl1->count(); ++i) {
        titles << w->PageControl1->tabText(i);
        w->PageControl1->setCurrentIndex(i);
        QCoreApplication::processEvents();
        EXPECT_FALSE(
            SaveScreenshot(w->parentWidget(),
                           QStringLiteral("options_page%1_%2").arg(i).arg(NameOf(GetParam())))
                .isEmpty());
    }
    EXPECT_EQ(titles, (QStringList{"Global Options", "Call Entry", "Global Email and Pager Options",
                                   "Data Warehouse Options", "Remote Control Software",
                                   "KnowledgeBase", "Inventory Software"}));
}

// Each test runs on SQLite and on PostgreSQL, named after the kind by NameOf.
INSTANTIATE_TEST_SUITE_P(Kinds, SystemOptions,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
