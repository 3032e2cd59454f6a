#include "admin/importexport/widgets/settingname.h"

#include <QInputDialog>

#include "platform/ui/messages.h"

std::optional<QString> AskSettingName(const TSettingNamePrompt& prompt, const QString& initial,
                                      QWidget* parent) {
    QString name = initial;
    for (;;) {
        QInputDialog ask(parent);
        ask.setObjectName(QStringLiteral("SettingName"));
        ask.setWindowTitle(prompt.title);
        ask.setLabelText(prompt.prompt);
        ask.setTextValue(name);
        if (ask.exec() != QDialog::Accepted) return std::nullopt;
        name = ask.textValue();
        if (!name.isEmpty()) return name;
        if (prompt.emptyIsError)
            ui::ShowError(prompt.emptyMessage, parent);
        else
            ui::ShowWarning(prompt.emptyMessage, parent);
    }
}
