// TSSLA: the "Service Level Agreements" window. The header holds the SLA's
// party (a client for a customer SLA, a vendor for a vendor SLA), validity,
// allowances with their grace and default hours; the pages below list the
// resources and call types it covers (unless it covers all of them), its
// linked files and the calls it is applied to. "Recalc" (while the header is
// edited) and every save or delete of a covered line store the total of the
// line costs; "Duplicate SLA" copies the SLA with its lines.
#pragma once

#include "framework/databinding/datasource.h"
#include "framework/forms/widgets/modulewindow.h"
#include "platform/odbc/dataset.h"
#include "ui_sla.h"

class TSSLA : public TModuleWindow, public Ui::TSSLA {
    Q_OBJECT
public:
    TSSLA(TLoginContext& context, TWindowHost* host, QWidget* parent = nullptr);
    ~TSSLA() override;

    TOEDataSet TSLAHeader;
    TOEDataSet TSLARSDetail;
    TOEDataSet TSLAPTDetail;
    TOEDataSet TSLAFiles;
    TOEDataSet TCallHistory;
    TDataSource SLAHeader;
    TDataSource SLARSDetail;
    TDataSource SLAPTDetail;
    TDataSource SLAFiles;
    TDataSource CallHistory;

    bool CanDuplicate = false;  // SLDUPE

    // Moves to the SLA (the call window opens the window on one).
    bool LocateSla(double slaNumber);
    void recalctotal();
    void btRecalcClick();
    void sbDuplicateSLAClick();
    void dxDBGrid1DblClick();
    void dxDBGrid3DblClick();
    void dxDBGrid4DblClick();

protected:
    void FirstShow() override;

private:
    void SetUpData();
    void BindHeader();
    void SetUpGrids();
    void SetUpNavigators();
    void SetUpLineNavigators();
    void OpenHeaders();
    void SLAHeaderDataChange();
    void SLAHeaderStateChange();
    void RxDBCBSLATYPEChange();
    void ShowParty(const QString& slaType);
    void UpdateDuplicate();
    double SlaNumber() const;
    void EditLine(Tswdbnavigator& navigator, bool resourceLine);

    int resourceLines_ = -1;
    int typeLines_ = -1;
};
