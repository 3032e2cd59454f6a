// The base of the dialogs that add or edit one line of an SLA (a covered
// resource or call type): the line they write through its navigator, and
// Cancel that drops what the dialog started on the line.
#pragma once

#include <QDialog>
#include <QString>

class TDataSource;
class TLoginContext;
class Tswdbnavigator;

class TSlaLineDialog : public QDialog {
    Q_OBJECT
public:
    TSlaLineDialog(TLoginContext& context, TDataSource* line, Tswdbnavigator* navigator,
                   QWidget* parent = nullptr)
        : QDialog(parent), context_(context), line_(line), navigator_(navigator) {}

    void reject() override;

protected:
    // The line's SLA number as the audit lines show it.
    QString SlaNumberText() const;

    TLoginContext& context_;
    TDataSource* line_;
    Tswdbnavigator* navigator_;
};
