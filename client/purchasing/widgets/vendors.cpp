/*
 * Maintains vendors and their contacts as a master-detail pair: the contacts navigator is linked
 * to the vendor's code through vndrcode. Four lookups on the vendor record choose contacts from
 * qxvndcnt, filtered by the current vendor's code. Page and navigator visibility comes from the
 * user's rights, read into pages_ at first show. It is worked out again on every state change or
 * scroll of either data source; changing the tab also updates the caption.
 */
#include "client/purchasing/widgets/vendors.h"

#include "client/purchasing/purchaserows.h"
#include "client/purchasing/vendorcontacts.h"
#include "framework/app/widgets/connectreporting.h"
#include "framework/databinding/widgets/bindfields.h"
#include "framework/databinding/widgets/fieldbinding.h"
#include "framework/databinding/widgets/uppercase.h"
#include "framework/login/logincontext.h"
#include "framework/lookup/widgets/codelookup.h"
#include "framework/navigator/widgets/navigatorsetup.h"
#include "framework/navigator/widgets/swdbnavigator.h"
#include "framework/sql/fullname.h"
#include "platform/odbc/field.h"

namespace {

// The vendor page is the "major" page and the contact page the "minor" page of TCallTypePages.
constexpr int kVendorsPage = TCallTypePages::Majors;
constexpr int kContactsPage = TCallTypePages::Minors;

}  // namespace

TSVendors::TSVendors(TLoginContext& context, TWindowHost* host, QWidget* parent)
    : TModuleWindow(context, host, parent), TVendors(&context.Db()), TContacts(&context.Db()) {
    PrepareVendors(TVendors);
    PrepareVendorContacts(TContacts);
    // The contacts query gets an empty vendor code before the master link takes over.
    TContacts.ParamByName(QStringLiteral("vndrcode")) = QString();
    Vendors.setObjectName(QStringLiteral("Vendors"));
    Vendors.SetDataSet(&TVendors);
    Contacts.setObjectName(QStringLiteral("Contacts"));
    Contacts.SetDataSet(&TContacts);
    setupUi(this);
    BindFields(&Vendors, {{EdCode, "code"},
                          {EdName, "name"},
                          {EdAd1, "ad1"},
                          {EdAd2, "ad2"},
                          {EdAd3, "ad3"},
                          {EdAd4, "ad4"},
                          {EdAd5, "ad5"},
                          {EdCity, "city"},
                          {EdState, "state"},
                          {EdPoZip, "pozip"},
                          {EdCountry, "country"},
                          {EdPhone, "phone"},
                          {EdFax, "fax"},
                          {EdEmail, "email"},
                          {EdWww, "www"},
                          {MemComments, "comments"}});
    // Codes are kept upper case as they are typed.
    KeepUpperCase(EdCode);
    BindFields(&Contacts, {{EdConCode, "code"},
                           {EdSurname, "surname"},
                           {EdFirstname, "firstname"},
                           {EdTitle, "title"},
                           {EdPosition, "position"},
                           {EdWorkPhone, "workphone"},
                           {EdExt, "ext"},
                           {EdMobPhone, "mobphone"},
                           {EdConFax, "fax"},
                           {EdConEmail, "email"},
                           {MemConComments, "comments"}});
    KeepUpperCase(EdConCode);
    SetUpVendorLookups();

    // The right codes VNCO and VNCN here are the same ones FirstShow checks for page visibility.
    TNavigatorSetup vendors = RecordNavigator(QStringLiteral("VNCO"), EdCode, EdName);
    vendors.Owner = this;
    Configure(navVendors, &Vendors, vendors);
    TNavigatorSetup contacts = RecordNavigator(QStringLiteral("VNCN"), EdConCode, EdSurname);
    // Links each contact's vndrcode to the current vendor's code.
    contacts.Master = &Vendors;
    contacts.MasterKey = QStringLiteral("code");
    contacts.MasterField = QStringLiteral("vndrcode");
    contacts.Owner = this;
    Configure(navContacts, &Contacts, contacts);
    // Both navigators are loaded only after both are configured, because the contacts navigator
    // depends on the vendor source.
    navVendors->Loaded();
    navContacts->Loaded();

    for (TDataSource* s : {&Vendors, &Contacts}) {
        connect(s, &TDataSource::stateChanged, this, &TSVendors::UpdatePages);
        connect(s, &TDataSource::scrolled, this, &TSVendors::UpdatePages);
    }
    ConnectReporting(pcVendors, &QTabWidget::currentChanged, this, &TSVendors::pcVendorsChange);
}

