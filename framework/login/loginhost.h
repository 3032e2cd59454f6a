// What a program supplies to the shared login window: its login state, its
// data module (created on demand, which connects) and, for desktop data
// areas, the dictionary index check run before connecting.
#pragma once

#include <QString>
#include <functional>

#include "framework/login/loginstate.h"

class TDataModuleBase;

class TLoginHost {
public:
    virtual ~TLoginHost() = default;
    virtual TLoginState& LoginState() = 0;
    // Creates and opens the program's data module with the typed user and
    // password on LoginState().DataSourceName. Throws with the driver's text.
    virtual TDataModuleBase* CreateDataModule(const QString& userName, const QString& password) = 0;
    virtual TDataModuleBase* DataModule() = 0;
    // Checks (and rebuilds) the dictionary's indexes of a desktop data area;
    // status shows a line in the login window while it works.
    virtual void CheckIndex(const QString& dataSource, const QString& userName,
                            const QString& password,
                            const std::function<void(const QString&)>& status) = 0;
};
