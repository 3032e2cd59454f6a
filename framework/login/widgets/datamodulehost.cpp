/*
 * Makes, opens and keeps a program's data module through two closures set by the template
 * constructor. kept_ reads the program's pointer, and open_ makes a module, opens it with the
 * login state's data source and kind, and only then moves it into that pointer.
 */
#include "framework/login/widgets/datamodulehost.h"

#include "framework/login/datamodulebase.h"
#include "framework/login/widgets/checkindex.h"

TDataModuleBase* TDataModuleHost::CreateDataModule(const QString& userName,
                                                   const QString& password) {
    // If opening throws, the exception passes on before the new module is stored, so the earlier
    // kept module stays and DataModuleOpened is not called.
    open_(userName, password);
    DataModuleOpened();
    return kept_();
}

void TDataModuleHost::CheckIndex(const QString& dataSource, const QString& userName,
                                 const QString& password,
                                 const std::function<void(const QString&)>& status) {
    RunCheckIndex(dataSource, userName, password, ConnectStringOverride, status);
}

void TDataModuleHost::Open(TDataModuleBase& module, const QString& userName,
                           const QString& password) {
    // The override is copied onto the module before Open, so a test connection string replaces the
    // data source.
    module.ConnectStringOverride = ConnectStringOverride;
    module.Open(LoginState().DataSourceName, LoginState().DatabaseKind, userName, password);
}
