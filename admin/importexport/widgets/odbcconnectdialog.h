// The "&Connect..." dialog of an ODBC import source: a data source with a user
// and password, or a whole connect string. Gives the connect string to use
// (SQL_DRIVER_NOPROMPT), or nothing when cancelled.
#pragma once

#include <QString>
#include <optional>

class QWidget;

namespace quenadmin {

std::optional<QString> AskOdbcConnection(const QString& initial, QWidget* parent);

}  // namespace quenadmin
