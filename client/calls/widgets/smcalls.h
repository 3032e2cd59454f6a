// TSimilarCalls: finds earlier calls that resemble the active call ("Find
// Similar Calls"): same client, department or contact, same call type, open
// or closed, and keywords in the problem or its resolution. The lower grid
// shows the actions of the call chosen; a double click opens that call.
#pragma once

#include "framework/databinding/datasource.h"
#include "framework/forms/widgets/modulewindow.h"
#include "platform/odbc/dataset.h"
#include "ui_smcalls.h"

class QButtonGroup;

class TSimilarCalls : public TModuleWindow, public Ui::TSimilarCalls {
    Q_OBJECT
public:
    TSimilarCalls(TLoginContext& context, TWindowHost* host, QWidget* parent = nullptr);
    ~TSimilarCalls() override;

    void Button1Click();
    void SpeedButton2Click();
    void DBGrid1DblClick();
    void TSimilarCallsAfterScroll();

    TOEDataSet OSimilarCalls;
    TOEDataSet TSimilarCallsActions;
    TDataSource SimilarCalls;
    TDataSource SimilarCallsActions;

    QButtonGroup* Clients;
    QButtonGroup* CallTypes;
    QButtonGroup* CallStatus;

protected:
    void FirstShow() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString client_, department_, contact_, major_, minor_;
};
