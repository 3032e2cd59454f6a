/*
 * The SLA window: one header dataset and four detail datasets (covered resources, covered call
 * types, linked files, call history), each shown through its own data source and edited through
 * navigators. The constructor prepares the data, builds and binds the widgets, sets up the grids
 * and navigators, and then wires the data source signals. Header moves and edits adjust the pages,
 * the party lookup and the buttons. Saved lines, accepted line dialogs and detected line deletions
 * all call recalctotal, which stores a new total through RecalcSlaTotal and then updates the
 * header. The headers open on first show or on LocateSla.
 */
#include "client/sla/widgets/sla.h"

#include <QFileDialog>

#include "client/resources/widgets/registerlookup.h"
#include "client/sla/slarows.h"
#include "client/sla/slarules.h"
#include "client/sla/widgets/slalnedt.h"
#include "client/sla/widgets/slapt.h"
#include "client/sla/widgets/slares.h"
#include "framework/app/widgets/connectreporting.h"
#include "framework/databinding/widgets/bindfields.h"
#include "framework/databinding/widgets/datetimebinding.h"
#include "framework/forms/windowhost.h"
#include "framework/login/logincontext.h"
#include "framework/navigator/widgets/navbutton.h"
#include "framework/navigator/widgets/navigatorsetup.h"
#include "framework/schema/dictionary.h"
#include "framework/sql/hkw_lib.h"
#include "platform/odbc/field.h"
#include "platform/ui/messages.h"

TSSLA::TSSLA(TLoginContext& context, TWindowHost* host, QWidget* parent)
    : TModuleWindow(context, host, parent),
      TSLAHeader(&context.Db()),
      TSLARSDetail(&context.Db()),
      TSLAPTDetail(&context.Db()),
      TSLAFiles(&context.Db()),
      TCallHistory(&context.Db()) {
    // The window is freed when it closes, for example from SpeedButton1.
    setAttribute(Qt::WA_DeleteOnClose);
    // Order matters: the data sources need their datasets before widgets are bound to them, and
    // binding, grids and navigators all need the widgets that setupUi creates.
    SetUpData();
    setupUi(this);
    BindHeader();
    SetUpGrids();
    SetUpNavigators();
    SetUpLineNavigators();

    // Both edits and moves to another SLA run SLAHeaderDataChange, so the enabled pages and the
    // party shown follow cvallres, cvallpt and slatype either way.
    connect(&SLAHeader, &TDataSource::dataChanged, this, &TSSLA::SLAHeaderDataChange);
    connect(&SLAHeader, &TDataSource::scrolled, this, &TSSLA::SLAHeaderDataChange);
    connect(&SLAHeader, &TDataSource::stateChanged, this, &TSSLA::SLAHeaderStateChange);
    // A covered line being edited disables Duplicate, so the line sources' state changes must also
    // update that button.
    connect(&SLARSDetail, &TDataSource::stateChanged, this, &TSSLA::UpdateDuplicate);
    connect(&SLAPTDetail, &TDataSource::stateChanged, this, &TSSLA::UpdateDuplicate);
    connect(RxDBCBSLATYPE, qOverload<int>(&QComboBox::activated), this,
            &TSSLA::RxDBCBSLATYPEChange);
    ConnectReporting(btRecalc, &QPushButton::clicked, this, &TSSLA::btRecalcClick);
    ConnectReporting(sbDuplicateSLA, &QPushButton::clicked, this, &TSSLA::sbDuplicateSLAClick);
    connect(SpeedButton1, &QPushButton::clicked, this, &QWidget::close);
    ConnectReporting(dxDBGrid3, &TDataGrid::RowActivated, this, &TSSLA::dxDBGrid3DblClick);
    connect(dxDBGrid4, &TDataGrid::RowActivated, this, &TSSLA::dxDBGrid4DblClick);
}

TSSLA::~TSSLA() { DeleteControls(); }

