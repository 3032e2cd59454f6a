/*
 * A data import wizard: it lets the user choose a target table (when several are offered), a
 * source format and a file, Access database or ODBC connection, the text layout (separators,
 * quote, or fixed-width column breaks), and which target field each source column goes to, and
 * Finish runs the import. Prepare must run before the dialog is shown; it opens the target, offers
 * the formats and restores the last setting and source. The setting s_, the break markers_ and the
 * preview lines_ are shared by all pages. The flags loaded_ and nextAllowed_ feed EnableButtons,
 * and filling_ stops change handlers from reacting while the code itself fills controls. Each page
 * change calls UpdateNavigButtons, which rebuilds that page's preview and then the button states.
 */
#include "admin/importexport/widgets/frmdbimport.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLocale>

#include "admin/importexport/importkey.h"
#include "admin/importexport/importrun.h"
#include "admin/importexport/importsource.h"
#include "admin/importexport/inifile.h"
#include "admin/importexport/settingsfile.h"
#include "admin/importexport/tablesources.h"
#include "admin/importexport/transfererror.h"
#include "admin/importexport/widgets/frmadvanceddlg.h"
#include "admin/importexport/widgets/frmimpsettings.h"
#include "admin/importexport/widgets/impfrmgauge.h"
#include "admin/importexport/widgets/odbcconnectdialog.h"
#include "admin/importexport/widgets/settingname.h"
#include "framework/app/widgets/connectreporting.h"
#include "framework/widgets/childsignals.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/schema.h"
#include "platform/ui/messages.h"

namespace quenadmin {

using namespace importwizard;

namespace {
// Separates the caption and the setting name in the window title; the settings dialog's OnDeleted
// looks for it to strip the name again.
const QString kCaptionJoin = QStringLiteral(" - ");
// The delimited and HTML previews get this many empty header columns, and SetGrid drops any value
// past them.
constexpr int kTextColumns = 100;
constexpr int kTextColumnWidth = 70;
constexpr int kTableColumnWidth = 80;

// Every format that is not read as a table counts as text and is previewed from lines_.
bool IsText(int format) { return !IsTableFormat(format); }
}  // namespace

TFrmDBImport::TFrmDBImport(const TDBImportDialog& dialog, QWidget* parent)
    : QDialog(parent), dialog_(dialog) {
    setupUi(this);
    if (dialog_.DataSet) target_ = *dialog_.DataSet;
    setWindowTitle(dialog_.ImportCaption);
    // The item order matches s_.delimiter: CBoxDelimiterChange stores the index as chosen, and
    // UpdateControls selects by that same number.
    CBoxDelimiter->addItems({"\"", "'", "None"});
    ComBoxDateType->addItems(DateOrderNames());
    // Shown only while the chosen mapping column goes to a date field (see ShowDateType).
    ComBoxDateType->hide();
    PreviewGrid->setRowCount(kPreviewLines);
    // The fixed-width grid draws and edits markers_ itself, so breaks set there are the ones
    // SaveSetting and the mapping page read.
    FixedPreviewGrid->SetMarkers(&markers_);

    connect(BtnNext, &QPushButton::clicked, this, &TFrmDBImport::BtnNextClick);
    connect(BtnPrev, &QPushButton::clicked, this, &TFrmDBImport::BtnPrevClick);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    ConnectReporting(BtnFinish, &QPushButton::clicked, this, &TFrmDBImport::BtnFinishClick);
    ConnectReporting(BtnBrowseFiles, &QPushButton::clicked, this,
                     &TFrmDBImport::BtnBrowseFilesClick);
    ConnectReporting(BtnSettings, &QPushButton::clicked, this, &TFrmDBImport::BtnSettingsClick);
    ConnectReporting(BtnSaveSetting, &QPushButton::clicked, this,
                     &TFrmDBImport::BtnSaveSettingClick);
    ConnectReporting(BtnAdvanced, &QPushButton::clicked, this, &TFrmDBImport::BtnAdvancedClick);
    ConnectReporting(CBoxTypeFormat, &QComboBox::activated, this,
                     &TFrmDBImport::CBoxTypeFormatChange);
    ConnectReporting(EdtFileName, &QLineEdit::textChanged, this, &TFrmDBImport::EdtFileNameChange);
    // All five boxes share one handler, which rebuilds the whole separator string from the current
    // states rather than toggling one separator.
    for (QCheckBox* box : {CBoxComma, CBoxSpace, CBoxTab, CBoxSemiColon, CBoxOther})
        connect(box, &QCheckBox::clicked, this, &TFrmDBImport::CBoxCommaClick);
    connect(EdtOther, &QLineEdit::textChanged, this, &TFrmDBImport::CBoxCommaClick);
    connect(CBoxDelimiter, &QComboBox::activated, this, &TFrmDBImport::CBoxDelimiterChange);
    ConnectReporting(lstTables, &QComboBox::activated, this, &TFrmDBImport::lstTablesChange);
    ConnectReporting(LBoxTables, &QListWidget::currentRowChanged, this,
                     &TFrmDBImport::LBoxTablesClick);
    // Both a cell press and a header press pick the column to map.
    connect(PreviewGrid, &QTableWidget::cellPressed, this,
            [this](int, int column) { PreviewGridMouseDown(column); });
    connect(PreviewGrid->horizontalHeader(), &QHeaderView::sectionPressed, this,
            &TFrmDBImport::PreviewGridMouseDown);
    connect(ComBoxDBFields, &QComboBox::activated, this, &TFrmDBImport::ComBoxDBFieldsChange);
    connect(ComBoxDateType, &QComboBox::activated, this, &TFrmDBImport::ComBoxDateTypeChange);
}

TFrmDBImport::~TFrmDBImport() { DisconnectChildren(this); }

// Exceptions from Prepare, such as a single target table that cannot be opened, leave before the
// dialog appears.
int TFrmDBImport::Show() {
    Prepare();
    return exec();
}

void TFrmDBImport::Prepare() {
    dialog_.CheckProperties();
    THdbc& db = *target_.db;
    if (dialog_.MultiTable) {
        // Clearing and refilling the list fires currentRowChanged; filling_ makes LBoxTablesClick
        // ignore those rows.
        filling_ = true;
        LBoxTables->clear();
        for (const QString& table : TOESchema(db).Tables()) {
            bool hide = false;
            if (dialog_.FilterTable) dialog_.FilterTable(table, hide);
            if (!hide) LBoxTables->addItem(table);
        }
        // MatchFixedString compares without case, so the current target is preselected whatever
        // its case; the first row is used if it was filtered out.
        const auto same = LBoxTables->findItems(target_.table, Qt::MatchFixedString);
        LBoxTables->setCurrentRow(same.isEmpty() ? 0 : LBoxTables->row(same.first()));
        filling_ = false;
        firstPage_ = importwizard::IdxSelectTablePage;
    } else {
        firstPage_ = importwizard::IdxSelectTypePage;
    }
    NbkFormats->setCurrentIndex(firstPage_);
    // Width of one character in pixels, used for fixed-width columns: a span of 12 characters with
    // an average width of 7 becomes 12 × 8 = 96 pixels.
    charWidth_ = PreviewGrid->fontMetrics().averageCharWidth() + 1;

    ini_ = std::make_unique<TIniFile>(dialog_.IniFile);
    // With several tables, a target that fails to open leaves no fields and targetOpen_ false, and
    // the wizard carries on; with a single table the error is passed on.
    try {
        OpenTarget();
    } catch (const std::exception&) {
        // The table page offers the others.
        targetOpen_ = false;
        fields_.clear();
        if (!dialog_.MultiTable) throw;
    }
    FillDBFields();
    CBoxTypeFormat->clear();
    const QStringList names = FormatNames();
    for (int f = 0; f < names.size(); ++f)
        if (dialog_.FormatOffered(f)) CBoxTypeFormat->addItem(names[f], f);

    // The file given by the caller wins over the one remembered in the settings file.
    fileName_ = dialog_.ImportFile.isEmpty() ? LastFile(*ini_) : dialog_.ImportFile;
    SetDefaultSetting();
    // Any EError while reading the last setting falls back to the default, so a bad saved setting
    // never stops the wizard from opening.
    if (dialog_.LoadLastSetting && SettingListed(*ini_, kLastSetting)) {
        try {
            ReadSetting(kLastSetting);
        } catch (const EError&) {
            SetDefaultSetting();
        }
    }
    // The last setting is loaded unnamed, so the title shows no setting name and Save proposes no
    // name.
    settingName_.clear();
    ConnectToSourceTable();
    PreviewGrid->clearSelection();
}

void TFrmDBImport::OpenTarget() {
    THdbc& db = *target_.db;
    // Set false first, so that a throw below leaves the target marked as not open.
    targetOpen_ = false;
    fields_ = ImportFieldsOf(db, target_.table);
    // A table without importable fields is treated as unopenable by Prepare and LBoxTablesClick.
    if (fields_.isEmpty()) throw EError(QString("Table %1 has no fields").arg(target_.table));
    dateFields_ = TargetDateFields(db, target_.table, fields_);
    // True when the table has an update key; BtnAdvancedClick passes the opposite to the advanced
    // dialog.
    keyed_ = !UpdateKeyOf(db, target_.table).isEmpty();
    for (TImportField& f : fields_)
        if (dateFields_.contains(f.name, Qt::CaseInsensitive)) f.kind = TImportKind::Date;
    targetOpen_ = true;
}

void TFrmDBImport::FillDBFields() {
    ComBoxDBFields->clear();
    for (const TImportField& f : fields_) ComBoxDBFields->addItem(f.name);
    // The mapping combo is searched by text, so the two special entries must keep these texts.
    ComBoxDBFields->addItems({kIgnored, kIgnoreAll});
}

void TFrmDBImport::SetDefaultSetting() {
    // The default maps to the current fields and uses the system's short date format; the markers
    // are cleared with it.
    s_ = DefaultSetting(fields_, QLocale::system().dateFormat(QLocale::ShortFormat));
    markers_.Clear();
}

void TFrmDBImport::ReadSetting(const QString& name) {
    QStringList names;
    for (const TImportField& f : fields_) names << f.name;
    // Describes the current target's field names and the formats the caller offers, for
    // ReadImportSetting to check the saved setting against.
    const TImportTarget target{names, [this](int f) { return dialog_.FormatOffered(f); }};
    // Reading works on a copy, so s_ stays unchanged until the outcome is known.
    TImportSetting read = s_;
    // A corrupted file keeps what was read; any other refusal goes back to
    // the default setting.
    try {
        ReadImportSetting(*ini_, name, target, read);
    } catch (const ESettingCorrupted&) {
        s_ = read;
        throw;
    } catch (const EError&) {
        SetDefaultSetting();
        throw;
    }
    s_ = read;
    markers_.Clear();
    // Markers are rebuilt from the saved breaks, so the fixed-width grid shows them at once.
    for (int b : s_.breaks) markers_.Add(b);
}

void TFrmDBImport::SaveSetting(const QString& name) {
    // Breaks are saved only for the fixed-width format, and then compacted and sorted first; any
    // other format is saved with none.
    s_.breaks.clear();
    if (s_.typeFormat == Fixed) {
        markers_.Compact();
        markers_.Sort();
        s_.breaks = markers_.Positions();
    }
    SaveImportSetting(*ini_, name, s_);
    QString error;
    // A failed write is shown to the user, not thrown, so Finish still completes.
    if (!ini_->Save(&error)) ui::ShowError(error, this);
}

// Source -------------------------------------------------------------------

QString TFrmDBImport::SourcePath() const {
    // The Access file path, the ODBC connection string, or the text or table file name, depending
    // on the format.
    switch (s_.typeFormat) {
        case Access:
            return accessFile_;
        case Odbc:
            return connectString_;
        default:
            return fileName_;
    }
}

QString TFrmDBImport::SourceTableName() const {
    // For a file format the name without folder: "C:/data/calls.txt" gives "calls.txt"; it is used
    // in the table error message.
    return HasTableList(s_.typeFormat) ? sourceTable_ : QFileInfo(fileName_).fileName();
}

void TFrmDBImport::ShowSourceControls() {
    const bool list = HasTableList(s_.typeFormat);
    LblFileName->setVisible(!list);
    EdtFileName->setVisible(!list);
    LbllstTables->setVisible(list);
    lstTables->setVisible(list);
    // The browse button is renamed for table-list formats, and set back to Browse only when it
    // still carries one of those two captions.
    if (list)
        BtnBrowseFiles->setText(s_.typeFormat == Access ? "&Database..." : "&Connect...");
    else if (BtnBrowseFiles->text() == "&Database..." || BtnBrowseFiles->text() == "&Connect...")
        BtnBrowseFiles->setText("&Browse...");
}

void TFrmDBImport::ConnectToSourceTable() {
    // The caller's table wins over the last one remembered.
    const QString lastTable =
        dialog_.ImportTable.isEmpty() ? LastTable(*ini_) : dialog_.ImportTable;
    if (s_.typeFormat == Access) {
        accessFile_ = fileName_;
        sourceTable_ = lastTable;
        ConnectToAccessDB();
    } else if (s_.typeFormat == Odbc) {
        // For ODBC the remembered "file name" holds the connection string, as BtnFinishClick saves
        // SourcePath there.
        connectString_ = dialog_.ConnectString.isEmpty() ? fileName_ : dialog_.ConnectString;
        sourceTable_ = lastTable;
        ConnectToODBC();
    } else {
        ShowSourceControls();
        // The edit is filled under filling_ so the handler runs exactly once, explicitly, just
        // below.
        filling_ = true;
        EdtFileName->setText(fileName_);
        filling_ = false;
        EdtFileNameChange();
    }
}

void TFrmDBImport::FillTableList(const QStringList& names) {
    lstTables->clear();
    lstTables->addItems(names);
    // With no tables, loaded_ stays false and the previous selection is kept.
    if (names.isEmpty()) return;
    // The remembered table is reselected if present, else the first: names {"A","B"} with
    // sourceTable_ "C" gives index -1, so 0, so "A".
    const int at = int(names.indexOf(sourceTable_));
    lstTables->setCurrentIndex(std::max(at, 0));
    sourceTable_ = lstTables->currentText();
    loaded_ = true;
}

void TFrmDBImport::ConnectToAccessDB() {
    ShowSourceControls();
    lstTables->clear();
    loaded_ = false;
    try {
        FillTableList(ListSourceTableNames(Access, accessFile_));
    } catch (const ETableRead& e) {
        ui::ShowWarning(e.Message(), this);
    }
    UpdateControls();
}

void TFrmDBImport::ConnectToODBC() {
    ShowSourceControls();
    lstTables->clear();
    loaded_ = false;
    // Without a connection string nothing is listed until the user connects.
    if (!connectString_.isEmpty()) {
        QStringList names;
        QString failure;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        try {
            names = ListSourceTableNames(Odbc, connectString_);
        } catch (const ETableRead& e) {
            failure = e.Message();
        }
        // The wait cursor is restored before any message box is shown.
        QApplication::restoreOverrideCursor();
        if (failure.isEmpty())
            FillTableList(names);
        else
            ui::ShowError(failure, this, "ODBC Error");
    }
    UpdateControls();
}

void TFrmDBImport::EdtFileNameChange() {
    // Ignored while the code fills the edit, and for Access and ODBC, whose edit is hidden.
    if (filling_ || HasTableList(s_.typeFormat)) return;
    fileName_ = EdtFileName->text();
    // Only an existing regular file counts as loaded; a folder or a half-typed path clears the
    // preview.
    loaded_ = QFileInfo(fileName_).isFile();
    // LoadNewFile sets it again once the text file has been read.
    nextAllowed_ = false;
    if (loaded_) {
        const int format = FormatOfFile(fileName_);
        // The format detected from the file replaces the current one; an unknown result (negative)
        // or a format the caller does not offer falls back to Delimited.
        s_.typeFormat = format >= 0 && dialog_.FormatOffered(format) ? format : Delimited;
        LoadNewFile();
    } else {
        lines_.clear();
    }
    UpdateControls();
}

void TFrmDBImport::LoadNewFile() {
    // A table file such as Paradox or dBase has no text lines to show.
    if (!IsText(s_.typeFormat)) {
        lines_.clear();
        return;
    }
    const TTextGuess guess = GuessTextFile(fileName_, s_.oemConvert);
    // An unreadable text file counts as not loaded.
    if (!guess.read) {
        loaded_ = false;
        lines_.clear();
        return;
    }
    lines_ = guess.lines;
    // The guess fills in the layout in s_ and markers_, so the separator and break controls follow
    // the file.
    ApplyGuess(guess, s_, markers_);
    nextAllowed_ = true;
}

void TFrmDBImport::CBoxTypeFormatChange(int index) {
    // The item data holds the format number; indexes differ when the caller filters formats out.
    const int format = CBoxTypeFormat->itemData(index).toInt();
    if (format == s_.typeFormat) return;
    const bool fromTable = IsTableFormat(s_.typeFormat);
    s_.typeFormat = format;
    if (IsText(format)) {
        ShowSourceControls();
        BtnBrowseFiles->setText("&Browse...");
        // The file is read again when no file was loaded or the previous format was a table; that
        // pass detects the format from the file again.
        if (!loaded_ || fromTable) {
            EdtFileNameChange();
            return;
        }
    } else if (HasTableList(format)) {
        // A table-list source starts empty and disabled until the user browses or connects.
        loaded_ = false;
        lstTables->clear();
        ShowSourceControls();
        lstTables->setEnabled(false);
    } else {
        loaded_ = false;
        ShowSourceControls();
        BtnBrowseFiles->setText("&Browse...");
    }
    UpdateControls();
}

void TFrmDBImport::BtnBrowseFilesClick() {
    if (s_.typeFormat == Access) {
        const QString name = QFileDialog::getOpenFileName(
            this, "Open File", accessFile_, "Access database (*.mdb);;All files (*.*)");
        if (name.isEmpty()) return;
        accessFile_ = name;
        // A new database or connection resets the wanted table to the caller's choice.
        sourceTable_ = dialog_.ImportTable;
        ConnectToAccessDB();
    } else if (s_.typeFormat == Odbc) {
        const auto chosen = AskOdbcConnection(
            connectString_.isEmpty() ? dialog_.ConnectString : connectString_, this);
        if (!chosen) return;
        connectString_ = *chosen;
        sourceTable_ = dialog_.ImportTable;
        ConnectToODBC();
    } else {
        const QStringList filters = {"Text Files (*.txt)", "CSV Files (*.csv)",
                                     "Paradox Tables (*.DB)", "DBase Tables (*.DBF)",
                                     "All Files (*.*)"};
        // Preselects the filter for the format: Paradox uses the third entry, dBase the fourth,
        // any other format the text filter.
        QString filter = filters[s_.typeFormat == Paradox ? 2 : s_.typeFormat == DBase ? 3 : 0];
        const QString name =
            QFileDialog::getOpenFileName(this, "Open File", fileName_, filters.join(";;"), &filter);
        // Setting the text fires EdtFileNameChange, which loads the file.
        if (!name.isEmpty()) EdtFileName->setText(name);
    }
}

void TFrmDBImport::lstTablesChange(int index) {
    sourceTable_ = lstTables->itemText(index);
    UpdateControls();
}

void TFrmDBImport::LBoxTablesClick(int row) {
    // Ignores rows set while filling and a cleared list (row -1).
    if (filling_ || row < 0) return;
    const QString table = LBoxTables->item(row)->text();
    if (table.compare(target_.table, Qt::CaseInsensitive) == 0) return;
    const QString previous = target_.table;
    target_.table = table;
    try {
        OpenTarget();
    } catch (const std::exception& e) {
        ui::ShowWarning(QString("Cannot open table %1, Error message : %2").arg(table, e.what()),
                        this);
        // The previous table is reopened and reselected under filling_, so the list does not fire
        // this handler again.
        target_.table = previous;
        OpenTarget();
        filling_ = true;
        const auto same = LBoxTables->findItems(previous, Qt::MatchFixedString);
        if (!same.isEmpty()) LBoxTables->setCurrentItem(same.first());
        filling_ = false;
        return;
    }
    // The mapping is rebuilt for the new table's fields.
    NewTargetSetting();
    UpdateControls();
}

void TFrmDBImport::NewTargetSetting() {
    // Only the source format survives; mapping, layout and markers return to the default for the
    // target's fields.
    const int format = s_.typeFormat;  // the source stays as chosen
    SetDefaultSetting();
    s_.typeFormat = format;
    FillDBFields();
}

// Navigation ---------------------------------------------------------------

void TFrmDBImport::BtnNextClick() {
    const int page = NbkFormats->currentIndex();
    // Leaving the table page always resets the setting to the chosen target, even when the table
    // is unchanged.
    if (page == importwizard::IdxSelectTablePage) NewTargetSetting();
    NbkFormats->setCurrentIndex(NextPage(page, s_.typeFormat));
    UpdateNavigButtons();
}

void TFrmDBImport::BtnPrevClick() {
    NbkFormats->setCurrentIndex(
        PreviousPage(NbkFormats->currentIndex(), s_.typeFormat, firstPage_));
    UpdateNavigButtons();
}

void TFrmDBImport::UpdateControls() {
    // Setting the controls fires their signals; filling_ keeps the separator handler from
    // rewriting s_ meanwhile.
    filling_ = true;
    // A format missing from the combo (findData gives -1) shows the first entry.
    CBoxTypeFormat->setCurrentIndex(std::max(0, CBoxTypeFormat->findData(s_.typeFormat)));
    const TSeparatorBoxes boxes = SeparatorBoxesOf(s_.separators);
    CBoxComma->setChecked(boxes.comma);
    CBoxSpace->setChecked(boxes.space);
    CBoxTab->setChecked(boxes.tab);
    CBoxSemiColon->setChecked(boxes.semicolon);
    CBoxOther->setChecked(boxes.other);
    EdtOther->setText(boxes.other ? QString(boxes.otherChar) : QString());
    CBoxDelimiter->setCurrentIndex(s_.delimiter);
    filling_ = false;
    UpdateNavigButtons();
}

void TFrmDBImport::UpdateNavigButtons() {
    const int page = NbkFormats->currentIndex();
    // The fixed-width page has its own character grid, so the common preview is hidden there.
    const bool characters = page == importwizard::IdxFixPage;
    LblPreview->setVisible(!characters);
    PreviewGrid->setVisible(!characters);
    switch (page) {
        case importwizard::IdxSelectTablePage:
            UpdateDstTablePreview();
            break;
        case importwizard::IdxSelectTypePage:
            if (IsTableFormat(s_.typeFormat)) {
                LblPreview->setText("Table preview");
                if (loaded_)
                    UpdateTablePreview();
                else
                    SetGrid({}, {}, kTableColumnWidth);
            } else {
                LblPreview->setText("File preview  :");
                UpdateTextLinesPreview();
            }
            break;
        case importwizard::IdxVarPage:
            UpdateVarPreview();
            break;
        case importwizard::IdxFixPage:
            UpdateFixPreview();
            break;
        default:
            UpdateMappingPreview();
            break;
    }
    EnableButtons();
}

void TFrmDBImport::EnableButtons() {
    TNavigState state;
    state.page = NbkFormats->currentIndex();
    state.firstPage = firstPage_;
    state.format = s_.typeFormat;
    state.loaded = loaded_;
    state.nextAllowed = nextAllowed_;
    // On the mapping page Finish depends on the headers shown, as counted by DisplayFieldNames;
    // elsewhere on any column in s_ having a field.
    state.assigned = NbkFormats->currentIndex() == importwizard::IdxLastPage
                         ? assigned_
                         : std::any_of(s_.columns.begin(), s_.columns.end(),
                                       [](const TImportColumn& c) { return !c.field.isEmpty(); });
    state.targetOpen = targetOpen_;
    state.tableListEmpty = lstTables->count() == 0;
    const TNavigButtons b = NavigButtons(state);
    BtnPrev->setEnabled(b.back);
    BtnNext->setEnabled(b.next);
    BtnFinish->setEnabled(b.finish);
    BtnSaveSetting->setEnabled(b.saveSetting);
    BtnSettings->setEnabled(b.settings);
    BtnAdvanced->setEnabled(b.advanced);
    lstTables->setEnabled(b.tableList);
    LbllstTables->setEnabled(b.tableList);
}

// Previews -----------------------------------------------------------------

void TFrmDBImport::SetGrid(const QStringList& headers, const QList<QStringList>& rows, int width) {
    // Each call clears items and headers and rebuilds them; a row with more values than headers is
    // cut: 120 values under 100 headers show 100.
    PreviewGrid->clear();
    PreviewGrid->horizontalHeader()->setStretchLastSection(false);
    PreviewGrid->horizontalHeader()->show();
    PreviewGrid->setColumnCount(int(headers.size()));
    PreviewGrid->setHorizontalHeaderLabels(headers);
    PreviewGrid->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size() && c < headers.size(); ++c)
            PreviewGrid->setItem(r, c, new QTableWidgetItem(rows[r][c]));
    for (int c = 0; c < headers.size(); ++c) PreviewGrid->setColumnWidth(c, width);
}

void TFrmDBImport::UpdateTextLinesPreview() {
    QList<QStringList> rows;
    // Each raw line fills one stretched column without a header.
    for (const QString& line : lines_) rows << QStringList{line};
    SetGrid({QString()}, rows, kTableColumnWidth);
    PreviewGrid->horizontalHeader()->setStretchLastSection(true);
    PreviewGrid->horizontalHeader()->hide();
}

void TFrmDBImport::UpdateVarPreview() {
    const QChar delimiter = TextLayoutOf(s_).delimiter;
    QList<QStringList> rows;
    for (const QString& line : lines_) rows << SplitDelimited(line, s_.separators, delimiter);
    SetGrid(QStringList(kTextColumns, QString()), rows, kTextColumnWidth);
}

void TFrmDBImport::UpdateHtmlPreview() {
    QList<QStringList> rows;
    for (const QString& line : lines_) rows << SplitHtml(line);
    SetGrid(QStringList(kTextColumns, QString()), rows, kTextColumnWidth);
}

void TFrmDBImport::UpdateFixPreview() {
    // The markers pointer is set again on every call, after the lines.
    FixedPreviewGrid->SetLines(lines_);
    FixedPreviewGrid->SetMarkers(&markers_);
}

void TFrmDBImport::UpdateTablePreview() {
    try {
        // The source table is opened again for every preview and closed when the reader goes.
        auto reader = OpenSourceTable(s_.typeFormat, SourcePath(), sourceTable_);
        const TTablePreview preview = ReadTablePreview(*reader);
        SetGrid(preview.names, preview.rows, kTableColumnWidth);
        nextAllowed_ = true;
    } catch (const std::exception&) {
        SetGrid({}, {}, kTableColumnWidth);
        // A failed table counts as not loaded, so Next stays disabled until another source is
        // chosen.
        nextAllowed_ = false;
        loaded_ = false;
        ui::ShowError(QString("Error in accessing table %1, bad table or locked by another user.")
                          .arg(SourceTableName()),
                      this);
    }
}

void TFrmDBImport::UpdateDstTablePreview() {
    LblPreview->setText("Table preview");
    if (!targetOpen_) {
        SetGrid({}, {}, kTableColumnWidth);
        return;
    }
    // Shows the chosen target table on the table page.
    const TTablePreview preview = TargetPreview(*target_.db, target_.table);
    SetGrid(preview.names, preview.rows, kTableColumnWidth);
}

void TFrmDBImport::UpdateMappingPreview() {
    // Cleared so that only the fixed-width format has spans for DisplayFieldNames and the mapping.
    spans_.clear();
    switch (s_.typeFormat) {
        case Delimited:
            UpdateVarPreview();
            break;
        case HtmlTags:
            UpdateHtmlPreview();
            break;
        case Fixed: {
            spans_ = UpdateColWidthsFromBreaks(markers_, lines_);
            QList<QStringList> rows;
            for (const QString& line : lines_) {
                QStringList row;
                // Each line is cut at the marker spans: a span starting at 5, 8 wide gives
                // characters 5 to 12.
                for (const TColumnSpan& span : spans_) row << line.mid(span.start, span.width);
                rows << row;
            }
            SetGrid(QStringList(spans_.size(), QString()), rows, kTextColumnWidth);
            for (int c = 0; c < spans_.size(); ++c)
                PreviewGrid->setColumnWidth(c, spans_[c].width * charWidth_);
            break;
        }
        default:
            UpdateTablePreview();
            break;
    }
    DisplayFieldNames();
    // Column 0 is picked so the field combo and date combo match a column at once.
    PreviewGridMouseDown(0);
}

void TFrmDBImport::DisplayFieldNames() {
    const QStringList headers = importwizard::DisplayFieldNames(
        s_, PreviewGrid->columnCount(), s_.typeFormat == Fixed ? &spans_ : nullptr);
    PreviewGrid->setHorizontalHeaderLabels(headers);
    // Keeps whether any header shows an assigned field, for EnableButtons on the mapping page.
    assigned_ = AnyAssigned(headers);
}

// Mapping ------------------------------------------------------------------

void TFrmDBImport::PreviewGridMouseDown(int column) {
    // Works only on the mapping page and for an existing column.
    if (NbkFormats->currentIndex() != importwizard::IdxLastPage || column < 0 ||
        column >= PreviewGrid->columnCount())
        return;
    column_ = column;
    PreviewGrid->selectColumn(column);
    const QTableWidgetItem* header = PreviewGrid->horizontalHeaderItem(column);
    // A column without a header item shows the ignored entry; text not in the combo (-1) leaves it
    // with no entry.
    ComBoxDBFields->setCurrentIndex(ComBoxDBFields->findText(header ? header->text() : kIgnored));
    ShowDateType();
}

void TFrmDBImport::ShowDateType() {
    // value() gives an empty column for an index past the setting's columns, which hides the date
    // combo.
    const QString field = s_.columns.value(column_).field;
    const bool date = !field.isEmpty() && dateFields_.contains(field, Qt::CaseInsensitive);
    ComBoxDateType->setVisible(date);
    // A negative stored order shows the first date order.
    if (date) ComBoxDateType->setCurrentIndex(std::max(0, s_.columns[column_].dateOrder));
}

void TFrmDBImport::ComBoxDBFieldsChange(int index) {
    const QString entry = ComBoxDBFields->itemText(index);
    // A span is passed only for the fixed-width format and a column that has one.
    const TColumnSpan* span =
        s_.typeFormat == Fixed && column_ < spans_.size() ? &spans_[column_] : nullptr;
    AssignColumn(s_, column_, entry, dateFields_.contains(entry, Qt::CaseInsensitive), span);
    DisplayFieldNames();
    ShowDateType();
    EnableButtons();
}

void TFrmDBImport::ComBoxDateTypeChange(int index) {
    // A date order for a column beyond the setting's columns is dropped.
    if (column_ < s_.columns.size()) s_.columns[column_].dateOrder = index;
}

// Separators ---------------------------------------------------------------

void TFrmDBImport::CBoxCommaClick() {
    // Runs for the boxes and for every keystroke in EdtOther, but not while UpdateControls sets
    // them.
    if (filling_) return;
    TSeparatorBoxes boxes;
    boxes.comma = CBoxComma->isChecked();
    boxes.space = CBoxSpace->isChecked();
    boxes.tab = CBoxTab->isChecked();
    boxes.semicolon = CBoxSemiColon->isChecked();
    boxes.other = CBoxOther->isChecked();
    // Only the first character counts: "|;" gives '|'.
    if (!EdtOther->text().isEmpty()) boxes.otherChar = EdtOther->text().at(0);
    s_.separators = SeparatorString(boxes);
    RereadVarPreview();
}

