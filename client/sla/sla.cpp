/*
 * Builds and runs the SLA window. Five data sets get their SQL and update targets and are wrapped
 * in data sources. The header controls and four grids are bound to those sources, and each line
 * grid gets a navigator tied to the header through slanumber. Nothing is opened until the first
 * show, when FormShow opens the header. From then on, header data and state signals switch the
 * coverage tabs, the client or vendor lookup, Recalc and Duplicate. Saving a line, accepting a
 * line dialog, or a line vanishing from a detail list all lead to recalctotal, which puts the
 * summed line cost into the header.
 */
#include "client/sla/sla.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTimeEdit>

#include "client/calls/callwindowhost.h"
#include "client/resources/widgets/registerlookup.h"
#include "client/resources/widgets/registernavigator.h"
#include "client/sla/slalnedt.h"
#include "client/sla/slapt.h"
#include "client/sla/slares.h"
#include "client/sla/slarules.h"
#include "framework/app/widgets/handlererror.h"
#include "framework/databinding/widgets/datetimebinding.h"
#include "framework/databinding/widgets/fieldbinding.h"
#include "framework/databinding/widgets/nullabledateedit.h"
#include "framework/login/logincontext.h"
#include "framework/lookup/widgets/codelookup.h"
#include "framework/navigator/recordruleerror.h"
#include "framework/navigator/widgets/navbutton.h"
#include "framework/navigator/widgets/swdbnavigator.h"
#include "framework/schema/dictionary.h"
#include "framework/sql/hkw_lib.h"
#include "framework/widgets/datagrid.h"
#include "platform/odbc/errors.h"
#include "platform/odbc/field.h"
#include "platform/ui/messages.h"
#include "ui_sla.h"