void TSSLA::SetUpData() {
    PrepareSlaHeaders(TSLAHeader);
    PrepareSlaResourceLines(TSLARSDetail);
    PrepareSlaCallTypeLines(TSLAPTDetail);
    PrepareSlaFiles(TSLAFiles);
    PrepareSlaCalls(TCallHistory);
    // Every detail query starts with -1 as its slanumber parameter before any header row is open;
    // the line navigators later take slanumber as their master key.
    for (TOEDataSet* d : {&TSLARSDetail, &TSLAPTDetail, &TSLAFiles, &TCallHistory})
        d->ParamByName(QStringLiteral("slanumber")) = -1;
    SLAHeader.setObjectName(QStringLiteral("SLAHeader"));
    SLAHeader.SetDataSet(&TSLAHeader);
    SLARSDetail.SetDataSet(&TSLARSDetail);
    SLAPTDetail.SetDataSet(&TSLAPTDetail);
    SLAFiles.SetDataSet(&TSLAFiles);
    CallHistory.SetDataSet(&TCallHistory);
}

void TSSLA::BindHeader() {
    // The combo stores the slatype values through item data: "C" at index 0 and "V" at index 1,
    // the value ShowParty tests for a vendor.
    RxDBCBSLATYPE->setItemData(0, QStringLiteral("C"));
    RxDBCBSLATYPE->setItemData(1, QStringLiteral("V"));
    BindFields(&SLAHeader, {{RxDBCBSLATYPE, "slatype"},
                            {CbCvAllPt, "cvallpt"},
                            {CbCvAllRes, "cvallres"},
                            {EdDateAgreed, "dateagreed"},
                            {MemComments, "comments"},
                            {EdSlaNumber, "slanumber"},
                            {EdCost, "cost"},
                            {EdSlaCost, "slacost"},
                            {EdRemainCost, "remaincost"},
                            {EdIncidents, "incidents"},
                            {EdRemIncidents, "remincindt"},
                            {EdGraceIncidents, "graceincdt"},
                            {EdGraceCost, "gracecost"},
                            {EdGraceDays, "gracedays"},
                            {EdDefResHrs, "defreshrs"},
                            {EdDefSiteHrs, "defsitehrs"},
                            {EdDefSlvHrs, "defslvvhrs"}});
    // Each of datefrom and dateto is edited through a separate date editor and time editor bound
    // to the same field.
    BindDateAndTime(EdDateFrom, EdTimeFrom, &SLAHeader, QStringLiteral("datefrom"));
    BindDateAndTime(EdDateTo, EdTimeTo, &SLAHeader, QStringLiteral("dateto"));
    // The client field is looked up by code in qxclient and shows clname; the vendor field works
    // the same way against qxvendor and name.
    SetUpRegisterLookup(SLAClient, &SLAHeader, {"client", "qxclient", "code", "clname"}, 100, 200);
    SetUpRegisterLookup(SLAVendor, &SLAHeader, {"vendor", "qxvendor", "code", "name"}, 100, 200);
}

void TSSLA::SetUpGrids() {
    using C = TGridColumn;
    // Every hours column is numeric and 85 wide, in both line grids.
    const auto hours = [](const char* field, const char* title) {
        return TGridColumn{QString::fromLatin1(field), QString::fromLatin1(title), 85, C::Number};
    };
    dxDBGrid1->SetColumns({{QStringLiteral("resdesc"), QStringLiteral("Description"), 180},
                           {QStringLiteral("rescode"), QStringLiteral("Code"), 90},
                           {QStringLiteral("comments"), QStringLiteral("Comments"), -1},
                           hours("respnd_hrs", "Respond hrs."),
                           hours("onsite_hrs", "Onsite hrs."),
                           hours("resolv_hrs", "Resolve hrs."),
                           {QStringLiteral("cost"), QStringLiteral("Cost"), 80, C::Money}});
    dxDBGrid1->SetDataSource(&SLARSDetail);
    dxDBGrid2->SetColumns({{QStringLiteral("descmajr"), QStringLiteral("Major Type"), 150},
                           {QStringLiteral("descminr"), QStringLiteral("Minor Type"), 150},
                           {QStringLiteral("comments"), QStringLiteral("Comments"), -1},
                           hours("respnd_hrs", "Respond hrs."),
                           hours("onsite_hrs", "Onsite hrs"),
                           hours("resolv_hrs", "Resolve hrs."),
                           {QStringLiteral("cost"), QStringLiteral("Cost"), 80, C::Money}});
    dxDBGrid2->SetDataSource(&SLAPTDetail);
    dxDBGrid4->SetColumns(
        {{QStringLiteral("slafile"), QStringLiteral("Filename (double-click to launch)"), 420,
          C::Text, true},
         {QStringLiteral("cmnts"), QStringLiteral("Comments"), -1, C::Text, true}});
    // The file grid can be edited in place, and its slafile column offers a file dialog that opens
    // at the current value.
    dxDBGrid4->SetEditColumn(QStringLiteral("slafile"));
    dxDBGrid4->SetChooser(QStringLiteral("slafile"), [](QWidget* parent, const QString& current) {
        return QFileDialog::getOpenFileName(parent, QStringLiteral("Link a File"), current);
    });
    dxDBGrid4->SetDataSource(&SLAFiles);
    dxDBGrid3->SetColumns(
        {{QStringLiteral("callnumber"), QStringLiteral("Call Number"), 90, C::Number},
         {QStringLiteral("typemajr"), QStringLiteral("Major Type"), 100},
         {QStringLiteral("typeminr"), QStringLiteral("Minor Type"), 100},
         {QStringLiteral("severity"), QStringLiteral("Severity"), 80},
         {QStringLiteral("dateopen"), QStringLiteral("Date Open"), 120, C::DateTime},
         {QStringLiteral("probdesc"), QStringLiteral("Problem Description"), 220},
         {QStringLiteral("probresl"), QStringLiteral("Problem Resolution"), -1}});
    dxDBGrid3->SetDataSource(&CallHistory);
}

