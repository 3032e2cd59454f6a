// The error a mail step raises: what failed, in words fit for the system
// log. It never carries an account password.
#pragma once

#include <QString>
#include <stdexcept>

namespace quenmail {

class EMailError : public std::runtime_error {
public:
    explicit EMailError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    QString Message() const { return message_; }

private:
    QString message_;
};

}  // namespace quenmail
