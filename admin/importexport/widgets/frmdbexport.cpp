/*
 * Runs the table export wizard. Prepare reads the table's columns into a default setting s_, may
 * replace it with the last setting saved in the settings file, and fills the pages. From then on
 * each control edits s_ directly and refreshes the preview. The field choice lives in lists_, and
 * FillLists mirrors it into the two list boxes and copies the selection into s_.fields. The
 * preview shows either formatted output lines, made lazily as rows come into view, or the table's
 * rows. Finish runs a TExportRun on s_ and the file name, then records both in the settings file.
 */
#include "admin/importexport/widgets/frmdbexport.h"

#include <QFileDialog>
#include <QScrollBar>

#include "admin/importexport/exportline.h"
#include "admin/importexport/exportrun.h"
#include "admin/importexport/exportsettingfile.h"
#include "admin/importexport/inifile.h"
#include "admin/importexport/settingsfile.h"
#include "admin/importexport/transfererror.h"
#include "admin/importexport/widgets/exportprogress.h"
#include "admin/importexport/widgets/frmeadvanceddlg.h"
#include "admin/importexport/widgets/frmsettings.h"
#include "admin/importexport/widgets/settingname.h"
#include "framework/sql/sqldialect.h"
#include "framework/widgets/childsignals.h"
#include "platform/odbc/exceptionmessage.h"
#include "platform/odbc/hstmt.h"
#include "platform/odbc/reader.h"
#include "platform/ui/messages.h"

namespace quenadmin {

using exportwizard::TFieldLists;
namespace page = exportwizard;
using exportwizard::FormatNames;

namespace {
// A separator's position here matches the radio order used by UpdateControls and SeparatorClick:
// comma, semicolon, space, tab.
const QString kSeparators = QStringLiteral(",; \t");  // comma, semicolon, space, tab
// Positions 0 and 1 match the first two CBoxDelimiter entries; entry 2 is "None".
const QString kDelimiters = QStringLiteral("\"'");
// The number of preview lines made per batch, which is also the preview's visible height in rows.
constexpr int kPreviewRowsAtATime = 5;
}  // namespace

TFrmDBExport::TFrmDBExport(THdbc& db, const QString& dbKind, const QString& table, QWidget* parent)
    : QDialog(parent), db_(db), dbKind_(dbKind), table_(table) {
    setupUi(this);
    CBoxDelimiter->addItems({"\"", "'", "None"});
    connect(BtnSettings, &QPushButton::clicked, this, &TFrmDBExport::BtnSettingsClick);
    connect(BtnSettingsTable, &QPushButton::clicked, this, &TFrmDBExport::BtnSettingsClick);
    connect(BtnSaveSetting, &QPushButton::clicked, this, &TFrmDBExport::BtnSaveSettingClick);
    connect(PreviewGrid->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &TFrmDBExport::PreviewGridTopLeftChanged);
    // A grid that grows shows more rows: they are made too.
    connect(PreviewGrid->verticalScrollBar(), &QScrollBar::rangeChanged, this,
            &TFrmDBExport::PreviewGridTopLeftChanged);
    // The preview shows as many rows as it makes at a time.
    PreviewGrid->setMinimumHeight(0);
    // Five default-height rows plus the frame, so one batch fills the view.
    PreviewGrid->setFixedHeight(kPreviewRowsAtATime *
                                    PreviewGrid->verticalHeader()->defaultSectionSize() +
                                2 * PreviewGrid->frameWidth());
    connect(BtnAdvanced, &QPushButton::clicked, this, &TFrmDBExport::BtnAdvancedClick);
    connect(BtnNext, &QPushButton::clicked, this, &TFrmDBExport::BtnNextClick);
    connect(BtnPrev, &QPushButton::clicked, this, &TFrmDBExport::BtnPrevClick);
    connect(BtnFinish, &QPushButton::clicked, this, &TFrmDBExport::BtnFinishClick);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnBrowseFiles, &QPushButton::clicked, this, &TFrmDBExport::BtnBrowseFilesClick);
    connect(BtnBrowseHtml, &QPushButton::clicked, this, &TFrmDBExport::BtnBrowseHtmlClick);
    connect(CBoxTypeFormat, &QComboBox::activated, this, &TFrmDBExport::CBoxTypeFormatChange);
    connect(NbkFormats, &QStackedWidget::currentChanged, this,
            &TFrmDBExport::NbkFormatsPageChanged);
    connect(EdtFileName, &QLineEdit::textChanged, this, &TFrmDBExport::EdtFileNameChange);
    connect(EdtHtmlTitle, &QLineEdit::textChanged, this,
            [this](const QString& t) { s_.htmlTitle = t; });
    connect(EdtHtmlTemplate, &QLineEdit::textChanged, this,
            [this](const QString& t) { s_.htmlTemplate = t; });
    for (QRadioButton* b : {RBtnComma, RBtnSemiColon, RBtnTab, RBtnSpace}) {
        connect(b, &QRadioButton::clicked, this, &TFrmDBExport::SeparatorClick);
    }
    connect(CBoxDelimiter, &QComboBox::activated, this, &TFrmDBExport::CBoxDelimiterClick);
    connect(CBoxFieldNames, &QCheckBox::clicked, this, [this](bool on) {
        s_.exportFldNames = on;
        UpdatePreview();
    });
    connect(CBoxHtmlFieldNames, &QCheckBox::clicked, this,
            [this](bool on) { s_.exportHtmlFldNames = on; });
    connect(CBoxHtmlTableName, &QCheckBox::clicked, this,
            [this](bool on) { s_.exportHtmlTableName = on; });
    connect(IncludeBtn, &QPushButton::clicked, this, [this] { MoveFields(true, false); });
    connect(IncAllBtn, &QPushButton::clicked, this, [this] { MoveFields(true, true); });
    connect(ExcludeBtn, &QPushButton::clicked, this, [this] { MoveFields(false, false); });
    connect(ExAllBtn, &QPushButton::clicked, this, [this] { MoveFields(false, true); });
    connect(BtnTop, &QToolButton::clicked, this, [this] { MoveSelected(&TFieldLists::MoveTop); });
    connect(BtnBottom, &QToolButton::clicked, this,
            [this] { MoveSelected(&TFieldLists::MoveBottom); });
    connect(SpinButtonUp, &QToolButton::clicked, this,
            [this] { MoveSelected(&TFieldLists::MoveUp); });
    connect(SpinButtonDown, &QToolButton::clicked, this,
            [this] { MoveSelected(&TFieldLists::MoveDown); });
    connect(LBoxSelFields, &QListWidget::itemSelectionChanged, this,
            &TFrmDBExport::UpdateFieldsListsButtons);
    connect(LBoxSelFields, &QListWidget::currentRowChanged, this,
            &TFrmDBExport::UpdateFieldsListsButtons);
    connect(LBoxFixedFields, &QListWidget::currentRowChanged, this,
            &TFrmDBExport::LBoxFixedFieldsClick);
    connect(MEdtSize, &QSpinBox::valueChanged, this, &TFrmDBExport::MEdtSizeChange);
    connect(BtnDefaultField, &QPushButton::clicked, this, &TFrmDBExport::BtnDefaultFieldClick);
    connect(BtnDefaultAll, &QPushButton::clicked, this, &TFrmDBExport::BtnDefaultAllClick);
}

TFrmDBExport::~TFrmDBExport() { DisconnectChildren(this); }

void TFrmDBExport::Prepare() {
    // The table is never a desktop-database table: no table page.
    firstPage_ = page::SelectTypePage;
    NbkFormats->setCurrentIndex(firstPage_);
    setWindowTitle(ExportCaption);
    // With no IniFile there is no settings file: the settings buttons are disabled and nothing is
    // read or saved.
    ini_.reset(IniFile.isEmpty() ? nullptr : new TIniFile(IniFile));
    BtnSettings->setEnabled(ini_ != nullptr);
    BtnSettingsTable->setEnabled(ini_ != nullptr);
    // An explicit ExportFile wins; otherwise the last file recorded in the settings file is used,
    // or none.
    fileName_ = ExportFile.isEmpty() && ini_ ? LastFile(*ini_) : ExportFile;
    CBoxTypeFormat->clear();
    const QStringList formats = FormatNames();
    for (int f = 0; f < formats.size(); ++f) {
        // Format 0 is always offered, and the others unless FilterType hides them for this table.
        // Each item keeps its format number as data, so once formats are hidden, combo positions
        // and format numbers differ.
        if (f > 0 && FilterType && FilterType(table_, f)) continue;
        CBoxTypeFormat->addItem(formats[f], f);
    }
    bool opened = true;
    try {
        SetDefaultSetting();
        // The last setting is read only when it is asked for and listed. A faulty one is dropped
        // without a message, and ReadSetting has already restored the defaults.
        if (LoadLastSetting && ini_ && SettingListed(*ini_, kLastSetting)) {
            try {
                ReadSetting(kLastSetting);
            } catch (const EError&) {
                // The automatic setting falls back to the default quietly.
            }
        }
    } catch (const std::exception& e) {
        // Any other failure, such as a table that cannot be read, is reported here and also turns
        // off the preview.
        ui::ShowWarning(QStringLiteral("Cannot open table %1, Error message : %2")
                            .arg(table_, ExceptionMessage(e)),
                        this);
        opened = false;
    }
    // The wizard starts with no setting name, even when the last setting was loaded.
    settingName_.clear();
    UpdateControls();
    // A table that cannot be read has nothing to preview (and is said once).
    if (opened) UpdatePreview();
}

int TFrmDBExport::Show() {
    Prepare();
    return exec();
}

void TFrmDBExport::SetDefaultSetting() {
    s_ = TExportSettings();
    s_.dateOrder = SystemDateOrder();
    s_.RebuildFormats();
    TOEReader r(db_);
    // Reads at most one row, only to learn the columns' names and kinds from the result.
    r.SetSQL(TSqlDialect::ForKind(dbKind_).LimitRows(TExportRun::SourceSelect(table_), 1));
    r.Open();
    QStringList fields;
    defaultWidths_.clear();
    tableFields_.clear();
    for (int i = 0; i < r.ColumnCount(); ++i) {
        const QString name = r.ColumnInfo(i).name;
        tableFields_ << name;
        // Memo columns get their width from MemoWidth on the table; the others get it from the
        // column info.
        defaultWidths_[name] = r.ColumnInfo(i).kind == odbcvalue::Kind::Memo
                                   ? exportwizard::MemoWidth(db_, table_, name)
                                   : TExportLine::DefaultWidth(r.ColumnInfo(i));
        // Every column gets a default width, but FilterField can keep a column out of the selected
        // fields.
        if (!FilterField || !FilterField(table_, name)) fields << name;
    }
    // Other names are exported only when they are fields of the table.
    for (const QString& other : OtherFields) {
        // A name in OtherFields comes back even if FilterField hid it, while a name that is not a
        // column is ignored.
        if (defaultWidths_.contains(other) && !fields.contains(other)) fields << other;
    }
    s_.fields = fields;
    s_.widths = defaultWidths_;
    lists_.Reset(fields);
}

void TFrmDBExport::ReadSetting(const QString& name) {
    if (!ini_) return;
    try {
        // The stored setting is read on top of the current s_ and against the table's columns. On
        // EError the defaults are restored before the error goes on to the caller.
        s_ = ReadExportSetting(*ini_, name, s_, tableFields_, table_);
    } catch (const EError&) {
        SetDefaultSetting();
        throw;
    }
    // The available fields are the table's columns that the setting does not select, in table
    // order.
    QStringList available = tableFields_;
    available.removeIf([this](const QString& f) { return s_.fields.contains(f); });
    lists_.Reset(s_.fields, available);
}

void TFrmDBExport::SetSettingCaption() {
    // Without a caption, the title is left as it is.
    if (!ExportCaption.isEmpty()) setWindowTitle(ExportCaption + " - " + settingName_);
}

void TFrmDBExport::BtnSettingsClick() {
    if (!ini_) return;
    TFrmSettings dialog(*ini_, this);
    // A cancelled dialog or an empty choice keeps both the current setting and its name.
    if (dialog.exec() != QDialog::Accepted || dialog.Selected().isEmpty()) return;
    settingName_ = dialog.Selected();
    try {
        // settingName_ is kept even when reading fails, while the defaults are shown and the title
        // does not change.
        ReadSetting(settingName_);
        SetSettingCaption();
    } catch (const EError& e) {
        ui::ShowError(e.Message(), this);
    }
    UpdateControls();
    UpdatePreview();
}

void TFrmDBExport::BtnSaveSettingClick() {
    if (!ini_) return;
    const auto name = AskSettingName(
        {"Save Setting", "Type in the name of the setting:", "You must type at least 1 character."},
        settingName_, this);
    // A cancelled prompt gives no name and leaves the setting unsaved.
    if (!name) return;
    settingName_ = *name;
    SetSettingCaption();
    SaveSetting(settingName_);
}

void TFrmDBExport::SaveSetting(const QString& name) {
    SaveExportSetting(*ini_, name, s_);
    QString error;
    // SaveExportSetting stores s_ under the name, and only a failure of Save is reported.
    if (!ini_->Save(&error)) ui::ShowError(error, this);
}

void TFrmDBExport::FillLists() {
    // While filling_ is set, MEdtSizeChange ignores changes made by the code.
    filling_ = true;
    LBoxAvailFields->clear();
    LBoxAvailFields->addItems(lists_.Available());
    LBoxSelFields->clear();
    LBoxSelFields->addItems(lists_.Selected());
    // s_.fields always follows the selected list, so each refill also changes what is exported.
    s_.fields = lists_.Selected();
    filling_ = false;
}

void TFrmDBExport::UpdateControls() {
    filling_ = true;
    // The format is looked up by item data rather than position, because hidden formats leave
    // gaps. A format that is not offered falls back to the first item.
    CBoxTypeFormat->setCurrentIndex(std::max(0, CBoxTypeFormat->findData(int(s_.format))));
    const int sep = int(kSeparators.indexOf(s_.separator));
    QRadioButton* radios[] = {RBtnComma, RBtnSemiColon, RBtnSpace, RBtnTab};
    // A separator not found in kSeparators selects comma.
    radios[std::max(sep, 0)]->setChecked(true);
    // A delimiter not found in kDelimiters gives -1, which leaves the combo with no entry.
    CBoxDelimiter->setCurrentIndex(s_.noDelimiter ? 2 : int(kDelimiters.indexOf(s_.delimiter)));
    CBoxFieldNames->setChecked(s_.exportFldNames);
    CBoxHtmlFieldNames->setChecked(s_.exportHtmlFldNames);
    CBoxHtmlTableName->setChecked(s_.exportHtmlTableName);
    EdtHtmlTitle->setText(s_.htmlTitle);
    EdtHtmlTemplate->setText(s_.htmlTemplate);
    EdtFileName->setText(fileName_);
    filling_ = false;
    FillLists();
    UpdateNavigButtons();
    UpdateFieldsListsButtons();
}

void TFrmDBExport::UpdateNavigButtons() {
    const int at = NbkFormats->currentIndex();
    // Finish needs at least one field and a file name. Next on the format page needs only the file
    // name.
    const bool ready = !lists_.Selected().isEmpty() && !fileName_.isEmpty();
    BtnNext->setEnabled(at != page::LastPage &&
                        (at != page::SelectTypePage || !fileName_.isEmpty()));
    BtnPrev->setEnabled(at != firstPage_);
    BtnFinish->setEnabled(ready);
    // Saving also needs a settings file.
    BtnSaveSetting->setEnabled(ready && ini_);
}

void TFrmDBExport::UpdateFieldsListsButtons() {
    const bool available = !lists_.Available().isEmpty();
    const int selected = int(lists_.Selected().size());
    const int current = LBoxSelFields->currentRow();
    IncludeBtn->setEnabled(available);
    IncAllBtn->setEnabled(available);
    ExcludeBtn->setEnabled(selected > 0);
    ExAllBtn->setEnabled(selected > 0);
    // Top needs a current row below the first, and Bottom a current row above the last. For
    // example, with 3 fields and row 2 current, Top is enabled and Bottom is disabled.
    BtnTop->setEnabled(selected >= 2 && current > 0);
    BtnBottom->setEnabled(selected >= 2 && current >= 0 && current < selected - 1);
    SpinButtonUp->setEnabled(selected > 0);
    SpinButtonDown->setEnabled(selected > 0);
    // Runs on every selection change, so it also keeps s_.fields in step with the list.
    s_.fields = lists_.Selected();
    UpdateNavigButtons();
}

void TFrmDBExport::UpdatePreview() {
    // Text formats other than the HTML page get the line preview; HTML and the other formats get
    // the table preview.
    const bool text = s_.IsText() && s_.format != TExportFormat::HtmlPage;
    LblPreview->setText(text ? "Output file preview" : "Table preview");
    PreviewGrid->clear();
    preview_ = {};
    rendered_.clear();
    try {
        if (text) {
            // Only the records are read here. Their lines are made later by
            // PreviewGridTopLeftChanged, starting with the rows in view.
            preview_ = exportwizard::ReadPreviewRecords(db_, dbKind_, table_, s_);
            PreviewGrid->setColumnCount(1);
            PreviewGrid->setRowCount(preview_.Rows());
            PreviewGrid->horizontalHeader()->setStretchLastSection(true);
            PreviewGrid->horizontalHeader()->hide();
            // One flag per record row, all starting as not yet made.
            rendered_.assign(size_t(preview_.Rows()), false);
            PreviewGridTopLeftChanged();
        } else {
            const auto grid = exportwizard::PreviewTable(db_, dbKind_, table_, s_);
            PreviewGrid->horizontalHeader()->show();
            PreviewGrid->horizontalHeader()->setStretchLastSection(false);
            // grid[0] holds the column headers and the later rows hold the values, so the widget
            // has one row fewer than grid.
            PreviewGrid->setColumnCount(int(grid[0].size()));
            PreviewGrid->setHorizontalHeaderLabels(grid[0]);
            PreviewGrid->setRowCount(int(grid.size()) - 1);
            for (size_t r = 1; r < grid.size(); ++r) {
                for (int c = 0; c < grid[r].size(); ++c) {
                    PreviewGrid->setItem(int(r) - 1, c, new QTableWidgetItem(grid[r][c]));
                }
            }
            for (int c = 0; c < PreviewGrid->columnCount(); ++c) PreviewGrid->setColumnWidth(c, 80);
        }
    } catch (const std::exception& e) {
        // After a failure the grid stays cleared, the message is shown and the wizard stays open.
        ui::ShowError(ExceptionMessage(e), this);
    }
}

void TFrmDBExport::PreviewGridTopLeftChanged() {
    // The lines are made at most five at a time, from the top row in view:
    // the events of a record run only once it is seen.
    if (rendered_.empty()) return;
    // rowAt gives -1 where there is no row. A top off the rows becomes 0, and a bottom off the
    // rows means every row down to the last is in view.
    const int top = std::max(0, PreviewGrid->rowAt(0));
    int bottom = PreviewGrid->rowAt(PreviewGrid->viewport()->height() - 1);
    if (bottom < 0) bottom = int(rendered_.size()) - 1;
    for (int row = top; row <= bottom; ++row) {
        // Each row not yet made starts a batch of up to five, skipping rows already made inside
        // it. For example, with 10 rows, none made, top 3 and bottom 4, rows 3 to 7 are made and
        // rows 8 and 9 wait until they are seen.
        if (rendered_[size_t(row)]) continue;
        const int end = std::min(row + kPreviewRowsAtATime, int(rendered_.size()));
        for (int r = row; r < end; ++r) {
            if (rendered_[size_t(r)]) continue;
            rendered_[size_t(r)] = true;
            const auto line =
                exportwizard::PreviewRow(s_, preview_, r, BeforeFieldExport, BeforeRecordExport);
            // A row for which PreviewRow returns nothing shows as an empty cell.
            PreviewGrid->setItem(r, 0, new QTableWidgetItem(line.value_or(QString())));
        }
    }
}

