// The change-management windows that keep a table of codes with a
// description: "Change Management Priority Types" (qxcmprty), "Change
// Management Status Types" (qxcmsvty) and "Change Management Action Types"
// (qxcmacty, where a type the system needs cannot be deleted). They share
// one form and differ in their table, rights and title.
#pragma once

#include "framework/databinding/datasource.h"
#include "framework/forms/widgets/modulewindow.h"
#include "platform/odbc/dataset.h"
#include "ui_cmcodewindow.h"

// What one of the windows keeps.
struct TCMCodeTable {
    const char* Name;  // the window's name, as the main menu opens it
    const char* Caption;
    const char* EventKey;     // its rights and audit lines
    const char* Description;  // the description column
    void (*Prepare)(TOEDataSet& rows);
};

class TCMCodeWindow : public TModuleWindow, public Ui::TCMCodeWindow {
    Q_OBJECT
public:
    TCMCodeWindow(const TCMCodeTable& table, TLoginContext& context, TWindowHost* host,
                  QWidget* parent = nullptr);
    ~TCMCodeWindow() override;

    TOEDataSet OCodes;
    TDataSource Codes;

protected:
    void FirstShow() override;
};

class TCMPriorityType : public TCMCodeWindow {
    Q_OBJECT
public:
    TCMPriorityType(TLoginContext& context, TWindowHost* host, QWidget* parent = nullptr);
};

class TCMStatusType : public TCMCodeWindow {
    Q_OBJECT
public:
    TCMStatusType(TLoginContext& context, TWindowHost* host, QWidget* parent = nullptr);
};

// A type whose candelete is 'F' is required by the system: Delete refuses it.
class TCMActionType : public TCMCodeWindow {
    Q_OBJECT
public:
    TCMActionType(TLoginContext& context, TWindowHost* host, QWidget* parent = nullptr);
};