void TSSLA::SetUpNavigators() {
    TNavigatorSetup header = RecordNavigator(QStringLiteral("SL"), nullptr, RxDBCBSLATYPE);
    header.Owner = this;
    Configure(swDBNavigator, &SLAHeader, header);
    Tswdbnavigator* h = swDBNavigator;
    // New headers get their numbers from the L_SLANO field of qxcontrl, written into slanumber.
    h->SerialFieldName = QStringLiteral("slanumber");
    h->SerialControlTableName = QStringLiteral("qxcontrl");
    h->SerialControlFieldName = QStringLiteral("L_SLANO");
    h->FocusControlOnInsert = RxDBCBSLATYPE;
    // An SLA that calls are charged to stays: they would name a missing SLA.
    h->OnClick = [this](Tswdbnavigator& n, TswEventButton b, bool& go) {
        if (b != snbDelete || !SLAHeader.Active() || TSLAHeader.IsEmpty() ||
            TSLAHeader.GetState() == TOEDataSet::dsInsert)
            return;
        const double number = TSLAHeader.FieldByName(QStringLiteral("slanumber")).AsFloat();
        if (!SlaAppliedToCalls(Context().Db(), number)) return;
        // Clearing go cancels the navigator's own delete; the message names the calls table by its
        // dictionary description, or by "Calls" if the dictionary has no entry.
        go = false;
        const TDictTable* calls = n.Rules().Dictionary().Table(QStringLiteral("QXCALLS"));
        const QString table = calls ? calls->tabldesc.trimmed() : QStringLiteral("Calls");
        ui::ShowError(QStringLiteral("This record is cross referenced in table(s) ") + table +
                          QStringLiteral(" - cannot delete"),
                      this);
    };
    // A new SLA starts with its whole cost allowance left.
    h->AfterValidate = [this](Tswdbnavigator&) {
        // Only on insert: an edit of an existing SLA leaves remaincost alone, so changing slacost
        // later does not reset what is left.
        if (TSLAHeader.GetState() == TOEDataSet::dsInsert)
            TSLAHeader.FieldByName(QStringLiteral("remaincost"))
                .SetValue(TSLAHeader.FieldByName(QStringLiteral("slacost")).Value());
    };
}

