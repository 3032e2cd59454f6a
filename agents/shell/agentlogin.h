// The login of an agent through the shared login window. Started with data
// area, user and password an agent runs unattended from the first moment:
// `unattended` runs before the login (to send messages to the log instead
// of boxes), and whenever the login window would wait for an entry it is
// closed, which ends the login as refused. A failing login window (a data-area
// file that cannot be read) is reported through platform/ui.
//
//   LogInAsAgent(*this, this, dataAreaFile, Arguments, !Arguments.isEmpty(),
//                [this] { InstallUnattendedSink(); });
//   if (!LoginState().LoginOK) return false;
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;
class TLoginHost;

// `useArguments`: the login takes `arguments` as its command line; else the
// program's own.
void LogInAsAgent(TLoginHost& host, QWidget* parent, const QString& dataAreaFile,
                  const QStringList& arguments, bool useArguments,
                  const std::function<void()>& unattended);
