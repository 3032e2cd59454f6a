// quenadmin's "Import/Export Data" window opened from the menu on a data area
// of each kind: the application tables it lists, the action button, and
// what "Import" and "Export" start for the table chosen.
#include "admin/importexport/widgets/importexport.h"

#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>

#include "admin/importexport/widgets/frmdbexport.h"
#include "admin/shell/admindata.h"
#include "platform/odbc/selectrows.h"
#include "platform/ui/messages.h"
#include "tests/admin/adminsession.h"
#include "tests/admin/importexportwindow.h"
#include "tests/support/itemtexts.h"
#include "tests/support/screenshot.h"

namespace {

using quenadmin::TImportExport;

class ImportExportWindow : public AdminWindowTest {
protected:
    TImportExport* Open() { return OpenImportExport(*main_); }
};

TEST_P(ImportExportWindow, ListsTheApplicationTablesAndFollowsTheAction) {
    ui::ScriptedAnswerer answers;
    TImportExport* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Quenrix! Data Import/Export");
    EXPECT_TRUE(w->isVisible());
    auto* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->windowFlags() & Qt::WindowMaximizeButtonHint);

    // Every application table and nothing else, the first one chosen.
    THdbc& db = session_->Db();
    QStringList expected;
    for (const auto& row :
         SelectRows(db, "select tabldesc, type from qxddtabl order by code").rows) {
        if (row.value(1).toString().trimmed() == "D") expected << row.value(0).toString().trimmed();
    }
    ASSERT_GT(expected.size(), 10);
    EXPECT_EQ(ItemTexts(w->CBTables), expected);
    EXPECT_TRUE(expected.contains(TableDescription(db, "QXCALLS")));
    EXPECT_FALSE(expected.contains(TableDescription(db, "QXUSERS")));  // a system table
    EXPECT_EQ(w->CBTables->currentRow(), 0);

    EXPECT_EQ(w->RGAction->title(), "Action to perform");
    EXPECT_EQ(w->Button1->text(), "Import");
    ChooseAction(w->RGActionExport);
    EXPECT_EQ(w->Button1->text(), "Export");
    SaveScreenshot(frame, "import_export_window");
    ChooseAction(w->RGActionImport);
    EXPECT_EQ(w->Button1->text(), "Import");
    EXPECT_EQ(answers.Count(), 0);

    // "Exit" closes the window and its frame.
    ClickOn(w->BitBtn1);
    EXPECT_EQ(LatestWindow<TImportExport>(main_->MdiArea()), nullptr);
    EXPECT_TRUE(main_->MdiArea()->subWindowList().isEmpty());

    // With no application table the list is empty and the button does nothing.
    db.ExecSQL("update qxddtabl set type = 'S'");
    w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->CBTables->count(), 0);
    ClickOn(w->Button1);
    EXPECT_EQ(answers.Count(), 0);
}

TEST_P(ImportExportWindow, ImportAndExportStartOnTheChosenTable) {
    ui::ScriptedAnswerer answers;
    TImportExport* w = Open();
    ASSERT_NE(w, nullptr);
    THdbc& db = session_->Db();
    ChooseTransferTable(w, db, "QXCLIENT");

    // Import: the import component on the chosen table of quenadmin's
    // connection, checked and run. Its wizard, when there is one, is left
    // with Cancel.
    int wizards = 0;
    auto cancel = WhenModalShows<QDialog>([](QDialog* d) { d->reject(); }, &wizards);
    ClickOn(w->Button1);
    cancel.Stop();
    EXPECT_EQ(answers.Count(), 0) << answers.Texts().join("|").toStdString();
    const TDBImportDialog& import = w->DBImportDialog1;
    ASSERT_EQ(import.DataSet, &w->TOEDataSet1);
    EXPECT_EQ(import.DataSet->db, &main_->Data()->Hdbc1);
    EXPECT_EQ(import.DataSet->table, "qxclient");
    EXPECT_EQ(import.IniFile, "quenrix");
    EXPECT_EQ(import.ImportTable, "qxcalls");
    EXPECT_FALSE(import.LoadLastSetting);
    EXPECT_NO_THROW(import.CheckProperties());

    // Export: the export wizard "Export Data" on the chosen table.
    ChooseTransferTable(w, db, "QXCALLS");
    ChooseAction(w->RGActionExport);
    QString caption;
    QStringList fields;
    auto watch = WhenModalShows<quenadmin::TFrmDBExport>([&](quenadmin::TFrmDBExport* d) {
        caption = d->windowTitle();
        fields = ItemTexts(d->LBoxSelFields);
        ClickOn(d->BtnCancel);
    });
    ClickOn(w->Button1);
    EXPECT_EQ(watch.Shown(), 1);
    EXPECT_EQ(caption, "Export Data");
    EXPECT_TRUE(fields.contains("callnumber", Qt::CaseInsensitive))
        << fields.join(",").toStdString();
    EXPECT_TRUE(fields.contains("probdesc", Qt::CaseInsensitive));
    EXPECT_EQ(w->TOEDataSet1.table, "qxcalls");
    EXPECT_EQ(answers.Count(), 0) << answers.Texts().join("|").toStdString();
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Backends, ImportExportWindow,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });
