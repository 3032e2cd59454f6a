// Asks the name under which a wizard saves its setting; an empty name, or one
// the settings file cannot hold as a key (with "=", or starting with ";" or
// "["), is
// refused with a message and asked again.
//
//   const auto name = AskSettingName({"Save Setting", "Type in the name of the setting:",
//                                     "You must type at least 1 character."},
//                                    current, this);
//   if (name) Save(*name);
#pragma once

#include <QString>
#include <optional>

class QWidget;

struct TSettingNamePrompt {
    QString title;
    QString prompt;
    QString emptyMessage;
    bool emptyIsError = false;  // shown as an error, else as a warning
};

// Whether the settings file can keep a setting of that name.
bool SettingNameFits(const QString& name);

// The name typed, or nothing when the user cancelled.
std::optional<QString> AskSettingName(const TSettingNamePrompt& prompt, const QString& initial,
                                      QWidget* parent);
