// TFrmDBExport: the export wizard. The administrator picks the output format
// and file, the text layout and the fields and their order, sees the output
// in a preview, keeps the whole as a named setting of the settings file, and
// Finish writes the file (TExportRun) with its progress dialog.
//
//   TFrmDBExport wizard(db, "F", "qxcalls");
//   wizard.IniFile = "test";
//   wizard.Show();   // modal
#pragma once

#include <QDialog>
#include <QMap>
#include <functional>
#include <memory>

#include "admin/importexport/exportline.h"
#include "admin/importexport/exportsettings.h"
#include "admin/importexport/exportwizardrules.h"
#include "ui_frmdbexport.h"

class THdbc;
class TIniFile;

namespace quenadmin {

class TFrmDBExport : public QDialog, public Ui::TFrmDBExport {
    Q_OBJECT
public:
    TFrmDBExport(THdbc& db, const QString& dbKind, const QString& table, QWidget* parent = nullptr);
    ~TFrmDBExport() override;

    // Prepares the wizard and shows it modally.
    int Show();
    // The same without waiting (tests drive it).
    void Prepare();

    const TExportSettings& Settings() const { return s_; }
    QString SettingName() const { return settingName_; }
    // The rows of the text preview made so far (the others are made when
    // they come into view).
    int PreviewRowsRendered() const;

    // What the export dialog component passes on.
    QString ExportCaption = QStringLiteral("Export Data");
    QString IniFile;  // the settings file; none: no settings kept
    bool LoadLastSetting = true;
    bool ShowProgress = true;
    bool ShowSummary = true;
    bool QuitAfterExport = false;
    QString ExportFile;       // the file name proposed
    QStringList OtherFields;  // added after the table's fields when they are fields
    TFieldExportHook BeforeFieldExport;
    std::function<void(QString& line, bool& cancelRecord, bool& cancelExport)> BeforeRecordExport;
    // True hides a field from the default selection, or a format (1 to 5).
    std::function<bool(const QString& table, const QString& field)> FilterField;
    std::function<bool(const QString& table, int format)> FilterType;

    void SetDefaultSetting();
    void UpdateControls();
    void UpdateNavigButtons();
    void UpdateFieldsListsButtons();
    void UpdatePreview();
    // Reads a saved setting into the wizard; raises EError with what the
    // user is told (the default setting is then in force).
    void ReadSetting(const QString& name);
    // The advanced dialog's choices put into force.
    void ApplyAdvanced(const TExportSettings& chosen);

private:
    void BtnNextClick();
    void BtnPrevClick();
    void BtnFinishClick();
    void BtnAdvancedClick();
    void BtnSettingsClick();
    void BtnSaveSettingClick();
    void SaveSetting(const QString& name);
    void SetSettingCaption();
    void PreviewGridTopLeftChanged();
    void BtnBrowseFilesClick();
    void BtnBrowseHtmlClick();
    void CBoxTypeFormatChange(int index);
    void NbkFormatsPageChanged(int page);
    void EdtFileNameChange();
    void SeparatorClick();
    void CBoxDelimiterClick(int index);
    void MoveFields(bool include, bool all);
    void MoveSelected(int (exportwizard::TFieldLists::*move)(int));
    void LBoxFixedFieldsClick();
    void MEdtSizeChange(int value);
    void BtnDefaultFieldClick();
    void BtnDefaultAllClick();
    void FillLists();
    static std::vector<int> SelectedRows(QListWidget* list);

    THdbc& db_;
    QString dbKind_;
    QString table_;
    TExportSettings s_;
    exportwizard::TFieldLists lists_;
    QMap<QString, int> defaultWidths_;
    QStringList tableFields_;  // every field of the table, in its order
    QString fileName_;
    std::unique_ptr<TIniFile> ini_;
    QString settingName_;
    exportwizard::TPreviewRecords preview_;
    std::vector<bool> rendered_;  // per preview row
    int firstPage_ = 1;           // the page that chooses the format
    bool filling_ = false;
};

}  // namespace quenadmin