// The number of preview lines made so far.
int TFrmDBExport::PreviewRowsRendered() const {
    return int(std::count(rendered_.begin(), rendered_.end(), true));
}

void TFrmDBExport::BtnNextClick() {
    // The page that follows depends on the chosen format as well as the current page.
    NbkFormats->setCurrentIndex(exportwizard::NextPage(NbkFormats->currentIndex(), s_.format));
}

void TFrmDBExport::BtnPrevClick() {
    NbkFormats->setCurrentIndex(
        exportwizard::PreviousPage(NbkFormats->currentIndex(), s_.format, firstPage_));
}

void TFrmDBExport::NbkFormatsPageChanged(int at) {
    // On the fixed-width page the list is rebuilt from the current selection, and the size
    // controls are usable only when it has fields. Selecting row 0 fires currentRowChanged, which
    // loads that field's width.
    if (at == page::FixPage) {
        LBoxFixedFields->clear();
        LBoxFixedFields->addItems(lists_.Selected());
        const bool any = LBoxFixedFields->count() > 0;
        for (QWidget* w : {static_cast<QWidget*>(MEdtSize), static_cast<QWidget*>(BtnDefaultField),
                           static_cast<QWidget*>(BtnDefaultAll)}) {
            w->setEnabled(any);
        }
        if (any) LBoxFixedFields->setCurrentRow(0);
    }
    UpdateNavigButtons();
}

void TFrmDBExport::BtnFinishClick() {
    try {
        // The name is checked before anything is written, and a bad name keeps the wizard on its
        // page.
        exportwizard::CheckFileName(EdtFileName->text());
    } catch (const std::exception& e) {
        ui::ShowError(ExceptionMessage(e), this);
        return;
    }
    TExportRun run(db_, table_, s_);
    run.showSummary = ShowSummary;
    run.hooks.BeforeFieldExport = BeforeFieldExport;
    run.hooks.BeforeRecordExport = BeforeRecordExport;
    // The result is not used, so the file name and the last setting are saved even after a failed
    // or cancelled run.
    RunExport(run, EdtFileName->text(), ShowProgress, this);
    if (ini_) {
        SetLastFile(*ini_, EdtFileName->text());
        // This is the setting Prepare reads next time when LoadLastSetting is on.
        SaveSetting(kLastSetting);
    }
    if (QuitAfterExport) {
        accept();
    } else {
        // Without QuitAfterExport the wizard goes back to its first page, ready for another
        // export.
        NbkFormats->setCurrentIndex(firstPage_);
    }
}

void TFrmDBExport::BtnAdvancedClick() {
    TFrmEAdvancedDlg dialog(
        s_, [this](const TExportSettings& s) { ApplyAdvanced(s); }, this);
    dialog.exec();
}

void TFrmDBExport::ApplyAdvanced(const TExportSettings& chosen) {
    // The dialog works on a copy of the wizard's setting and changes only
    // what it shows.
    s_ = chosen;
    // The preview is rebuilt because an advanced value can change the output.
    UpdatePreview();
}

void TFrmDBExport::BtnBrowseFilesClick() {
    const QString name = QFileDialog::getSaveFileName(
        this, QString(), EdtFileName->text(),
        "Text Files(*.txt);;Csv Files(*.csv);;Paradox(*.db);;DBase(*.dbf);;All files(*.*)");
    // A cancelled file dialog returns an empty name, and the current one is kept.
    if (!name.isEmpty()) EdtFileName->setText(name);
}

void TFrmDBExport::BtnBrowseHtmlClick() {
    const QString name = QFileDialog::getOpenFileName(this, QString(), EdtHtmlTemplate->text(),
                                                      "Html Files(*.htm *.html);;All files(*.*)");
    if (!name.isEmpty()) EdtHtmlTemplate->setText(name);
}

void TFrmDBExport::CBoxTypeFormatChange(int index) {
    // Reads the format from the item's data, since hidden formats make positions differ from
    // format numbers.
    s_.format = TExportFormat(CBoxTypeFormat->itemData(index).toInt());
    s_.UpdateQuoting();
    // Only a name already given gets the format's extension. The edit's textChanged then updates
    // fileName_.
    if (!fileName_.isEmpty())
        EdtFileName->setText(exportwizard::WithExtension(fileName_, s_.format));
    UpdatePreview();
}

