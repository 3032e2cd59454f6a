// TSSLAIssueType: the "SLA Issue Types" dialog, the insertion form of an
// SLA's covered call types: the major and minor type with the line's
// comments, hours and cost; "Add" saves the line.
#pragma once

#include "client/sla/widgets/slalinedialog.h"
#include "ui_slapt.h"

class TSSLAIssueType : public TSlaLineDialog, public Ui::TSSLAIssueType {
    Q_OBJECT
public:
    TSSLAIssueType(TLoginContext& context, TDataSource* line, Tswdbnavigator* navigator,
                   QWidget* parent = nullptr);

    void btAddClick();
};
