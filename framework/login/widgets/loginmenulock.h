// TLoginMenuLock: holds every command of a main window's menu bar disabled
// until a user has logged in, so that nothing (a shortcut, a click, assistive
// technology acting past the login window) runs a command before the login.
// Release() gives each item back the state it had when the lock was taken.
// Items hidden when the lock is taken are left alone (no menu shows them).
//
//   menuLock_ = new TLoginMenuLock(menuBar(), this);   // in the constructor
//   RunLogin(...);
//   if (LoginOK) menuLock_->Release();
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QAction;
class QMenuBar;

class TLoginMenuLock : public QObject {
    Q_OBJECT
public:
    TLoginMenuLock(QMenuBar* bar, QObject* parent = nullptr);

    // The items take their own states again; later calls do nothing.
    void Release();
    bool Held() const { return held_; }

private:
    struct TLockedItem {
        QPointer<QAction> action;
        bool enabled = false;
    };
    QList<TLockedItem> items_;
    bool held_ = true;
};
