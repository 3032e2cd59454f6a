// Errors of the report engine. A report whose selection formula cannot be
// used (it does not parse, names a column the query lacks, or compares
// values of different kinds) raises ESelectionError; a read that the user
// stopped raises EReportCancelled; every other fault of a report file
// raises EReportError.
#pragma once

#include <QString>
#include <stdexcept>

class EReportError : public std::runtime_error {
public:
    explicit EReportError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

class ESelectionError : public EReportError {
public:
    explicit ESelectionError(const QString& message) : EReportError(message) {}
};

class EReportCancelled : public EReportError {
public:
    EReportCancelled() : EReportError(QStringLiteral("The report was cancelled")) {}
};
