// TSSLALineEdit: the "SLA Detail Line" dialog. It edits one covered resource
// or call type of an SLA (its comments, hours and cost), or only shows it.
// Its "OK" button is btAdd.
#pragma once

#include <QDialog>

#include "ui_slalnedt.h"

class TDataSource;
class TLoginContext;
class Tswdbnavigator;

class TSSLALineEdit : public QDialog, public Ui::TSSLALineEdit {
    Q_OBJECT
public:
    // editing: the line is being edited (else only shown); resourceLine: a
    // covered resource (else a call type).
    TSSLALineEdit(TLoginContext& context, TDataSource* line, Tswdbnavigator* navigator,
                  bool editing, bool resourceLine, QWidget* parent = nullptr);

    void btAddClick();
    void reject() override;

private:
    TLoginContext& context_;
    TDataSource* line_;
    Tswdbnavigator* navigator_;
    bool editing_;
    bool resourceLine_;
};
