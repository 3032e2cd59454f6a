// The export wizard driven as the administrator does: format and file name,
// separator page, field page, preview and Finish, on a database of each kind.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <functional>
#include <tuple>

#include "admin/importexport/widgets/dbexportdialog.h"
#include "admin/importexport/widgets/exportlauncher.h"
#include "admin/importexport/widgets/frmdbexport.h"
#include "admin/importexport/widgets/frmeadvanceddlg.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"
#include "platform/ui/messages.h"
#include "tests/admin/exportwizard_fixture.h"
#include "tests/support/filedialog.h"
#include "tests/support/itemtexts.h"
#include "tests/support/modalwatch.h"
#include "tests/support/screenshot.h"
#include "tests/support/testapp.h"
#include "tests/support/userinput.h"

namespace {

using quenadmin::TFrmDBExport;

// The preview's rows as the user reads them, scrolling down: a row's line is
// made when it comes into view.
QStringList PreviewRows(QTableWidget* grid) {
    // Each row is scrolled to the top of the view before its first cell is read, so a line made
    // only when it comes into view exists by then. A row with no item gives an empty string, so
    // the list always has rowCount entries.
    QStringList rows;
    for (int r = 0; r < grid->rowCount(); ++r) {
        grid->scrollTo(grid->model()->index(r, 0), QAbstractItemView::PositionAtTop);
        const QTableWidgetItem* item = grid->item(r, 0);
        rows << (item ? item->text() : QString());
    }
    // Leaves the grid scrolled back to the top, so the next call and any screenshot start from the
    // same view.
    grid->scrollToTop();
    return rows;
}

// Every test here starts with the wizard already shown on the "calls" table, so the tests only
// drive its pages.
class ExportWizard : public ExportCallsTest {
protected:
    void SetUp() override {
        ExportCallsTest::SetUp();
        // The text after each description makes probdesc read `Printer 1, "jams"`, with a comma
        // and quotes inside. Delimited output must quote the whole field and double the inner
        // quotes: `"Printer 1, ""jams"""`.
        CreateCalls(", \"jams\"");
        wizard_ = std::make_unique<TFrmDBExport>(*db_, KindOf(GetParam()), "calls");
        wizard_->ShowProgress = false;
        // Prepare runs before show, and the other tests likewise call it before reading the
        // wizard's lists, widths or settings.
        wizard_->Prepare();
        wizard_->show();
    }
    // Moves the combo with arrow keys from its current index, so the wizard reacts to the change
    // as it would for a user. For example, from 3 to 1 the difference is -2, giving two Up
    // presses; choosing the current index presses nothing.
    void ChooseFormat(int index) {
        TFrmDBExport& w = *wizard_;
        w.CBoxTypeFormat->setFocus();
        const int steps = index - w.CBoxTypeFormat->currentIndex();
        for (int i = 0; i < std::abs(steps); ++i) {
            PressKey(w.CBoxTypeFormat, steps > 0 ? Qt::Key_Down : Qt::Key_Up);
        }
    }

    std::unique_ptr<TFrmDBExport> wizard_;
};

// Typing a file name is what enables Next, and each format rewrites the name's extension in the
// edit.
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
    // A trailing dot is replaced ("out." gives "out.html"), and a dot in a directory name is left
    // alone ("v1.2/out" gives "v1.2/out.dbf").
    const Case cases[] = {{"out.txt", 3, "out.html"},    {"out", 3, "out.html"},
                          {"calls.csv", 5, "calls.dbf"}, {"calls.csv", 4, "calls.db"},
                          {"out.", 3, "out.html"},       {"v1.2/out", 5, "v1.2/out.dbf"}};
    for (const Case& c : cases) {
        // Each case goes back to format 0 first, so choosing c.format is a real change, and it
        // types a fresh name.
        ChooseFormat(0);
        w.EdtFileName->clear();
        TypeText(w.EdtFileName, Path(c.typed));
        EXPECT_TRUE(w.BtnNext->isEnabled());
        ChooseFormat(c.format);
        EXPECT_EQ(w.EdtFileName->text(), Path(c.expected)) << c.typed.toStdString();
        // The format in the settings is the combo's index.
        EXPECT_EQ(int(w.Settings().format), c.format);
    }
}

