/*
 * Implements the Find Similar Calls window. Three radio groups choose the client scope, call type
 * scope and status; two keyword boxes and two check boxes refine the search. One grid lists the
 * matching calls, and a second grid lists the actions of the selected call. The constructor adds
 * the "All" choices, and FirstShow adds "Same" choices only for the codes the host's active call
 * has. Button1Click builds a TSimilarCallSearch from the choices, takes its statement and
 * parameters, and reopens the calls query. Scrolling that query reloads the actions for its call
 * number, and activating a row asks the host to open that call.
 */
#include "client/calls/widgets/smcalls.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

#include "client/calls/callqueries.h"
#include "client/calls/similarcalls.h"
#include "framework/app/widgets/connectreporting.h"
#include "framework/app/widgets/handlererror.h"
#include "framework/forms/windowhost.h"
#include "framework/login/logincontext.h"
#include "framework/sql/sqldialect.h"
#include "framework/widgets/datagrid.h"
#include "platform/odbc/field.h"

namespace {

// The button's id in its group is the search's scope value, so checkedId can be cast straight back
// to the scope enum.
QRadioButton* AddChoice(QGroupBox* box, QButtonGroup* group, const char* name, const QString& text,
                        int id) {
    auto* b = new QRadioButton(text, box);
    b->setObjectName(QString::fromLatin1(name));
    box->layout()->addWidget(b);
    group->addButton(b, id);
    return b;
}

// Empty when there is no call, the call is closed or empty, or the field is missing; otherwise the
// field's value, trimmed.
QString CallValue(TOEDataSet* call, const char* name) {
    if (!call || !call->Active() || call->IsEmpty()) return QString();
    const TField* f = call->FindField(QString::fromLatin1(name));
    return f ? f->AsString().trimmed() : QString();
}

}  // namespace

TSimilarCalls::TSimilarCalls(TLoginContext& context, TWindowHost* host, QWidget* parent)
    : TModuleWindow(context, host, parent),
      OSimilarCalls(&context.Db()),
      TSimilarCallsActions(&context.Db()) {
    setupUi(this);
    SetLoadsLayout(false);
    Clients = new QButtonGroup(this);
    CallTypes = new QButtonGroup(this);
    CallStatus = new QButtonGroup(this);
    // Each group starts with its "All" choice checked, so it has a checked button even if
    // FirstShow adds nothing.
    AddChoice(RGClients, Clients, "rbAllClients", QStringLiteral("All Clients"),
              TSimilarCallSearch::AllClients)
        ->setChecked(true);
    AddChoice(RGCallTypes, CallTypes, "rbAllCallTypes", QStringLiteral("All Call Types"),
              TSimilarCallSearch::AllCallTypes)
        ->setChecked(true);
    AddChoice(RGCallStatus, CallStatus, "rbAllCalls", QStringLiteral("All Calls"),
              TSimilarCallSearch::AllCalls)
        ->setChecked(true);
    // The status group gets no "Same" choices; its three buttons are all added here.
    AddChoice(RGCallStatus, CallStatus, "rbOpenCalls", QStringLiteral("Open Calls"),
              TSimilarCallSearch::OpenCalls);
    AddChoice(RGCallStatus, CallStatus, "rbClosedCalls", QStringLiteral("Closed Calls"),
              TSimilarCallSearch::ClosedCalls);

    SimilarCalls.SetDataSet(&OSimilarCalls);
    SimilarCallsActions.SetDataSet(&TSimilarCallsActions);
    // The actions statement is set once; TSimilarCallsAfterScroll only changes its cnumber
    // parameter.
    TSimilarCallsActions.SetSQL(CallActionsStatement(context.Dialect()));
    DBGrid1->SetColumns(
        {{QStringLiteral("callnumber"), QStringLiteral("Call Number"), 80, TGridColumn::Number},
         {QStringLiteral("dateopen"), QStringLiteral("Date Open"), 115, TGridColumn::DateTime},
         {QStringLiteral("dateclose"), QStringLiteral("Date Closed"), 115, TGridColumn::DateTime},
         {QStringLiteral("probdesc"), QStringLiteral("Description"), 200},
         {QStringLiteral("probresl"), QStringLiteral("Resolution"), 200},
         {QStringLiteral("stat"), QStringLiteral("Status"), 0},
         {QStringLiteral("clname"), QStringLiteral("Client Name"), 120},
         {QStringLiteral("surname"), QStringLiteral("Client Contact"), 100},
         {QStringLiteral("descmajr"), QStringLiteral("Major Type"), 100},
         {QStringLiteral("descminr"), QStringLiteral("Minor Type"), 100},
         {QStringLiteral("descript"), QStringLiteral("Severity"), 80},
         {QStringLiteral("openby"), QStringLiteral("Opened By"), 100},
         {QStringLiteral("assignedto"), QStringLiteral("Assigned To"), 100}});
    DBGrid1->SetDataSource(&SimilarCalls);
    DBGrid2->SetColumns({{QStringLiteral("act_date"), QStringLiteral("Action Date/Time"), 120,
                          TGridColumn::DateTime},
                         {QStringLiteral("fullname"), QStringLiteral("User"), 120},
                         {QStringLiteral("actdesc"), QStringLiteral("Action Description"), 150},
                         {QStringLiteral("act_coment"), QStringLiteral("Action Comment"), -1}});
    DBGrid2->SetDataSource(&SimilarCallsActions);

    // Moving to another call in the grid reloads that call's actions.
    ConnectReporting(&SimilarCalls, &TDataSource::scrolled, this,
                     &TSimilarCalls::TSimilarCallsAfterScroll);
    ConnectReporting(DBGrid1, &TDataGrid::RowActivated, this, &TSimilarCalls::DBGrid1DblClick);
    connect(Button1, &QPushButton::clicked, this, &TSimilarCalls::Button1Click);
    // Return in either keyword box runs the query.
    connect(pdkeyword, &QLineEdit::returnPressed, this, &TSimilarCalls::Button1Click);
    connect(prkeyword, &QLineEdit::returnPressed, this, &TSimilarCalls::Button1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &TSimilarCalls::SpeedButton2Click);
}

