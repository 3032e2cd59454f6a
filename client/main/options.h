// Tsoptions: the "Quenrix System Options" window. It edits its own copy of
// the settings row (TSystemOptions) page by page and keeps the list of
// inventory reports (qxinvrep). "Save Options" writes what changed; closing
// with changes asks whether to save them.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>

#include "client/main/systemoptions.h"
#include "framework/databinding/datasource.h"
#include "platform/odbc/dataset.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;
class TDataGrid;
class THKWDBReference;
class TLoginContext;
class Tswdbnavigator;

class Tsoptions : public QWidget {
    Q_OBJECT
public:
    explicit Tsoptions(TLoginContext& context, QWidget* parent = nullptr);
    ~Tsoptions() override;

    TSystemOptions Options;
    TDataSource SystemParams;  // of Options.Settings
    TOEDataSet TInvReps;
    TDataSource InvReps;

    QPushButton* SpeedButton2;  // "Save Options"
    QTabWidget* PageControl1;
    QLineEdit* DCDBEdit1;  // wallpaper
    QToolButton* DCDBEdit1Button;
    QLineEdit* DCDBEdit2;  // remote-control program
    QToolButton* DCDBEdit2Button;
    THKWDBReference* DefClient;
    QComboBox* CmbOstwickDsn;
    QComboBox* CmbPgPort;
    QLineEdit* EdOstwickPwd;
    TDataGrid* dxDBGrid1;
    Tswdbnavigator* navInvReps;

    // Handlers.
    void FormShow();
    void SpeedButton2Click();
    void DCDBEdit1Button1Click();
    void DCDBEdit2Button1Click();
    void InvRepsStateChange();

    // The file dialogs' filters.
    static QString PictureFilter();
    static QString ProgramFilter();
    static QString ReportFilter();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BindSettings();
    void SetUpInventoryReports();
    void ChoosePath(const QString& column, const QString& filter, bool programs);

    TLoginContext& context_;
    bool shown_ = false;
};