TSSLA::TSSLA(TLoginContext& context, TCallWindowHost* host, QWidget* parent)
    : QWidget(parent),
      TSLAHeader(&context.Db()),
      TSLARSDetail(&context.Db()),
      TSLAPTDetail(&context.Db()),
      TSLAFiles(&context.Db()),
      TCallHistory(&context.Db()),
      context_(context),
      host_(host) {
    // The window deletes itself when closed, and SpeedButton1 is connected to close, so no pointer
    // to this window may be used after it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    // Runs before setupUi and the bindings, so each data source already points at its data set
    // when a widget is bound to it.
    SetUpData();
    Ui::TSSLA form;
    form.setupUi(this);
    // The generated form object is local and goes away at the end of the constructor. The widgets
    // it created belong to this window, so they are kept in members for later use.
    swDBNavigator = form.swDBNavigator;
    swdbnavigator1 = form.swdbnavigator1;
    swdbnavCallTypes = form.swdbnavCallTypes;
    swdbnavigator4 = form.swdbnavigator4;
    swdbnavigator2 = form.swdbnavigator2;
    btRecalc = form.btRecalc;
    sbDuplicateSLA = form.sbDuplicateSLA;
    SpeedButton1 = form.SpeedButton1;
    EdSlaNumber = form.EdSlaNumber;
    RxDBCBSLATYPE = form.RxDBCBSLATYPE;
    lbParty = form.lbParty;
    SLAClient = form.SLAClient;
    SLAVendor = form.SLAVendor;
    EdCost = form.EdCost;
    EdRemainCost = form.EdRemainCost;
    CbCvAllPt = form.CbCvAllPt;
    CbCvAllRes = form.CbCvAllRes;
    OvcNotebook1 = form.OvcNotebook1;
    dxDBGrid1 = form.dxDBGrid1;
    dxDBGrid2 = form.dxDBGrid2;
    dxDBGrid4 = form.dxDBGrid4;
    dxDBGrid3 = form.dxDBGrid3;

    // The item data holds the stored slatype code: index 0 stores C and index 1 stores V.
    // ShowParty reads this data, not the caption.
    RxDBCBSLATYPE->setItemData(0, QStringLiteral("C"));
    RxDBCBSLATYPE->setItemData(1, QStringLiteral("V"));
    BindHeader();
    BindDateAndTime(form.EdDateFrom, form.EdTimeFrom, &SLAHeader, QStringLiteral("datefrom"));
    BindDateAndTime(form.EdDateTo, form.EdTimeTo, &SLAHeader, QStringLiteral("dateto"));
    TFieldBinding::Bind(form.EdDateAgreed, &SLAHeader, QStringLiteral("dateagreed"));
    TFieldBinding::Bind(form.MemComments, &SLAHeader, QStringLiteral("comments"));
    // Each line edit is bound to the header column in the same pair. To add a field, add one more
    // pair, spelling the column as the header query returns it.
    const struct {
        QLineEdit* edit;
        const char* field;
    } numbers[] = {{form.EdSlaNumber, "slanumber"},       {form.EdCost, "cost"},
                   {form.EdSlaCost, "slacost"},           {form.EdRemainCost, "remaincost"},
                   {form.EdIncidents, "incidents"},       {form.EdRemIncidents, "remincindt"},
                   {form.EdGraceIncidents, "graceincdt"}, {form.EdGraceCost, "gracecost"},
                   {form.EdGraceDays, "gracedays"},       {form.EdDefResHrs, "defreshrs"},
                   {form.EdDefSiteHrs, "defsitehrs"},     {form.EdDefSlvHrs, "defslvvhrs"}};
    for (const auto& n : numbers)
        TFieldBinding::Bind(n.edit, &SLAHeader, QString::fromLatin1(n.field));
    SetUpGrids();
    SetUpNavigators();

    // A scroll to another header row brings other coverage flags and another type, so scrolls
    // refresh the tabs and the party controls just as edits do.
    connect(&SLAHeader, &TDataSource::dataChanged, this, &TSSLA::SLAHeaderDataChange);
    connect(&SLAHeader, &TDataSource::scrolled, this, &TSSLA::SLAHeaderDataChange);
    connect(&SLAHeader, &TDataSource::stateChanged, this, &TSSLA::SLAHeaderStateChange);
    // Putting a line into edit or taking it out of edit also re-evaluates Duplicate, which is
    // offered only while nothing is being edited.
    connect(&SLARSDetail, &TDataSource::stateChanged, this, &TSSLA::UpdateDuplicate);
    connect(&SLAPTDetail, &TDataSource::stateChanged, this, &TSSLA::UpdateDuplicate);
    connect(RxDBCBSLATYPE, qOverload<int>(&QComboBox::activated), this,
            &TSSLA::RxDBCBSLATYPEChange);
    connect(btRecalc, &QPushButton::clicked, this, &TSSLA::btRecalcClick);
    connect(sbDuplicateSLA, &QPushButton::clicked, this, &TSSLA::sbDuplicateSLAClick);
    connect(SpeedButton1, &QPushButton::clicked, this, &QWidget::close);
    connect(dxDBGrid3, &TDataGrid::RowActivated, this, &TSSLA::dxDBGrid3DblClick);
    connect(dxDBGrid4, &TDataGrid::RowActivated, this, &TSSLA::dxDBGrid4DblClick);
}

// Direct child widgets are deleted here, before the data set and data source members are
// destroyed. The base QWidget destructor runs only after those members are gone, so this keeps
// bound widgets from outliving what they refer to.
TSSLA::~TSSLA() {
    const auto children = findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    qDeleteAll(children);
}

// Only sets queries, update tables and key columns, and links each source to its data set. Nothing
// is opened here.
void TSSLA::SetUpData() {
    TSLAHeader.SetSQL(QStringLiteral("select * from qxslahed order by slanumber"));
    TSLAHeader.SetUpdateTarget(QStringLiteral("qxslahed"), {QStringLiteral("slanumber")});
    // Resource and call-type lines share the composite key of SLA number plus line number.
    const QStringList lineKey{QStringLiteral("slanumber"), QStringLiteral("slalineno")};
    TSLARSDetail.SetSQL(QStringLiteral(
        "select d.*, r.resdesc from qxsladrs d left join qxresour r on r.code = d.rescode "
        "where d.slanumber = :slanumber order by d.rescode"));
    TSLARSDetail.SetUpdateTarget(QStringLiteral("qxsladrs"), lineKey);
    TSLAPTDetail.SetSQL(
        QStringLiteral("select d.*, m.descmajr, n.descminr from qxsladpt d "
                       "left join qxptmajr m on m.code = d.majcode "
                       "left join qxptminr n on n.code = d.mincode and n.maj_code = d.majcode "
                       "where d.slanumber = :slanumber order by m.descmajr, n.descminr"));
    TSLAPTDetail.SetUpdateTarget(QStringLiteral("qxsladpt"), lineKey);
    TSLAFiles.SetSQL(
        QStringLiteral("select * from qxslafil where slanumber = :slanumber order by fileno"));
    TSLAFiles.SetUpdateTarget(QStringLiteral("qxslafil"),
                              {QStringLiteral("slanumber"), QStringLiteral("fileno")});
    // Both columns take the same number.
    TCallHistory.SetSQL(QStringLiteral(
        "select callnumber, typemajr, typeminr, severity, dateopen, probdesc, probresl "
        "from qxcalls where covintsla = :slanumber or covextsla = :slanumber "
        "order by callnumber"));
    // Until a header row is current, each detail query holds -1 in :slanumber instead of an unset
    // parameter.
    for (TOEDataSet* d : {&TSLARSDetail, &TSLAPTDetail, &TSLAFiles, &TCallHistory})
        d->ParamByName(QStringLiteral("slanumber")) = -1;
    SLAHeader.setObjectName(QStringLiteral("SLAHeader"));
    SLAHeader.SetDataSet(&TSLAHeader);
    SLARSDetail.SetDataSet(&TSLARSDetail);
    SLAPTDetail.SetDataSet(&TSLAPTDetail);
    SLAFiles.SetDataSet(&TSLAFiles);
    CallHistory.SetDataSet(&TCallHistory);
}

