// The choices of the new-database page, checked before anything is written.
//
//   TNewDatabaseInput in{pw, pw2, "1", "1", "1", "1", "1"};
//   TStartingNumbers numbers = CheckNewDatabaseOptions(in);   // or throws
#pragma once

#include <QString>
#include <stdexcept>

#include "framework/schema/newdatabase.h"

// A run refused before it changed anything; what() is the text to show.
class EUpsizeRefused : public std::runtime_error {
public:
    explicit EUpsizeRefused(const QString& text) : std::runtime_error(text.toStdString()) {}
    QString Text() const { return QString::fromStdString(what()); }
};

struct TNewDatabaseInput {
    QString adminPassword;
    QString adminPassword2;
    // Starting numbers as typed: call, CM project, SLA, purchase request,
    // purchase order.
    QString call, cmProject, sla, purchaseRequest, purchaseOrder;
};

// The first failure wins: passwords that differ, an empty password, then
// each starting number in turn (empty, then zero).
TStartingNumbers CheckNewDatabaseOptions(const TNewDatabaseInput& input);