void TFrmDBExport::EdtFileNameChange() {
    fileName_ = EdtFileName->text();
    UpdateNavigButtons();
}

void TFrmDBExport::SeparatorClick() {
    const QRadioButton* radios[] = {RBtnComma, RBtnSemiColon, RBtnSpace, RBtnTab};
    for (int i = 0; i < 4; ++i) {
        // The radio order here must match kSeparators: comma, semicolon, space, tab.
        if (radios[i]->isChecked()) s_.separator = kSeparators[i];
    }
    UpdatePreview();
}

void TFrmDBExport::CBoxDelimiterClick(int index) {
    // On "None" the previous delimiter character stays in s_.
    s_.noDelimiter = index == 2;
    s_.UpdateQuoting();
    if (index < 2) s_.delimiter = kDelimiters[index];
    UpdatePreview();
}

std::vector<int> TFrmDBExport::SelectedRows(QListWidget* list) {
    std::vector<int> rows;
    for (QListWidgetItem* item : list->selectedItems()) rows.push_back(list->row(item));
    return rows;
}

void TFrmDBExport::MoveFields(bool include, bool all) {
    QListWidget* lost = include ? LBoxAvailFields : LBoxSelFields;
    int at = 0;
    if (all) {
        // With all set, lists_ moves every field. Otherwise the selected rows of the list they
        // leave move, and at is the row to make current there afterwards.
        include ? lists_.IncludeAll() : lists_.ExcludeAll();
    } else {
        const auto rows = SelectedRows(lost);
        at = include ? lists_.Include(rows) : lists_.Exclude(rows);
    }
    FillLists();
    lost->setFocus();
    // Focus and the current row stay with the list the fields left. An at outside its rows, as
    // when the list is now empty, sets no row.
    if (at >= 0 && at < lost->count()) lost->setCurrentRow(at);
    UpdateFieldsListsButtons();
    UpdatePreview();
}

void TFrmDBExport::MoveSelected(int (TFieldLists::*move)(int)) {
    const auto rows = SelectedRows(LBoxSelFields);
    if (rows.empty()) return;
    // Only the first selected row moves. The move returns that row's new position, which becomes
    // current.
    const int to = (lists_.*move)(*std::min_element(rows.begin(), rows.end()));
    FillLists();
    LBoxSelFields->setCurrentRow(to);
    UpdateFieldsListsButtons();
    UpdatePreview();
}

void TFrmDBExport::LBoxFixedFieldsClick() {
    QListWidgetItem* item = LBoxFixedFields->currentItem();
    if (!item) return;
    filling_ = true;
    // filling_ keeps this change from being written back and from rebuilding the preview. A field
    // missing from widths shows the map's default value.
    MEdtSize->setValue(s_.widths.value(item->text()));
    filling_ = false;
}

void TFrmDBExport::MEdtSizeChange(int value) {
    QListWidgetItem* item = LBoxFixedFields->currentItem();
    if (filling_ || !item) return;
    // Each change of the spin box stores the width and rebuilds the preview.
    s_.widths[item->text()] = value;
    UpdatePreview();
}

void TFrmDBExport::BtnDefaultFieldClick() {
    QListWidgetItem* item = LBoxFixedFields->currentItem();
    if (!item) return;
    s_.widths[item->text()] = defaultWidths_.value(item->text());
    // Reloads the spin box from the restored width without writing it back.
    LBoxFixedFieldsClick();
    UpdatePreview();
}

void TFrmDBExport::BtnDefaultAllClick() {
    for (int i = 0; i < LBoxFixedFields->count(); ++i) {
        const QString f = LBoxFixedFields->item(i)->text();
        // Only the fields the fixed list shows, which are the selected ones, get their default
        // widths back.
        s_.widths[f] = defaultWidths_.value(f);
    }
    LBoxFixedFieldsClick();
    UpdatePreview();
}

}  // namespace quenadmin