// Both the client and the vendor lookups are bound to the header. ShowParty decides which one is
// visible.
void TSSLA::BindHeader() {
    TFieldBinding::Bind(RxDBCBSLATYPE, &SLAHeader, QStringLiteral("slatype"));
    TFieldBinding::Bind(CbCvAllPt, &SLAHeader, QStringLiteral("cvallpt"));
    TFieldBinding::Bind(CbCvAllRes, &SLAHeader, QStringLiteral("cvallres"));
    SetUpRegisterLookup(SLAClient, &SLAHeader, {"client", "qxclient", "code", "clname"}, 100, 200);
    SetUpRegisterLookup(SLAVendor, &SLAHeader, {"vendor", "qxvendor", "code", "name"}, 100, 200);
}

void TSSLA::SetUpGrids() {
    using C = TGridColumn;
    // Builds the three 85-wide numeric hour columns that the resource and call-type grids share.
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
    dxDBGrid4->SetEditColumn(QStringLiteral("slafile"));
    // The file dialog starts at the current value. QFileDialog returns an empty string when the
    // user cancels.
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

// The header navigator is given slanumber as its serial field, with qxcontrl.L_SLANO as the serial
// control. Focus goes to the type combo on both insert and edit.
void TSSLA::SetUpNavigators() {
    Tswdbnavigator* h = swDBNavigator;
    h->SetDataSource(&SLAHeader);
    SetUpRegisterNavigator(h, QStringLiteral("SL"), this);
    h->SerialFieldName = QStringLiteral("slanumber");
    h->SerialControlTableName = QStringLiteral("qxcontrl");
    h->SerialControlFieldName = QStringLiteral("L_SLANO");
    h->FocusControlOnInsert = RxDBCBSLATYPE;
    h->FocusControlOnEdit = RxDBCBSLATYPE;
    // An SLA that calls are charged to stays: they would name a missing SLA.
    h->OnClick = [this](Tswdbnavigator& n, TswEventButton b, bool& go) {
        // Only a delete of a stored, current header row is checked. A pending insert or an empty
        // list goes on as usual.
        if (b != snbDelete || !SLAHeader.Active() || TSLAHeader.IsEmpty() ||
            TSLAHeader.GetState() == TOEDataSet::dsInsert)
            return;
        const double number = TSLAHeader.FieldByName(QStringLiteral("slanumber")).AsFloat();
        if (!SlaAppliedToCalls(context_.Db(), number)) return;
        // Clearing go stops the navigator from carrying out its own delete.
        go = false;
        // The message names the calls table by its dictionary description. If the dictionary has
        // no QXCALLS entry, it falls back to the word Calls.
        const TDictTable* calls = n.Rules().Dictionary().Table(QStringLiteral("QXCALLS"));
        const QString table = calls ? calls->tabldesc.trimmed() : QStringLiteral("Calls");
        ui::ShowError(QStringLiteral("This record is cross referenced in table(s) ") + table +
                          QStringLiteral(" - cannot delete"),
                      this);
    };
    // A new SLA starts with its whole cost allowance left.
    h->AfterValidate = [this](Tswdbnavigator&) {
        // Runs only on insert. For example, slacost 500 gives remaincost 500. Edits leave
        // remaincost as it is.
        if (TSLAHeader.GetState() == TOEDataSet::dsInsert)
            TSLAHeader.FieldByName(QStringLiteral("remaincost"))
                .SetValue(TSLAHeader.FieldByName(QStringLiteral("slacost")).Value());
    };

    // Per-list settings for the line navigators. page is the tab each list is on (0 resources, 1
    // call types, 2 files, 3 calls), sequence is the SequenceField column, and buttons lists which
    // buttons are visible.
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
        Tswdbnavigator* n = l.nav;
        n->SetDataSource(l.source);
        n->SetOrientation(snboVertical);
        {
            // The Updating guard is held while the visibility flags are set. A button index is
            // shown only if that list names it, so the call history navigator shows none.
            TVisibleButtons::Updating updating(n->VisibleButtons());
            for (int i = 0; i < kNavButtonCount; ++i)
                n->VisibleButtons().Set(i, l.buttons.contains(TswEventButton(i)));
        }
        n->EventKey = QString::fromLatin1(l.eventKey);
        // Every line navigator validates, audits, checks rights and uses virtual locks. EditLine
        // reads VirtualLocks to decide whether to lock a line before its dialog edits it.
        n->ValidateForm = n->AuditEvents = n->CheckUserRights = n->VirtualLocks = true;
        n->DoRefCheckOnDelete = true;
        n->SetMasterDataSource(&SLAHeader);
        n->MasterDataSourceKey = QStringLiteral("slanumber");
        n->MasterField = QStringLiteral("slanumber");
        n->SequenceField = QString::fromLatin1(l.sequence);
        n->TabSheet = OvcNotebook1;
        n->TabNumber = l.page;
        n->SetOwnerForm(this);
    }
    // The call history navigator is configured like the others but stays hidden. That list is only
    // browsed, and a double-click opens a call.
    swdbnavigator2->hide();
    swdbnavigator1->DisplayColumns = {QStringLiteral("resdesc")};
    swdbnavCallTypes->DisplayColumns = {QStringLiteral("descmajr"), QStringLiteral("descminr")};
    // Saving a resource or call-type line recalculates the header cost.
    for (Tswdbnavigator* n : {swdbnavigator1, swdbnavCallTypes})
        n->AfterPost = [this](Tswdbnavigator&) { recalctotal(); };
    // Insert and Edit on the resource list are taken over by clearing go. Insert starts a line,
    // applies field defaults and lets TSSLAResources choose the resource, passing the client code
    // so it can offer that client's resources. Edit goes through EditLine. Delete keeps the
    // navigator's default.
    swdbnavigator1->OnClick = [this](Tswdbnavigator& n, TswEventButton b, bool& go) {
        if (b == snbInsert) {
            go = false;
            SLARSDetail.Insert();
            n.ApplyFieldDefaults();
            TSSLAResources dialog(context_, &SLARSDetail, &n, SLAClient->Code(), this);
            if (dialog.exec() == QDialog::Accepted) recalctotal();
        } else if (b == snbEdit) {
            go = false;
            EditLine(n, true);
        }
    };
    // New call-type lines are entered through a TSSLAIssueType dialog made for this navigator.
    // Accepting the dialog recalculates the total.
    swdbnavCallTypes->InsertionForm = [this](QWidget* parent, TDataSource* source) -> QDialog* {
        auto* dialog = new TSSLAIssueType(context_, source, swdbnavCallTypes, parent);
        connect(dialog, &QDialog::accepted, this, &TSSLA::recalctotal);
        return dialog;
    };
    // Only Edit is redirected, to EditLine without resource-line handling. The other buttons
    // behave as usual.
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
            // A closed source counts as -1. A scroll where the count drops by exactly one while
            // the source is not editing is treated as a delete. For example, 4 lines becoming 3
            // calls recalctotal, while 4 becoming 0 or a close to -1 does not.
            const int now = source->Active() ? source->DataSet()->RecordCount() : -1;
            const bool deleted = *count > 0 && now == *count - 1 && !source->Editing();
            *count = now;
            if (deleted) recalctotal();
        });
    // Loaded is called only after every property and handler has been set.
    h->Loaded();
    for (const auto& l : lines) l.nav->Loaded();
}

