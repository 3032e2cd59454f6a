// Exceptions raised by the database layer.
//
// EOdbcError carries what the driver said: its message text, the SQLSTATE and
// the native error number. Callers decide on the SQLSTATE class (e.g. "23" for
// an integrity violation such as a duplicate key), never on the wording.
//
//   try { stmt.Execute(); }
//   catch (const EOdbcError& e) { if (e.IsIntegrityViolation()) ... }
#pragma once

#include <QString>
#include <stdexcept>
#include <string>

class EOdbcError : public std::runtime_error {
public:
    EOdbcError(const QString& message, const QString& sqlState = QString(), int nativeError = 0);

    QString Message() const { return message_; }
    QString SqlState() const { return sqlState_; }
    int NativeError() const { return nativeError_; }
    // SQLSTATE class 23: duplicate key, not-null or foreign-key violation.
    bool IsIntegrityViolation() const { return sqlState_.startsWith(QLatin1String("23")); }
    // SQLSTATE 23505: a duplicate value of a unique key.
    bool IsDuplicateKey() const { return sqlState_ == QLatin1String("23505"); }

private:
    QString message_;
    QString sqlState_;
    int nativeError_;
};

// A programming error: unknown field or parameter, wrong data-set state.
class EDatabaseUsage : public std::logic_error {
public:
    explicit EDatabaseUsage(const QString& message);
    QString Message() const { return QString::fromUtf8(what()); }
};
