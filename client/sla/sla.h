// TSSLA: the "Service Level Agreements" window. The header holds the SLA's
// party (a client for a customer SLA, a vendor for a vendor SLA), validity,
// allowances with their grace and default hours; the pages below list the
// resources and call types it covers (unless it covers all of them), its
// linked files and the calls it is applied to. "Recalc" (while the header is
// edited) and every save or delete of a covered line store the total of the
// line costs; "Duplicate SLA" copies the SLA with its lines.
#pragma once

#include <QWidget>

#include "framework/databinding/datasource.h"
#include "platform/odbc/dataset.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TCallWindowHost;
class TDataGrid;
class THKWDBReference;
class TLoginContext;
class Tswdbnavigator;

class TSSLA : public QWidget {
    Q_OBJECT
public:
    TSSLA(TLoginContext& context, TCallWindowHost* host, QWidget* parent = nullptr);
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

    Tswdbnavigator* swDBNavigator;
    Tswdbnavigator* swdbnavigator1;
    Tswdbnavigator* swdbnavCallTypes;
    Tswdbnavigator* swdbnavigator4;
    Tswdbnavigator* swdbnavigator2;
    QPushButton* btRecalc;
    QPushButton* sbDuplicateSLA;
    QPushButton* SpeedButton1;
    QLineEdit* EdSlaNumber;
    QComboBox* RxDBCBSLATYPE;
    QLabel* lbParty;
    THKWDBReference* SLAClient;
    THKWDBReference* SLAVendor;
    QLineEdit* EdCost;
    QLineEdit* EdRemainCost;
    QCheckBox* CbCvAllPt;
    QCheckBox* CbCvAllRes;
    QTabWidget* OvcNotebook1;
    TDataGrid* dxDBGrid1;
    TDataGrid* dxDBGrid2;
    TDataGrid* dxDBGrid4;
    TDataGrid* dxDBGrid3;

    bool CanDuplicate = false;  // SLDUPE

    void FormShow();
    // Moves to the SLA (the call window opens the window on one).
    bool LocateSla(double slaNumber);
    void recalctotal();
    void btRecalcClick();
    void sbDuplicateSLAClick();
    void dxDBGrid1DblClick();
    void dxDBGrid3DblClick();
    void dxDBGrid4DblClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void SetUpData();
    void BindHeader();
    void SetUpGrids();
    void SetUpNavigators();
    void SLAHeaderDataChange();
    void SLAHeaderStateChange();
    void RxDBCBSLATYPEChange();
    void ShowParty(const QString& slaType);
    void UpdateDuplicate();
    double SlaNumber() const;
    void EditLine(Tswdbnavigator& navigator, bool resourceLine);

    TLoginContext& context_;
    TCallWindowHost* host_;
    bool shown_ = false;
    int resourceLines_ = -1;
    int typeLines_ = -1;
};
