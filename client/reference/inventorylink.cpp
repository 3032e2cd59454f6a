#include "client/reference/inventorylink.h"

#include <stdexcept>

#include "platform/odbc/exceptionmessage.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/selectrows.h"

TInventoryLink TInventoryLink::Read(THdbc& db) {
    TInventoryLink link;
    const TRows r = SelectRows(
        db, QStringLiteral("select ostwickint, ostwickdsn, ostwickusr, ostwickpwd from qxcontrl"));
    if (r.IsEmpty()) return link;
    link.Enabled = r.Value(0, 0).toString().trimmed().toUpper() == QLatin1String("T");
    link.DataSource = r.Value(0, 1).toString().trimmed();
    link.User = r.Value(0, 2).toString().trimmed();
    link.Password = r.Value(0, 3).toString();
    return link;
}

std::unique_ptr<THdbc> TInventoryLink::Connect() const {
    auto db = std::make_unique<THdbc>();
    db->DataSource = DataSource;
    db->UserName = User;
    db->Password = Password;
    db->LoginTimeout = 10;
    try {
        db->Connect();
    } catch (const std::exception& e) {
        throw std::runtime_error(Masked(ExceptionMessage(e)).toStdString());
    }
    return db;
}

QString TInventoryLink::Masked(const QString& text) const {
    QString out = text;
    if (!Password.isEmpty()) out.replace(Password, QStringLiteral("****"));
    return out;
}