void TSSLA::SetUpLineNavigators() {
    // One entry per line page: page is the notebook tab the navigator belongs to, sequence is the
    // field that numbers new lines, and buttons are the ones shown. Call history has neither
    // buttons nor a sequence field.
    const struct {
        Tswdbnavigator* nav;
        TDataSource* source;
        const char* eventKey;
        int page;
        const char* sequence;
        QList<TswEventButton> buttons;
    } lines[] = {
        {swdbnavigator1, &SLARSDetail, "SLRS", 0, "slalineno", {snbInsert, snbDelete, snbEdit}},
        {swdbnavCallTypes, &SLAPTDetail, "SLCT", 1, "slalineno", {snbInsert, snbDelete, snbEdit}},
        {swdbnavigator4,
         &SLAFiles,
         "SLLK",
         2,
         "fileno",
         {snbInsert, snbDelete, snbEdit, snbPost, snbCancel}},
        {swdbnavigator2, &CallHistory, "SLLK", 3, "", {}},
    };
    for (const auto& l : lines) {
        TNavigatorSetup setup =
            LineNavigator(QString::fromLatin1(l.eventKey), &SLAHeader, QStringLiteral("slanumber"));
        // Auditing, locking and the reference check on delete are switched on for all four line
        // navigators.
        setup.Audit = setup.Locks = setup.RefCheckOnDelete = true;
        setup.Buttons = l.buttons;
        setup.Orientation = snboVertical;
        // Each line source follows the header through slanumber.
        setup.MasterKey = QStringLiteral("slanumber");
        setup.Owner = this;
        Configure(l.nav, l.source, setup);
        l.nav->SequenceField = QString::fromLatin1(l.sequence);
        l.nav->TabSheet = OvcNotebook1;
        l.nav->TabNumber = l.page;
    }
    // The call history navigator still gets its setup but stays hidden, which leaves that page
    // read-only.
    swdbnavigator2->hide();
    swdbnavigator1->DisplayColumns = {QStringLiteral("resdesc")};
    swdbnavCallTypes->DisplayColumns = {QStringLiteral("descmajr"), QStringLiteral("descminr")};
    for (Tswdbnavigator* n : {swdbnavigator1, swdbnavCallTypes})
        n->AfterPost = [this](Tswdbnavigator&) { recalctotal(); };
    // Insert on resources is handled here: clearing go stops the navigator's own insert, a row is
    // started with its defaults, and the resource picker gets the header's client code. Cancelling
    // the picker cancels the row through TSlaLineDialog::reject.
    swdbnavigator1->OnClick = [this](Tswdbnavigator& n, TswEventButton b, bool& go) {
        if (b == snbInsert) {
            go = false;
            SLARSDetail.Insert();
            n.ApplyFieldDefaults();
            TSSLAResources dialog(Context(), &SLARSDetail, &n, SLAClient->Code(), this);
            if (dialog.exec() == QDialog::Accepted) recalctotal();
        } else if (b == snbEdit) {
            go = false;
            EditLine(n, true);
        }
    };
    // The navigator creates the call type dialog as its insertion form; the accepted signal,
    // rather than exec's result, triggers the recalculation.
    swdbnavCallTypes->InsertionForm = [this](QWidget* parent, TDataSource* source) -> QDialog* {
        auto* dialog = new TSSLAIssueType(Context(), source, swdbnavCallTypes, parent);
        connect(dialog, &QDialog::accepted, this, &TSSLA::recalctotal);
        return dialog;
    };
    // Edit on call types goes through EditLine instead of the navigator's own edit, like Edit on
    // resources above.
    swdbnavCallTypes->OnClick = [this](Tswdbnavigator& n, TswEventButton b, bool& go) {
        if (b == snbEdit) {
            go = false;
            EditLine(n, false);
        }
    };
    connect(dxDBGrid1, &TDataGrid::RowActivated, this, &TSSLA::dxDBGrid1DblClick);
    // A deleted line changes the total as well.
    for (auto [source, count] :
         {std::pair{&SLARSDetail, &resourceLines_}, std::pair{&SLAPTDetail, &typeLines_}})
        connect(source, &TDataSource::scrolled, this, [this, source, count] {
            // Deletions are detected from the row count: starting from -1, a scroll that finds
            // exactly one row fewer than before while not editing counts as a delete. For example,
            // 4 lines followed by a scroll with 3 lines recalculates; an inactive source stores
            // -1.
            const int now = source->Active() ? source->DataSet()->RecordCount() : -1;
            const bool deleted = *count > 0 && now == *count - 1 && !source->Editing();
            *count = now;
            if (deleted) recalctotal();
        });
    // Loaded runs last, once every property and handler of each navigator is set.
    swDBNavigator->Loaded();
    for (const auto& l : lines) l.nav->Loaded();
}

