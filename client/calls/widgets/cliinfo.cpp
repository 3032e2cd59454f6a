/*
 * Builds the client information dialog: three generated read-only pages for the active call's
 * client company, department and contact, placed ahead of a designed inventory page that lists
 * reports. On the first show it takes the client, department and contact codes from the host's
 * active call and loads TClientInfo from them. It then fills each page by matching its boxes'
 * object names to row columns, and sets the importance gauge and label. The report buttons load
 * the file named in the grid's current row, check its selection, and connect through the inventory
 * link. They read the rows behind a progress window, then preview or print; running_ blocks a
 * second run and any closing meanwhile.
 */
#include "client/calls/widgets/cliinfo.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "client/reference/inventorylink.h"
#include "framework/forms/windowhost.h"
#include "framework/login/logincontext.h"
#include "framework/sql/reportquery.h"
#include "framework/sql/widgets/reportprogress.h"
#include "framework/widgets/centre.h"
#include "framework/widgets/datagrid.h"
#include "platform/odbc/exceptionmessage.h"
#include "platform/odbc/field.h"
#include "platform/odbc/hdbc.h"
#include "platform/report/reportdata.h"
#include "platform/report/reporterror.h"
#include "platform/report/reportfile.h"
#include "platform/report/selection.h"
#include "platform/report/widgets/reportpreview.h"
#include "platform/report/widgets/reportprint.h"
#include "platform/ui/messages.h"

namespace {

// A column name and its caption. Page uses the column as the object name of the value box, which
// is how Fill later finds the value for it.
struct TShown {
    const char* column;
    const char* caption;
};

// Two columns of captions and read-only values; "comments" gets a box of
// several lines across the page below them.
QWidget* Page(const QList<TShown>& fields) {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    // Every field but "comments" goes into the two-column grid; comment fields are laid out after
    // it.
    QList<TShown> lines;
    for (const TShown& f : fields)
        if (QLatin1String(f.column) != QLatin1String("comments")) lines << f;
    const int half = static_cast<int>(lines.size() + 1) / 2;
    for (int i = 0; i < lines.size(); ++i) {
        auto* edit = new QLineEdit;
        edit->setReadOnly(true);
        edit->setObjectName(QString::fromLatin1(lines.at(i).column));
        // col is 0 for the first half and 2 for the second; each caption sits in col and its value
        // box in col + 1.
        const int row = i % half, col = (i / half) * 2;
        grid->addWidget(new QLabel(QString::fromLatin1(lines.at(i).caption)), row, col);
        grid->addWidget(edit, row, col + 1);
    }
    // Comment boxes start on the first row below the grid and span columns 1-3; each further one
    // takes the next row.
    int next = half;
    for (const TShown& f : fields)
        if (QLatin1String(f.column) == QLatin1String("comments")) {
            auto* box = new QPlainTextEdit;
            box->setReadOnly(true);
            box->setObjectName(QString::fromLatin1(f.column));
            grid->addWidget(new QLabel(QString::fromLatin1(f.caption)), next, 0, Qt::AlignTop);
            grid->addWidget(box, next++, 1, 1, 3);
        }
    // The stretch row below the last field keeps the fields packed at the top when the page grows
    // taller.
    grid->setRowStretch(next, 1);
    return page;
}

// Shared by the Clients and Client Department pages; the contact page lists imprate and impdesc
// itself.
const QList<TShown> kCompanyContacts = {
    {"psalesname", "First Sales Contact"}, {"ssalesname", "Second Sales Contact"},
    {"pacname", "First Accounts Contact"}, {"sacname", "Second Accounts Contact"},
    {"imprate", "Importance Rating"},      {"impdesc", "Importance Rating Comment"}};

QList<TShown> Address() {
    return {{"ad1", "Address"}, {"ad2", ""},         {"ad3", ""},
            {"ad4", ""},        {"ad5", ""},         {"city", "City"},
            {"state", "State"}, {"pozip", "PO/ZIP"}, {"country", "Country"},
            {"phone", "Phone"}, {"fax", "Fax"}};
}

}  // namespace

