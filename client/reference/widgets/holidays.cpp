/*
 * Sets up the holidays window: OHolidays feeds the Holidays data source, which in turn feeds the
 * user lookup, the two date/time pairs, the comments edit and a record navigator. The constructor
 * prepares the dataset before anything is bound to it. It hooks the navigator's AfterValidate
 * before calling Loaded, and it opens Holidays last. Once a row being inserted passes validation,
 * swDBNavigatorAfterValidate writes into userholno the number NextAbsenceNumber returns for that
 * row's user.
 */
#include "client/reference/widgets/holidays.h"

#include "client/reference/absencenumber.h"
#include "client/reference/classificationrows.h"
#include "framework/databinding/widgets/bindfields.h"
#include "framework/databinding/widgets/datetimebinding.h"
#include "framework/databinding/widgets/fieldbinding.h"
#include "framework/login/logincontext.h"
#include "framework/navigator/widgets/navigatorsetup.h"
#include "framework/navigator/widgets/swdbnavigator.h"
#include "framework/sql/fullname.h"
#include "platform/odbc/field.h"

TSHolidays::TSHolidays(TLoginContext& context, TWindowHost* host, QWidget* parent)
    : TModuleWindow(context, host, parent), OHolidays(&context.Db()) {
    setupUi(this);
    PrepareAbsences(OHolidays);
    Holidays.setObjectName(QStringLiteral("Holidays"));
    Holidays.SetDataSet(&OHolidays);
    SetUpUserLookup();
    // Each call binds a date edit and a time edit together to one field, datefrom or dateto.
    BindDateAndTime(EdDateFrom, EdTimeFrom, &Holidays, QStringLiteral("datefrom"));
    BindDateAndTime(EdDateTo, EdTimeTo, &Holidays, QStringLiteral("dateto"));
    BindFields(&Holidays, {{EdComments, "comments"}});

    TNavigatorSetup navigator = RecordNavigator(QStringLiteral("SPHL"), HolidayUser, EdDateFrom);
    navigator.ConfirmOnExit = navigator.FormKeys = false;
    Configure(swDBNavigator, &Holidays, navigator);
    // The hook is set before Loaded so that the navigator is complete when it finishes loading.
    swDBNavigator->AfterValidate = [this](Tswdbnavigator&) { swDBNavigatorAfterValidate(); };
    swDBNavigator->Loaded();
    connect(BtnExit, &QPushButton::clicked, this, &QWidget::close);
    // Opened only after every control and the navigator are bound, so they all see the first row.
    Holidays.Open();
}

TSHolidays::~TSHolidays() { DeleteControls(); }

// The user lookup reads qxusers by code. It shows the dialect's full-name expression over sname,
// aliased fullname, allows typing, and writes usercode of OHolidays.
void TSHolidays::SetUpUserLookup() {
    THKWDBReference* u = HolidayUser;
    u->SetHdbc(&Context().Db());
    u->SetTable(QStringLiteral("qxusers"));
    u->SetLookupField(QStringLiteral("code"));
    u->SetLookupDisplay(
        FullNameExpression(Context().Dialect(), QString(), QStringLiteral("sname")) +
        QStringLiteral(" fullname"));
    u->SetColumns({{QStringLiteral("code"), QStringLiteral("User code"), 0},
                   {QStringLiteral("sname"), QStringLiteral("Surname"), 0}});
    u->SetComboWidth(90);
    u->SetPanelWidth(220);
    u->SetAllowTyping(true);
    u->SetBrowsingUpdatePanel(true);
    u->setFocusPolicy(Qt::StrongFocus);
    u->SetDataSet(&OHolidays);
    u->SetDataField(QStringLiteral("usercode"));
    u->Loaded();
    // The binding is handed two callbacks: one calls LinkChanged, the other reports
    // ReferenceIsValid.
    TFieldBinding::BindControl(
        u, &Holidays, QStringLiteral("usercode"), [u] { u->LinkChanged(); },
        [u] { return u->ReferenceIsValid(); });
}

void TSHolidays::swDBNavigatorAfterValidate() {
    // Only a new absence is numbered: an edit keeps its number.
    if (OHolidays.GetState() != TOEDataSet::dsInsert) return;
    // Trimmed so that padding in the user code does not change which user the number is counted
    // for.
    const QString user = OHolidays.FieldByName(QStringLiteral("usercode")).AsString().trimmed();
    OHolidays.FieldByName(QStringLiteral("userholno"))
        .SetAsFloat(NextAbsenceNumber(Context().Db(), user));
}
