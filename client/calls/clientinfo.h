// What the client information window shows for a call: the call's client
// company, its department and its contact (each matched on the client and
// its code, so another company's department or contact of the same code is
// never taken), the names of their sales and accounts contacts, the overall
// importance of the contact, and whether inventory reports are offered.
//
//   TClientInfo info = TClientInfo::Read(db, dialect, "ACME", "IT", "BOB");
//   bar->setValue(info.Importance());
#pragma once

#include <QString>

#include "platform/odbc/selectrows.h"

class THdbc;
class TSqlDialect;

struct TClientInfo {
    static constexpr int kMostImportant = 90;

    TRows Client;      // qxclient with psalesname, ssalesname, pacname, sacname
    TRows Department;  // qxclidep with the same four names
    TRows Contact;     // qxclicon with fullname
    // Inventory reports are offered: the inventory product is integrated and
    // the contact has a machine there.
    bool InventoryShown = false;

    static TClientInfo Read(THdbc& db, const TSqlDialect& dialect, const QString& client,
                            const QString& department, const QString& contact);
    // A column of the one row, right-trimmed; empty when there is no row.
    static QString Text(const TRows& rows, const QString& column);
    // client × 7 + department × 2 + contact; an empty rating counts 0.
    int Importance() const;
    QString ImportanceText() const;
    // The inventory reports offered (code, repdesc, filename) by name.
    static QString InventoryReportsStatement();
};
