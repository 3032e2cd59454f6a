// TSplashForm: the login window every program starts with. It lists the data
// areas of quendata.ini, takes a user code and password (typed, or from the
// command line: data area, user, password), connects by creating the host's
// data module, checks the user against qxusers and the login lock, and fills
// the host's login state.
//
//   TSplashForm login(host);
//   login.FormCreate();              // runs the whole login
//   if (!host.LoginState().LoginOK) close();
#pragma once

#include <QDialog>
#include <QStringList>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TLoginHost;
namespace Ui {
class TSplashForm;
}

class TSplashForm : public QDialog {
    Q_OBJECT
public:
    explicit TSplashForm(TLoginHost& host, QWidget* parent = nullptr);
    ~TSplashForm() override;

    // The data-area file (default: quendata.ini in the folder above the
    // program's folder) and the command line (default: the program's).
    QString DataAreaFile;
    QStringList Arguments;

    // Reads the data areas, applies the command line and, unless the
    // automatic login succeeds, runs the window modally. Throws when the
    // data-area file cannot be read.
    void FormCreate();
    void ReadDataEnvs();
    void BtLoginClick();
    bool ValidateUser(const QString& userName, const QString& password);

    // Enter handling; each returns true when the key was swallowed.
    bool EdUsernameKeyPress();
    bool EdPasswordKeyPress();
    bool cbDataEnvKeyPress();

    // Set once a data module was created without error; never reset.
    static bool ConnectionMade;

    // The login a program's main window runs when first shown: the window
    // on dataAreaFile and arguments when either is given (tests), else on
    // the program's own; an unreadable data-area file is shown as an error.
    static void RunLogin(TLoginHost& host, QWidget* parent, const QString& dataAreaFile,
                         const QStringList& arguments);

    QLabel* LbUsername;
    QLabel* LbPassword;
    QLabel* LbDataArea;
    QLabel* LbOpening;
    QLineEdit* EdUsername;
    QLineEdit* EdPassword;
    QComboBox* cbDataEnv;
    QPushButton* BtLogin;
    QPushButton* BtExit;
    QStringList odbcdsn;   // data source of each data area
    QStringList odbctype;  // database kind of each data area

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowFields(bool withDataArea);
    void HideFields();
    void Refuse(const QString& message, QWidget* focus);

    std::unique_ptr<Ui::TSplashForm> form_;  // the layout, splashform.ui
    TLoginHost& host_;
    bool dataAreaFixed_ = false;
};
