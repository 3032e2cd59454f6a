// The call window's "Covering SLAs" and "Resources" pages.
#include <QDate>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <set>

#include "client/calls/callslas.h"
#include "client/calls/widgets/callentry.h"
#include "client/resources/callresourcelinks.h"
#include "client/resources/widgets/callresources.h"
#include "client/sla/widgets/sla.h"
#include "framework/calls/callroutines.h"
#include "framework/login/logincontext.h"
#include "framework/navigator/widgets/navbutton.h"
#include "framework/navigator/widgets/swdbnavigator.h"
#include "framework/sql/sqldialect.h"
#include "framework/widgets/tabpages.h"
#include "platform/odbc/errors.h"
#include "platform/odbc/exec.h"
#include "platform/odbc/field.h"
#include "platform/ui/messages.h"

namespace {

// These are the column positions of SLAGrid. FindCallSLAs writes them and the click handlers read
// them.
enum SlaColumn { kNumber, kApply, kType, kRespond, kVisit, kResolve, kWhat, kVendor };
// These are the first three of the nine columns LoadCallResources writes to ResGrid.
enum ResColumn { kResType, kResCode, kResDesc };

// QString::number uses up to six significant digits, so 24 shows as "24" and 1.5 as "1.5".
QString Hours(double h) { return QString::number(h); }

void SetCell(QTableWidget* grid, int row, int column, const QString& text) {
    auto* item = new QTableWidgetItem(text);
    // Cells are created without ItemIsEditable, so the user cannot type into them.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    grid->setItem(row, column, item);
}

QString Cell(const QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text().trimmed() : QString();
}

bool Applied(const QTableWidget* grid, int row) {
    const QTableWidgetItem* item = grid->item(row, kApply);
    // Whether an SLA is applied is read from the UserRole value, not from the shown check state.
    return item && item->data(Qt::UserRole).toString() == QLatin1String("1");
}

// The check box of column 1: "1" applied, "0" not; it changes only through
// the window, never by itself.
void SetApplied(QTableWidget* grid, int row, bool applied) {
    auto* item = new QTableWidgetItem;
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setData(Qt::UserRole, applied ? QStringLiteral("1") : QStringLiteral("0"));
    // The check mark only mirrors the UserRole value. Without ItemIsUserCheckable a click does not
    // toggle it.
    item->setData(Qt::CheckStateRole, applied ? Qt::Checked : Qt::Unchecked);
    grid->setItem(row, kApply, item);
}

// Every row of the SLA gets the tick (or loses it).
void MarkSla(QTableWidget* grid, const QString& number, bool applied) {
    // One SLA can fill several rows, so each row carrying that number is updated.
    for (int r = 0; r < grid->rowCount(); ++r)
        if (Cell(grid, r, kNumber) == number) SetApplied(grid, r, applied);
}

}  // namespace

void TCallEntry::SetUpResourcesPage() {
    Tswdbnavigator* n = swdbnavigator3;
    n->SetOrientation(snboVertical);
    {
        // The Updating guard collects the visibility changes until the block ends. Only Insert and
        // Delete stay visible.
        TVisibleButtons::Updating updating(n->VisibleButtons());
        for (int i = 0; i < kNavButtonCount; ++i)
            n->VisibleButtons().Set(i, i == snbInsert || i == snbDelete);
    }
    n->SetHints({QString(), QString(), QString(), QString(), QString(), QString(),
                 QStringLiteral("Associate a Resource"), QStringLiteral("Disassociate Resource")});
    n->OverrideSetButtons = true;
    n->EventKey = QStringLiteral("CARS");
    n->CheckUserRights = true;
    n->AuditEvents = true;
    n->SetOwnerForm(this);
    // Setting go to false stops the navigator's own action, and navResources handles the button
    // instead.
    n->OnClick = [this](Tswdbnavigator&, TswEventButton b, bool& go) {
        go = false;
        navResources(b);
    };
    n->Loaded();
    // Both buttons stay disabled until LoadCallResources enables them from the close button's
    // state.
    n->Button(snbInsert)->setEnabled(false);
    n->Button(snbDelete)->setEnabled(false);
    connect(SLAGrid, &QTableWidget::cellClicked, this, &TCallEntry::SLAGridMouseUp);
    connect(SLAGrid, &QTableWidget::cellDoubleClicked, this, [this] { SLAGridDblClick(); });
}

