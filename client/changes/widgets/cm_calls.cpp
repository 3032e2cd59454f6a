/*
 * Lists calls for linking to one project and links the one chosen. The constructor fills OCalls
 * through PrepareUnlinkedCalls, opens it through the Calls source and gives the grid one column
 * per field it returns. The Link Call button and row activation both lead to btLinkCallClick,
 * which asks first, links the current row's call to project_ and closes the dialog with accept;
 * Exit closes it with reject.
 */
#include "client/changes/widgets/cm_calls.h"

#include <QPushButton>

#include "client/changes/projectlinks.h"
#include "client/changes/projectrows.h"
#include "framework/app/widgets/connectreporting.h"
#include "framework/login/logincontext.h"
#include "framework/widgets/datagrid.h"
#include "platform/odbc/field.h"
#include "platform/ui/messages.h"

TCMLinkCalls::TCMLinkCalls(TLoginContext& context, double projectNumber, QWidget* parent)
    : QDialog(parent), OCalls(&context.Db()), context_(context), project_(projectNumber) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setupUi(this);
    PrepareUnlinkedCalls(OCalls);
    Calls.setObjectName(QStringLiteral("Calls"));
    Calls.SetDataSet(&OCalls);
    Calls.Open();
    // Every column of the call, titled as the dictionary names it.
    const QHash<QString, QString> titles = CallColumnTitles(context.Db());
    QList<TGridColumn> columns;
    for (int i = 0; i < OCalls.FieldCount(); ++i) {
        const TField& f = OCalls.Fields(i);
        const bool date = f.DataKind() == odbcvalue::Kind::DateTime;
        const QString title = titles.value(f.FieldName().toLower());
        // Titles are looked up by the lowercased field name, and the field name itself is the
        // title when the dictionary has none. Date-time fields get width 115; every other field
        // passes 0.
        columns.append({f.FieldName(), title.isEmpty() ? f.FieldName() : title, date ? 115 : 0,
                        date ? TGridColumn::DateTime : TGridColumn::Text});
    }
    CallsGrid->SetColumns(columns);
    CallsGrid->SetDataSource(&Calls);
    ConnectReporting(btLinkCall, &QPushButton::clicked, this, &TCMLinkCalls::btLinkCallClick);
    ConnectReporting(CallsGrid, &TDataGrid::RowActivated, this, &TCMLinkCalls::btLinkCallClick);
    connect(btExit, &QPushButton::clicked, this, &QDialog::reject);
}

// The grid is deleted here, before the Calls and OCalls members are destroyed; left as a child
// widget, it would only be deleted later by the QDialog destructor, after the source it shows.
TCMLinkCalls::~TCMLinkCalls() { delete CallsGrid; }

void TCMLinkCalls::btLinkCallClick() {
    // A closed or empty list does nothing, so activating an empty grid neither asks nor links.
    if (!Calls.Active() || OCalls.IsEmpty()) return;
    if (!ui::ConfirmOkCancel(LinkQuestion(project_), this)) return;
    // The call number comes from the grid's current row, and the dialog is accepted only after
    // LinkCall returns.
    LinkCall(context_.Db(), OCalls.FieldByName(QStringLiteral("callnumber")).AsFloat(), project_);
    accept();
}
