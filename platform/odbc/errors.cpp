/*
 * Builds the database exceptions; EOdbcError keeps its message both as QString and as the UTF-8
 * std::string that what() returns.
 */
#include "platform/odbc/errors.h"

EOdbcError::EOdbcError(const QString& message, const QString& sqlState, int nativeError)
    : std::runtime_error(message.toStdString()),
      message_(message),
      sqlState_(sqlState),
      nativeError_(nativeError) {}

EDatabaseUsage::EDatabaseUsage(const QString& message) : std::logic_error(message.toStdString()) {}
