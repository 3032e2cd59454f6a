// TFrmDBImport: the import wizard. The administrator picks the source (a
// text file, a dBase or Paradox table, an Access table or an ODBC table),
// describes a text file's layout, assigns source columns to the target's
// fields, keeps the whole description as a named setting, and Finish runs
// the import (TImportRun) with its progress dialog.
//
//   TFrmDBImport wizard(dialog);   // a checked TDBImportDialog
//   wizard.Show();                 // modal
#pragma once

#include <QDialog>
#include <memory>

#include "admin/importexport/columnmarkers.h"
#include "admin/importexport/dbimportdialog.h"
#include "admin/importexport/importsetting.h"
#include "admin/importexport/importvalue.h"
#include "admin/importexport/importwizardrules.h"
#include "ui_frmdbimport.h"

class TIniFile;

namespace quenadmin {

class TFrmDBImport : public QDialog, public Ui::TFrmDBImport {
    Q_OBJECT
public:
    explicit TFrmDBImport(const TDBImportDialog& dialog, QWidget* parent = nullptr);
    ~TFrmDBImport() override;

    // Prepares the wizard and shows it modally.
    int Show();
    // The same without waiting.
    void Prepare();

    const TImportSetting& Setting() const { return s_; }
    const TColumnMarkers& Markers() const { return markers_; }
    QString SettingName() const { return settingName_; }
    QString TargetTable() const { return target_.table; }
    qint64 Imported() const { return imported_; }  // by every Finish so far
    int CurrentColumn() const { return column_; }

    void SetDefaultSetting();
    // Raises EError when the setting does not read (see ReadImportSetting).
    void ReadSetting(const QString& name);
    void SaveSetting(const QString& name);
    void FillDBFields();
    void UpdateControls();
    void UpdateNavigButtons();

private:
    void OpenTarget();
    // The default setting of a new target, the source's format kept.
    void NewTargetSetting();
    void ConnectToSourceTable();
    void ConnectToAccessDB();
    void ConnectToODBC();
    void ShowSourceControls();
    void FillTableList(const QStringList& names);
    QString SourcePath() const;
    QString SourceTableName() const;

    void BtnNextClick();
    void BtnPrevClick();
    void BtnFinishClick();
    void BtnBrowseFilesClick();
    void BtnSettingsClick();
    void BtnSaveSettingClick();
    void BtnAdvancedClick();
    void CBoxTypeFormatChange(int index);
    void EdtFileNameChange();
    void LoadNewFile();
    void CBoxCommaClick();
    void CBoxDelimiterChange(int index);
    void lstTablesChange(int index);
    void LBoxTablesClick(int row);
    void PreviewGridMouseDown(int column);
    void ComBoxDBFieldsChange(int index);
    void ComBoxDateTypeChange(int index);
    void FitMappingToSource();
    void DoImport();

    void EnableButtons();
    void ShowDateType();
    void DisplayFieldNames();
    void SetGrid(const QStringList& headers, const QList<QStringList>& rows, int width);
    void UpdateTextLinesPreview();
    void UpdateVarPreview();
    void RereadVarPreview();
    void UpdateHtmlPreview();
    void UpdateFixPreview();
    void UpdateMappingPreview();
    void UpdateTablePreview();
    void UpdateDstTablePreview();

    TDBImportDialog dialog_;
    TImportDataSet target_;
    QList<TImportField> fields_;
    QStringList dateFields_;
    bool keyed_ = true;  // the target has a key to update by
    std::unique_ptr<TIniFile> ini_;
    TImportSetting s_;
    TColumnMarkers markers_;
    QList<TColumnSpan> spans_;  // the mapping grid's columns, fixed format
    QStringList lines_;         // preview lines of a text source
    QString fileName_, accessFile_, connectString_, sourceTable_, settingName_;
    int firstPage_ = importwizard::IdxSelectTypePage;
    int charWidth_ = 8;
    int column_ = 0;
    bool loaded_ = false, nextAllowed_ = false, assigned_ = false, targetOpen_ = false;
    bool filling_ = false;
    qint64 imported_ = 0;
};

}  // namespace quenadmin
