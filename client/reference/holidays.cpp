#include "client/reference/holidays.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>

#include "client/reference/absencenumber.h"
#include "client/reference/codetablenav.h"
#include "framework/databinding/widgets/datetimebinding.h"
#include "framework/databinding/widgets/fieldbinding.h"
#include "framework/databinding/widgets/nullabledateedit.h"
#include "framework/login/logincontext.h"
#include "framework/lookup/widgets/codelookup.h"
#include "framework/navigator/widgets/swdbnavigator.h"
#include "framework/sql/fullname.h"
#include "platform/odbc/field.h"
#include "ui_holidays.h"

TSHolidays::TSHolidays(TLoginContext& context, QWidget* parent, TCallWindowHost* host)
    : TReferenceWindow(parent, host),
      OHolidays(&context.Db()),
      form_(std::make_unique<Ui::TSHolidays>()),
      context_(context) {
    form_->setupUi(this);
    HolidayUser = form_->HolidayUser;
    EdDateFrom = form_->EdDateFrom;
    EdTimeFrom = form_->EdTimeFrom;
    EdDateTo = form_->EdDateTo;
    EdTimeTo = form_->EdTimeTo;
    EdComments = form_->EdComments;
    swDBNavigator = form_->swDBNavigator;
    BtnExit = form_->BtnExit;

    OHolidays.SetSQL(QStringLiteral("select * from qxholidy order by usercode, userholno"));
    OHolidays.SetUpdateTarget(QStringLiteral("qxholidy"),
                              {QStringLiteral("usercode"), QStringLiteral("userholno")});
    Holidays.setObjectName(QStringLiteral("Holidays"));
    Holidays.SetDataSet(&OHolidays);

    THKWDBReference* u = HolidayUser;
    u->SetHdbc(&context.Db());
    u->SetTable(QStringLiteral("qxusers"));
    u->SetLookupField(QStringLiteral("code"));
    u->SetLookupDisplay(FullNameExpression(context.Dialect(), QString(), QStringLiteral("sname")) +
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
    TFieldBinding::BindControl(
        u, &Holidays, QStringLiteral("usercode"), [u] { u->LinkChanged(); },
        [u] { return u->ReferenceIsValid(); });
    BindDateAndTime(EdDateFrom, EdTimeFrom, &Holidays, QStringLiteral("datefrom"));
    BindDateAndTime(EdDateTo, EdTimeTo, &Holidays, QStringLiteral("dateto"));
    TFieldBinding::Bind(EdComments, &Holidays, QStringLiteral("comments"));

    Tswdbnavigator* n = swDBNavigator;
    SetUpCodeTableNavigator(n, &Holidays, "SPHL", u, EdDateFrom);
    n->VirtualLocks = true;
    n->AfterValidate = [this](Tswdbnavigator&) { swDBNavigatorAfterValidate(); };
    n->Loaded();
    connect(BtnExit, &QPushButton::clicked, this, &QWidget::close);
    Holidays.Open();
}

TSHolidays::~TSHolidays() { DeleteControls(); }

void TSHolidays::swDBNavigatorAfterValidate() {
    // Only a new absence is numbered: an edit keeps its number.
    if (OHolidays.GetState() != TOEDataSet::dsInsert) return;
    const QString user = OHolidays.FieldByName(QStringLiteral("usercode")).AsString().trimmed();
    OHolidays.FieldByName(QStringLiteral("userholno"))
        .SetAsFloat(NextAbsenceNumber(context_.Db(), user));
}
