/*
 * Builds the ODBC connect dialog from an initial connect string. The constructor splits that
 * string with ReadOdbcConnection, lists the driver manager's data sources and preselects the one
 * that matches. UpdateControls keeps the list, the edit and OK in step with the chosen mode.
 * Connection reads the controls back, and AskOdbcConnection turns an accepted dialog into a
 * connect string.
 */
#include "admin/importexport/widgets/odbcconnectdialog.h"

#include "platform/odbc/administrator.h"

namespace quenadmin {

namespace {
// Items show the name with its description, so the bare name is stored under this role for
// Connection to read back.
constexpr int kNameRole = Qt::UserRole;
}

TOdbcConnectDialog::TOdbcConnectDialog(const QString& initial, QWidget* parent) : QDialog(parent) {
    setupUi(this);
    const TOdbcConnection c = ReadOdbcConnection(initial);
    for (const TDataSourceInfo& source : TOEAdministrator::DataSources()) {
        auto* item = new QListWidgetItem(
            source.description.isEmpty()
                ? source.name
                : source.name + QStringLiteral("  (") + source.description + u')',
            LBoxDataSources);
        item->setData(kNameRole, source.name);
        // The name is matched without case, and if several sources match, the last one listed ends
        // up current.
        if (source.name.compare(c.dataSource, Qt::CaseInsensitive) == 0)
            LBoxDataSources->setCurrentItem(item);
    }
    // A data source the driver manager does not list (any more) stays as a
    // connect string, so that nothing given is lost.
    const bool listed = LBoxDataSources->currentItem() != nullptr;
    // Example: an initial string whose data source is no longer listed gives an edit holding a
    // connect string made from that name alone. Because the edit is then not empty, the
    // connect-string mode is checked.
    EdtConnectString->setText(
        c.dataSource.isEmpty() || listed
            ? c.connectString
            : OdbcConnectString({c.dataSource, QString(), QString(), QString()}));
    EdtUser->setText(c.user);
    EdtPassword->setText(c.password);
    (EdtConnectString->text().isEmpty() ? RBDataSource : RBConnectString)->setChecked(true);

    connect(RBDataSource, &QRadioButton::toggled, this, &TOdbcConnectDialog::UpdateControls);
    connect(LBoxDataSources, &QListWidget::currentItemChanged, this,
            &TOdbcConnectDialog::UpdateControls);
    connect(EdtConnectString, &QLineEdit::textChanged, this, &TOdbcConnectDialog::UpdateControls);
    // A double-click accepts only when OK is enabled, so a choice that OK would refuse cannot
    // close the dialog.
    connect(LBoxDataSources, &QListWidget::itemDoubleClicked, this, [this] {
        if (BtnOk->isEnabled()) accept();
    });
    connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    UpdateControls();
}

TOdbcConnection TOdbcConnectDialog::Connection() const {
    TOdbcConnection c;
    if (RBDataSource->isChecked()) {
        if (const QListWidgetItem* item = LBoxDataSources->currentItem())
            c.dataSource = item->data(kNameRole).toString();
    } else {
        c.connectString = EdtConnectString->text().trimmed();
    }
    c.user = EdtUser->text();
    c.password = EdtPassword->text();
    return c;
}

void TOdbcConnectDialog::UpdateControls() {
    const bool bySource = RBDataSource->isChecked();
    LBoxDataSources->setEnabled(bySource);
    EdtConnectString->setEnabled(!bySource);
    // Whitespace alone does not count as a connect string, which matches the trimming that
    // Connection applies.
    BtnOk->setEnabled(bySource ? LBoxDataSources->currentItem() != nullptr
                               : !EdtConnectString->text().trimmed().isEmpty());
}

std::optional<QString> AskOdbcConnection(const QString& initial, QWidget* parent) {
    TOdbcConnectDialog dialog(initial, parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.ConnectString();
}

}  // namespace quenadmin
