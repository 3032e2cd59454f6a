// Tmainscreen: quenadmin's main window, the MDI frame of the administration
// windows. Its first show runs the login (administrators only); its menu
// opens the administration windows. It holds the login state, is the login
// window's host and owns the progress window every long run reports into.
//
//   Tmainscreen w;
//   w.show();                    // the first show logs in; refused: it closes
#pragma once

#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <memory>

#include "framework/app/clock.h"
#include "framework/login/loginstate.h"
#include "framework/login/widgets/datamodulehost.h"
#include "ui_mainscreen.h"

class TLoginContext;
class TLoginMenuLock;

namespace quenadmin {

class TData;
class Tfrmprogress;

class Tmainscreen : public QMainWindow, public TDataModuleHost, public Ui::Tmainscreen {
    Q_OBJECT
public:
    explicit Tmainscreen(QWidget* parent = nullptr);
    ~Tmainscreen() override;

    // Login state (filled by the login window).
    QString& DataSourceName = state_.DataSourceName;
    QString& DatabaseKind = state_.DatabaseKind;
    QString& UserCode = state_.UserCode;
    QString& UserPassword = state_.UserPassword;
    bool& IsAdmin = state_.IsAdmin;
    bool& LoginOK = state_.LoginOK;

    // Where the login window reads its data areas and arguments (tests set
    // them; by default the program's own), and a connection string that
    // replaces the data source (tests).
    QString DataAreaFile;
    QStringList Arguments;
    // Ends quenadmin (after a desktop-table run); tests replace it.
    std::function<void()> EndProgram;

    // Money is shown without a currency symbol and without decimals.
    void FormCreate();
    // The login; a user who is not an administrator, or no login, closes
    // the window. Runs on the first show only.
    void FormShow();

    // Menu handlers.
    void CreateNewDatabase1Click();
    void DataMigrator1Click();
    // The import/export window, a child of MdiArea.
    void ImportData1Click();
    void VerifyDatabase1Click();
    void SQLWorksheet1Click();
    void Pack1Click();
    void Reindex1Click();
    void ZAP1Click();
    void DataDictionaryMaintenance1Click();
    void Quit1Click();

    TData* Data() const { return data_.get(); }
    Tfrmprogress* frmprogress() const { return frmprogress_; }
    QMdiArea* MdiArea() const;
    // The login context the administration windows are created with (after
    // login).
    TLoginContext& LoginContext();
    TClock& Clock() { return clock_; }

    // TLoginHost
    TLoginState& LoginState() override { return state_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void ShowUpsize(bool newDatabase);
    // The pack, zap or reindex window, modal.
    void ShowTableUtilities(const char* operation);

    TLoginState state_;
    TClock clock_;
    std::unique_ptr<TData> data_;
    std::unique_ptr<TLoginContext> context_;
    Tfrmprogress* frmprogress_;
    bool loginRan_ = false;
    TLoginMenuLock* loginMenuLock_ = nullptr;  // the menus, disabled until the login
};

}  // namespace quenadmin
