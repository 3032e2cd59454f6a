// The export wizard driven as the administrator does: format and file name,
// separator page, field page, preview and Finish, on a database of each kind.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "admin/importexport/widgets/dbexportdialog.h"
#include "admin/importexport/widgets/exportlauncher.h"
#include "admin/importexport/widgets/frmdbexport.h"
#include "admin/importexport/widgets/frmeadvanceddlg.h"
#include "platform/odbc/hdbc.h"
#include "platform/ui/messages.h"
#include "tests/support/backends.h"
#include "tests/support/modalwatch.h"
#include "tests/support/screenshot.h"
#include "tests/support/testapp.h"
#include "tests/support/userinput.h"

namespace {

using quenadmin::TFrmDBExport;

QStringList Items(QListWidget* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
    return items;
}

// The preview's rows as the user reads them, scrolling down: a row's line is
// made when it comes into view.
QStringList PreviewRows(QTableWidget* grid) {
    QStringList rows;
    for (int r = 0; r < grid->rowCount(); ++r) {
        grid->scrollTo(grid->model()->index(r, 0), QAbstractItemView::PositionAtTop);
        const QTableWidgetItem* item = grid->item(r, 0);
        rows << (item ? item->text() : QString());
    }
    grid->scrollToTop();
    return rows;
}

class ExportWizard : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        TestApplication();
        base_ = std::make_unique<TestDatabase>(GetParam());
        db_ = base_->Connect();
        db_->ExecSQL(
            "create table calls (callnumber integer, probdesc varchar(40), stat varchar(1), "
            "dateopen timestamp)");
        for (int i = 1; i <= 25; ++i) {
            db_->ExecSQL(QStringLiteral("insert into calls values (%1, 'Printer %2, \"jams\"', "
                                        "'O', {ts '2026-03-05 10::00::00'})")
                             .arg(1000 + i)
                             .arg(i));
        }
        wizard_ = std::make_unique<TFrmDBExport>(*db_, KindOf(GetParam()), "calls");
        wizard_->ShowProgress = false;
        wizard_->Prepare();
        wizard_->show();
    }
    QString Path(const QString& name) const { return QDir(base_->Dir()).filePath(name); }
    void ChooseFormat(int index) {
        TFrmDBExport& w = *wizard_;
        w.CBoxTypeFormat->setFocus();
        const int steps = index - w.CBoxTypeFormat->currentIndex();
        for (int i = 0; i < std::abs(steps); ++i) {
            PressKey(w.CBoxTypeFormat, steps > 0 ? Qt::Key_Down : Qt::Key_Up);
        }
    }

    std::unique_ptr<TestDatabase> base_;
    std::unique_ptr<THdbc> db_;
    std::unique_ptr<TFrmDBExport> wizard_;
};

TEST_P(ExportWizard, FormatChangesTheFileExtension) {
    TFrmDBExport& w = *wizard_;
    EXPECT_EQ(w.windowTitle(), "Export Data");
    EXPECT_EQ(w.NbkFormats->currentWidget(), w.SelectTypePage);
    EXPECT_FALSE(w.BtnNext->isEnabled());  // no file name yet
    EXPECT_FALSE(w.BtnPrev->isEnabled());
    EXPECT_FALSE(w.BtnFinish->isEnabled());
    struct Case {
        QString typed;
        int format;
        QString expected;
    };
    const Case cases[] = {{"out.txt", 3, "out.html"},
                          {"out", 3, "out.html"},
                          {"calls.csv", 5, "calls.dbf"},
                          {"calls.csv", 4, "calls.db"}};
    for (const Case& c : cases) {
        ChooseFormat(0);
        w.EdtFileName->clear();
        TypeText(w.EdtFileName, Path(c.typed));
        EXPECT_TRUE(w.BtnNext->isEnabled());
        ChooseFormat(c.format);
        EXPECT_EQ(w.EdtFileName->text(), Path(c.expected)) << c.typed.toStdString();
        EXPECT_EQ(int(w.Settings().format), c.format);
    }
}

