/*
 * Configures the lines grid and navigator for either kind of purchase document. Columns picks the
 * grid columns by kind, and LineDialog makes the matching dialog. WriteWithTotal wraps each post
 * and delete in one transaction; for requests it first locks the request as undecided, and it then
 * stores the total. SetUpPurchaseLines installs these as navigator hooks. Inserts and edits open
 * the line dialog, deletes are confirmed and run by the click handler, and a grid double click
 * opens a dialog on the current row.
 */
#include "client/purchasing/widgets/purchaselinesview.h"

#include "client/purchasing/purchaselines.h"
#include "client/purchasing/purchaserows.h"
#include "client/purchasing/widgets/pritem.h"
#include "framework/app/widgets/handlererror.h"
#include "framework/databinding/datasource.h"
#include "framework/login/logincontext.h"
#include "framework/navigator/widgets/navigatorsetup.h"
#include "framework/navigator/widgets/swdbnavigator.h"
#include "framework/widgets/datagrid.h"
#include "platform/odbc/dataset.h"
#include "platform/odbc/field.h"
#include "platform/odbc/hdbc.h"
#include "platform/ui/messages.h"

namespace {

QList<TGridColumn> Columns(TLines kind) {
    using C = TGridColumn;
    const bool order = kind == TLines::Order;
    QList<TGridColumn> columns{
        {QStringLiteral("itemcode"), order ? QStringLiteral("Item Code") : QStringLiteral("Code"),
         90},
        {QStringLiteral("itemdesc"),
         order ? QStringLiteral("Iten Description") : QStringLiteral("Item Description"), 200},
        {QStringLiteral("unitcost"), QStringLiteral("Unit Cost"), 80, C::Number},
        {QStringLiteral("qty"), QStringLiteral("Quantity"), 70, C::Number},
        {QStringLiteral("totalcost"), QStringLiteral("Total Cost"), 80, C::Number}};
    // Only orders have a delivered date, so that column is appended after total cost only for
    // them.
    if (order)
        columns << TGridColumn{QStringLiteral("delivered"), QStringLiteral("Delivered"), 85,
                               C::Date};
    columns << TGridColumn{QStringLiteral("name"),
                           order ? QStringLiteral("Manufacturer Name")
                                 : QStringLiteral("Manufacturer"),
                           130}
            << TGridColumn{QStringLiteral("comments"), QStringLiteral("Comments"), 150}
            << TGridColumn{QStringLiteral("callnumber"), QStringLiteral("Call Number"), 80,
                           C::Number}
            << TGridColumn{QStringLiteral("cmnumber"), QStringLiteral("CM Number"), 80, C::Number}
            << TGridColumn{QStringLiteral("budgetdesc"), QStringLiteral("Budget"), 120}
            << TGridColumn{QStringLiteral("ccdesc"), QStringLiteral("Cost Centre"), -1};
    return columns;
}

// The caller owns the returned dialog: the insertion hook hands it to the navigator, and the
// double-click handler deletes it after exec.
QDialog* LineDialog(TLines kind, TLoginContext& context, TWindowHost* host, TDataSource* lines,
                    Tswdbnavigator* navigator, QWidget* parent) {
    if (kind == TLines::Order) return new TfrmPOItem(context, host, lines, navigator, parent);
    return new TfrmPRItem(context, host, lines, navigator, parent);
}

// Runs `write` (a line's post or delete) in one transaction with the stored
// total; a request's line only while the request is undecided.
void WriteWithTotal(TLines kind, TLoginContext& context, TDataSource* master, const QString& key,
                    const std::function<void()>& refused, const std::function<void()>& write) {
    THdbc& db = context.Db();
    // The master's key field gives the number of the request or order that the lock and the total
    // refer to.
    const qint64 number = master->DataSet()->FieldByName(key).AsInteger();
    // The lock, the line write and the stored total are committed together, and only when every
    // step before Commit has returned.
    TTransaction transaction(db, TTransaction::kJoinOpen);
    if (kind == TLines::Request) {
        try {
            // A decided request makes the lock throw; refused runs before the rethrow, and nothing
            // is written.
            LockUndecidedRequest(db, number);
        } catch (const ERequestDecided&) {
            if (refused) refused();
            throw;
        }
    }
    write();
    // The total is stored after the write so that it counts the posted line or leaves out the
    // deleted one.
    StoreTotal(db, kind, number);
    transaction.Commit();
}

}  // namespace

