// The link to the outside inventory product, as the settings row keeps it:
// whether it is integrated (ostwickint "T") and the ODBC data source, user
// and password of its database. Connecting reports a failure without ever
// showing the password.
//
//   TInventoryLink link = TInventoryLink::Read(db);
//   if (link.Enabled) nodes = link.Connect();   // throws std::runtime_error
#pragma once

#include <QString>
#include <memory>

class THdbc;

struct TInventoryLink {
    bool Enabled = false;
    QString DataSource;
    QString User;
    QString Password;

    static TInventoryLink Read(THdbc& db);
    // A connection to the inventory database; a failure is raised with the
    // driver's text, the password taken out of it.
    std::unique_ptr<THdbc> Connect() const;
    // The text with the password taken out, for a message or a log line.
    QString Masked(const QString& text) const;
};
