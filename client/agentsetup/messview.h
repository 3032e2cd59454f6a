// TfrmMessageView: the "Message Viewer", the outgoing-message queue
// (qxoutmes) read-only, for one user or, under "*ALL USERS", every row
// (messages to client contacts have no user and show only there). The queue
// is read when an entry is chosen; choosing it again shows new rows.
#pragma once

#include "client/reference/referencewindow.h"
#include "framework/databinding/datasource.h"
#include "platform/odbc/dataset.h"

class QComboBox;
class QPushButton;
class TDataGrid;
class TLoginContext;

class TfrmMessageView : public TReferenceWindow {
    Q_OBJECT
public:
    static constexpr int kExitFromRight = 69;

    TfrmMessageView(TLoginContext& context, TCallWindowHost* host, QWidget* parent = nullptr);
    ~TfrmMessageView() override;

    TOEDataSet TOutMes;
    TDataSource OutMes;

    QComboBox* cbUsers;
    TDataGrid* DBGrid1;
    QPushButton* sbExit;

    void FormShow();
    void cbUsersChange();
    void FormResize();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    TLoginContext& context_;
    bool shown_ = false;
};
