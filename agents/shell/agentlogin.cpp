/*
 * Runs the shared login window for an agent; with exactly three login arguments it runs the
 * unattended callback and closes the window whenever it is shown, so the login never waits for an
 * entry.
 */
#include "agents/shell/agentlogin.h"

#include <QDialog>
#include <QEvent>
#include <QTimer>

#include "framework/login/widgets/splashform.h"
#include "platform/odbc/exceptionmessage.h"
#include "platform/ui/messages.h"

namespace {

// Nobody is there to answer the login window: whenever it would wait for
// an entry, it is closed.
class TNobodyAtTheLogin : public QObject {
public:
    using QObject::QObject;

protected:
    // The filter sees the events of the window it is installed on. The reject is queued with a
    // zero timer so it runs after the dialog is shown, and the visibility check skips a dialog
    // already closed; the event itself is passed on unchanged.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            if (auto* dialog = qobject_cast<QDialog*>(watched)) {
                QTimer::singleShot(0, dialog, [dialog] {
                    if (dialog->isVisible()) dialog->reject();
                });
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void LogInAsAgent(TLoginHost& host, QWidget* parent, const QString& dataAreaFile,
                  const QStringList& arguments, bool useArguments,
                  const std::function<void()>& unattended) {
    TSplashForm login(host, parent);
    login.DataAreaFile = dataAreaFile;
    if (useArguments) login.Arguments = arguments;
    TNobodyAtTheLogin nobody;
    // Exactly three arguments (data area, user, password) mean an unattended start; the callback
    // runs before the filter is installed and the window created.
    if (login.Arguments.size() == 3) {
        if (unattended) unattended();
        login.installEventFilter(&nobody);
    }
    try {
        login.FormCreate();
    } catch (const std::exception& e) {
        // A std::exception from the window is only shown as an error; the filter is then removed
        // on both paths.
        ui::ShowError(ExceptionMessage(e), parent);
    }
    login.removeEventFilter(&nobody);
}