TEST_P(ExportWizard, FieldListsPreviewAndFinish) {
    TFrmDBExport& w = *wizard_;
    TypeText(w.EdtFileName, Path("calls.txt"));
    ClickOn(w.BtnNext);
    ASSERT_EQ(w.NbkFormats->currentWidget(), w.VarPage);
    EXPECT_EQ(w.LblPreview->text(), "Output file preview");
    // The header line shows only with "Export field names".
    EXPECT_EQ(PreviewRows(w.PreviewGrid).first(),
              "1001,\"Printer 1, \"\"jams\"\"\",\"O\",05/03/2026 10:00:00");
    ClickOn(w.CBoxFieldNames, QPoint(8, w.CBoxFieldNames->height() / 2));
    EXPECT_EQ(PreviewRows(w.PreviewGrid).first(),
              "\"callnumber\",\"probdesc\",\"stat\",\"dateopen\"");
    EXPECT_EQ(w.PreviewGrid->rowCount(), 21);  // the header and 20 records
    ClickOn(w.RBtnSemiColon, QPoint(8, w.RBtnSemiColon->height() / 2));
    EXPECT_EQ(PreviewRows(w.PreviewGrid)[1],
              "1001;\"Printer 1, \"\"jams\"\"\";\"O\";05/03/2026 10:00:00");
    SaveScreenshot(&w, "export_wizard_delimited");

    ClickOn(w.BtnNext);
    ASSERT_EQ(w.NbkFormats->currentWidget(), w.LastPage);
    EXPECT_FALSE(w.BtnNext->isEnabled());
    // "<<" then ">>": alphabetical; with no field, no Finish.
    ClickOn(w.ExAllBtn);
    EXPECT_TRUE(Items(w.LBoxSelFields).isEmpty());
    EXPECT_FALSE(w.BtnFinish->isEnabled());
    EXPECT_FALSE(w.ExcludeBtn->isEnabled());
    ClickOn(w.IncAllBtn);
    EXPECT_EQ(Items(w.LBoxSelFields), QStringList({"callnumber", "dateopen", "probdesc", "stat"}));
    // Three fields moved back and forth keep their order.
    ClickOn(w.ExAllBtn);
    w.LBoxAvailFields->item(3)->setSelected(true);
    w.LBoxAvailFields->item(0)->setSelected(true);
    w.LBoxAvailFields->item(2)->setSelected(true);
    ClickOn(w.IncludeBtn);
    EXPECT_EQ(Items(w.LBoxSelFields), QStringList({"callnumber", "probdesc", "stat"}));
    EXPECT_EQ(Items(w.LBoxAvailFields), QStringList({"dateopen"}));
    // "stat" to the top.
    w.LBoxSelFields->clearSelection();
    w.LBoxSelFields->item(2)->setSelected(true);
    w.LBoxSelFields->setCurrentRow(2);
    ClickOn(w.BtnTop);
    EXPECT_EQ(Items(w.LBoxSelFields), QStringList({"stat", "callnumber", "probdesc"}));
    EXPECT_TRUE(w.BtnFinish->isEnabled());
    SaveScreenshot(&w, "export_wizard_fields");

    const QStringList preview = PreviewRows(w.PreviewGrid);
    ui::ScriptedAnswerer answers;
    ClickOn(w.BtnFinish);
    EXPECT_EQ(answers.Texts(),
              QStringList({"End of export\r\nNumber of exported records : 25\r\n"}));
    QFile f(Path("calls.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split("\r\n");
    EXPECT_EQ(lines.size(), 27);  // header, 25 records, nothing after the last separator
    EXPECT_EQ(lines.mid(0, preview.size()), preview);
    EXPECT_EQ(lines[1], "\"O\";1001;\"Printer 1, \"\"jams\"\"\"");
    EXPECT_EQ(w.NbkFormats->currentWidget(), w.SelectTypePage);  // back to the first page
}

TEST_P(ExportWizard, FixedWidthsAndTablePreview) {
    TFrmDBExport& w = *wizard_;
    TypeText(w.EdtFileName, Path("calls.txt"));
    ChooseFormat(1);
    ClickOn(w.BtnNext);
    ASSERT_EQ(w.NbkFormats->currentWidget(), w.FixPage);
    EXPECT_EQ(Items(w.LBoxFixedFields),
              QStringList({"callnumber", "probdesc", "stat", "dateopen"}));
    EXPECT_EQ(w.MEdtSize->value(), 11);  // ten digits and a sign
    w.MEdtSize->setValue(5);
    EXPECT_EQ(PreviewRows(w.PreviewGrid)[0].left(6), "1001 P");
    ClickOn(w.BtnDefaultAll);
    EXPECT_EQ(w.MEdtSize->value(), 11);
    EXPECT_EQ(PreviewRows(w.PreviewGrid)[0].left(12), "1001       P");
    ClickOn(w.BtnPrev);
    ChooseFormat(5);
    EXPECT_EQ(w.LblPreview->text(), "Table preview");
    EXPECT_EQ(w.PreviewGrid->columnCount(), 4);
    EXPECT_EQ(w.PreviewGrid->rowCount(), 19);
    EXPECT_EQ(w.PreviewGrid->horizontalHeaderItem(1)->text(), "probdesc");
}

TEST_P(ExportWizard, AdvancedParametersApplyToThePreview) {
    TFrmDBExport& w = *wizard_;
    TypeText(w.EdtFileName, Path("calls.txt"));
    QStringList seen;
    auto watch = WhenModalShows<quenadmin::TFrmEAdvancedDlg>([&](quenadmin::TFrmEAdvancedDlg* d) {
        seen << d->windowTitle() << d->PageControl1->tabText(0);
        EXPECT_FALSE(d->BtnApply->isEnabled());  // nothing changed yet
        ClickOn(d->CBoxUpper, QPoint(8, d->CBoxUpper->height() / 2));
        EXPECT_TRUE(d->BtnApply->isEnabled());
        ClickOn(d->BtnApply);
        EXPECT_FALSE(d->BtnApply->isEnabled());
        seen << PreviewRows(w.PreviewGrid).first();
        d->EdtStart->selectAll();
        TypeText(d->EdtStart, "x24");  // only digits are taken
        ClickOn(d->CBoxExportAll, QPoint(8, d->CBoxExportAll->height() / 2));
        EXPECT_TRUE(d->EdtNumber->isEnabled());
        ClickOn(d->CBoxLower, QPoint(8, d->CBoxLower->height() / 2));
        EXPECT_FALSE(d->CBoxUpper->isChecked());
        ClickOn(d->BtnOk);  // no number given: every record
    });
    ClickOn(w.BtnAdvanced);
    EXPECT_EQ(seen, QStringList({"Advanced parameters", "General",
                                 "1001,\"PRINTER 1, \"\"JAMS\"\"\",\"O\",05/03/2026 10:00:00"}));
    EXPECT_EQ(w.Settings().startingLine, 24);
    EXPECT_TRUE(w.Settings().ExportAll());
    EXPECT_EQ(PreviewRows(w.PreviewGrid),
              QStringList({"1024,\"printer 24, \"\"jams\"\"\",\"o\",05/03/2026 10:00:00",
                           "1025,\"printer 25, \"\"jams\"\"\",\"o\",05/03/2026 10:00:00"}));
}

TEST_P(ExportWizard, DialogPropertiesReachTheWizard) {
    TFrmDBExport w(*db_, KindOf(GetParam()), "calls");
    w.FilterType = [](const QString& table, int format) { return table == "calls" && format >= 4; };
    w.FilterField = [](const QString&, const QString& field) { return field == "stat"; };
    w.OtherFields = {"stat", "nosuchfield"};
    w.ExportFile = Path("last.txt");
    w.Prepare();
    EXPECT_EQ(w.CBoxTypeFormat->count(), 4);
    EXPECT_EQ(w.EdtFileName->text(), Path("last.txt"));
    // A hidden field comes back as another field; a name that is none is left out.
    EXPECT_EQ(Items(w.LBoxSelFields), QStringList({"callnumber", "probdesc", "dateopen", "stat"}));

    // The component checks its properties before it shows anything.
    quenadmin::TDBExportDialog d;
    struct Case {
        QString iniFile, dataSet, exportFile, message;
    };
    const Case cases[] = {{"", "calls", "", "Property IniFile missing"},
                          {"test", "", "", "Property DataSet missing"},
                          {"te|st", "calls", "", "Invalid file name : te|st"},
                          {"test", "calls", "/tmp/a*b.txt", "Invalid file name : /tmp/a*b.txt"}};
    d.Connection = db_.get();
    for (const Case& c : cases) {
        d.IniFile = c.iniFile;
        d.DataSet = c.dataSet;
        d.ExportFile = c.exportFile;
        try {
            d.Check();
            ADD_FAILURE() << c.message.toStdString();
        } catch (const std::exception& e) {
            EXPECT_EQ(QString(e.what()), c.message);
        }
    }

    // quenadmin's export of a table opens the wizard as "Export Data".
    QString caption;
    auto watch = WhenModalShows<TFrmDBExport>([&](TFrmDBExport* modal) {
        caption = modal->windowTitle();
        ClickOn(modal->BtnCancel);
    });
    quenadmin::ExportTable(*db_, KindOf(GetParam()), "calls", nullptr);
    EXPECT_EQ(caption, "Export Data");
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Backends, ExportWizard,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });
