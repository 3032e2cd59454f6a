// TCMMajMinType: the "Change Management Types" window: the major change
// types (qxcmmajr) on one page and the minor types of the current major
// (qxcmminr) on the other, each page shown only to a user with its right,
// with its own record navigator shown while its page is the active one. A
// user with neither right is told so and the window closes.
#pragma once

#include "framework/databinding/datasource.h"
#include "framework/forms/widgets/modulewindow.h"
#include "platform/odbc/dataset.h"
#include "ui_cmprobty.h"

class TMajorMinorPages;

class TCMMajMinType : public TModuleWindow, public Ui::TCMMajMinType {
    Q_OBJECT
public:
    TCMMajMinType(TLoginContext& context, TWindowHost* host, QWidget* parent = nullptr);
    ~TCMMajMinType() override;

    TOEDataSet OMajors;
    TOEDataSet OMinors;
    TDataSource Majors;
    TDataSource Minors;

protected:
    void FirstShow() override;

private:
    TMajorMinorPages* pages_;
};
