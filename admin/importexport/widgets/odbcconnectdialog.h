// The "&Connect..." dialog of an ODBC import source: a data source with a user
// and password, or a whole connect string. Gives the connect string to use
// (SQL_DRIVER_NOPROMPT), or nothing when cancelled.
//
//   if (auto cs = quenadmin::AskOdbcConnection(last, this)) reader.Connect(*cs);
#pragma once

#include <QDialog>
#include <QString>
#include <optional>

#include "admin/importexport/odbcconnection.h"
#include "ui_odbcconnectdialog.h"

class QWidget;

namespace quenadmin {

std::optional<QString> AskOdbcConnection(const QString& initial, QWidget* parent);

// The dialog itself: the user and system data sources the driver manager
// knows, or a connect string; the user name and password apply to either.
// The password is only ever in its (hidden) edit.
class TOdbcConnectDialog : public QDialog, public Ui::TOdbcConnectDialog {
    Q_OBJECT
public:
    explicit TOdbcConnectDialog(const QString& initial, QWidget* parent = nullptr);

    // What the dialog holds now, and the connect string made of it.
    TOdbcConnection Connection() const;
    QString ConnectString() const { return OdbcConnectString(Connection()); }

private:
    void UpdateControls();
};

}  // namespace quenadmin
