// TDataModuleHost: the data-module part of a program's login host, written
// once for every program: the login window makes the program's data module
// with the factory the program gives, opens it with the typed user on the
// chosen data area (or on ConnectStringOverride) and keeps it where the
// program reads it; the index check of a desktop data area uses the same
// override. The program still supplies LoginState().
//
//   TMainForm::TMainForm()
//       : TDataModuleHost(data_, [this] { return std::make_unique<TData>(state_); }) {}
#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "framework/login/loginhost.h"

class TDataModuleHost : public TLoginHost {
public:
    // `kept` holds the opened data module: a member of the program's window
    // or a global that outlives it. `make` makes a module, not yet connected.
    template <class TModule, class Make>
    TDataModuleHost(std::unique_ptr<TModule>& kept, Make make)
        : kept_([&kept]() -> TDataModuleBase* { return kept.get(); }),
          open_([this, &kept, make = std::move(make)](const QString& userName,
                                                      const QString& password) {
              std::unique_ptr<TModule> data = make();
              Open(*data, userName, password);
              kept = std::move(data);
          }) {}

    // A connection string that replaces the data source (tests).
    QString ConnectStringOverride;

    TDataModuleBase* CreateDataModule(const QString& userName, const QString& password) override;
    TDataModuleBase* DataModule() override { return kept_(); }
    void CheckIndex(const QString& dataSource, const QString& userName, const QString& password,
                    const std::function<void(const QString&)>& status) override;

protected:
    // Told once a new data module is open and kept.
    virtual void DataModuleOpened() {}

private:
    void Open(TDataModuleBase& module, const QString& userName, const QString& password);

    std::function<TDataModuleBase*()> kept_;
    std::function<void(const QString&, const QString&)> open_;
};
