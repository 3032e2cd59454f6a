/*
 * The main window of quenadmin: it holds the data module through TDataModuleHost, runs the login
 * on its first show and keeps the login context that the administration windows use. Menu actions
 * open the upsize, verify, import, SQL worksheet, table utility and dictionary windows; all but
 * Quit are wired through ConnectReporting. The menu bar stays under TLoginMenuLock until an
 * administrator logs in successfully; any other outcome drops the data module and closes the
 * window. One progress window, a child of this window, serves every long run and is hidden when
 * the window closes.
 */
#include "admin/shell/widgets/mainscreen.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScreen>

#include "admin/dictionary/widgets/ddmaint.h"
#include "admin/importexport/widgets/importexport.h"
#include "admin/odbc/schemareader.h"
#include "admin/shell/admindata.h"
#include "admin/shell/widgets/ffutils.h"
#include "admin/shell/widgets/progresswindow.h"
#include "admin/shell/widgets/sqlworksheet.h"
#include "admin/upsize/widgets/upsizelauncher.h"
#include "admin/verify/widgets/verifylauncher.h"
#include "framework/app/widgets/connectreporting.h"
#include "framework/databinding/displayformats.h"
#include "framework/login/logincontext.h"
#include "framework/login/widgets/loginmenulock.h"
#include "framework/login/widgets/splashform.h"
#include "framework/sql/sqldialect.h"
#include "framework/widgets/aftershow.h"
#include "platform/ui/messages.h"

namespace quenadmin {

Tmainscreen::Tmainscreen(QWidget* parent)
    : QMainWindow(parent), TDataModuleHost(data_, [] { return std::make_unique<TData>(); }) {
    setupUi(this);
    // Shown for desktop data areas once logged in.
    RefreshData1->menuAction()->setVisible(false);
    // Fitted to the available area of the primary screen and centred on it; with no primary screen
    // the designer's size and position stay.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        resize(size().boundedTo(area.size()));
        QRect frame(QPoint(), size());
        frame.moveCenter(area.center());
        move(frame.topLeft());
    }
    // A child of the main window, so closeEvent has to single it out from the other windows.
    frmprogress_ = new Tfrmprogress(this);

    ConnectReporting(CreateNewDatabase1, &QAction::triggered, this,
                     &Tmainscreen::CreateNewDatabase1Click);
    ConnectReporting(DataMigrator1, &QAction::triggered, this, &Tmainscreen::DataMigrator1Click);
    ConnectReporting(VerifyDatabase1, &QAction::triggered, this,
                     &Tmainscreen::VerifyDatabase1Click);
    ConnectReporting(ImportData1, &QAction::triggered, this, &Tmainscreen::ImportData1Click);
    ConnectReporting(SQLWorksheet1, &QAction::triggered, this, &Tmainscreen::SQLWorksheet1Click);
    connect(Quit1, &QAction::triggered, this, &Tmainscreen::Quit1Click);
    ConnectReporting(Pack1, &QAction::triggered, this, &Tmainscreen::Pack1Click);
    ConnectReporting(Reindex1, &QAction::triggered, this, &Tmainscreen::Reindex1Click);
    ConnectReporting(ZAP1, &QAction::triggered, this, &Tmainscreen::ZAP1Click);
    ConnectReporting(DataDictionaryMaintenance1, &QAction::triggered, this,
                     &Tmainscreen::DataDictionaryMaintenance1Click);
    // Closes this window, which closes the open administration windows, then quits the event loop;
    // the table utilities call it after their run.
    EndProgram = [this] {
        close();
        QCoreApplication::quit();
    };
    FormCreate();
    // Made after setupUi so the menu bar exists; FormShow releases it only after a good
    // administrator login.
    loginMenuLock_ = new TLoginMenuLock(menuBar(), this);
    // The login waits for the first show, so it appears over a visible main window.
    AfterFirstShow(this, [this] { FormShow(); });
}

Tmainscreen::~Tmainscreen() = default;

QMdiArea* Tmainscreen::MdiArea() const { return Ui::Tmainscreen::MdiArea; }

void Tmainscreen::FormCreate() {
    DisplayFormats().CurrencySymbol.clear();
    DisplayFormats().CurrencyDecimals = 0;
}

