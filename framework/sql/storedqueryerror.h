// Why a saved query was not run, in words for the user who wrote it.
#pragma once

#include <QString>
#include <stdexcept>

class EStoredQuery : public std::runtime_error {
public:
    explicit EStoredQuery(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    QString Message() const { return message_; }

private:
    QString message_;
};