// FormShow runs once, at the first show, and is wrapped in ReportingErrors with this window.
void TSSLA::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (shown_) return;
    ReportingErrors(this, [this] { FormShow(); });
}

// Shared by the first show and LocateSla, and guarded by shown_ so the header is opened only once.
// After the open, both refresh handlers are called directly, so tabs, party and buttons match the
// opened rows.
void TSSLA::FormShow() {
    if (shown_) return;
    shown_ = true;
    if (host_) host_->LoadFormDesign(this);
    // The SLDUPE right is read once here. UpdateDuplicate then combines it with the current
    // editing state.
    CanDuplicate = context_.HasRight(QStringLiteral("SLDUPE"));
    SLAHeader.Open();
    SLAHeaderDataChange();
    SLAHeaderStateChange();
    swDBNavigator->setFocus();
}

// Returns 0 when there is no current SLA, and recalctotal treats 0 as nothing to recalculate. The
// const_cast is there because FieldByName is called on a const member.
double TSSLA::SlaNumber() const {
    if (!SLAHeader.Active() || TSLAHeader.IsEmpty()) return 0;
    return const_cast<TOEDataSet&>(TSLAHeader).FieldByName(QStringLiteral("slanumber")).AsFloat();
}

// Opens the header first if needed, so callers may locate an SLA before the window is shown. The
// number is compared as a 64-bit integer, so 12.0 becomes 12. Notify is sent whether or not a row
// was found.
bool TSSLA::LocateSla(double slaNumber) {
    if (!shown_) FormShow();
    const bool found = TSLAHeader.Locate(QStringLiteral("slanumber"), qint64(slaNumber));
    SLAHeader.Notify();
    return found;
}