TSimilarCalls::~TSimilarCalls() { DeleteControls(); }

void TSimilarCalls::FirstShow() {
    TOEDataSet* call = Host() ? Host()->ActiveCallData() : nullptr;
    client_ = CallValue(call, "client_co");
    department_ = CallValue(call, "cldep_co");
    contact_ = CallValue(call, "clper_co");
    major_ = CallValue(call, "typemajr");
    minor_ = CallValue(call, "typeminr");
    // "Same" choices only for the values the call has; the closest one
    // offered starts chosen.
    QRadioButton* last = nullptr;
    // Department and contact choices appear only together with a client. For example, a call with
    // a client and a contact but no department gets Same Client and Same Client Contact, and the
    // latter starts checked.
    if (!client_.isEmpty())
        last = AddChoice(RGClients, Clients, "rbSameClient", QStringLiteral("Same Client"),
                         TSimilarCallSearch::SameClient);
    if (!client_.isEmpty() && !department_.isEmpty())
        last =
            AddChoice(RGClients, Clients, "rbSameDepartment",
                      QStringLiteral("Same Client Department"), TSimilarCallSearch::SameDepartment);
    if (!client_.isEmpty() && !contact_.isEmpty())
        last = AddChoice(RGClients, Clients, "rbSameContact", QStringLiteral("Same Client Contact"),
                         TSimilarCallSearch::SameContact);
    if (last) last->setChecked(true);
    // Reset for the type group, where a minor type, when present, wins over the major one.
    last = nullptr;
    if (!major_.isEmpty())
        last = AddChoice(RGCallTypes, CallTypes, "rbSameMajor",
                         QStringLiteral("Same Major Call Type"), TSimilarCallSearch::SameMajorType);
    if (!minor_.isEmpty())
        last = AddChoice(RGCallTypes, CallTypes, "rbSameMinor",
                         QStringLiteral("Same Minor Call Type"), TSimilarCallSearch::SameMinorType);
    if (last) last->setChecked(true);
    pdkeyword->setFocus();
}

void TSimilarCalls::Button1Click() {
    setWindowTitle(QStringLiteral("Searching..."));
    TSimilarCallSearch search;
    // Each exclusive group keeps one button checked from the constructor on, so checkedId is
    // always one of the ids given to AddChoice.
    search.Clients = static_cast<TSimilarCallSearch::ClientScope>(Clients->checkedId());
    search.CallTypes = static_cast<TSimilarCallSearch::TypeScope>(CallTypes->checkedId());
    search.Status = static_cast<TSimilarCallSearch::StatusScope>(CallStatus->checkedId());
    search.Client = client_;
    search.Department = department_;
    search.Contact = contact_;
    search.MajorType = major_;
    search.MinorType = minor_;
    // Searched as typed: the clause doubles quotes itself.
    search.DescriptionKeywords = pdkeyword->text();
    search.ResolutionKeywords = prkeyword->text();
    search.CaseSensitive = CheckBox1->isChecked();
    search.WholeWords = CheckBox2->isChecked();
    QVariantMap params;
    // Statement fills params with the named values that its SQL uses.
    const QString sql = search.Statement(Context().Dialect(), params);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // The calls query is closed before its statement and parameters change, then reopened with
        // them.
        SimilarCalls.Close();
        OSimilarCalls.SetSQL(sql);
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            OSimilarCalls.ParamByName(it.key()) = it.value();
        SimilarCalls.Open();
    } catch (const std::exception& e) {
        // The cursor and the title are put back before the error shows.
        QApplication::restoreOverrideCursor();
        setWindowTitle(QStringLiteral("Find Similar Calls"));
        ReportHandlerError(e, this);
        return;
    }
    // Reached only on success; the error path restores the cursor itself and returns.
    QApplication::restoreOverrideCursor();
    // Only the "F" dialect kind shows the match count in the title; every other kind gets the
    // plain title.
    if (Context().Dialect().Kind() == QLatin1String("F"))
        setWindowTitle(QStringLiteral("Find Similar Calls (%1 matches found in current search)")
                           .arg(OSimilarCalls.RecordCount()));
    else
        setWindowTitle(QStringLiteral("Find Similar Calls"));
}

void TSimilarCalls::TSimilarCallsAfterScroll() {
    // The actions are closed first, so an empty or closed result leaves the actions grid empty
    // rather than showing the previous call's actions.
    SimilarCallsActions.Close();
    if (!OSimilarCalls.Active() || OSimilarCalls.IsEmpty()) return;
    TSimilarCallsActions.ParamByName(QStringLiteral("cnumber")) =
        OSimilarCalls.FieldByName(QStringLiteral("callnumber")).AsFloat();
    SimilarCallsActions.Open();
}

void TSimilarCalls::DBGrid1DblClick() {
    // Nothing happens without a current call or a host.
    if (!OSimilarCalls.Active() || OSimilarCalls.IsEmpty() || !Host()) return;
    Host()->OpenCall(OSimilarCalls.FieldByName(QStringLiteral("callnumber")).AsFloat());
}

void TSimilarCalls::SpeedButton2Click() { close(); }

void TSimilarCalls::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The calls grid keeps at least 40% of the window height, rounded: a 600-pixel window gives
    // 240.
    DBGrid1->setMinimumHeight(static_cast<int>(std::lround(height() * 0.4)));
}