void TFrmDBImport::CBoxDelimiterChange(int index) {
    s_.delimiter = index;
    RereadVarPreview();
}

// The records themselves follow the separators and the quote: a line break
// inside a quoted value is no record's end.
void TFrmDBImport::RereadVarPreview() {
    // Lines are re-read only when a text file is loaded; otherwise the preview is rebuilt from the
    // lines it already has.
    if (loaded_ && IsText(s_.typeFormat)) lines_ = PreviewLines(fileName_, s_);
    UpdateVarPreview();
}

// Settings and Finish ------------------------------------------------------

void TFrmDBImport::BtnSettingsClick() {
    // The settings list works on the same settings file object, so a deletion there is seen by
    // later reads.
    TFrmImpSettings settings(*ini_, this);
    settings.OnDeleted = [this](const QString& name) {
        const qsizetype join = windowTitle().indexOf(kCaptionJoin);
        // Deleting the setting in use strips " - name" from the title.
        if (name == settingName_ && join >= 0) setWindowTitle(windowTitle().left(join));
    };
    // A cancel, or acceptance without a selection, changes nothing.
    if (settings.exec() != QDialog::Accepted || settings.Selected().isEmpty()) return;
    settingName_ = settings.Selected();
    if (!dialog_.ImportCaption.isEmpty())
        setWindowTitle(dialog_.ImportCaption + kCaptionJoin + settingName_);
    const int before = s_.typeFormat;
    ReadSetting(settingName_);
    // A text setting reads the preview lines again with its own layout, from the current file.
    if (IsText(s_.typeFormat)) {
        lines_ = PreviewLines(fileName_, s_);
    } else if (s_.typeFormat != before) {
        // A setting of another source: that source is still to be chosen.
        loaded_ = nextAllowed_ = false;
        lstTables->clear();
    }
    ShowSourceControls();
    UpdateControls();
}

