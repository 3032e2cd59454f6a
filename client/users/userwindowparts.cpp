/*
 * Holds the setup shared by the users and support groups windows. The account navigator is the
 * record navigator plus audit, virtual locks, a close confirmation and form keys. The membership
 * navigator is a vertical one showing only Insert and Delete, with Insert handed to a callback.
 * The email and user lookups both go through Bind, which connects the lookup and then binds it to
 * the field.
 */
#include "client/users/userwindowparts.h"

#include "client/knowledge/widgets/knowledgenavigators.h"
#include "framework/databinding/widgets/fieldbinding.h"
#include "framework/login/logincontext.h"
#include "framework/lookup/widgets/codelookup.h"
#include "framework/navigator/widgets/swdbnavigator.h"
#include "framework/sql/fullname.h"

void SetUpAccountNavigator(Tswdbnavigator* nav, QWidget* owner, TDataSource* source,
                           const QString& eventKey, QWidget* code, QWidget* editFocus) {
    SetUpRecordNavigator(nav, owner, source, eventKey, code, editFocus);
    nav->AuditEvents = true;
    nav->VirtualLocks = true;
    nav->ConfirmChangesOnFormExit = true;
    nav->ProcessFormKeys = true;
}

void SetUpMembershipNavigator(Tswdbnavigator* nav, QWidget* owner, TDataSource* source,
                              const QString& eventKey, const QString& displayColumn,
                              std::function<void()> onInsert) {
    {
        // The inner block ends the Updating object's life before the orientation and the data
        // source are set.
        TVisibleButtons::Updating u(nav->VisibleButtons());
        // Each of the kNavButtonCount buttons is set, visible only for Insert and Delete.
        for (int b = 0; b < kNavButtonCount; ++b)
            nav->VisibleButtons().Set(b, b == snbInsert || b == snbDelete);
    }
    nav->SetOrientation(snboVertical);
    nav->SetOwnerForm(owner);
    nav->SetDataSource(source);
    nav->EventKey = eventKey;
    nav->AuditEvents = true;
    nav->CheckUserRights = true;
    nav->VirtualLocks = true;
    nav->DisplayColumns = {displayColumn};
    // Only Insert is intercepted: go is set false so the navigator inserts nothing, and onInsert
    // runs instead. Delete proceeds normally.
    nav->OnClick = [onInsert = std::move(onInsert)](Tswdbnavigator&, TswEventButton b, bool& go) {
        if (b != snbInsert) return;
        go = false;
        onInsert();
    };
}

namespace {

// The lookup is given its connection, typing mode, data set and field before Loaded. The field
// binding then relays link changes to it and asks it whether the entered reference is valid.
void Bind(THKWDBReference* c, TLoginContext& context, TDataSource* source, const QString& field,
          bool allowTyping) {
    c->SetHdbc(&context.Db());
    c->SetAllowTyping(allowTyping);
    c->SetBrowsingUpdatePanel(true);
    c->SetDataSet(source->DataSet());
    c->SetDataField(field);
    c->Loaded();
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
    // The full name expression is aliased fullname, and it is used as both the display field and
    // the second column.
    const QString name = UserFullName(context) + QStringLiteral(" fullname");
    lookup->SetTable(QStringLiteral("qxusers"));
    lookup->SetLookupField(QStringLiteral("code"));
    lookup->SetLookupDisplay(name);
    lookup->SetColumns({{QStringLiteral("code"), QStringLiteral("Code"), 0}, {name, nameTitle, 0}});
    Bind(lookup, context, source, field, allowTyping);
}

QString UserFullName(const TLoginContext& context) {
    return FullNameExpression(context.Dialect(), QStringLiteral("qxusers"),
                              QStringLiteral("sname"));
}

std::function<void(const QString&, const QString&)> AuditThrough(TLoginContext& context) {
    return [&context](const QString& id, const QString& text) { context.AuditEvent(id, text); };
}