// Only V, after trimming and ignoring case, shows the vendor lookup. C, a blank or any other value
// shows the client lookup.
void TSSLA::ShowParty(const QString& slaType) {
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
    // A cover-all flag of T disables its tab. With no row the text is empty, so both tabs stay
    // enabled.
    const bool resources = text("cvallres") != QLatin1String("T");
    const bool callTypes = text("cvallpt") != QLatin1String("T");
    OvcNotebook1->setTabEnabled(0, resources);
    OvcNotebook1->setTabEnabled(1, callTypes);
    // If the current tab is now disabled, the tab moves to resources, else call types, else files.
    // For example, with cvallres T and cvallpt F while on tab 0, it moves to tab 1.
    if (!OvcNotebook1->isTabEnabled(OvcNotebook1->currentIndex()))
        OvcNotebook1->setCurrentIndex(resources ? 0 : callTypes ? 1 : 2);
    ShowParty(text("slatype"));
}

// Follows the combo as soon as the user picks, before the row is saved, using the item data C or
// V.
void TSSLA::RxDBCBSLATYPEChange() { ShowParty(RxDBCBSLATYPE->currentData().toString()); }

void TSSLA::SLAHeaderStateChange() {
    const auto state = SLAHeader.Active() ? TSLAHeader.GetState() : TOEDataSet::dsInactive;
    // Recalc appears only while an existing header is being edited, never on insert, where
    // recalctotal would return early.
    btRecalc->setVisible(state == TOEDataSet::dsEdit);
    const bool editing = state == TOEDataSet::dsEdit || state == TOEDataSet::dsInsert;
    RxDBCBSLATYPE->setEnabled(editing);
    if (editing) RxDBCBSLATYPE->setFocus();
    if (SLAHeader.Active() && TSLAHeader.IsEmpty()) SLARSDetail.Close();
    UpdateDuplicate();
}

// Duplicate needs the SLDUPE right, a current header row, and the header and both line lists out
// of edit. The files list is not checked.
void TSSLA::UpdateDuplicate() {
    const bool browsing = SLAHeader.Active() && !SLAHeader.Editing() && !TSLAHeader.IsEmpty() &&
                          !SLAPTDetail.Editing() && !SLARSDetail.Editing();
    sbDuplicateSLA->setEnabled(CanDuplicate && browsing);
}