void TFrmDBImport::BtnSaveSettingClick() {
    const auto typed = AskSettingName({"New Setting", "Type in the name of the new setting:",
                                       "You must type at least 1 caracter.", true},
                                      settingName_, this);
    if (!typed) return;
    const QString name = *typed;
    if (!dialog_.ImportCaption.isEmpty())
        setWindowTitle(dialog_.ImportCaption + kCaptionJoin + name);
    settingName_ = name;
    SaveSetting(name);
}

void TFrmDBImport::BtnAdvancedClick() {
    // False when the user cancelled; the key flag tells the dialog whether the table has an update
    // key.
    if (!EditImportAdvanced(s_, IsTableFormat(s_.typeFormat), this, !keyed_)) return;
    if (IsText(s_.typeFormat)) lines_ = PreviewLines(fileName_, s_);
    if (s_.typeFormat != Odbc) UpdateControls();
}

// The mapping as the mapping page leaves it: a fixed-width column takes its
// place from the markers, and no column past a table's fields is assigned.
void TFrmDBImport::FitMappingToSource() {
    if (s_.typeFormat == Fixed) {
        spans_ = UpdateColWidthsFromBreaks(markers_, lines_);
        importwizard::DisplayFieldNames(s_, int(spans_.size()), &spans_);
    } else if (IsTableFormat(s_.typeFormat)) {
        try {
            // Only the table's field count is needed, so a reader is opened just for it.
            const int fields =
                OpenSourceTable(s_.typeFormat, SourcePath(), sourceTable_)->FieldCount();
            importwizard::DisplayFieldNames(s_, fields, nullptr);
        } catch (const std::exception&) {
            // The run reports the table it cannot read.
        }
    }
}

void TFrmDBImport::DoImport() {
    FitMappingToSource();
    // The run works on a copy of the options that points at the wizard's own target, which may be
    // another table than the caller's.
    TDBImportDialog options = dialog_;
    options.DataSet = &target_;
    auto run = options.MakeRun(s_, dateFields_);
    run->format = FormatCharactersOf(s_);
    std::unique_ptr<TImportSource> source;
    try {
        if (IsText(s_.typeFormat))
            source = std::make_unique<TTextImportSource>(fileName_, TextLayoutOf(s_));
        else
            source = std::make_unique<TTableImportSource>(
                OpenSourceTable(s_.typeFormat, SourcePath(), sourceTable_), s_.oemConvert);
    } catch (const EImportRead& e) {
        // A source that cannot be opened still goes to the run, which reports the message through
        // it.
        source = std::make_unique<TUnreadableSource>(e.Message());
    }
    std::unique_ptr<TImpFrmGauge> gauge;
    // Without progress the gauge is null, and BindImportPrompts gets a null pointer.
    if (dialog_.ShowProgress) gauge = std::make_unique<TImpFrmGauge>(this);
    BindImportPrompts(*run, gauge.get(), this);
    run->Execute(*source);
    // Counts across Finishes while the wizard stays open.
    imported_ += run->Imported();
}

void TFrmDBImport::BtnFinishClick() {
    DoImport();
    const bool odbc = s_.typeFormat == Odbc;
    // Table-list sources remember their path and table; a file remembers only its name and keeps
    // the last table as it was.
    if (HasTableList(s_.typeFormat))
        SaveLastSource(*ini_, SourcePath(), sourceTable_, odbc);
    else
        SaveLastSource(*ini_, fileName_, LastTable(*ini_), false);
    // The setting just used is saved under the reserved name that Prepare loads next time.
    SaveSetting(kLastSetting);
    // Otherwise the wizard stays open for another import, with the buttons refreshed.
    if (dialog_.QuitAfterImport)
        accept();
    else
        UpdateNavigButtons();
}

}  // namespace quenadmin
