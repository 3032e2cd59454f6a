// TfrmChangePassword: "Change Password", where the logged-in user replaces
// the own password after giving the current one.
#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;
class TLoginContext;

class TfrmChangePassword : public QWidget {
    Q_OBJECT
public:
    explicit TfrmChangePassword(TLoginContext& context, QWidget* parent = nullptr);
    ~TfrmChangePassword() override;

    // "Change and Exit": an error leaves the window open with the boxes as typed.
    void SBSaveClick();
    void SpeedButton4Click();

    QPushButton* SBSave;
    QPushButton* SpeedButton4;
    QLineEdit* edoldpass;
    QLineEdit* ednewpass;
    QLineEdit* edconfnewpas;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TLoginContext& context_;
    bool shown_ = false;
};
