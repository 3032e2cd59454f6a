// TfrmCMClose: the "Close Change Management Project" dialog: the status to
// close the project with, from the project statuses, and, where closing a
// project closes its open calls, the warning that it will.
#pragma once

#include <QDialog>
#include <QStringList>

#include "ui_cmclose.h"

class TLoginContext;

class TfrmCMClose : public QDialog, public Ui::TfrmCMClose {
    Q_OBJECT
public:
    explicit TfrmCMClose(TLoginContext& context, QWidget* parent = nullptr);

    // The code of the status chosen.
    QString ChosenStatus() const;

private:
    QStringList codes_;
};
