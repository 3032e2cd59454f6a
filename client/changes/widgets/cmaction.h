// TfrmCMAction: the "Change Management Action" dialog, the insertion form of
// the projects window's actions navigator: it adds or edits one action of
// the project (numbered, checked and written by the navigator, with an
// audit line), or, opened on an action by a double click, only shows it.
#pragma once

#include <QDialog>

#include "ui_cmaction.h"

class TDataSource;
class TLoginContext;
class TWindowHost;
class Tswdbnavigator;

class TfrmCMAction : public QDialog, public Ui::TfrmCMAction {
    Q_OBJECT
public:
    // source: the project's actions, on the action shown, edited or being
    // inserted; navigator: the actions navigator, which writes it.
    TfrmCMAction(TLoginContext& context, TDataSource* source, Tswdbnavigator* navigator,
                 QWidget* parent = nullptr, TWindowHost* host = nullptr);
    ~TfrmCMAction() override;

    void FormShow();
    void btOKClick();
    void btCancelClick();

public Q_SLOTS:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool Editing() const;

    TLoginContext& context_;
    TDataSource* source_;
    Tswdbnavigator* navigator_;
    TWindowHost* host_;
    bool shown_ = false;
};
