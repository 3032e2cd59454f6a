/*
 * A dialog that lists every change project for one call and links the call to the chosen project.
 * The constructor prepares and binds the project list, opening it only for users holding the Link
 * rights. btLinkProjectClick asks for confirmation, writes the link through LinkCallFromCall,
 * records an audit line and accepts. It leaves LinkedProject and Outcome for the caller to read.
 */
#include "client/changes/widgets/calls_cm.h"

#include <QPushButton>

#include "client/changes/projectlinks.h"
#include "client/changes/projectrows.h"
#include "framework/app/clock.h"
#include "framework/app/widgets/connectreporting.h"
#include "framework/login/logincontext.h"
#include "framework/widgets/datagrid.h"
#include "platform/odbc/field.h"
#include "platform/ui/messages.h"

TCallsLinkCM::TCallsLinkCM(TLoginContext& context, double callNumber, QWidget* parent)
    : QDialog(parent), OProjects(&context.Db()), context_(context), call_(callNumber) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setupUi(this);
    PrepareLinkableProjects(OProjects);
    Projects.setObjectName(QStringLiteral("Projects"));
    Projects.SetDataSet(&OProjects);
    ProjectsGrid->SetColumns(
        {{QStringLiteral("cmnumber"), QStringLiteral("CM Number"), 80, TGridColumn::Number},
         {QStringLiteral("descriptio"), QStringLiteral("Description"), 160},
         {QStringLiteral("startdate"), QStringLiteral("Start Date"), 105, TGridColumn::DateTime},
         {QStringLiteral("priority"), QStringLiteral("Priority"), 70},
         {QStringLiteral("major"), QStringLiteral("Major Type"), 80},
         {QStringLiteral("minor"), QStringLiteral("Minor Type"), 80},
         {QStringLiteral("iniatedby"), QStringLiteral("Initiated By"), 80},
         {QStringLiteral("status"), QStringLiteral("Status"), -1}});
    ProjectsGrid->SetDataSource(&Projects);
    // The projects are listed to a user who may link calls to them.
    if (CallProjectCommandAllowed(context, TCallProjectCommand::Link)) Projects.Open();
    ConnectReporting(btLinkProject, &QPushButton::clicked, this, &TCallsLinkCM::btLinkProjectClick);
    connect(btExit, &QPushButton::clicked, this, &QDialog::reject);
}

TCallsLinkCM::~TCallsLinkCM() { delete ProjectsGrid; }

void TCallsLinkCM::btLinkProjectClick() {
    // Without the Link rights the list was never opened, so the button does nothing; the same
    // happens when there are no projects.
    if (!Projects.Active() || OProjects.IsEmpty()) return;
    const double project = OProjects.FieldByName(QStringLiteral("cmnumber")).AsFloat();
    if (!ui::ConfirmOkCancel(LinkQuestion(project), this)) return;
    TCallLink link;
    link.CallNumber = call_;
    link.ProjectNumber = project;
    link.UserCode = context_.UserCode;
    link.Moment = context_.Clock().Now();
    // If LinkCallFromCall throws, the lines below are skipped: linked_ and outcome_ keep their
    // earlier values, no audit line is written and the dialog stays open.
    outcome_ = LinkCallFromCall(context_.Db(), link);
    linked_ = project;
    // The audit line is filed under the Link right's code, e.g. "Call 100 Linked to CM Project
    // 12".
    context_.AuditEvent(QStringLiteral("CMPJCCAD"), CallLinkedText(call_, project));
    accept();
}
