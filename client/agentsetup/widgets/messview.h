// TfrmMessageView: the "Message Viewer", the outgoing-message queue
// (qxoutmes) read-only, for one user or, under "*ALL USERS", every row
// (messages to client contacts have no user and show only there). The queue
// is read when an entry is chosen; choosing it again shows new rows. The
// rows are read as messagequeue.h says.
#pragma once

#include "framework/databinding/datasource.h"
#include "framework/forms/widgets/modulewindow.h"
#include "platform/odbc/dataset.h"
#include "ui_messview.h"

class TfrmMessageView : public TModuleWindow, public Ui::TfrmMessageView {
    Q_OBJECT
public:
    static constexpr int kExitFromRight = 69;

    TfrmMessageView(TLoginContext& context, TWindowHost* host, QWidget* parent = nullptr);
    ~TfrmMessageView() override;

    TOEDataSet TOutMes;
    TDataSource OutMes;

    void cbUsersChange();
    void FormResize();

protected:
    void FirstShow() override;
    void resizeEvent(QResizeEvent* event) override;
};
