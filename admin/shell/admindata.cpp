#include "admin/shell/admindata.h"

#include "framework/login/loginstate.h"

namespace quenadmin {

TData::TData() : TSystemParams(&Hdbc1) {}

void TData::AfterConnect() {
    TSystemParams.SetSQL(QStringLiteral("select * from qxcontrl"));
    TSystemParams.SetSingleRowTarget(QStringLiteral("qxcontrl"));
    TSystemParams.Open();
}

void TData::Reconnect(const TLoginState& login) {
    TUsers.Close();
    TSystemParams.Close();
    Hdbc1.Disconnect();
    Open(login.DataSourceName, login.DatabaseKind, login.UserCode, login.UserPassword);
}

}  // namespace quenadmin
