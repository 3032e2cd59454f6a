/*
 * Runs the window that turns ordered units into resources. On first show it reads the lookup lists
 * and builds candidate rows into the model behind the grid, where a candidate delegate edits them.
 * Generating walks the candidates and hands each selected one to a resource generator. Each
 * candidate that is created is removed from the model. Any failure finishes the generator, brings
 * the grid back and makes the offending cell current before the error goes on. A full run reports
 * the count and rebuilds the candidates from the database.
 */
#include "client/purchasing/widgets/potoresr.h"

#include <QCoreApplication>
#include <QHeaderView>

#include "client/purchasing/widgets/candidatedelegate.h"
#include "framework/app/widgets/connectreporting.h"
#include "framework/login/logincontext.h"
#include "framework/login/rights.h"
#include "platform/ui/messages.h"

TfrmPOToResource::TfrmPOToResource(TLoginContext& context, TWindowHost* host, QWidget* parent)
    : TModuleWindow(context, host, parent) {
    setupUi(this);
    // The tool bar's buttons keep their distance from the window's right
    // edge (resizeEvent).
    for (QPushButton* b : {btGenerate, btExit}) {
        // Reparented to the window itself so resizeEvent can place them by the window's width;
        // raise keeps them above the grid.
        b->setParent(this);
        b->raise();
        b->show();
    }
    dxDBGrid1->setModel(&Candidates);
    dxDBGrid1->setItemDelegate(new TCandidateDelegate(dxDBGrid1));
    dxDBGrid1->setEditTriggers(QAbstractItemView::DoubleClicked |
                               QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed);
    dxDBGrid1->horizontalHeader()->setStretchLastSection(true);
    // Wide enough for their titles (the rows are not measured: there may be
    // many).
    for (int column = 0; column < TCandidateModel::ColumnCount; ++column)
        dxDBGrid1->setColumnWidth(
            column, dxDBGrid1->fontMetrics().horizontalAdvance(
                        Candidates.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString()) +
                        24);
    // Starts with the grid shown and the status label hidden and empty.
    ShowGrid(true);
    ConnectReporting(btGenerate, &QPushButton::clicked, this, &TfrmPOToResource::btGenerateClick);
    connect(btExit, &QPushButton::clicked, this, &QWidget::close);
}

TfrmPOToResource::~TfrmPOToResource() { DeleteControls(); }

void TfrmPOToResource::FirstShow() {
    Candidates.SetLookups(ReadCandidateLookups(Context().Db()));
    Rebuild();
}

void TfrmPOToResource::resizeEvent(QResizeEvent* event) {
    TModuleWindow::resizeEvent(event);
    // Exit sits 65 pixels in from the right edge, and Generate sits 177 pixels left of Exit; at
    // width 800, Exit goes to x 735 and Generate to x 558.
    btExit->move(width() - 65, btExit->y());
    btGenerate->move(btExit->x() - 177, btGenerate->y());
}

// Shows either the grid or the status label, never both; the label always takes the text, so
// ShowGrid(true) also clears it.
void TfrmPOToResource::ShowGrid(bool shown, const QString& text) {
    dxDBGrid1->setVisible(shown);
    lbStatus->setVisible(!shown);
    lbStatus->setText(text);
}

// Replaces every row with candidates read afresh, then makes the first cell current if any row
// exists.
void TfrmPOToResource::Rebuild() {
    Candidates.SetCandidates(BuildCandidates(Context().Db()));
    if (Candidates.rowCount() > 0) dxDBGrid1->setCurrentIndex(Candidates.index(0, 0));
}

void TfrmPOToResource::btGenerateClick() {
    ShowGrid(false, QStringLiteral("Creating Resource Records..."));
    // Lets the status text paint before the generation, which runs on this thread, starts.
    QCoreApplication::processEvents();
    int count = 0;
    // Whether the event is audited is read once for the run.
    const bool audited = EventAudited(Context().Db(), QStringLiteral("RSGN"));
    auto audit = [this, audited](const QString&, const QString& text) {
        if (audited) Context().Log(text);
    };
    TResourceGenerator generator(Context().Db());
    QList<TResourceCandidate>& list = Candidates.Candidates();
    // The index advances only past unselected rows, because a created candidate is removed and the
    // next one slides into the same row.
    for (int row = 0; row < list.size();) {
        const TResourceCandidate& c = list.at(row);
        if (!c.Selected()) {
            ++row;
            continue;
        }
        try {
            generator.Generate(c, audit);
        } catch (const ECandidateRefused& e) {
            generator.Finish();  // the resources made before it stay
            ShowGrid(true);
            // The refusal names a field, and ColumnOf turns it into the grid column, so the user
            // lands on the cell that needs completing.
            const QModelIndex cell = Candidates.index(row, TCandidateModel::ColumnOf(e.Field));
            dxDBGrid1->setCurrentIndex(cell);
            dxDBGrid1->setFocus();
            // Rethrown after the grid is restored; the candidates not yet created stay in the
            // model.
            throw;
        } catch (...) {
            generator.Finish();
            ShowGrid(true);
            // Other failures name no field, so the code cell of the failing row is made current.
            dxDBGrid1->setCurrentIndex(Candidates.index(row, TCandidateModel::Code));
            throw;
        }
        Candidates.RemoveCandidate(row);
        ++count;
    }
    // Finish runs once on every path: here after the loop, or in a handler above before it
    // rethrows.
    generator.Finish();
    lbStatus->clear();
    ui::ShowInformation(QString::number(count) +
                            QStringLiteral(" purchase order line(s) coverted to resource records"),
                        this);
    // The rebuild rereads the database, so the candidates just created no longer appear.
    ShowGrid(false, QStringLiteral("Refreshing Data..."));
    QCoreApplication::processEvents();
    Rebuild();
    ShowGrid(true);
}
