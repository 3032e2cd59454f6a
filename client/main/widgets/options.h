// Tsoptions: the "Quenrix System Options" window. It edits its own copy of
// the settings row (TSystemOptions) page by page and keeps the list of
// inventory reports (qxinvrep). "Save Options" writes what changed; closing
// with changes asks whether to save them.
#pragma once

#include <QString>

#include "client/main/systemoptions.h"
#include "framework/databinding/datasource.h"
#include "framework/forms/widgets/modulewindow.h"
#include "platform/odbc/dataset.h"
#include "ui_options.h"

class Tsoptions : public TModuleWindow, public Ui::Tsoptions {
    Q_OBJECT
public:
    explicit Tsoptions(TLoginContext& context, QWidget* parent = nullptr);
    ~Tsoptions() override;

    TSystemOptions Options;
    TDataSource SystemParams;  // of Options.Settings
    TOEDataSet TInvReps;
    TDataSource InvReps;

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
    void FirstShow() override { FormShow(); }
    bool HasUnsavedChanges() override;
    void SaveChanges() override { Options.Save(); }
    void DiscardChanges() override { Options.Drop(); }

private:
    void BindSettings();
    void SetUpInventoryReports();
    void ChoosePath(const QString& column, const QString& filter, bool programs);
};