void TSSLA::FirstShow() {
    // The headers open only once; later shows just move focus to the navigator.
    if (!SLAHeader.Active()) OpenHeaders();
    swDBNavigator->setFocus();
}

void TSSLA::OpenHeaders() {
    // The SLDUPE right is read again each time the headers open.
    CanDuplicate = Context().HasRight(QStringLiteral("SLDUPE"));
    SLAHeader.Open();
    // Both handlers run once by hand so that the pages, the party and the buttons match the first
    // row right after opening.
    SLAHeaderDataChange();
    SLAHeaderStateChange();
}

double TSSLA::SlaNumber() const {
    // 0 stands for "no SLA row"; recalctotal stops on it.
    if (!SLAHeader.Active() || TSLAHeader.IsEmpty()) return 0;
    return const_cast<TOEDataSet&>(TSLAHeader).FieldByName(QStringLiteral("slanumber")).AsFloat();
}

bool TSSLA::LocateSla(double slaNumber) {
    if (!SLAHeader.Active()) OpenHeaders();
    // Locate matches the integer key, and Notify refreshes the bound widgets even when the row
    // does not change.
    const bool found = TSLAHeader.Locate(QStringLiteral("slanumber"), qint64(slaNumber));
    SLAHeader.Notify();
    return found;
}

void TSSLA::ShowParty(const QString& slaType) {
    // The test ignores case and surrounding spaces, so " v" shows the vendor; anything else, empty
    // included, shows the client.
    const bool vendor = slaType.trimmed().toUpper() == QLatin1String("V");
    lbParty->setText(vendor ? QStringLiteral("Vendor") : QStringLiteral("Client"));
    SLAClient->setVisible(!vendor);
    SLAVendor->setVisible(vendor);
}

void TSSLA::SLAHeaderDataChange() {
    const bool rows = SLAHeader.Active() && !TSLAHeader.IsEmpty();
    auto text = [&](const char* f) {
        return rows ? TSLAHeader.FieldByName(QString::fromLatin1(f)).AsString().trimmed()
                    : QString();
    };
    // A value of "T" means the SLA covers all resources (or all call types), and the matching list
    // page is disabled. With no row, both texts are empty and both pages stay enabled. If cvallres
    // is "T" and cvallpt is "F" while page 0 is showing, the window moves to page 1; if both are
    // "T", it moves to page 2.
    const bool resources = text("cvallres") != QLatin1String("T");
    const bool callTypes = text("cvallpt") != QLatin1String("T");
    OvcNotebook1->setTabEnabled(0, resources);
    OvcNotebook1->setTabEnabled(1, callTypes);
    if (!OvcNotebook1->isTabEnabled(OvcNotebook1->currentIndex()))
        OvcNotebook1->setCurrentIndex(resources ? 0 : callTypes ? 1 : 2);
    ShowParty(text("slatype"));
}

// The party follows the combo's stored value at once, before the header is posted.
void TSSLA::RxDBCBSLATYPEChange() { ShowParty(RxDBCBSLATYPE->currentData().toString()); }

void TSSLA::SLAHeaderStateChange() {
    const auto state = SLAHeader.Active() ? TSLAHeader.GetState() : TOEDataSet::dsInactive;
    // Recalc shows only while an existing header is edited; a header being inserted has no saved
    // lines, and recalctotal returns early for it anyway.
    btRecalc->setVisible(state == TOEDataSet::dsEdit);
    const bool editing = state == TOEDataSet::dsEdit || state == TOEDataSet::dsInsert;
    RxDBCBSLATYPE->setEnabled(editing);
    if (editing) RxDBCBSLATYPE->setFocus();
    if (SLAHeader.Active() && TSLAHeader.IsEmpty()) SLARSDetail.Close();
    UpdateDuplicate();
}

void TSSLA::UpdateDuplicate() {
    // Duplicate needs the SLDUPE right and a saved header row, with no edit pending on the header
    // or on either covered-line source.
    const bool browsing = SLAHeader.Active() && !SLAHeader.Editing() && !TSLAHeader.IsEmpty() &&
                          !SLAPTDetail.Editing() && !SLARSDetail.Editing();
    sbDuplicateSLA->setEnabled(CanDuplicate && browsing);
}