void TCallEntry::FindCallSLAs() {
    // Setting the row count to 0 drops the previous call's rows before the refill.
    SLAGrid->setRowCount(0);
    QList<TCallSlaRow> rows;
    if (Calls.Active() && !OCalls.IsEmpty() && CallNumber() != 0) {
        try {
            // A failed query is reported and leaves the grid with just its empty row.
            rows = FindCallSlaRows(Context().Db(), Context().Dialect(), qint64(CallNumber()));
        } catch (const EOdbcError& e) {
            ui::ShowError(e.Message(), this);
        }
    }
    // Without rows the grid keeps one empty row.
    SLAGrid->setRowCount(qMax(1, int(rows.size())));
    for (int r = 0; r < rows.size(); ++r) {
        const TCallSlaRow& s = rows[r];
        SetCell(SLAGrid, r, kNumber, QString::number(s.SlaNumber));
        SetApplied(SLAGrid, r, s.Applied);
        SetCell(SLAGrid, r, kType,
                s.Internal ? QStringLiteral("Internal") : QStringLiteral("External"));
        SetCell(SLAGrid, r, kRespond, Hours(s.RespondHours));
        SetCell(SLAGrid, r, kVisit, Hours(s.VisitHours));
        SetCell(SLAGrid, r, kResolve, Hours(s.ResolveHours));
        SetCell(SLAGrid, r, kWhat, s.WhatCovered);
        SetCell(SLAGrid, r, kVendor, s.Vendor);
    }
}

void TCallEntry::SLAGridMouseUp(int row, int column) {
    // Only clicks in the Apply column act, and each click toggles the row's SLA.
    if (column != kApply) return;
    const QString number = Cell(SLAGrid, row, kNumber);
    const double call = CallNumber();
    // The empty placeholder row, or a window with no call, is ignored.
    if (number.isEmpty() || call == 0) return;
    const QString type = Cell(SLAGrid, row, kType);
    const bool internal = type == QLatin1String("Internal");
    const QString callText = QString::number(qint64(call));
    if (Applied(SLAGrid, row)) {
        if (!CanRemoveSla) return;
        // The call is held as an edit holds it while its SLA changes.
        if (!WithCallLocked([&] { RemoveCallSla(Context().Db(), qint64(call), internal); })) return;
        // Each row of the removed SLA loses its tick, and the SLA page colour is updated.
        MarkSla(SLAGrid, number, false);
        Context().AuditEvent(
            QStringLiteral("CASLDL"),
            QStringLiteral("SLA ") + number + QStringLiteral(" unapplied from Call ") + callText);
        UpdateTabs();
        return;
    }
    if (!CanApplySla) return;
    // The SLA of this kind already applied is replaced once the user agrees
    // (one question per SLA, however many rows it has).
    std::set<QString> replaced;
    // The applied SLAs of the clicked type are collected by number. The set leaves one entry per
    // SLA, so an SLA spread over two rows brings one question.
    for (int r = 0; r < SLAGrid->rowCount(); ++r)
        if (Applied(SLAGrid, r) && Cell(SLAGrid, r, kType) == type)
            replaced.insert(Cell(SLAGrid, r, kNumber));
    bool applied = false;
    const bool locked = WithCallLocked([&] {
        for (const QString& old : replaced) {
            const QString question =
                type + QStringLiteral(" SLA number ") + old +
                QStringLiteral(
                    " has already been flagged against this call\rOnly one SLA of either "
                    "Internal/External type can be flagged against a call at any one "
                    "time\rDo you wish to assign SLA number ") +
                number + QStringLiteral(" as being associated with this call instead?");
            // Declining any question leaves the locked work with applied still false, so nothing
            // is written or re-marked.
            if (!ui::ConfirmOkCancel(question, this)) return;
        }
        // Only the type and coverage are filled in, for CoverOf to derive the cover that is
        // written.
        TCallSlaRow picked;
        picked.Internal = internal;
        picked.WhatCovered = Cell(SLAGrid, row, kWhat);
        ApplyCallSla(Context().Db(), qint64(call), number.toLongLong(), CoverOf(picked));
        applied = true;
    });
    // When the lock failed or the user declined, the grid and audit trail are left as they were.
    if (!locked || !applied) return;
    // The replaced SLAs are unticked first, and then every row of the new one is ticked.
    for (const QString& old : replaced) MarkSla(SLAGrid, old, false);
    MarkSla(SLAGrid, number, true);
    Context().AuditEvent(
        QStringLiteral("CASLAD"),
        QStringLiteral("SLA ") + number + QStringLiteral(" applied to Call ") + callText);
    UpdateTabs();
}

