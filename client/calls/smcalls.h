// TSimilarCalls: finds earlier calls that resemble the active call ("Find
// Similar Calls"): same client, department or contact, same call type, open
// or closed, and keywords in the problem or its resolution. The lower grid
// shows the actions of the call chosen; a double click opens that call.
#pragma once

#include <QWidget>

#include "framework/databinding/datasource.h"
#include "platform/odbc/dataset.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class TCallWindowHost;
class TDataGrid;
class TLoginContext;

class TSimilarCalls : public QWidget {
    Q_OBJECT
public:
    TSimilarCalls(TLoginContext& context, TCallWindowHost& host, QWidget* parent = nullptr);

    void FormShow();
    void Button1Click();
    void SpeedButton2Click();
    void DBGrid1DblClick();
    void TSimilarCallsAfterScroll();

    TOEDataSet OSimilarCalls;
    TOEDataSet TSimilarCallsActions;
    TDataSource SimilarCalls;
    TDataSource SimilarCallsActions;

    QGroupBox* RGClients;
    QGroupBox* RGCallTypes;
    QGroupBox* RGCallStatus;
    QButtonGroup* Clients;
    QButtonGroup* CallTypes;
    QButtonGroup* CallStatus;
    QLineEdit* pdkeyword;
    QLineEdit* prkeyword;
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    QPushButton* Button1;
    QPushButton* SpeedButton2;
    TDataGrid* DBGrid1;
    TDataGrid* DBGrid2;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    TLoginContext& context_;
    TCallWindowHost& host_;
    bool shown_ = false;
    QString client_, department_, contact_, major_, minor_;
};
