// TfrmListBookMarks: the "Bookmarks" window: the logged-in user's
// bookmarked calls, newest first; "Open" (or a double click) shows the call
// in a call window (through the window host).
#pragma once

#include "framework/databinding/datasource.h"
#include "framework/forms/widgets/modulewindow.h"
#include "platform/odbc/dataset.h"
#include "ui_bookmarklist.h"

class TfrmListBookMarks : public TModuleWindow, public Ui::TfrmListBookMarks {
    Q_OBJECT
public:
    TfrmListBookMarks(TLoginContext& context, TWindowHost* host, QWidget* parent = nullptr);
    ~TfrmListBookMarks() override;

    void sbOpenClick();
    void SpeedButton4Click();

    TOEDataSet OBookmarks;
    TDataSource Bookmarks;

protected:
    void FirstShow() override;
};
