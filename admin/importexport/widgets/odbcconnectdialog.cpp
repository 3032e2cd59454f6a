#include "admin/importexport/widgets/odbcconnectdialog.h"

namespace quenadmin {

std::optional<QString> AskOdbcConnection(const QString& initial, QWidget* parent) {
    (void)initial;
    (void)parent;
    return std::nullopt;
}

}  // namespace quenadmin
