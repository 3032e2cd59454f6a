// TfrmCallAction: the "Call Action" dialog. It is the insertion form of the
// call window's actions navigator: it adds one action to the call's history
// (numbered and checked by the navigator, audited, and announced to the
// client by e-mail as the contact's e-mail system says), or shows an existing
// action with only "OK".
//
//   nav->InsertionForm = [nav](QWidget* parent, TDataSource* source) {
//       return new TfrmCallAction(source, nav, parent);
//   };
#pragma once

#include <QDialog>
#include <QString>

#include "ui_callaction.h"

class TWindowHost;
class TDataSource;
class TLoginContext;
class TOEDataSet;
class Tswdbnavigator;

class TfrmCallAction : public QDialog, public Ui::TfrmCallAction {
    Q_OBJECT
public:
    // source: the call's actions, positioned on the action to show or being
    // inserted; navigator: the actions navigator, which writes a new action;
    // host: the call window's host (its layouts and active call), if any.
    TfrmCallAction(TLoginContext& context, TDataSource* source, Tswdbnavigator* navigator,
                   QWidget* parent = nullptr, TWindowHost* host = nullptr);
    ~TfrmCallAction() override;

    void FormShow();
    void btOKClick();
    void btCancelClick();

    // The client's e-mail option for call actions after FormShow: "A"
    // always, "O" the operator chooses, "N" never.
    QString EmailOption() const { return emailOption_; }

public Q_SLOTS:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool Inserting() const;
    TOEDataSet* Call() const;
    void ReadEmailSettings();

    TDataSource* source_;
    Tswdbnavigator* navigator_;
    TLoginContext& context_;
    TWindowHost* host_;
    QString emailOption_ = QStringLiteral("N");
    QString contactCode_;
    QString clientCode_;
    bool shown_ = false;
};
