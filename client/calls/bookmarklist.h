// TfrmListBookMarks: the "Bookmarks" window: the logged-in user's
// bookmarked calls, newest first; "Open" (or a double click) shows the call
// in a call window.
#pragma once

#include <QWidget>
#include <memory>

#include "framework/databinding/datasource.h"
#include "platform/odbc/dataset.h"

class QPushButton;
class TCallWindowHost;
class TDataGrid;
class TLoginContext;
namespace Ui {
class TfrmListBookMarks;
}

class TfrmListBookMarks : public QWidget {
    Q_OBJECT
public:
    TfrmListBookMarks(TLoginContext& context, TCallWindowHost& host, QWidget* parent = nullptr);
    ~TfrmListBookMarks() override;

    void FormShow();
    void sbOpenClick();
    void SpeedButton4Click();

    TOEDataSet OBookmarks;
    TDataSource Bookmarks;
    TDataGrid* DBGrid1;
    QPushButton* sbOpen;
    QPushButton* SpeedButton4;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::TfrmListBookMarks> form_;
    TLoginContext& context_;
    TCallWindowHost& host_;
    bool shown_ = false;
};