TSVendors::~TSVendors() { DeleteControls(); }

void TSVendors::SetUpVendorLookups() {
    // The same dialect-dependent name expression is used as the lookup display and as the "Name"
    // column.
    const QString name =
        FullNameExpression(Context().Dialect(), QString(), QStringLiteral("surname"));
    const struct {
        THKWDBReference* lookup;
        const char* field;
    } lookups[] = {{LkPSalesCon, "psalescon"},
                   {LkSSalesCon, "ssalescon"},
                   {LkPAcCon, "paccon"},
                   {LkSAcCon, "saccon"}};
    for (const auto& l : lookups) {
        THKWDBReference* c = l.lookup;
        const QString field = QString::fromLatin1(l.field);
        // Every lookup is set up the same way and differs only in its field.
        c->SetHdbc(&Context().Db());
        c->SetTable(QStringLiteral("qxvndcnt"));
        c->SetLookupField(QStringLiteral("code"));
        c->SetLookupDisplay(name);
        c->SetColumns({{QStringLiteral("code"), QStringLiteral("Code"), 0},
                       {name, QStringLiteral("Name"), 0}});
        // Only the vendor's own contacts.
        c->SetFltSelectionSource(&TVendors);
        c->SetFltSelectionSourceField(QStringLiteral("code"));
        c->SetFltSelectionField(QStringLiteral("vndrcode"));
        c->SetComboWidth(100);
        c->SetPanelWidth(160);
        c->SetAllowTyping(true);
        c->SetBrowsingUpdatePanel(true);
        // The lookup is bound both as a data control and through TFieldBinding, which calls
        // LinkChanged on changes and asks ReferenceIsValid for validity.
        c->SetDataSet(&TVendors);
        c->SetDataField(field);
        c->Loaded();
        TFieldBinding::BindControl(
            c, &Vendors, field, [c] { c->LinkChanged(); }, [c] { return c->ReferenceIsValid(); });
    }
}

void TSVendors::FirstShow() {
    EnsureVendorContactMobile(Context().Db(), Context().Dialect());
    // Each page's visibility follows the right that matches its navigator.
    pages_ = TCallTypePages(Context().HasRight(QStringLiteral("VNCO")),
                            Context().HasRight(QStringLiteral("VNCN")));
    // The sources are opened before the first visibility and caption update, which read their
    // state.
    Vendors.Open();
    Contacts.Open();
    pcVendors->setCurrentIndex(pages_.StartPage());
    UpdatePages();
    pcVendorsChange();
}

void TSVendors::UpdatePages() {
    const bool vendorEditing = Vendors.Editing();
    const bool contactEditing = Contacts.Editing();
    // Each tab's visibility is asked with the other page's editing flag, so editing one page can
    // hide the other tab.
    pcVendors->setTabVisible(kVendorsPage, pages_.MajorsVisible(contactEditing));
    pcVendors->setTabVisible(kContactsPage, pages_.MinorsVisible(vendorEditing));
    // Passing false asks whether rights alone show a page; with neither right the tabs and both
    // navigators hide.
    const bool any = pages_.MajorsVisible(false) || pages_.MinorsVisible(false);
    pcVendors->setVisible(any);
    // Only the navigator of the page in front shows.
    const bool contacts = pcVendors->currentIndex() == kContactsPage;
    navVendors->setVisible(any && !contacts);
    navContacts->setVisible(any && contacts);
}

void TSVendors::pcVendorsChange() {
    UpdatePages();
    const bool contacts = pcVendors->currentIndex() == kContactsPage;
    const QString name = Vendors.Active() && !TVendors.IsEmpty()
                             ? TVendors.FieldByName(QStringLiteral("name")).AsString().trimmed()
                             : QString();
    // On the contacts page with a current vendor named ACME the caption is "Vendor Contacts for
    // ACME". With no vendor the caption is left as it was.
    if (contacts && !name.isEmpty())
        setWindowTitle(QStringLiteral("Vendor Contacts for ") + name);
    else if (!contacts)
        setWindowTitle(QStringLiteral("Vendors"));
}