void TSSLA::recalctotal() {
    // An unsaved header has no lines in the database to total.
    if (!SLAHeader.Active() || TSLAHeader.GetState() == TOEDataSet::dsInsert) return;
    const double number = SlaNumber();
    if (number == 0) return;
    const double total = RecalcSlaTotal(Context().Db(), number);
    // While the header is being edited, the total goes into the pending row so that the later post
    // keeps it instead of writing back the cost read earlier. Otherwise the row is reread to pick
    // up the value just stored.
    if (TSLAHeader.GetState() == TOEDataSet::dsEdit) {
        TSLAHeader.FieldByName(QStringLiteral("cost")).SetValue(total);
        SLAHeader.Notify();
    } else {
        TSLAHeader.Refresh();
        SLAHeader.Notify();
    }
}

void TSSLA::btRecalcClick() { recalctotal(); }

void TSSLA::sbDuplicateSLAClick() {
    if (!ui::ConfirmOkCancel(QStringLiteral("Do you wish to duplicate this SLA, including all "
                                            "resources\rand problem types covered, to a new SLA?"),
                             this))
        return;
    const qint64 number = DuplicateSla(Context().Db(), Context().Dialect(), SlaNumber());
    // The headers are reopened so the new SLA is included, then the window moves to the last
    // header row.
    SLAHeader.Close();
    SLAHeader.Open();
    SLAHeader.Last();
    ui::ShowInformation(QStringLiteral("SLA Duplicated to new SLA Number %1 - please change "
                                       "covering dates of duplicated SLA")
                            .arg(number),
                        this);
}

void TSSLA::EditLine(Tswdbnavigator& navigator, bool resourceLine) {
    TDataSource* line = navigator.DataSource();
    // Nothing happens without a current line, or while a line edit is already in progress.
    if (!line->Active() || line->DataSet()->IsEmpty() || line->Editing()) return;
    // The line is locked while its dialog edits it, as the navigator's own
    // Edit would; another user's lock keeps the line as it is.
    TNavigatorRecordRules& rules = navigator.Rules();
    if (navigator.VirtualLocks) {
        bool locked = false;
        ReportingErrors(this, [&] {
            // If the lock fails, the error is reported, locked stays false, and the line is left
            // unedited.
            rules.LockCurrentRecord();
            locked = true;
        });
        if (!locked) return;
    }
    // The line goes into edit state before the dialog opens so its bound editors write into the
    // row. The dialog then posts the row or cancels it.
    line->Edit();
    TSSLALineEdit dialog(Context(), line, &navigator, true, resourceLine, this);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // The lock is released whatever the dialog returns, but only if it is still held.
    if (rules.HoldsLock()) ReportingErrors(this, [&] { rules.UnlockCurrentRecord(); });
    if (accepted) recalctotal();
}

void TSSLA::dxDBGrid1DblClick() {
    if (!SLARSDetail.Active() || TSLARSDetail.IsEmpty() || SLARSDetail.Editing()) return;
    // A double-click only shows the line: with editing false, the dialog neither posts nor cancels
    // it.
    TSSLALineEdit dialog(Context(), &SLARSDetail, swdbnavigator1, false, true, this);
    dialog.exec();
}

void TSSLA::dxDBGrid3DblClick() {
    // With no host, call history rows cannot be opened.
    if (!CallHistory.Active() || TCallHistory.IsEmpty() || !Host()) return;
    Host()->OpenCall(TCallHistory.FieldByName(QStringLiteral("callnumber")).AsFloat());
}

void TSSLA::dxDBGrid4DblClick() {
    if (!SLAFiles.Active() || TSLAFiles.IsEmpty()) return;
    // A slafile that is blank after trimming is ignored.
    const QString file = TSLAFiles.FieldByName(QStringLiteral("slafile")).AsString().trimmed();
    if (file.isEmpty()) return;
    // A linked file is only opened with the desktop's viewer, and only when
    // the user says so.
    if (!ui::ConfirmOkCancel(QStringLiteral("Open the linked file '%1'?").arg(file), this)) return;
    OpenDocument(file, this);
}
