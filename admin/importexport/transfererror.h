// EError: what the import and export checks raise; the user sees its text.
#pragma once

#include <QString>
#include <stdexcept>

class EError : public std::runtime_error {
public:
    explicit EError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    QString Message() const { return message_; }

private:
    QString message_;
};

// A file name is valid when shorter than 256 characters and free of
// / * ? " < > |, judged on the name without its folder; else raises
// "Invalid file name : <name>".
void CheckFileName(const QString& name);
