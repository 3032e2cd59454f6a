// TfrmSaveBookMark: bookmarks the active call window's call with a comment
// for the logged-in user.
//
//   TfrmSaveBookMark d(context, callNumber, this);
//   d.exec();
#pragma once

#include <QDialog>

#include "ui_bookmarksave.h"

class TLoginContext;

class TfrmSaveBookMark : public QDialog, public Ui::TfrmSaveBookMark {
    Q_OBJECT
public:
    TfrmSaveBookMark(TLoginContext& context, double callNumber, QWidget* parent = nullptr);

    void BitBtn1Click();
    void BitBtn2Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    TLoginContext& context_;
    double callNumber_;
};