void TCallEntry::SLAGridDblClick() {
    const int row = SLAGrid->currentRow();
    // currentRow() is -1 when no row is current, and that case counts as no SLA.
    const QString number = row >= 0 ? Cell(SLAGrid, row, kNumber) : QString();
    if (number.isEmpty()) return;
    // The SLA window goes into the host's MDI area when there is one, and otherwise opens as its
    // own window. It then moves to the chosen SLA.
    auto* sla = new TSSLA(Context(), &host_);
    if (QMdiArea* area = host_.MdiArea()) {
        area->addSubWindow(sla)->show();
    } else {
        sla->show();
    }
    sla->LocateSla(number.toDouble());
}

void TCallEntry::LoadCallResources() {
    ResGrid->setRowCount(0);
    int rows = 0;
    if (Calls.Active() && !OCalls.IsEmpty() && CallNumber() != 0) {
        try {
            const TRows found =
                ReadCallResources(Context().Db(), Context().Dialect(), qint64(CallNumber()));
            for (int r = 0; r < found.Count(); ++r) {
                // The grid grows by one row for each resource read.
                ResGrid->setRowCount(rows + 1);
                for (int c = 0; c < 9; ++c) {
                    const QVariant v = found.Value(r, c);
                    QString text = v.toString().trimmed();
                    // Column 7 holds a date and is shown as day/month/year. Every other column is
                    // shown as its trimmed text.
                    if (c == 7 && v.canConvert<QDateTime>() && !v.isNull())
                        text = v.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
                    SetCell(ResGrid, rows, c, text);
                }
                ++rows;
            }
        } catch (const EOdbcError& e) {
            ui::ShowError(e.Message(), this);
        }
    }
    // With no resources, one empty row is kept, as the SLA grid does.
    if (rows == 0) ResGrid->setRowCount(1);
    // The last row is checked because Delete acts on that row. An empty placeholder disables
    // Delete and leaves the tab unmarked.
    const bool hasType = !Cell(ResGrid, ResGrid->rowCount() - 1, kResType).isEmpty();
    MarkTabPage(OvcNotebook1, ResGrid->parentWidget(), hasType);
    // Resources can be changed only while the call could be closed. UpdateOptions therefore sets
    // BtnCloseCall before it gets here.
    const bool canChange = BtnCloseCall->isEnabled();
    swdbnavigator3->Button(snbInsert)->setEnabled(canChange);
    swdbnavigator3->Button(snbDelete)->setEnabled(canChange && hasType);
}

void TCallEntry::navResources(TswEventButton button) {
    bool changed = false;
    if (button == snbInsert) {
        TCallAvailableResources dialog(Context(), OCalls, this);
        changed = dialog.exec() == QDialog::Accepted;
    } else if (button == snbDelete) {
        // The last row of the grid is the one disassociated.
        const int last = ResGrid->rowCount() - 1;
        const QString code = Cell(ResGrid, last, kResCode);
        // A blank resource code means the placeholder row, which has nothing to disassociate.
        if (code.isEmpty()) return;
        if (!ui::ConfirmOkCancel(QStringLiteral("Disassociate Resource '") +
                                     Cell(ResGrid, last, kResDesc) +
                                     QStringLiteral("' from this call?"),
                                 this))
            return;
        UnlinkResourceFromCall(Context().Db(), qint64(CallNumber()), code);
        changed = true;
    }
    // After an association or disassociation, the resources, SLA checks and SLA grid are all
    // brought up to date.
    if (changed) ResourcesChanged();
}

void TCallEntry::ResourcesChanged() {
    LoadCallResources();
    // Notices from the SLA recheck are shown first. The SLA grid is then reloaded and the tabs
    // recoloured so they reflect that recheck.
    for (const QString& notice : RecheckCallSlas(OCalls, Context().Db(), Context().Dialect()))
        ui::ShowInformation(notice, this);
    FindCallSLAs();
    UpdateTabs();
}
