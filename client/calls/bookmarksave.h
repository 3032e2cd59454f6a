// TfrmSaveBookMark: bookmarks the active call window's call with a comment
// for the logged-in user.
//
//   TfrmSaveBookMark d(context, callNumber, this);
//   d.exec();
#pragma once

#include <QDialog>
#include <memory>

class QLineEdit;
class QPushButton;
class TLoginContext;
namespace Ui {
class TfrmSaveBookMark;
}

class TfrmSaveBookMark : public QDialog {
    Q_OBJECT
public:
    TfrmSaveBookMark(TLoginContext& context, double callNumber, QWidget* parent = nullptr);
    ~TfrmSaveBookMark() override;

    void BitBtn1Click();
    void BitBtn2Click();

    QLineEdit* Edit1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::TfrmSaveBookMark> form_;
    TLoginContext& context_;
    double callNumber_;
};