TfrmClientInfo::TfrmClientInfo(TLoginContext& context, TWindowHost* host, QWidget* parent)
    : QDialog(parent), TInvReps(&context.Db()), context_(context), host_(host) {
    setupUi(this);
    // A custom hint with only the title hint leaves the title bar without close, minimise or
    // maximise buttons, so the dialog closes through its own controls.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    // The company, department and contact pages come before the inventory's.
    PageControl1->insertTab(
        0, Page(QList<TShown>{{"code", "Code"}, {"clname", "Name"}} + Address() + kCompanyContacts),
        QStringLiteral("Clients"));
    PageControl1->insertTab(1,
                            Page(QList<TShown>{{"depcode", "Code"}, {"depname", "Name"}} +
                                 Address() + kCompanyContacts),
                            QStringLiteral("Client Department"));
    PageControl1->insertTab(2,
                            Page({{"clpercode", "Code"},
                                  {"title", "Title"},
                                  {"firstname", "First Name"},
                                  {"surname", "Surname"},
                                  {"position", "Position"},
                                  {"workphone", "Office Phone"},
                                  {"moblphone", "Mobile Phone"},
                                  {"homephone", "Home Phone"},
                                  {"fax", "Fax"},
                                  {"email_sys", "Email System"},
                                  {"email", "Email address"},
                                  {"imprate", "Importance Rating"},
                                  {"impdesc", "Importance Rating Comment"},
                                  {"comments", "Comments"}}),
                            QStringLiteral("Client Contact"));
    PageControl1->setCurrentIndex(0);
    // The inserts went at indices 0, 1 and 2, so these are the three generated pages, now named so
    // they can be found by name.
    PageControl1->widget(0)->setObjectName(QStringLiteral("tsClients"));
    PageControl1->widget(1)->setObjectName(QStringLiteral("tsClientDept"));
    PageControl1->widget(2)->setObjectName(QStringLiteral("tsClientContact"));
    // Tab goes through the pages' boxes before the reports and Exit.
    QWidget* previous = PageControl1->widget(2)->findChild<QPlainTextEdit*>();
    // Each setTabOrder puts next right after previous, starting from the contact page's comments
    // box, which exists because that page lists "comments".
    for (QWidget* next : {static_cast<QWidget*>(DBGrid1), static_cast<QWidget*>(btInvView),
                          static_cast<QWidget*>(btInvPrint), static_cast<QWidget*>(SpeedButton1)}) {
        setTabOrder(previous, next);
        previous = next;
    }

    // The grid's data source reads the TInvReps query whose statement is set here; FormShow opens
    // it only when the inventory page is shown.
    InvReps.SetDataSet(&TInvReps);
    TInvReps.SetSQL(TClientInfo::InventoryReportsStatement());
    DBGrid1->SetColumns({{QStringLiteral("repdesc"), QStringLiteral("Report"), 260},
                         {QStringLiteral("filename"), QStringLiteral("Report File"), -1}});
    DBGrid1->SetDataSource(&InvReps);
    // The gauge runs from 0 to the highest importance TClientInfo defines, so Importance() fills
    // it in proportion.
    Gauge1->setRange(0, TClientInfo::kMostImportant);

    connect(SpeedButton1, &QPushButton::clicked, this, &TfrmClientInfo::SpeedButton1Click);
    connect(btInvView, &QPushButton::clicked, this, &TfrmClientInfo::btInvViewClick);
    connect(btInvPrint, &QPushButton::clicked, this, &TfrmClientInfo::btInvPrintClick);
}

TfrmClientInfo::~TfrmClientInfo() = default;

void TfrmClientInfo::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // shown_ limits centring and loading to the first show; later shows keep what was filled.
    if (shown_) return;
    shown_ = true;
    CentreOnScreen(this);
    FormShow();
}