// Both lines of the preview compare against `Printer 1, "jams"` written with its quotes doubled.
TEST_P(ExportWizard, FieldListsPreviewAndFinish) {
    TFrmDBExport& w = *wizard_;
    TypeText(w.EdtFileName, Path("calls.txt"));
    ClickOn(w.BtnNext);
    ASSERT_EQ(w.NbkFormats->currentWidget(), w.VarPage);
    EXPECT_EQ(w.LblPreview->text(), "Output file preview");
    // The header line shows only with "Export field names".
    EXPECT_EQ(PreviewRows(w.PreviewGrid).first(),
              "1001,\"Printer 1, \"\"jams\"\"\",\"O\",05/03/2026 10:00:00");
    // The click lands 8 pixels from the left, halfway down, so it falls on the box and not past
    // the end of its label.
    ClickOn(w.CBoxFieldNames, QPoint(8, w.CBoxFieldNames->height() / 2));
    EXPECT_EQ(PreviewRows(w.PreviewGrid).first(),
              "\"callnumber\",\"probdesc\",\"stat\",\"dateopen\"");
    // The preview shows at most 20 of the 25 records.
    EXPECT_EQ(w.PreviewGrid->rowCount(), 21);  // the header and 20 records
    // Only the separator changes. Row 1 is read because row 0 is now the header.
    ClickOn(w.RBtnSemiColon, QPoint(8, w.RBtnSemiColon->height() / 2));
    EXPECT_EQ(PreviewRows(w.PreviewGrid)[1],
              "1001;\"Printer 1, \"\"jams\"\"\";\"O\";05/03/2026 10:00:00");
    SaveScreenshot(&w, "export_wizard_delimited");

    ClickOn(w.BtnNext);
    ASSERT_EQ(w.NbkFormats->currentWidget(), w.LastPage);
    EXPECT_FALSE(w.BtnNext->isEnabled());
    // "<<" then ">>": alphabetical; with no field, no Finish.
    ClickOn(w.ExAllBtn);
    EXPECT_TRUE(ItemTexts(w.LBoxSelFields).isEmpty());
    EXPECT_FALSE(w.BtnFinish->isEnabled());
    EXPECT_FALSE(w.ExcludeBtn->isEnabled());
    ClickOn(w.IncAllBtn);
    EXPECT_EQ(ItemTexts(w.LBoxSelFields),
              QStringList({"callnumber", "dateopen", "probdesc", "stat"}));
    // Three fields moved back and forth keep their order.
    ClickOn(w.ExAllBtn);
    // The available list is sorted, so rows 3, 0 and 2 are stat, callnumber and probdesc. They
    // arrive in list order rather than the order they were picked.
    w.LBoxAvailFields->item(3)->setSelected(true);
    w.LBoxAvailFields->item(0)->setSelected(true);
    w.LBoxAvailFields->item(2)->setSelected(true);
    ClickOn(w.IncludeBtn);
    EXPECT_EQ(ItemTexts(w.LBoxSelFields), QStringList({"callnumber", "probdesc", "stat"}));
    EXPECT_EQ(ItemTexts(w.LBoxAvailFields), QStringList({"dateopen"}));
    // "stat" to the top.
    w.LBoxSelFields->clearSelection();
    // The field is both selected and made current before "stat" moves.
    w.LBoxSelFields->item(2)->setSelected(true);
    w.LBoxSelFields->setCurrentRow(2);
    ClickOn(w.BtnTop);
    EXPECT_EQ(ItemTexts(w.LBoxSelFields), QStringList({"stat", "callnumber", "probdesc"}));
    EXPECT_TRUE(w.BtnFinish->isEnabled());
    SaveScreenshot(&w, "export_wizard_fields");

    // The preview is taken before Finish so the written file can be checked against it line by
    // line.
    const QStringList preview = PreviewRows(w.PreviewGrid);
    // Collects the message boxes Finish shows, so the test reads their text instead of waiting on
    // them.
    ui::ScriptedAnswerer answers;
    ClickOn(w.BtnFinish);
    EXPECT_EQ(answers.Texts(),
              QStringList({"End of export\r\nNumber of exported records : 25\r\n"}));
    QFile f(Path("calls.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split("\r\n");
    // Splitting on CRLF gives 27 strings: the header, 25 records, and an empty one after the final
    // CRLF.
    EXPECT_EQ(lines.size(), 27);  // header, 25 records, nothing after the last separator
    // The file begins with the same header and 20 records that the preview showed.
    EXPECT_EQ(lines.mid(0, preview.size()), preview);
    // The file uses the chosen field order and leaves out dateopen, and the semicolon chosen
    // earlier still applies.
    EXPECT_EQ(lines[1], "\"O\";1001;\"Printer 1, \"\"jams\"\"\"");
    EXPECT_EQ(w.NbkFormats->currentWidget(), w.SelectTypePage);  // back to the first page
}

TEST_P(ExportWizard, FixedWidthsAndTablePreview) {
    TFrmDBExport& w = *wizard_;
    TypeText(w.EdtFileName, Path("calls.txt"));
    // Format 1 leads to the fixed-width page.
    ChooseFormat(1);
    ClickOn(w.BtnNext);
    ASSERT_EQ(w.NbkFormats->currentWidget(), w.FixPage);
    EXPECT_EQ(ItemTexts(w.LBoxFixedFields),
              QStringList({"callnumber", "probdesc", "stat", "dateopen"}));
    EXPECT_EQ(w.MEdtSize->value(), 11);  // ten digits and a sign
    // With width 5, callnumber is "1001" followed by one blank, so the next field starts at column
    // 6.
    w.MEdtSize->setValue(5);
    EXPECT_EQ(PreviewRows(w.PreviewGrid)[0].left(6), "1001 P");
    ClickOn(w.BtnDefaultAll);
    EXPECT_EQ(w.MEdtSize->value(), 11);
    // Width 11 pads "1001" with seven blanks before probdesc's "P".
    EXPECT_EQ(PreviewRows(w.PreviewGrid)[0].left(12), "1001       P");
    // "Field default" puts back the chosen field's width only.
    w.MEdtSize->setValue(4);
    // Changing the current row shows that field's width in the spin box: probdesc's 40 comes from
    // varchar(40). The 4 typed before it stays with callnumber.
    w.LBoxFixedFields->setCurrentRow(1);
    EXPECT_EQ(w.MEdtSize->value(), 40);
    w.MEdtSize->setValue(7);
    ClickOn(w.BtnDefaultField);
    EXPECT_EQ(w.MEdtSize->value(), 40);
    EXPECT_EQ(w.Settings().widths.value("callnumber"), 4);
    EXPECT_EQ(w.Settings().widths.value("probdesc"), 40);
    // Going back and choosing format 5 turns the preview into a table with one column per field,
    // headed by the field names.
    ClickOn(w.BtnPrev);
    ChooseFormat(5);
    EXPECT_EQ(w.LblPreview->text(), "Table preview");
    EXPECT_EQ(w.PreviewGrid->columnCount(), 4);
    EXPECT_EQ(w.PreviewGrid->rowCount(), 19);
    EXPECT_EQ(w.PreviewGrid->horizontalHeaderItem(1)->text(), "probdesc");

    // With no field left to size, the page offers nothing to change.
    ChooseFormat(1);
    ClickOn(w.BtnNext);
    ClickOn(w.BtnNext);
    ClickOn(w.ExAllBtn);
    ClickOn(w.BtnPrev);
    ASSERT_EQ(w.NbkFormats->currentWidget(), w.FixPage);
    EXPECT_EQ(w.LBoxFixedFields->count(), 0);
    EXPECT_FALSE(w.MEdtSize->isEnabled() || w.BtnDefaultField->isEnabled() ||
                 w.BtnDefaultAll->isEnabled());
    EXPECT_FALSE(w.BtnFinish->isEnabled());
}

// The fixed format's default widths hold a date-time with its seconds and
// a memo's longest value whole, with two blanks after them that end the
// column for a reader.
TEST_P(ExportWizard, FixedDefaultWidthsHoldDateTimesAndMemosWhole) {
    // The longest note is 250 characters and gets 252, which is the value plus two blanks. A
    // timestamp such as "2026-03-05 10:00:59" is 19 characters and gets 21. The null in the second
    // row does not shrink that column.
    db_->ExecSQL("create table notes (id integer, note text, at timestamp)");
    db_->ExecSQL("insert into notes values (1, 'short', {ts '2026-03-05 10::00::59'})");
    db_->ExecSQL("insert into notes values (2, '" + QString(250, u'n') + "', null)");
    db_->ExecSQL("create table empty (note text)");
    for (const auto& [table, field, width] :
         {std::tuple{"notes", "note", 252}, {"notes", "at", 21}, {"empty", "note", 10}}) {
        // A new wizard is made for each table and never shown: Prepare alone works out the widths.
        TFrmDBExport w(*db_, KindOf(GetParam()), table);
        w.Prepare();
        EXPECT_EQ(w.Settings().widths.value(field), width) << table << "." << field;
    }
}

// The dialog's changes reach the preview on Apply while the dialog is still open, and on OK after
// it closes.
TEST_P(ExportWizard, AdvancedParametersApplyToThePreview) {
    TFrmDBExport& w = *wizard_;
    TypeText(w.EdtFileName, Path("calls.txt"));
    QStringList seen;
    auto watch = WhenModalShows<quenadmin::TFrmEAdvancedDlg>([&](quenadmin::TFrmEAdvancedDlg* d) {
        seen << d->windowTitle() << d->PageControl1->tabText(0);
        EXPECT_FALSE(d->BtnApply->isEnabled());  // nothing changed yet
        // Apply starts disabled and becomes enabled only after a change, here turning on upper
        // case.
        ClickOn(d->CBoxUpper, QPoint(8, d->CBoxUpper->height() / 2));
        EXPECT_TRUE(d->BtnApply->isEnabled());
        ClickOn(d->BtnApply);
        EXPECT_FALSE(d->BtnApply->isEnabled());
        // Read after Apply while the dialog is still open, so it shows the wizard's preview
        // already upper-cased.
        seen << PreviewRows(w.PreviewGrid).first();
        d->EdtStart->selectAll();
        TypeText(d->EdtStart, "x24");  // only digits are taken
        // Turning this box off is what enables the record count edit. OK with the count left empty
        // still means every record.
        ClickOn(d->CBoxExportAll, QPoint(8, d->CBoxExportAll->height() / 2));
        EXPECT_TRUE(d->EdtNumber->isEnabled());
        // Lower case and upper case exclude each other, so checking one clears the other.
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
    // Formats 4 and 5 are hidden, which leaves 4 of the 6. FilterField hides stat, and OtherFields
    // then brings it back.
    w.FilterType = [](const QString& table, int format) { return table == "calls" && format >= 4; };
    w.FilterField = [](const QString&, const QString& field) { return field == "stat"; };
    w.OtherFields = {"stat", "nosuchfield"};
    // A preset ExportFile appears in the file name edit after Prepare.
    w.ExportFile = Path("last.txt");
    w.Prepare();
    EXPECT_EQ(w.CBoxTypeFormat->count(), 4);
    EXPECT_EQ(w.EdtFileName->text(), Path("last.txt"));
    // A hidden field comes back as another field; a name that is none is left out.
    EXPECT_EQ(ItemTexts(w.LBoxSelFields),
              QStringList({"callnumber", "probdesc", "dateopen", "stat"}));

    // The component checks its properties before it shows anything.
    quenadmin::TDBExportDialog d;
    struct Case {
        QString iniFile, dataSet, exportFile, message;
    };
    // Each case has exactly one bad property, and Check must throw with that message. A case that
    // returns normally is a failure.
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
    // Cancel closes the modal wizard, so ExportTable returns and the test goes on.
    auto watch = WhenModalShows<TFrmDBExport>([&](TFrmDBExport* modal) {
        caption = modal->windowTitle();
        ClickOn(modal->BtnCancel);
    });
    // Runs with no parent widget.
    quenadmin::ExportTable(*db_, KindOf(GetParam()), "calls", nullptr);
    EXPECT_EQ(caption, "Export Data");
}

TEST_P(ExportWizard, PagesFollowTheFormatBothWaysAndFinishChecksTheName) {
    TFrmDBExport& w = *wizard_;
    TypeText(w.EdtFileName, Path("calls.txt"));
    struct Case {
        int format;
        QWidget* page;  // the page after the format's (the field page when none)
    };
    // Formats 2, 4 and 5 have no page of their own, so Next goes straight to the field page and
    // Prev straight back to the first page.
    const Case cases[] = {{0, w.VarPage},  {1, w.FixPage},  {2, w.LastPage},
                          {3, w.HtmlPage}, {4, w.LastPage}, {5, w.LastPage}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        ChooseFormat(c.format);
        ClickOn(w.BtnNext);
        EXPECT_EQ(w.NbkFormats->currentWidget(), c.page);
        EXPECT_TRUE(w.BtnPrev->isEnabled());
        if (c.page != w.LastPage) {
            ClickOn(w.BtnNext);
            EXPECT_EQ(w.NbkFormats->currentWidget(), w.LastPage);
        }
        EXPECT_FALSE(w.BtnNext->isEnabled());
        EXPECT_TRUE(w.BtnFinish->isEnabled());
        ClickOn(w.BtnPrev);
        // From the field page, Prev goes back to the format's own page, or to the first page when
        // the format has none.
        EXPECT_EQ(w.NbkFormats->currentWidget(), c.page == w.LastPage ? w.SelectTypePage : c.page);
        if (c.page != w.LastPage) ClickOn(w.BtnPrev);
        EXPECT_EQ(w.NbkFormats->currentWidget(), w.SelectTypePage);
        EXPECT_FALSE(w.BtnPrev->isEnabled());
    }
    // Without a file name there is no next page and no Finish.
    ChooseFormat(0);
    w.EdtFileName->clear();
    EXPECT_FALSE(w.BtnNext->isEnabled());
    EXPECT_FALSE(w.BtnFinish->isEnabled());
    // A name the file system cannot take is refused by Finish; nothing is written.
    TypeText(w.EdtFileName, Path("what?.txt"));
    ui::ScriptedAnswerer answers;
    ClickOn(w.BtnFinish);
    ASSERT_EQ(answers.Texts(), QStringList({"Invalid file name : " + Path("what?.txt")}));
    EXPECT_EQ(answers.Records()[0].kind, ui::Kind::Error);
    EXPECT_FALSE(QFile::exists(Path("what?.txt")));
    EXPECT_EQ(w.NbkFormats->currentWidget(), w.SelectTypePage);
}

TEST_P(ExportWizard, FieldOrderButtonsMoveTheFirstSelectedField) {
    TFrmDBExport& w = *wizard_;
    TypeText(w.EdtFileName, Path("calls.txt"));
    // Format 5 has no page of its own, so one Next reaches the field list.
    ChooseFormat(5);
    ClickOn(w.BtnNext);
    ASSERT_EQ(w.NbkFormats->currentWidget(), w.LastPage);
    QListWidget* sel = w.LBoxSelFields;
    // Clicks the row's centre in the viewport, so the current row and the selection follow the
    // mouse as they would for a user.
    const auto clickRow = [&](int row) {
        ClickOn(sel->viewport(), sel->visualItemRect(sel->item(row)).center());
    };
    struct Step {
        int row;  // clicked before the button
        QAbstractButton* button;
        QStringList fields;
        int at;  // the moved field's row, selected
        bool top, bottom;
    };
    // The fields start in table order: callnumber, probdesc, stat, dateopen. Top is disabled only
    // at row 0 and Bottom only at the last row. Up from row 0 and Down from the last row change
    // nothing.
    const Step steps[] = {
        {3, w.SpinButtonUp, {"callnumber", "probdesc", "dateopen", "stat"}, 2, true, true},
        {2, w.BtnTop, {"dateopen", "callnumber", "probdesc", "stat"}, 0, false, true},
        {0, w.SpinButtonUp, {"dateopen", "callnumber", "probdesc", "stat"}, 0, false, true},
        {0, w.SpinButtonDown, {"callnumber", "dateopen", "probdesc", "stat"}, 1, true, true},
        {1, w.BtnBottom, {"callnumber", "probdesc", "stat", "dateopen"}, 3, true, false},
        {3, w.SpinButtonDown, {"callnumber", "probdesc", "stat", "dateopen"}, 3, true, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.button->text().toStdString() + " from " + std::to_string(s.row));
        clickRow(s.row);
        ClickOn(s.button);
        EXPECT_EQ(ItemTexts(sel), s.fields);
        EXPECT_EQ(sel->currentRow(), s.at);
        EXPECT_TRUE(sel->item(s.at)->isSelected());
        EXPECT_EQ(w.BtnTop->isEnabled(), s.top);
        EXPECT_EQ(w.BtnBottom->isEnabled(), s.bottom);
    }
    // Of two selected fields the first one moves.
    sel->clearSelection();
    sel->item(3)->setSelected(true);
    sel->item(1)->setSelected(true);
    ClickOn(w.BtnTop);
    EXPECT_EQ(ItemTexts(sel), QStringList({"probdesc", "callnumber", "stat", "dateopen"}));
    // "<" sends them back to the sorted list; the selected list keeps a
    // selection where the first one was.
    sel->clearSelection();
    sel->item(0)->setSelected(true);
    sel->item(3)->setSelected(true);
    ClickOn(w.ExcludeBtn);
    EXPECT_EQ(ItemTexts(sel), QStringList({"callnumber", "stat"}));
    EXPECT_EQ(ItemTexts(w.LBoxAvailFields), QStringList({"dateopen", "probdesc"}));
    EXPECT_EQ(sel->currentRow(), 0);
    EXPECT_EQ(w.focusWidget(), sel);
    EXPECT_EQ(w.Settings().fields, QStringList({"callnumber", "stat"}));
}

TEST_P(ExportWizard, BrowseButtonsOfferTheirFilesAndFillTheirEdits) {
    TFrmDBExport& w = *wizard_;
    // The template pick uses an existing-file dialog, so the file is written before it.
    QFile page(Path("template.html"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html><BODY BGCOLOR=#ffffcc></html>\n");
    page.close();
    struct Pick {
        QPushButton* button;
        QLineEdit* edit;
        QStringList filters;
        QFileDialog::AcceptMode mode;
        QFileDialog::FileMode fileMode;
        QString file;
    };
    const Pick picks[] = {
        {w.BtnBrowseFiles, w.EdtFileName,
         QStringList({"Text Files(*.txt)", "Csv Files(*.csv)", "Paradox(*.db)", "DBase(*.dbf)",
                      "All files(*.*)"}),
         QFileDialog::AcceptSave, QFileDialog::AnyFile, Path("chosen.html")},
        {w.BtnBrowseHtml, w.EdtHtmlTemplate,
         QStringList({"Html Files(*.htm *.html)", "All files(*.*)"}), QFileDialog::AcceptOpen,
         QFileDialog::ExistingFile, Path("template.html")},
    };
    // Format 3 makes Next lead to the HTML page. The name picked in the save dialog is kept as it
    // is, ".html" included.
    ChooseFormat(3);
    for (const Pick& p : picks) {
        SCOPED_TRACE(p.file.toStdString());
        auto watch = WhenModalShows<QFileDialog>([&](QFileDialog* d) {
            EXPECT_EQ(d->nameFilters(), p.filters);
            EXPECT_EQ(d->acceptMode(), p.mode);
            EXPECT_EQ(d->fileMode(), p.fileMode);
            // The save dialog must still ask before overwriting an existing file.
            EXPECT_FALSE(d->testOption(QFileDialog::DontConfirmOverwrite));
            PickFile(d, p.file);
        });
        ClickOn(p.button);
        EXPECT_EQ(watch.Shown(), 1);
        EXPECT_EQ(p.edit->text(), p.file);
        // Once a file name is chosen, Next is taken to the HTML page so that the template's browse
        // button is used from there.
        if (p.button == w.BtnBrowseFiles) {
            EXPECT_TRUE(w.BtnNext->isEnabled());
            ClickOn(w.BtnNext);
            ASSERT_EQ(w.NbkFormats->currentWidget(), w.HtmlPage);
        }
    }
    EXPECT_EQ(w.Settings().htmlTemplate, Path("template.html"));
    // The page's two boxes.
    ClickOn(w.CBoxHtmlFieldNames, QPoint(8, w.CBoxHtmlFieldNames->height() / 2));
    ClickOn(w.CBoxHtmlTableName, QPoint(8, w.CBoxHtmlTableName->height() / 2));
    EXPECT_FALSE(w.Settings().exportHtmlFldNames);
    EXPECT_TRUE(w.Settings().exportHtmlTableName);
}

TEST_P(ExportWizard, AdvancedRecordSeparatorStartAndCancel) {
    TFrmDBExport& w = *wizard_;
    TypeText(w.EdtFileName, Path("calls.txt"));
    struct Case {
        int format;
        std::function<void(quenadmin::TFrmEAdvancedDlg*)> act;
        bool separatorsEnabled;
    };
    const Case cases[] = {
        // Cancel drops what was not applied.
        {0,
         [](quenadmin::TFrmEAdvancedDlg* d) {
             ClickOn(d->RBtnLF, QPoint(8, d->RBtnLF->height() / 2));
             ClickOn(d->BtnCancel);
         },
         true},
        // No record separator for a page or a table.
        {3, [](quenadmin::TFrmEAdvancedDlg* d) { ClickOn(d->BtnCancel); }, false},
        {5, [](quenadmin::TFrmEAdvancedDlg* d) { ClickOn(d->BtnCancel); }, false},
        // "Other:" takes the focus to its edit, which holds five characters;
        // an empty start is the first record.
        {0,
         [&](quenadmin::TFrmEAdvancedDlg* d) {
             ClickOn(d->RBtnOther, QPoint(8, d->RBtnOther->height() / 2));
             EXPECT_EQ(d->focusWidget(), d->EdtOther);
             d->EdtOther->selectAll();
             // The edit holds five characters, so "|END|more" is cut to "|END|".
             TypeText(d->EdtOther, "|END|more");
             d->EdtStart->selectAll();
             PressKey(d->EdtStart, Qt::Key_Delete);
             ClickOn(d->BtnOk);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        ChooseFormat(c.format);
        // Starts as the opposite of the expected value, so a dialog that never shows fails the
        // check.
        bool enabled = !c.separatorsEnabled;
        auto watch =
            WhenModalShows<quenadmin::TFrmEAdvancedDlg>([&](quenadmin::TFrmEAdvancedDlg* d) {
                enabled = d->RBtnCRLF->isEnabled() && d->RBtnOther->isEnabled();
                c.act(d);
            });
        ClickOn(w.BtnAdvanced);
        EXPECT_EQ(watch.Shown(), 1);
        EXPECT_EQ(enabled, c.separatorsEnabled);
    }
    EXPECT_EQ(w.Settings().recFieldSeparator, 3);
    EXPECT_EQ(w.Settings().recSepOther, "|END|");
    EXPECT_EQ(w.Settings().startingLine, 1);
    // Collects the message Finish shows, so the export runs without waiting on a box.
    ui::ScriptedAnswerer answers;
    ClickOn(w.BtnFinish);
    QFile f(Path("calls.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Records are joined by "|END|" instead of CRLF. The count of 25 means every record, the last
    // included, is followed by one.
    EXPECT_TRUE(
        bytes.startsWith("1001,\"Printer 1, \"\"jams\"\"\",\"O\",05/03/2026 10:00:00|END|1002,"))
        << bytes.left(80).toStdString();
    EXPECT_EQ(bytes.count("|END|"), 25);
}

TEST_P(ExportWizard, TheComponentHandsItsChoicesAndEventsToTheWizard) {
    quenadmin::TDBExportDialog d;
    // Checks the component's defaults before the test sets its own values.
    EXPECT_EQ(d.ExportCaption, "Export Data");
    EXPECT_TRUE(d.IniFile.isEmpty() && d.ExportFile.isEmpty() && d.OtherFields.isEmpty());
    EXPECT_EQ(d.HelpId, 0);
    EXPECT_TRUE(d.ShowProgress && d.ShowSummary && d.LoadLastSetting);
    EXPECT_FALSE(d.QuitAfterExport || d.MultiTable);

    d.Connection = db_.get();
    d.DatabaseKind = KindOf(GetParam());
    d.DataSet = "calls";
    d.IniFile = Path("export.ini");
    d.ExportFile = Path("calls.txt");
    d.ShowProgress = false;
    d.ShowSummary = false;
    d.QuitAfterExport = true;
    d.OtherFields = "stat";
    QStringList asked;
    // Formats 1 to 5 are asked about, and format 0 is not. Hiding 5 leaves five formats, none of
    // them "DBase".
    d.FilterType = [&](const QString& table, int format, bool& hide) {
        asked << table + QString::number(format);
        hide = format == 5;
    };
    // stat and dateopen are hidden. OtherFields brings stat back, so the selected list is
    // callnumber, probdesc, stat.
    d.FilterField = [&](const QString& table, const QString& field, bool& hide) {
        asked << table + "." + field;
        hide = field == "stat" || field == "dateopen";
    };
    // Upper-cases only probdesc's values; the other fields are written as read.
    d.BeforeFieldExport = [](const QString& field, const TColumnInfo&, QString& value) {
        if (field == "probdesc") value = value.toUpper();
    };
    // Cancelling at the line for 1003 stops the export, so the file holds only 1001 and 1002. No
    // field-name header is written.
    d.BeforeRecordExport = [](QString& line, bool&, bool& cancelExport) {
        cancelExport = line.startsWith("1003");
    };
    QStringList formats, selected;
    auto watch = WhenModalShows<TFrmDBExport>([&](TFrmDBExport* w) {
        formats = ItemTexts(w->CBoxTypeFormat);
        selected = ItemTexts(w->LBoxSelFields);
        ClickOn(w->BtnFinish);  // closes the wizard
    });
    ui::ScriptedAnswerer answers;
    d.Execute(nullptr);
    EXPECT_EQ(watch.Shown(), 1);
    EXPECT_EQ(asked,
              QStringList({"calls1", "calls2", "calls3", "calls4", "calls5", "calls.callnumber",
                           "calls.probdesc", "calls.stat", "calls.dateopen"}));
    EXPECT_EQ(formats.size(), 5);
    EXPECT_FALSE(formats.contains("DBase"));
    EXPECT_EQ(selected, QStringList({"callnumber", "probdesc", "stat"}));
    // With ShowSummary off, Finish shows no message at all.
    EXPECT_TRUE(answers.Texts().isEmpty());  // no summary
    QFile f(Path("calls.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(
        f.readAll(),
        "1001,\"PRINTER 1, \"\"JAMS\"\"\",\"O\"\r\n1002,\"PRINTER 2, \"\"JAMS\"\"\",\"O\"\r\n");

    // A table that cannot be read is said once, as a warning.
    TFrmDBExport missing(*db_, KindOf(GetParam()), "nosuchtable");
    // Cleared first, so only the messages from Prepare on the missing table are counted.
    answers.Clear();
    missing.Prepare();
    ASSERT_EQ(answers.Count(), 1) << answers.Texts().join("\n").toStdString();
    EXPECT_TRUE(answers.Texts()[0].startsWith("Cannot open table nosuchtable, Error message : "));
    EXPECT_EQ(answers.Records()[0].kind, ui::Kind::Warning);
}

}  // namespace

// Runs every test in the suite once on SQLite and once on Postgres, each instance named by NameOf.
INSTANTIATE_TEST_SUITE_P(Backends, ExportWizard,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });
