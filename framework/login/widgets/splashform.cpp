/*
 * Runs a program's login dialog. It loads the data areas into the combo box, keeping the data
 * source and kind lists at the same indexes. It applies an optional command line of data area,
 * user and password. It connects once by having the host build its data module, after an index
 * check for kind "F", and then validates the user against the module's users data set.
 * ConnectionMade is static, so once any window has connected, later attempts only validate the
 * user. Success fills the host's login state.
 */
#include "framework/login/widgets/splashform.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "framework/login/dataareas.h"
#include "framework/login/datamodulebase.h"
#include "framework/login/loginhost.h"
#include "framework/login/loginlock.h"
#include "framework/login/passworddigest.h"
#include "platform/odbc/exceptionmessage.h"
#include "platform/ui/messages.h"
#include "ui_splashform.h"

// Shared by every instance in the process; nothing in this code clears it.
bool TSplashForm::ConnectionMade = false;

TSplashForm::~TSplashForm() = default;

TSplashForm::TSplashForm(TLoginHost& host, QWidget* parent)
    : QDialog(parent), form_(std::make_unique<Ui::TSplashForm>()), host_(host) {
    DataAreaFile = DataAreaFileFor(QCoreApplication::applicationFilePath());
    // mid(1) drops the program path, leaving data area, user and password.
    Arguments = QCoreApplication::arguments().mid(1);

    form_->setupUi(this);
    LbUsername = form_->LbUsername;
    LbPassword = form_->LbPassword;
    LbDataArea = form_->LbDataArea;
    LbOpening = form_->LbOpening;
    EdUsername = form_->EdUsername;
    EdPassword = form_->EdPassword;
    cbDataEnv = form_->cbDataEnv;
    BtLogin = form_->BtLogin;
    BtExit = form_->BtExit;
    LbOpening->hide();

    // Enter in these three fields is intercepted by eventFilter to move focus or log in.
    EdUsername->installEventFilter(this);
    EdPassword->installEventFilter(this);
    cbDataEnv->installEventFilter(this);
    connect(BtLogin, &QPushButton::clicked, this, [this] { BtLoginClick(); });
    connect(BtExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TSplashForm::ReadDataEnvs() {
    cbDataEnv->clear();
    odbcdsn.clear();
    odbctype.clear();
    for (const TDataArea& a : ReadDataAreaFile(DataAreaFile)) {
        odbcdsn << a.dsn;
        cbDataEnv->addItem(a.name);
        // The kind is trimmed, so a listed "F " still matches the "F" test in BtLoginClick.
        odbctype << a.kind.trimmed();
    }
    // An empty list leaves no selection (-1), which BtLoginClick refuses as an incorrect database
    // name.
    cbDataEnv->setCurrentIndex(cbDataEnv->count() > 0 ? 0 : -1);
}

void TSplashForm::RunLogin(TLoginHost& host, QWidget* parent, const QString& dataAreaFile,
                           const QStringList& arguments) {
    TSplashForm login(host, parent);
    if (!dataAreaFile.isEmpty()) login.DataAreaFile = dataAreaFile;
    // The program's own command line is replaced only when a file or arguments are given, so a
    // test passing only a file runs with no arguments.
    if (!arguments.isEmpty() || !dataAreaFile.isEmpty()) login.Arguments = arguments;
    try {
        login.FormCreate();
    } catch (const std::exception& e) {
        ui::ShowError(ExceptionMessage(e), parent);
    }
}

void TSplashForm::FormCreate() {
    ReadDataEnvs();
    if (Arguments.isEmpty()) {
        EdUsername->setFocus();
        exec();
        return;
    }
    // MatchFixedString compares without case, so "demo" selects "DEMO".
    const int found = cbDataEnv->findText(Arguments.at(0), Qt::MatchFixedString);
    if (found < 0) {
        ui::ShowError(QStringLiteral("Incorrect Database Name"), this);
        cbDataEnv->setFocus();
        exec();
        return;
    }
    cbDataEnv->setCurrentIndex(found);
    LbDataArea->hide();
    cbDataEnv->hide();
    dataAreaFixed_ = true;
    EdUsername->setFocus();
    if (Arguments.size() >= 2) EdUsername->setText(Arguments.at(1));
    if (Arguments.size() >= 3) EdPassword->setText(Arguments.at(2));
    // Exactly three arguments log in without showing the window. One or two only preset the fields
    // and run the dialog. BtLoginClick itself opens the dialog when this attempt fails.
    if (Arguments.size() == 3) {
        BtLoginClick();
        return;
    }
    exec();
}

void TSplashForm::HideFields() {
    for (QWidget* w : {static_cast<QWidget*>(LbUsername), static_cast<QWidget*>(EdUsername),
                       static_cast<QWidget*>(LbPassword), static_cast<QWidget*>(EdPassword),
                       static_cast<QWidget*>(LbDataArea), static_cast<QWidget*>(cbDataEnv),
                       static_cast<QWidget*>(BtLogin), static_cast<QWidget*>(BtExit)})
        w->hide();
    LbOpening->setText(QStringLiteral("Connecting to Database"));
    LbOpening->show();
    repaint();
    // Painting happens while the connection blocks, but clicks and keys are not delivered
    // meanwhile.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TSplashForm::ShowFields(bool withDataArea) {
    for (QWidget* w : {static_cast<QWidget*>(LbUsername), static_cast<QWidget*>(EdUsername),
                       static_cast<QWidget*>(LbPassword), static_cast<QWidget*>(EdPassword),
                       static_cast<QWidget*>(BtLogin), static_cast<QWidget*>(BtExit)})
        w->show();
    LbDataArea->setVisible(withDataArea);
    cbDataEnv->setVisible(withDataArea);
    LbOpening->hide();
}

void TSplashForm::BtLoginClick() {
    const int i = cbDataEnv->currentIndex();
    // Covers both no selection and an index beyond the lists read from the file.
    if (i < 0 || i >= odbcdsn.size()) {
        ui::ShowError(QStringLiteral("Incorrect Database Name"), this);
        cbDataEnv->setFocus();
        return;
    }
    const QString user = EdUsername->text();
    const QString password = EdPassword->text();
    if (!ConnectionMade) {
        HideFields();
        TLoginState& state = host_.LoginState();
        state.DataSourceName = odbcdsn.at(i);
        state.DataAreaName = cbDataEnv->itemText(i);
        state.DatabaseKind = odbctype.at(i);
        try {
            if (state.DatabaseKind == QLatin1String("F")) {
                // The status callback shows the window non-modally when the login runs unseen, so
                // the reindexing text can be read.
                host_.CheckIndex(state.DataSourceName, user, password, [this](const QString& text) {
                    LbOpening->setText(text);
                    LbOpening->show();
                    if (!isVisible()) show();
                    repaint();
                    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                });
            }
            host_.CreateDataModule(user, password);
        } catch (const std::exception& e) {
            ui::ShowError(
                QStringLiteral("Unable to connect to the Database - ") + ExceptionMessage(e), this);
            // After a failed connection the data area can be chosen again. exec runs only when the
            // dialog is not already in its own modal loop, which otherwise carries on.
            dataAreaFixed_ = false;
            ShowFields(true);
            cbDataEnv->setFocus();
            if (!isVisible()) exec();
            return;
        }
        ConnectionMade = true;
        // Set only after the module exists, so a failed connection is retried on the next click.
        dataAreaFixed_ = true;
    }
    if (ValidateUser(user, password)) {
        // When the dialog is running, accept ends its loop; during an unseen automatic login there
        // is no loop, so only the result is set.
        if (isVisible())
            accept();
        else
            setResult(QDialog::Accepted);
    } else {
        // Refuse has already shown the message and reset the fields.
        repaint();
    }
}

void TSplashForm::Refuse(const QString& message, QWidget* focus) {
    // The data area stays hidden, since the connection is already made and cannot change.
    ShowFields(false);
    EdPassword->clear();
    ui::ShowError(message, this);
    focus->setFocus();
    if (!isVisible()) exec();
}

bool TSplashForm::ValidateUser(const QString& userName, const QString& password) {
    TDataModuleBase* data = host_.DataModule();
    if (!data) return false;
    TOEDataSet& users = data->TUsers;
    // Read the rows again: a lock taken since the last try must be seen.
    if (users.Active())
        users.Refresh();
    else
        users.Open();
    // The typed code is upper-cased and located without case, so "smith" finds the row "SMITH".
    if (!users.Locate(QStringLiteral("code"), userName.toUpper(), TOEDataSet::loCaseInsensitive)) {
        Refuse(QStringLiteral("Invalid Username"), EdUsername);
        return false;
    }
    if (!PasswordMatches(users.FieldByName(QStringLiteral("password")).AsString(), password)) {
        Refuse(QStringLiteral("Incorrect Password"), EdPassword);
        return false;
    }
    // lckfile is trimmed before the lock is tested on the module's own connection.
    if (!LoginLockIsFree(users.FieldByName(QStringLiteral("lckfile")).AsString().trimmed(), false,
                         data->Hdbc1)) {
        Refuse(QStringLiteral("User already logged in!"), EdUsername);
        return false;
    }
    // The stored code, not the typed text, becomes the connection user and the login state's code.
    const QString code = users.FieldByName(QStringLiteral("code")).AsString();
    data->Hdbc1.UserName = code;
    data->Hdbc1.Password = password;
    TLoginState& state = host_.LoginState();
    state.LoginOK = true;
    state.UserCode = code;
    state.UserPassword = password;
    // Only an isadmin of exactly "T" makes an administrator.
    state.IsAdmin = users.FieldByName(QStringLiteral("isadmin")).AsString() == QLatin1String("T");
    return true;
}

bool TSplashForm::EdUsernameKeyPress() {
    EdPassword->setFocus();
    return true;
}

bool TSplashForm::EdPasswordKeyPress() {
    // Enter moves on to the data area when it is shown; otherwise it logs in.
    if (cbDataEnv->isVisible()) {
        cbDataEnv->setFocus();
        return true;
    }
    BtLoginClick();
    return true;
}

bool TSplashForm::cbDataEnvKeyPress() {
    BtLoginClick();
    return true;
}

bool TSplashForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == EdUsername) return EdUsernameKeyPress();
            if (watched == EdPassword) return EdPasswordKeyPress();
            if (watched == cbDataEnv) return cbDataEnvKeyPress();
        }
    }
    // Other keys and events get the dialog's normal handling; handled Enter keys return true and
    // are swallowed.
    return QDialog::eventFilter(watched, event);
}