// Gets the sum from RecalcSlaTotal on the database. It is skipped during insert and when there is
// no SLA number (0).
void TSSLA::recalctotal() {
    if (!SLAHeader.Active() || TSLAHeader.GetState() == TOEDataSet::dsInsert) return;
    const double number = SlaNumber();
    if (number == 0) return;
    const double total = RecalcSlaTotal(context_.Db(), number);
    // While the header is being edited, the total goes into the pending cost value and is saved
    // with the header. Otherwise the header row is refreshed from the database.
    if (TSLAHeader.GetState() == TOEDataSet::dsEdit) {
        TSLAHeader.FieldByName(QStringLiteral("cost")).SetValue(total);
        SLAHeader.Notify();
    } else {
        TSLAHeader.Refresh();
        SLAHeader.Notify();
    }
}

// Database errors are shown to the user. Any other exception passes through.
void TSSLA::btRecalcClick() {
    try {
        recalctotal();
    } catch (const EOdbcError& e) {
        ui::ShowError(e.Message(), this);
    }
}

void TSSLA::sbDuplicateSLAClick() {
    if (!ui::ConfirmOkCancel(QStringLiteral("Do you wish to duplicate this SLA, including all "
                                            "resources\rand problem types covered, to a new SLA?"),
                             this))
        return;
    // DuplicateSla returns the new number, used only in the message. If it fails, the header is
    // left open and as it was.
    qint64 number = 0;
    try {
        number = DuplicateSla(context_.Db(), context_.Dialect(), SlaNumber());
    } catch (const EOdbcError& e) {
        ui::ShowError(e.Message(), this);
        return;
    }
    SLAHeader.Close();
    SLAHeader.Open();
    // The header is ordered by slanumber, so Last selects the copy as long as its number is the
    // highest.
    SLAHeader.Last();
    ui::ShowInformation(QStringLiteral("SLA Duplicated to new SLA Number %1 - please change "
                                       "covering dates of duplicated SLA")
                            .arg(number),
                        this);
}

// Used for Edit on both the resource and call-type lists. It does nothing if the list is closed,
// empty or already being edited.
void TSSLA::EditLine(Tswdbnavigator& navigator, bool resourceLine) {
    TDataSource* line = navigator.DataSource();
    if (!line->Active() || line->DataSet()->IsEmpty() || line->Editing()) return;
    // The line is locked while its dialog edits it, as the navigator's own
    // Edit would; another user's lock keeps the line as it is.
    TNavigatorRecordRules& rules = navigator.Rules();
    if (navigator.VirtualLocks) {
        try {
            rules.LockCurrentRecord();
        } catch (const TRecordRuleError& e) {
            ui::ShowError(e.Message(), this);
            return;
        } catch (const EOdbcError& e) {
            ui::ShowError(e.Message(), this);
            return;
        }
    }
    // Edit starts only after the lock is held. The dialog gets true as its fourth argument, where
    // the grid double-click passes false.
    line->Edit();
    TSSLALineEdit dialog(context_, line, &navigator, true, resourceLine, this);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // The lock is released whether or not the dialog was accepted. A failed unlock is only
    // reported, and HoldsLock covers the case where no lock was taken.
    if (rules.HoldsLock()) {
        try {
            rules.UnlockCurrentRecord();
        } catch (const EOdbcError& e) {
            ui::ShowError(e.Message(), this);
        }
    }
    if (accepted) recalctotal();
}

// Opens the same dialog without locking, without entering edit, and with false for that flag.
// Nothing is recalculated afterwards.
void TSSLA::dxDBGrid1DblClick() {
    if (!SLARSDetail.Active() || TSLARSDetail.IsEmpty() || SLARSDetail.Editing()) return;
    TSSLALineEdit dialog(context_, &SLARSDetail, swdbnavigator1, false, true, this);
    dialog.exec();
}

void TSSLA::dxDBGrid3DblClick() {
    // Without a host the double-click does nothing. The call number is passed as a float.
    if (!CallHistory.Active() || TCallHistory.IsEmpty() || !host_) return;
    host_->OpenCall(TCallHistory.FieldByName(QStringLiteral("callnumber")).AsFloat());
}

void TSSLA::dxDBGrid4DblClick() {
    if (!SLAFiles.Active() || TSLAFiles.IsEmpty()) return;
    const QString file = TSLAFiles.FieldByName(QStringLiteral("slafile")).AsString().trimmed();
    // A blank filename, after trimming, is ignored.
    if (file.isEmpty()) return;
    // A linked file is only opened with the desktop's viewer, and only when
    // the user says so.
    if (!ui::ConfirmOkCancel(QStringLiteral("Open the linked file '%1'?").arg(file), this)) return;
    OpenDocument(file, this);
}
