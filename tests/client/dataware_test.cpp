// The OLAP analysis window in the running client, on real data areas of
// each kind: the cube built live or loaded from quencube's file as the
// settings say, its cells against the database's own counts, fields moved
// by drag and drop, the top level, ranking, layouts saved and loaded,
// damaged files refused, the workbook export read back, and printing.
#include "client/dashboards/widgets/dataware.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include "client/dashboards/widgets/dwrank.h"
#include "client/main/widgets/mainmenu.h"
#include "client/main/widgets/mainscreen.h"
#include "framework/calls/callcube.h"
#include "platform/cube/cubegrid.h"
#include "platform/cube/widgets/pivotview.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/selectvalue.h"
#include "platform/ui/messages.h"
#include "tests/platform/cube_calls.h"
#include "tests/support/clientsession.h"
#include "tests/support/modalwatch.h"
#include "tests/support/screenshot.h"
#include "tests/support/userinput.h"

// Lets gtest print a failing QString as its text.
inline void PrintTo(const QString& text, std::ostream* os) { *os << text.toStdString(); }

namespace {

// The non-empty cells of a layout with one row and one column field.
QMap<QStringList, qint64> Cells(const TCubeSlice& s) {
    // Keyed by the first member of the row and of the column, so it fits only layouts with one
    // field on each axis. Zero cells are left out, so the map matches database counts, which list
    // only combinations that exist.
    QMap<QStringList, qint64> cells;
    for (qsizetype r = 0; r < s.rows.size(); ++r)
        for (qsizetype c = 0; c < s.columns.size(); ++c)
            if (s.At(r, c) != 0) cells[{s.rows[r].value(0), s.columns[c].value(0)}] = s.At(r, c);
    return cells;
}

// Each entry's UserRole data is the field name, e.g. "clname". Its shown text is the caption, e.g.
// "Client Name".
QStringList Names(QListWidget* list) {
    QStringList names;
    for (int i = 0; i < list->count(); ++i) names << list->item(i)->data(Qt::UserRole).toString();
    return names;
}

// Drags the field from the list it is in onto the list of `axis`, dropped
// on the entry at `before` (or after the last one), as the mouse does.
void DragField(TPivotView* view, const QString& name, int axis, int before = -1) {
    // Looks through the row, column and unused lists for the field. If a name appeared twice, the
    // last match would win.
    QListWidget* from = nullptr;
    int row = -1;
    for (int a : {kRowAxis, kColumnAxis, kNoAxis})
        for (int i = 0; i < view->FieldList(a)->count(); ++i)
            if (view->FieldList(a)->item(i)->data(Qt::UserRole).toString() == name) {
                from = view->FieldList(a);
                row = i;
            }
    ASSERT_NE(from, nullptr) << name.toStdString();
    // The list's own model builds the drag payload, as a real drag would. The caller owns it,
    // hence the unique_ptr.
    std::unique_ptr<QMimeData> data(from->model()->mimeData({from->model()->index(row, 0)}));
    TPivotFieldList* to = view->FieldList(axis);
    // Dropping on an entry's centre puts the field before that entry. Any other `before` drops
    // near the viewport's bottom-right corner, after the last entry.
    const QPoint at = before >= 0 && before < to->count()
                          ? to->visualItemRect(to->item(before)).center()
                          : QPoint(to->viewport()->width() - 2, to->viewport()->height() - 2);
    QDragEnterEvent enter(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(to->viewport(), &enter);
    // If the list refused the enter event, the move and drop that follow would be ignored, so the
    // drag stops here.
    ASSERT_TRUE(enter.isAccepted());
    QDragMoveEvent move(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(to->viewport(), &move);
    QDropEvent drop(QPointF(at), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(to->viewport(), &drop);
    QCoreApplication::processEvents();
}

// Right-clicks the field in its list and chooses the item of its menu.
void ChooseFieldMenuItem(TPivotView* view, int axis, const QString& name, const QString& item) {
    TPivotFieldList* list = view->FieldList(axis);
    QListWidgetItem* entry = nullptr;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->data(Qt::UserRole).toString() == name) entry = list->item(i);
    ASSERT_NE(entry, nullptr) << name.toStdString();
    bool chosen = false;
    // 20 ms after the right-click, looks for the open popup menu. It presses Return on the item
    // whose text matches. If none matches, it closes the menu so the test is not left waiting on
    // it.
    QTimer::singleShot(20, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        for (QAction* a : menu->actions())
            if (a->text() == item) {
                menu->setActiveAction(a);
                PressKey(menu, Qt::Key_Return);
                chosen = true;
            }
        if (!chosen) menu->close();
    });
    const QPoint at = list->visualItemRect(entry).center();
    // The event carries the position in viewport coordinates and the same point mapped to the
    // screen.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
    QApplication::sendEvent(list->viewport(), &event);
    QCoreApplication::processEvents();
    EXPECT_TRUE(chosen) << item.toStdString();
}

// Types the file's full name into the file dialog and presses Enter. What
// the dialog's list has selected meanwhile (it reads its folder in the
// background) is let go first, so the typed name is the one taken.
void TypeFileName(QFileDialog* d, const QString& file) {
    // Clears each item view's selection so the dialog takes the typed name and not an entry it
    // selected while reading its folder.
    for (QAbstractItemView* view : d->findChildren<QAbstractItemView*>())
        if (view->selectionModel()) view->selectionModel()->clear();
    auto* edit = d->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(edit, nullptr);
    edit->setText(file);
    PressKey(edit, Qt::Key_Return);
}

// Answers the next file dialog with `file` (or Cancel when empty).
[[nodiscard]] ModalWatch WhenFileDialogShows(const QString& file) {
    // `file` is captured by value, since the returned watch outlives this call.
    return WhenModalShows<QFileDialog>([file](QFileDialog* d) {
        if (file.isEmpty())
            d->reject();
        else
            TypeFileName(d, file);
    });
}

class Dataware : public ::testing::TestWithParam<Backend> {
protected:
    // Seeds the calls and turns on RPDW's audit flag, which the test relies on to log each entry
    // into the window to qxsyslog (see Logged). It then starts from live settings with rebuild
    // allowed.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        SeedCubeCalls(db_);
        db_.ExecSQL("update qxsysact set recaudit = 'T' where id = 'RPDW'");
        Settings("T", "T");
    }
    void TearDown() override {
        if (w_) w_->close();
        w_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    // Writes both flags, always with the file name olap.cub.
    void Settings(const QString& live, const QString& rebuild) {
        db_.ExecSQL(QStringLiteral("update qxcontrl set cubelive = '%1', cubenfrb = '%2', "
                                   "cubefile = 'olap.cub'")
                        .arg(live, rebuild));
    }
    QString CubeFile() const {
        // The full path of olap.cub for data area Main, relative to the folder of the session's
        // ini file, where the client looks for it.
        return CallCubeFile("olap.cub", QFileInfo(session_.IniFile()).absolutePath(), "Main");
    }
    // quencube's file over the calls as they are now.
    void BuildCubeFile() {
        // Builds the cube over the calls as they are now, with the default call layout, and saves
        // it where the client looks.
        TCube cube(db_);
        cube.RecordSource = CallCubeRecordSource();
        cube.DataArea = "Main";
        cube.Refresh();
        SetCallCubeLayout(cube);
        cube.SaveToFile(CubeFile(), 1);
    }
    // Adds open ACME calls numbered from `from`. Callers pick different ranges (500, 600+, 700) so
    // the numbers never clash.
    void AddCalls(int from, int count) {
        for (int i = 0; i < count; ++i)
            SeedCubeCall(db_, from + i, {{"stat", "O"}, {"client_co", "ACME"}});
    }
    // Logs in once and reuses the main window. Each call chooses the menu item again.
    TDataware* Open() {
        if (!w_) {
            w_ = session_.LogIn("ADMIN", session_.Area().AdminPassword());
            w_->resize(1200, 800);
        }
        ChooseMenuItem(w_.get(), "miDatawarehouse");
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();  // a window that closes itself has gone
        // Deferred deletes are flushed so that a window that shut itself while opening, after a
        // refused or unavailable cube, is not found below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TDataware* found = nullptr;
        for (QMdiSubWindow* sub : w_->MdiArea()->subWindowList())
            if (auto* t = qobject_cast<TDataware*>(sub->widget())) found = t;
        if (found) {
            // The size the window opened at is kept before the sub-window is resized for the test.
            openedSize_ = found->size();
            found->parentWidget()->resize(1000, 600);
            QCoreApplication::processEvents();
        }
        return found;
    }
    QMap<QStringList, qint64> DatabaseCells() { return CountByDatabase(db_, "clname", "stat"); }
    int Logged(const QString& text) {
        return SelectValue(db_, "select count(*) from qxsyslog where lgevent = :t", {{"t", text}})
            .toInt();
    }
    QString Temp(const QString& name) const { return dir_.filePath(name); }

    QTemporaryDir dir_;
    // session_ is declared before db_, so db_ binds to a session that has already been built.
    ClientSession session_{GetParam()};
    THdbc& db_ = session_.Db();
    std::unique_ptr<TMainScreen> w_;
    QSize openedSize_;
};

// Each case sets the flags, puts a good, damaged or other-area file in place (or none), and opens
// the window. It then checks the messages and the rebuild question, whether the window opened, and
// whether its cells are the file's or today's.
TEST_P(Dataware, SettingsAndTheFileDecideWhereTheCubeComesFrom) {
    enum File { kNone, kGood, kDamaged, kOtherArea };
    const QString file = CubeFile();
    const QString unavailable =
        "Data Warehouse Cube not currently available - please contact your system "
        "administrator";
    struct Case {
        const char* what;
        const char* live;
        const char* rebuild;
        File file;
        // 1 answers the rebuild question with OK, 0 declines it.
        int answer;         // -1: no question; else the answer (1 OK)
        QStringList shown;  // the messages shown before any question
        bool open;
        bool fromFile;  // the cells are the file's, not today's
    } cases[] = {
        {"live", "T", "F", kGood, -1, {}, true, false},
        {"file", "F", "F", kGood, -1, {}, true, true},
        {"missing, rebuilt", "F", "T", kNone, 1, {}, true, false},
        {"missing, not rebuilt", "F", "T", kNone, 0, {}, false, false},
        {"missing, no rebuild allowed", "F", "F", kNone, -1, {unavailable}, false, false},
        // A refused file is told, then treated as missing.
        {"damaged, rebuilt",
         "F",
         "T",
         kDamaged,
         1,
         {"The cube file " + file + " is damaged"},
         true,
         false},
        {"another area's, rebuilt",
         "F",
         "T",
         kOtherArea,
         1,
         {"The cube file " + file + " was built from data area Other, not from Main"},
         true,
         false},
        {"damaged, no rebuild allowed",
         "F",
         "F",
         kDamaged,
         -1,
         {"The cube file " + file + " is damaged", unavailable},
         false,
         false},
    };
    // The file is built first and the database then gains calls, so the file's cells and today's
    // differ. The assertion proves they do.
    BuildCubeFile();
    const QMap<QStringList, qint64> fileCells = DatabaseCells();
    AddCalls(500, 3);  // the database moves on after the file was built
    const QMap<QStringList, qint64> todayCells = DatabaseCells();
    ASSERT_NE(fileCells, todayCells);
    // The good file is kept aside as .away and copied back for each case that needs it.
    ASSERT_TRUE(QFile::rename(file, file + ".away"));
    {
        // A cube saved from data area Other, for the case where the file comes from another area.
        TCube other(db_);
        other.RecordSource = CallCubeRecordSource();
        other.DataArea = "Other";
        other.Refresh();
        other.SaveToFile(file + ".other", 1);
    }
    QFile good(file + ".away");
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    QByteArray damaged = good.readAll();
    // Flips one bit in the middle of the good file's bytes to make the damaged copy.
    damaged[damaged.size() / 2] = char(damaged[damaged.size() / 2] ^ 0x10);
    int entered = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Settings(c.live, c.rebuild);
        if (c.file == kGood) QFile::copy(file + ".away", file);
        if (c.file == kOtherArea) QFile::copy(file + ".other", file);
        if (c.file == kDamaged) {
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(damaged);
        }
        ui::ScriptedAnswerer answers;
        if (c.answer >= 0) answers.Answer(c.answer == 1);
        TDataware* w = Open();
        ++entered;
        // Every opening attempt is logged, even one where no window opens, so the count follows
        // `entered`.
        EXPECT_EQ(Logged("User entered DataWarehouse"), entered);
        // No answer may be left over: a queued answer means the rebuild question was not asked.
        EXPECT_EQ(answers.PendingAnswers(), 0);
        QStringList expected = c.shown;
        if (c.answer >= 0)
            expected << "Prebuilt DataWarehouse cube not available - do you want to "
                        "temporarily rebuild the DataWarehouse now";
        EXPECT_EQ(answers.Texts(), expected);
        ASSERT_EQ(w != nullptr, c.open);
        if (w) {
            // DatabaseCells is taken afresh, so it includes calls added by earlier cases.
            EXPECT_EQ(Cells(w->DCube1->Grid().Slice()), c.fromFile ? fileCells : DatabaseCells());
            // "Refresh Data" shows the database's figures.
            AddCalls(600 + entered * 10, 1);
            ClickOn(w->btnRefresh);
            EXPECT_EQ(Cells(w->DCube1->Grid().Slice()), DatabaseCells());
            w->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        // A cube built after the question is not saved.
        if (c.file == kNone) {
            EXPECT_FALSE(QFileInfo::exists(file));
        }
        // Each case starts with no file in place.
        QFile::remove(file);
    }
}

TEST_P(Dataware, CellsMatchTheDatabaseAndFieldsMoveByDragAndMenu) {
    ui::ScriptedAnswerer answers;
    TDataware* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Quenrix! OLAP Analysis");
    // At its designed size, fields by the dictionary's names, the calls
    // without a client under "(none)".
    EXPECT_EQ(openedSize_, QSize(900, 560));
    TPivotView* view = w->DCube1;
    EXPECT_EQ(Names(view->FieldList(kRowAxis)), QStringList{"clname"});
    EXPECT_EQ(Names(view->FieldList(kColumnAxis)), QStringList{"stat"});
    EXPECT_EQ(view->FieldList(kRowAxis)->item(0)->text(), "Client Name");
    EXPECT_EQ(view->FieldList(kColumnAxis)->item(0)->text(), "Call Status");
    EXPECT_EQ(view->Grid().Text(view->Grid().HeaderRows() - 1, 0), "Client Name");
    EXPECT_EQ(view->Grid().Text(view->Grid().HeaderRows(), 0), "(none)");
    EXPECT_EQ(Cells(view->Grid().Slice()), DatabaseCells());
    // Two clients share department IT: each counted once under its own client.
    DragField(view, "depname", kColumnAxis, 0);
    DragField(view, "stat", kNoAxis);
    EXPECT_EQ(Names(view->FieldList(kColumnAxis)), QStringList{"depname"});
    EXPECT_EQ(Cells(view->Grid().Slice()), CountByDatabase(db_, "clname", "depname"));
    // Nested rows: client then assignee; the totals still add up.
    DragField(view, "sname", kRowAxis);
    EXPECT_EQ(Names(view->FieldList(kRowAxis)), QStringList({"clname", "sname"}));
    const TCubeSlice nested = view->Grid().Slice();
    EXPECT_EQ(nested.rows.first().size(), 2);
    EXPECT_EQ(nested.total, SelectValue(db_, "select count(*) from qxcalls").toLongLong());
    // The grid's text: the row fields head their columns, members nest.
    const TCubeGrid& grid = view->Grid();
    EXPECT_EQ(grid.Text(grid.HeaderRows() - 1, 0), "Client Name");
    EXPECT_EQ(grid.Text(grid.HeaderRows() - 1, 1), "Surname");
    EXPECT_EQ(grid.Text(grid.RowCount() - 1, 0), "Total");
    // Collapsing the client totals the assignees away, expanding brings
    // them back; the field's menu moves it too.
    ChooseFieldMenuItem(view, kRowAxis, "clname", "Collapse");
    EXPECT_EQ(view->Grid().Slice().rows.first().size(), 1);
    EXPECT_EQ(view->FieldList(kRowAxis)->item(0)->text(), "+ Client Name");
    ChooseFieldMenuItem(view, kRowAxis, "clname", "Expand");
    EXPECT_EQ(view->Grid().Slice().rows.first().size(), 2);
    // The field menu moves descmajr from the unused list to the columns, after depname, then takes
    // it off again.
    ChooseFieldMenuItem(view, kNoAxis, "descmajr", "Move to Columns");
    EXPECT_EQ(Names(view->FieldList(kColumnAxis)), QStringList({"depname", "descmajr"}));
    ChooseFieldMenuItem(view, kColumnAxis, "descmajr", "Remove from Layout");
    EXPECT_EQ(Names(view->FieldList(kColumnAxis)), QStringList{"depname"});
    SaveScreenshot(w, "olap_pivot");
    // "Top Level" collapses the first row and the first column field.
    ClickOn(w->btnTopLevel);
    EXPECT_TRUE(w->Cube().RowField(0).Collapsed);
    EXPECT_FALSE(w->Cube().RowField(1).Collapsed);
    EXPECT_TRUE(w->Cube().ColumnField(0).Collapsed);
    EXPECT_EQ(view->Grid().Slice().rows.first().size(), 1);
    // After a resize the Exit button sits 70 pixels from the window's right edge.
    w->parentWidget()->resize(900, 500);
    QCoreApplication::processEvents();
    EXPECT_EQ(w->btnExit->x(), w->width() - 70);
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join('|').toStdString();
}

// sname is dragged before clname, so rows group by assignee. sname is then ranked ascending and
// clname descending through the ranking dialog.
TEST_P(Dataware, RankingOrdersMembersByTheirCount) {
    ui::ScriptedAnswerer answers;
    TDataware* w = Open();
    ASSERT_NE(w, nullptr);
    DragField(w->DCube1, "sname", kRowAxis, 0);  // assignees first, then clients
    int shown = 0;
    auto watch = WhenModalShows<Tfrm_DWRank>(
        [&](Tfrm_DWRank* d) {
            ++shown;
            // Row and column fields in field-list order, their indexes beside them.
            QStringList names, indexes;
            for (int i = 0; i < d->ListBox1->count(); ++i) {
                names << d->ListBox1->item(i)->text();
                indexes << d->ListBox2->item(i)->text();
            }
            // The list shows fields in field-list order, not in axis order. The hidden ListBox2
            // holds each one's cube index on the same row.
            EXPECT_EQ(names, QStringList({"stat", "clname", "sname"}));
            EXPECT_EQ(indexes, QStringList({QString::number(w->Cube().FieldIndex("stat")),
                                            QString::number(w->Cube().FieldIndex("clname")),
                                            QString::number(w->Cube().FieldIndex("sname"))}));
            EXPECT_FALSE(d->ListBox2->isVisible());
            EXPECT_EQ(d->ListBox1->currentRow(), 0);
            EXPECT_TRUE(d->rbNone->isChecked());
            EXPECT_TRUE(d->btnRank->isEnabled());
            // Picks sname (entry 2), ranks it ascending, then picks clname (entry 1) and ranks it
            // descending. The dialog stays open between ranks.
            ClickOn(d->ListBox1->viewport(),
                    d->ListBox1->visualItemRect(d->ListBox1->item(2)).center());
            ClickOn(d->rbAscending);
            ClickOn(d->btnRank);
            EXPECT_TRUE(d->isVisible());  // stays open
            SaveScreenshot(d, "olap_ranking");
            ClickOn(d->ListBox1->viewport(),
                    d->ListBox1->visualItemRect(d->ListBox1->item(1)).center());
            ClickOn(d->rbDescending);
            ClickOn(d->btnRank);
            ClickOn(d->btnExit);
        },
        nullptr);
    ClickOn(w->btnRanking);
    EXPECT_EQ(shown, 1);
    const TCubeField& sname = w->Cube().Field(w->Cube().FieldIndex("sname"));
    EXPECT_EQ(sname.RankType, kRankAscending);
    EXPECT_EQ(sname.SecondRank, 0);
    EXPECT_EQ(w->Cube().Field(w->Cube().FieldIndex("clname")).RankType, kRankDescending);
    // The assignees by their calls, fewest first; under each, clients most first.
    const TCubeSlice s = w->DCube1->Grid().Slice();
    QList<qint64> assignees;
    QString last;
    // Rows come as consecutive (assignee, client) pairs. Summing row totals while the first member
    // is unchanged gives one total per assignee.
    for (qsizetype r = 0; r < s.rows.size(); ++r) {
        if (r == 0 || s.rows[r][0] != last) assignees << 0;
        last = s.rows[r][0];
        assignees.last() += s.rowTotals[size_t(r)];
    }
    EXPECT_TRUE(std::is_sorted(assignees.begin(), assignees.end()));
    EXPECT_GT(assignees.size(), 2);
    // Within one assignee, each client's total is no larger than the one before.
    for (qsizetype r = 1; r < s.rows.size(); ++r) {
        if (s.rows[r][0] == s.rows[r - 1][0]) {
            EXPECT_GE(s.rowTotals[size_t(r - 1)], s.rowTotals[size_t(r)]);
        }
    }
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join('|').toStdString();
}

TEST_P(Dataware, NoFieldsOnAxesLeaveTheRankingListEmpty) {
    ui::ScriptedAnswerer answers;
    TDataware* w = Open();
    ASSERT_NE(w, nullptr);
    // With both fields off the axes, the grid holds just the grand total of all calls. The ranking
    // list is then empty and Rank is disabled.
    DragField(w->DCube1, "clname", kNoAxis);
    DragField(w->DCube1, "stat", kNoAxis);
    EXPECT_EQ(w->DCube1->Grid().Slice().total,
              SelectValue(db_, "select count(*) from qxcalls").toLongLong());
    auto watch = WhenModalShows<Tfrm_DWRank>([](Tfrm_DWRank* d) {
        EXPECT_EQ(d->ListBox1->count(), 0);
        EXPECT_FALSE(d->btnRank->isEnabled());
        ClickOn(d->btnExit);
    });
    ClickOn(w->btnRanking);
    EXPECT_EQ(watch.Shown(), 1);
}

TEST_P(Dataware, LayoutsSaveAndLoadAndBadFilesAreRefused) {
    ui::ScriptedAnswerer answers;
    TDataware* w = Open();
    ASSERT_NE(w, nullptr);
    TPivotView* view = w->DCube1;
    // A layout unlike the default: descmajr and stat on the rows, clname on the columns, descmajr
    // expanded, and clname ranked descending.
    DragField(view, "descmajr", kRowAxis, 0);
    DragField(view, "stat", kRowAxis);
    DragField(view, "clname", kColumnAxis);
    view->SetCollapsed("descmajr", false);
    w->Cube().Field(w->Cube().FieldIndex("clname")).RankType = kRankDescending;
    const QList<TCubeField> saved = w->Cube().Fields();
    {
        auto watch = WhenFileDialogShows(Temp("calls.layout"));
        ClickOn(w->btnSaveLayout);
        EXPECT_EQ(watch.Shown(), 1);
    }
    ASSERT_TRUE(QFileInfo::exists(Temp("calls.layout")));
    // Cancel saves nothing.
    {
        auto watch = WhenFileDialogShows(QString());
        ClickOn(w->btnSaveLayout);
    }
    // On fresh data with the default layout, the saved one comes back.
    AddCalls(700, 4);
    SetCallCubeLayout(w->Cube());
    ClickOn(w->btnRefresh);
    EXPECT_EQ(Names(view->FieldList(kRowAxis)), QStringList{"clname"});
    {
        auto watch = WhenFileDialogShows(Temp("calls.layout"));
        ClickOn(w->btnLoadLayout);
    }
    // Fields are compared by index, so the saved field order must match the loaded one.
    for (int i = 0; i < saved.size(); ++i) {
        SCOPED_TRACE(saved[i].Name.toStdString());
        const TCubeField& f = w->Cube().Field(i);
        EXPECT_EQ(f.Orientation, saved[i].Orientation);
        EXPECT_EQ(f.Position, saved[i].Position);
        EXPECT_EQ(f.Collapsed, saved[i].Collapsed);
        EXPECT_EQ(f.RankType, saved[i].RankType);
    }
    EXPECT_EQ(Names(view->FieldList(kRowAxis)), QStringList({"descmajr", "stat"}));
    EXPECT_EQ(view->Grid().Slice().total,
              SelectValue(db_, "select count(*) from qxcalls").toLongLong());
    // A full cube file loads too; a truncated one, or one another data
    // area's build wrote, is refused with its message and nothing changes.
    BuildCubeFile();
    QFile whole(CubeFile());
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    QFile cut(Temp("cut.cub"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write(whole.read(whole.size() / 2));
    cut.close();
    {
        TCube other(db_);
        other.RecordSource = CallCubeRecordSource();
        other.DataArea = "Other";
        other.Refresh();
        other.SaveToFile(Temp("other.cub"), 1);
    }
    const QStringList rowsBefore = Names(view->FieldList(kRowAxis));
    const TSliceCells cellsBefore = view->Grid().Slice().cells;
    const struct {
        const char* file;
        const char* says;
    } refused[] = {{"cut.cub", "truncated"}, {"other.cub", "Other"}};
    for (const auto& r : refused) {
        SCOPED_TRACE(r.file);
        // Cleared so that only this load's messages are counted.
        answers.Clear();
        {
            auto watch = WhenFileDialogShows(Temp(r.file));
            ClickOn(w->btnLoadLayout);
        }
        ASSERT_EQ(answers.Count(ui::Kind::Error), 1);
        EXPECT_TRUE(answers.Texts().first().contains(r.says))
            << answers.Texts().first().toStdString();
        EXPECT_EQ(Names(view->FieldList(kRowAxis)), rowsBefore);
        // A refused file leaves both the layout and the cells untouched.
        EXPECT_EQ(view->Grid().Slice().cells, cellsBefore);
    }
    answers.Clear();
    {
        auto watch = WhenFileDialogShows(CubeFile());
        ClickOn(w->btnLoadLayout);
    }
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join('|').toStdString();
    // Loading a whole cube file brings back its default layout and its cells, with no message.
    EXPECT_EQ(Names(view->FieldList(kRowAxis)), QStringList{"clname"});
    EXPECT_EQ(Cells(view->Grid().Slice()), DatabaseCells());
}

TEST_P(Dataware, ExportWritesTheGridAndPrintingPaintsIt) {
    ui::ScriptedAnswerer answers;
    TDataware* w = Open();
    ASSERT_NE(w, nullptr);
    DragField(w->DCube1, "sname", kRowAxis);
    {
        auto watch = WhenModalShows<QFileDialog>([&](QFileDialog* d) {
            // Only "pivot" is typed. The default suffix xlsx turns it into pivot.xlsx.
            EXPECT_EQ(d->defaultSuffix(), "xlsx");
            EXPECT_EQ(d->nameFilters(), QStringList{"*.xlsx"});
            TypeFileName(d, Temp("pivot"));
        });
        ClickOn(w->btnExport);
        EXPECT_EQ(watch.Shown(), 1);
    }
    ASSERT_TRUE(QFileInfo::exists(Temp("pivot.xlsx")));
    // Reads the sheet back with openpyxl, one tab-joined line per row, with empty cells as empty
    // text.
    QProcess python;
    python.start("/usr/bin/python3",
                 {"-c",
                  "import sys, openpyxl\n"
                  "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                  "for row in ws.iter_rows(values_only=True):\n"
                  "    print('\\t'.join('' if v is None else str(v) for v in row))\n",
                  Temp("pivot.xlsx")});
    ASSERT_TRUE(python.waitForFinished(30000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QStringList lines =
        QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    const TCubeGrid& grid = w->DCube1->Grid();
    // One line per grid row. Rows the sheet gives shorter than the grid are padded with empty
    // texts before comparing.
    ASSERT_EQ(lines.size(), grid.RowCount());
    for (int r = 0; r < grid.RowCount(); ++r) {
        QStringList want;
        for (int c = 0; c < grid.ColumnCount(); ++c) want << grid.Text(r, c);
        QStringList got = lines[r].split('\t');
        while (got.size() < want.size()) got << QString();
        EXPECT_EQ(got, want) << r;
    }
    // Print: the print dialog, then every page painted to the chosen file.
    const QString pdf = Temp("pivot.pdf");
    {
        // Sends the print to a PDF file and accepts the dialog as OK would. The file must then
        // hold more than 1000 bytes.
        auto watch = WhenModalShows<QPrintDialog>([&](QPrintDialog* d) {
            EXPECT_EQ(d->printRange(), QAbstractPrintDialog::AllPages);
            d->printer()->setOutputFormat(QPrinter::PdfFormat);
            d->printer()->setOutputFileName(pdf);
            static_cast<QDialog*>(d)->done(QDialog::Accepted);
        });
        ClickOn(w->btnPrint);
        EXPECT_EQ(watch.Shown(), 1);
    }
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
    {
        // The preview is sized, captured as a screenshot, then dismissed.
        auto watch = WhenModalShows<QPrintPreviewDialog>([&](QPrintPreviewDialog* d) {
            d->resize(800, 900);
            QCoreApplication::processEvents();
            SaveScreenshot(d, "olap_print_preview");
            d->reject();
        });
        ClickOn(w->btnPreview);
        EXPECT_EQ(watch.Shown(), 1);
    }
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join('|').toStdString();
}

// Runs every Dataware test on both backends, named by NameOf.
INSTANTIATE_TEST_SUITE_P(Backends, Dataware, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
