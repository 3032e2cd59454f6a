/*
 * Sets up the parts shared by the users and support groups windows: navigators for membership rows
 * and code lookups bound to a data source field. MembershipNavigator returns a setup that the
 * caller completes with its master link and passes to Configure. InsertThrough then replaces that
 * navigator's Insert with the caller's routine. The two lookup helpers fill in the table, key,
 * display and columns, and only then hand the control to the private Bind, which attaches it to a
 * field of the source's data set.
 */
#include "client/users/widgets/userwindowparts.h"

#include "client/users/userrows.h"
#include "framework/app/widgets/handlererror.h"
#include "framework/databinding/widgets/fieldbinding.h"
#include "framework/login/logincontext.h"
#include "framework/lookup/widgets/codelookup.h"
#include "framework/navigator/widgets/swdbnavigator.h"

TNavigatorSetup MembershipNavigator(const QString& eventKey) {
    TNavigatorSetup s;
    s.EventKey = eventKey;
    // The rights check is made against the caller's event key, and audit and locks are switched on
    // together with it.
    s.Audit = s.CheckRights = s.Locks = true;
    s.Buttons = {snbInsert, snbDelete};
    s.Orientation = snboVertical;
    return s;
}

void InsertThrough(Tswdbnavigator* nav, QWidget* window, std::function<void()> onInsert) {
    nav->OnClick = [window, onInsert = std::move(onInsert)](Tswdbnavigator&, TswEventButton b,
                                                            bool& go) {
        // Only Insert is taken over; setting go to false keeps the navigator from adding a row
        // itself, and every other button is left to the navigator.
        if (b != snbInsert) return;
        go = false;
        ReportingErrors(window, onInsert);
    };
}

namespace {

// Connects the control to the login's database and the source's data set and field, calls Loaded
// once these are set, and then registers it with the field binding.
void Bind(THKWDBReference* c, TLoginContext& context, TDataSource* source, const QString& field,
          bool allowTyping) {
    c->SetHdbc(&context.Db());
    c->SetAllowTyping(allowTyping);
    c->SetBrowsingUpdatePanel(true);
    c->SetDataSet(source->DataSet());
    c->SetDataField(field);
    c->Loaded();
    // The binding calls LinkChanged when the field changes and asks ReferenceIsValid whether the
    // control's value is accepted.
    TFieldBinding::BindControl(
        c, source, field, [c] { c->LinkChanged(); }, [c] { return c->ReferenceIsValid(); });
}

}  // namespace

void SetUpEmailLookup(THKWDBReference* lookup, TLoginContext& context, TDataSource* source,
                      const QString& field, const QString& descriptionTitle) {
    lookup->SetTable(QStringLiteral("qx_email"));
    lookup->SetLookupField(QStringLiteral("code"));
    lookup->SetLookupDisplay(QStringLiteral("sysdesc"));
    lookup->SetColumns({{QStringLiteral("code"), QStringLiteral("Code"), 0},
                        {QStringLiteral("sysdesc"), descriptionTitle, 0}});
    Bind(lookup, context, source, field, false);
}

void SetUpUserLookup(THKWDBReference* lookup, TLoginContext& context, TDataSource* source,
                     const QString& field, const QString& nameTitle, bool allowTyping) {
    // The display is an expression made of UserFullName(context) followed by the alias fullname,
    // and the same expression heads the second column.
    const QString name = UserFullName(context) + QStringLiteral(" fullname");
    lookup->SetTable(QStringLiteral("qxusers"));
    lookup->SetLookupField(QStringLiteral("code"));
    lookup->SetLookupDisplay(name);
    lookup->SetColumns({{QStringLiteral("code"), QStringLiteral("Code"), 0}, {name, nameTitle, 0}});
    Bind(lookup, context, source, field, allowTyping);
}