void TfrmClientInfo::FormShow() {
    // With no host, no active call, or a closed or empty call, value returns empty strings for all
    // three codes.
    TOEDataSet* call = host_ ? host_->ActiveCallData() : nullptr;
    auto value = [call](const char* name) {
        if (!call || !call->Active() || call->IsEmpty()) return QString();
        const TField* f = call->FindField(QString::fromLatin1(name));
        return f ? f->AsString().trimmed() : QString();
    };
    // If Read throws, Info is not assigned, so the pages are filled from whatever Info already
    // held.
    try {
        Info = TClientInfo::Read(context_.Db(), context_.Dialect(), value("client_co"),
                                 value("cldep_co"), value("clper_co"));
        if (Info.InventoryShown) InvReps.Open();
    } catch (const std::exception& e) {
        ui::ShowError(ExceptionMessage(e), this);
    }
    Fill(PageControl1->widget(0), Info.Client);
    Fill(PageControl1->widget(1), Info.Department);
    Fill(PageControl1->widget(2), Info.Contact);
    // The inventory tab is visible only when Info says so, which is also the only case in which
    // its reports query was opened.
    PageControl1->setTabVisible(PageControl1->indexOf(tsInventory), Info.InventoryShown);
    Gauge1->setValue(Info.Importance());
    lbImportance->setText(Info.ImportanceText());
}

// Each box's object name is the column to show. Boxes whose column is missing from rows are
// cleared, so no stale value stays behind.
void TfrmClientInfo::Fill(QWidget* page, const TRows& rows) {
    for (QLineEdit* edit : page->findChildren<QLineEdit*>())
        edit->setText(rows.ColumnIndex(edit->objectName()) < 0
                          ? QString()
                          : TClientInfo::Text(rows, edit->objectName()));
    for (QPlainTextEdit* box : page->findChildren<QPlainTextEdit*>())
        box->setPlainText(rows.ColumnIndex(box->objectName()) < 0
                              ? QString()
                              : TClientInfo::Text(rows, box->objectName()));
}

void TfrmClientInfo::SpeedButton1Click() {
    // Exit does nothing while a report runs, matching reject below.
    if (!running_) accept();
}

void TfrmClientInfo::reject() {
    // Esc waits while a report reads its rows: its progress window stops it.
    if (!running_) QDialog::reject();
}

void TfrmClientInfo::btInvViewClick() { RunInvReport(0); }

void TfrmClientInfo::btInvPrintClick() { RunInvReport(1); }

void TfrmClientInfo::RunInvReport(int destination) {
    // The window stays usable while a report runs, so a second click can land here; it is dropped.
    if (running_) return;
    // Declared outside the try so the catch can still pass the error text through link.Masked.
    TInventoryLink link;
    running_ = true;
    try {
        link = TInventoryLink::Read(context_.Db());
        const QString file =
            TInvReps.Active() && !TInvReps.IsEmpty()
                ? TInvReps.FieldByName(QStringLiteral("filename")).AsString().trimmed()
                : QString();
        // A closed or empty list, a blank filename, or a path that is not an existing regular file
        // all stop the run with the same message.
        if (file.isEmpty() || !QFileInfo(file).isFile())
            throw EReportError(QStringLiteral("Report file not found - cannot run report"));
        const TReportFile report = LoadReportFile(file);
        const QString badSelection = QStringLiteral("Error in filter query - cannot run report");
        TSelection selection;
        // Selection errors, whether from checking the report or from reading its rows, both become
        // the same filter-query message.
        try {
            selection = CheckSelection(report);
        } catch (const ESelectionError&) {
            throw EReportError(badSelection);
        }
        // The rows come from the inventory link's own connection, not the login's database; the
        // connection is released when the try block ends.
        const std::unique_ptr<THdbc> db = link.Connect();
        TReportData data;
        try {
            // Off the window's thread, stopped by its progress window's Cancel.
            data = ReadReportWithProgress(this, *db, ConnectionDialect(*db), report, selection);
        } catch (const ESelectionError&) {
            throw EReportError(badSelection);
        }
        // 0 opens a non-modal preview parented to this dialog; any other value prints.
        if (destination == 0) {
            auto* preview = new TReportPreview(data, this);
            preview->show();
        } else {
            PrintReport(data);
        }
    } catch (const EReportCancelled&) {
    } catch (const std::exception& e) {
        ui::ShowError(link.Masked(ExceptionMessage(e)), this);
    }
    // Reached after success or after either catch, so the buttons and closing work again.
    running_ = false;
}