void SetUpPurchaseLines(const TPurchaseLinesView& v, TLoginContext& context, TWindowHost* host,
                        std::function<void()> changed, std::function<void()> refused) {
    const bool order = v.Kind == TLines::Order;
    const QString key = order ? QStringLiteral("ponumber") : QStringLiteral("prnumber");
    v.Grid->SetColumns(Columns(v.Kind));
    v.Grid->SetDataSource(v.Lines);

    TNavigatorSetup setup =
        LineNavigator(order ? QStringLiteral("PRPOLN") : QStringLiteral("PRPRLN"), v.Master, key);
    setup.Buttons = {snbInsert, snbDelete, snbEdit};
    setup.Orientation = snboVertical;
    setup.MasterKey = key;
    setup.Owner = v.Owner;
    Configure(v.Navigator, v.Lines, setup);
    Tswdbnavigator* n = v.Navigator;
    // Lines are numbered within their request or order through this field.
    n->SequenceField = order ? QStringLiteral("polineno") : QStringLiteral("prlineno");
    n->DisplayColumns = LineDisplayColumns();
    // Only on insert are empty references zeroed before the record is written.
    n->AfterValidate = [](Tswdbnavigator& nav) {
        TOEDataSet* d = nav.DataSource()->DataSet();
        if (d->GetState() == TOEDataSet::dsInsert) ZeroEmptyReferences(*d);
    };
    TDataSource* lines = v.Lines;
    TDataSource* master = v.Master;
    const TLines kind = v.Kind;
    // The navigator passes its post as a callback, so the post itself runs inside WriteWithTotal's
    // transaction.
    n->Rules().WriteRecord = [kind, &context, master, key,
                              refused](const std::function<void()>& post) {
        WriteWithTotal(kind, context, master, key, refused, post);
    };
    // Each insert or edit gets a new dialog bound to the navigator's source; accepting it
    // refreshes the lines and runs changed.
    n->InsertionForm = [kind, &context, host, n, lines, changed](QWidget* parent,
                                                                 TDataSource* source) {
        QDialog* dialog = LineDialog(kind, context, host, source, n, parent);
        QObject::connect(dialog, &QDialog::accepted, dialog, [lines, changed] {
            lines->Refresh();  // the joined names and the line total
            changed();
        });
        return dialog;
    };
    QWidget* owner = v.Owner;
    // The question is asked before the transaction starts; the navigator's
    // delete joins it.
    n->ConfirmDelete = false;
    n->OnClick = [owner, changed, kind, &context, master, key, refused](
                     Tswdbnavigator& nav, TswEventButton b, bool& go) {
        if (b != snbDelete) return;
        // go is cleared for Delete only, so the navigator skips its own delete and this handler
        // deletes inside the transaction; other buttons proceed as normal.
        go = false;
        TOEDataSet* d = nav.DataSource()->DataSet();
        if (!d->Active() || d->IsEmpty()) return;
        if (!ui::ConfirmOkCancel(QStringLiteral("Delete record?"), owner)) return;
        // The record count taken before the delete is how the outcome is judged: a refused delete
        // leaves the count unchanged and is not rethrown.
        const int before = d->RecordCount();
        struct TNotDeleted {};
        ReportingErrors(owner, [&] {
            try {
                WriteWithTotal(kind, context, master, key, refused, [&] {
                    nav.DeleteRecord();
                    // The navigator has shown what refused the delete.
                    if (d->RecordCount() == before) throw TNotDeleted();
                });
            } catch (const TNotDeleted&) {
            } catch (...) {
                // Rolled back: the line is stored again.
                if (d->RecordCount() != before) nav.DataSource()->Refresh();
                // Rethrown so that ReportingErrors shows it.
                throw;
            }
        });
        // changed runs only when a record went away, for example 5 rows before and 4 after.
        if (d->RecordCount() != before) changed();
    };
    QObject::connect(
        v.Grid, &TDataGrid::RowActivated, owner, [kind, &context, host, n, lines, owner] {
            // Nothing opens on an inactive or empty set or while a line is being edited, so the
            // view dialog never starts on a half-edited record.
            if (!lines->Active() || lines->DataSet()->IsEmpty() || lines->Editing()) return;
            // unique_ptr deletes the dialog once exec returns.
            std::unique_ptr<QDialog> dialog(LineDialog(kind, context, host, lines, n, owner));
            dialog->exec();
        });
    // Loaded is called only after every hook above is set.
    n->Loaded();
}
