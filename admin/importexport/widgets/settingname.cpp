/*
 * Asks for a setting name in a loop until the name is acceptable or the user cancels. Each refusal
 * shows a message and asks again with the rejected text, so it can be corrected.
 */
#include "admin/importexport/widgets/settingname.h"

#include <QInputDialog>

#include "admin/importexport/settingsfile.h"
#include "platform/ui/messages.h"

bool SettingNameFits(const QString& name) {
    const QString t = name.trimmed();
    // '=' is refused anywhere in the name, while ';' and '[' are refused only at the start once
    // leading spaces are trimmed. For example, "  ;x" is refused but "a;b" fits.
    return !name.contains(u'=') && !t.startsWith(u';') && !t.startsWith(u'[');
}

std::optional<QString> AskSettingName(const TSettingNamePrompt& prompt, const QString& initial,
                                      QWidget* parent) {
    QString name = initial;
    for (;;) {
        // A new dialog is built on each pass and starts from the text typed last.
        QInputDialog ask(parent);
        ask.setObjectName(QStringLiteral("SettingName"));
        ask.setWindowTitle(prompt.title);
        ask.setLabelText(prompt.prompt);
        ask.setTextValue(name);
        if (ask.exec() != QDialog::Accepted) return std::nullopt;
        // The name that is finally returned is the text exactly as typed, without trimming.
        name = ask.textValue();
        if (name.isEmpty()) {
            if (prompt.emptyIsError)
                ui::ShowError(prompt.emptyMessage, parent);
            else
                ui::ShowWarning(prompt.emptyMessage, parent);
        } else if (IsOwnSection(name)) {
            ui::ShowWarning(QStringLiteral("The settings file keeps its own entries under the "
                                           "name \"%1\": choose another name.")
                                .arg(name.trimmed()),
                            parent);
        } else if (!SettingNameFits(name)) {
            // The settings file could not give such a name back.
            ui::ShowWarning(
                QStringLiteral("A setting name cannot contain '=' or begin with ';' or '['."),
                parent);
        } else {
            return name;
        }
    }
}
