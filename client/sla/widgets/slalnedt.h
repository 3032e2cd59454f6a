// TSSLALineEdit: the "SLA Detail Line" dialog. It edits one covered resource
// or call type of an SLA (its comments, hours and cost), or only shows it.
// Its "OK" button is btAdd.
#pragma once

#include "client/sla/widgets/slalinedialog.h"
#include "ui_slalnedt.h"

class TSSLALineEdit : public TSlaLineDialog, public Ui::TSSLALineEdit {
    Q_OBJECT
public:
    // editing: the line is being edited (else only shown); resourceLine: a
    // covered resource (else a call type).
    TSSLALineEdit(TLoginContext& context, TDataSource* line, Tswdbnavigator* navigator,
                  bool editing, bool resourceLine, QWidget* parent = nullptr);

    void btAddClick();
    void reject() override;

private:
    bool editing_;
    bool resourceLine_;
};