void Tmainscreen::FormShow() {
    // The login runs once, whoever starts it first (the first show or a
    // test).
    if (loginRan_) return;
    loginRan_ = true;
    // The login fields read below (LoginOK, IsAdmin, DatabaseKind, UserCode) are the ones RunLogin
    // leaves.
    TSplashForm::RunLogin(*this, this, DataAreaFile, Arguments);
    // Whoever runs quenadmin can read every digest and grant any right:
    // administrators only.
    if (LoginOK && !IsAdmin) {
        ui::ShowError(QStringLiteral("Only an administrator can use QUENADMIN"), this);
        LoginOK = false;
    }
    // The login connected as this user; connecting again would free the
    // statements of the open data sets under them.
    if (!LoginOK || !data_) {
        // Without a data module the menu handlers that check data_ return at once, and
        // LoginContext throws.
        data_.reset();
        close();
        return;
    }
    loginMenuLock_->Release();
    // Refresh Data is offered only for kind F, the desktop data areas.
    RefreshData1->menuAction()->setVisible(DatabaseKind == QLatin1String("F"));
    // The context uses Hdbc1, the dialect of the area's kind and the window's clock; until it
    // exists LoginContext throws.
    context_ =
        std::make_unique<TLoginContext>(data_->Hdbc1, TSqlDialect::ForKind(DatabaseKind), clock_);
    context_->UserCode = UserCode;
    context_->IsAdmin = IsAdmin;
}

TLoginContext& Tmainscreen::LoginContext() {
    if (!context_) throw std::logic_error("quenadmin: no user is logged in");
    return *context_;
}

void Tmainscreen::closeEvent(QCloseEvent* event) {
    // Hidden here because the loop below leaves the progress window out.
    frmprogress_->hide();
    // The program ends with the main window: the administration windows
    // still open close with it.
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isWindow() && w != frmprogress_ && w->isVisible()) w->close();
    event->accept();
}

void Tmainscreen::ShowUpsize(bool newDatabase) {
    // newDatabase is true for Create New Database and false for the Data Migrator.
    ShowDataUpsize(this, LoginContext(), DataSourceName, *frmprogress_, newDatabase);
}

void Tmainscreen::CreateNewDatabase1Click() { ShowUpsize(true); }

void Tmainscreen::DataMigrator1Click() { ShowUpsize(false); }

void Tmainscreen::VerifyDatabase1Click() {
    // The verify window reads tables over its own ODBC connection, built from the user's login;
    // Hdbc1's connect string, when set, is used in place of the data source, with the login added
    // unless it already holds one.
    ShowDataVerify(this, LoginContext(),
                   TODBC::LoginConnectString(DataSourceName, UserCode, UserPassword,
                                             data_->Hdbc1.ConnectString),
                   *frmprogress_);
}

void Tmainscreen::ImportData1Click() {
    if (!data_) return;
    auto* window = new TImportExport(data_->Hdbc1, DatabaseKind);
    window->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* frame = MdiArea()->addSubWindow(
        window, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                    Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    // Exit closes the window, and its frame goes with it.
    connect(window, &QObject::destroyed, frame, &QObject::deleteLater);
    // The frame is fixed at its size hint, so the import window cannot be resized.
    frame->setFixedSize(frame->sizeHint());
    frame->show();
}

void Tmainscreen::SQLWorksheet1Click() {
    if (!data_) return;
    auto* sheet = new TfrmSQL(data_->Hdbc1, this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // exec blocks until the worksheet closes; WA_DeleteOnClose then deletes it.
    sheet->exec();
}

void Tmainscreen::ShowTableUtilities(const char* operation) {
    if (!data_) return;
    // A modal window on the stack: exec returns when it closes. It is given EndProgram so that a
    // finished run ends quenadmin.
    Tfrmffutils window(data_->Hdbc1, *frmprogress_, EndProgram, this);
    window.Operation = QLatin1String(operation);
    window.exec();
}

void Tmainscreen::Pack1Click() { ShowTableUtilities("Pack"); }

void Tmainscreen::Reindex1Click() { ShowTableUtilities("Reindex"); }

void Tmainscreen::ZAP1Click() { ShowTableUtilities("Zap"); }

void Tmainscreen::DataDictionaryMaintenance1Click() {
    auto* window = new TfrmDataDict(LoginContext(), nullptr, this);
    window->setWindowFlag(Qt::Window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Application modal, but shown without exec: this handler returns at once, and the window
    // deletes itself when it closes.
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
}

// Goes through closeEvent, which also closes the other open windows.
void Tmainscreen::Quit1Click() { close(); }

}  // namespace quenadmin
