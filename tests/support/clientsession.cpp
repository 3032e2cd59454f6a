/*
 * Ties one data area to the main window. The constructor fills a TestDataArea, keeps a connection
 * that AddUser uses for seeding, and writes a data-area file naming the area "Main". LogIn builds
 * a TMainScreen on that file with its connect string overridden by the area's own.
 */
#include "tests/support/clientsession.h"

#include "client/main/widgets/mainscreen.h"
#include "framework/login/widgets/splashform.h"
#include "platform/odbc/hdbc.h"
#include "tests/support/seeds.h"
#include "tests/support/testapp.h"

ClientSession::ClientSession(Backend b) : area_(b) {
    TestApplication();
    db_ = area_.Connect();
    ini_ = WriteMainDataAreaFile(dir_.path(), QStringLiteral("unused"), area_);
}

ClientSession::~ClientSession() = default;

void ClientSession::AddUser(const QString& code, const QString& password, const QString& admin) {
    SeedUser(*db_, code)
        .Password(password)
        .Person(QStringLiteral("Jo"), QStringLiteral("Doe"), admin)
        .Insert();
}

std::unique_ptr<TMainScreen> ClientSession::LogIn(const QString& user, const QString& password,
                                                  bool show) {
    // The flag is a static, so it is reset here; a value left by an earlier login in the same
    // process would otherwise carry into this one.
    TSplashForm::ConnectionMade = false;
    auto w = std::make_unique<TMainScreen>();
    w->DataAreaFile = ini_;
    w->Arguments = {"Main", user, password};
    w->ConnectStringOverride = area_.ConnectString();
    w->FormShow();
    if (show && w->LoginOK) w->show();
    return w;
}
