// TData: quenadmin's data module: the connection Hdbc1, the users TUsers,
// the editable settings row TSystemParams and the statement SQLCommand.
// The login window creates and opens it; the main window connects it once
// more after the login, with the user who logged in.
//
//   TData data;
//   data.Open(login.DataSourceName, login.DatabaseKind, user, password);
//   data.TSystemParams.FieldByName("f_callno").AsFloat();
#pragma once

#include "framework/login/datamodulebase.h"

struct TLoginState;

namespace quenadmin {

class TData : public TDataModuleBase {
public:
    TData();

    TOEDataSet TSystemParams;  // the settings row, editable

    // Closes TUsers and TSystemParams and the connection, then connects
    // again with the logged-in user and password and opens both again.
    void Reconnect(const TLoginState& login);

protected:
    void AfterConnect() override;
};

}  // namespace quenadmin
