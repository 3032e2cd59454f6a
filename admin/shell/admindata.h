// TData: quenadmin's data module: the connection Hdbc1, the users TUsers,
// the editable settings row TSystemParams and the statement SQLCommand.
// The login window creates and opens it, connected as the user who logs in,
// and it stays connected for the whole run.
//
//   TData data;
//   data.Open(login.DataSourceName, login.DatabaseKind, user, password);
//   data.TSystemParams.FieldByName("f_callno").AsFloat();
#pragma once

#include "framework/login/datamodulebase.h"

namespace quenadmin {

class TData : public TDataModuleBase {
public:
    TData();

    TOEDataSet TSystemParams;  // the settings row, editable

protected:
    void AfterConnect() override;
};

}  // namespace quenadmin
