/*
 * An editor for escalation actions kept in qx_act. It has one dataset, TEsclActs, read through the
 * EsclActs data source, and the form's widgets are bound to its columns. The action type chooses a
 * page of a tab control whose tabs stay hidden. The generic param columns take a different meaning
 * on each page, so changing the type resets them. For the "change call data" type, the chosen
 * calls field is looked up in qxddflds through TCallField, and the result decides which editor
 * takes the new value. ValidateSave gathers the record into a TActionEntry and refuses the save
 * when CheckAction reports a problem.
 */
#include "client/agentsetup/act.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabBar>
#include <QTabWidget>
#include <QTimeEdit>

#include "client/agentsetup/actionrules.h"
#include "client/agentsetup/agentform.h"
#include "client/agentsetup/agentlookup.h"
#include "client/agentsetup/messflds.h"
#include "framework/app/clock.h"
#include "framework/databinding/widgets/datetimebinding.h"
#include "framework/databinding/widgets/fieldbinding.h"
#include "framework/databinding/widgets/nullabledateedit.h"
#include "framework/databinding/widgets/uppercase.h"
#include "framework/login/logincontext.h"
#include "framework/lookup/widgets/codelookup.h"
#include "framework/lookup/widgets/referencelookup.h"
#include "framework/navigator/fieldrules.h"
#include "framework/navigator/widgets/swdbnavigator.h"
#include "framework/schema/dictionary.h"
#include "platform/odbc/errors.h"
#include "platform/odbc/field.h"
#include "ui_act.h"

namespace {

// The calls columns the escalation agent changes: stored ones, but neither
// the call's number nor its status.
const char kChangeableFields[] =
    "tbl = 'QXCALLS' and field_real = 'R' and field_type in ('C', 'N', 'D', 'T') "
    "and lower(field_name) not in ('callnumber', 'stat')";

// Each pair is shown text and item data. ShowTypePage reads the item data as the action type code.
void AddChoices(QComboBox* box, std::initializer_list<std::pair<const char*, const char*>> items) {
    for (const auto& [text, value] : items)
        box->addItem(QString::fromLatin1(text), QString::fromLatin1(value));
}

}  // namespace

// The order matters. Widgets are taken from the form, then the datasets are set up, then bindings
// and lookups, then signals, and only then is the data opened. The two handlers at the end run
// once, so the first record's page and visibility are set without waiting for a signal.
TSActs::TSActs(TLoginContext& context, TCallWindowHost* host, QWidget* parent)
    : TReferenceWindow(parent, host),
      TEsclActs(&context.Db()),
      TCallField(&context.Db()),
      context_(context) {
    setAttribute(Qt::WA_DeleteOnClose);
    Ui::TSActs form;
    form.setupUi(this);
    swDBNavigator1 = form.swDBNavigator1;
    SpeedButton1 = form.SpeedButton1;
    EdCode = form.EdCode;
    EdActDesc = form.EdActDesc;
    RXDBCEditType = form.RXDBCEditType;
    PageControl1 = form.PageControl1;
    CbNotifyAssignee = form.CbNotifyAssignee;
    CbNotifyOpener = form.CbNotifyOpener;
    CbNotifyContact = form.CbNotifyContact;
    NotifyUser = form.NotifyUser;
    RxNotifyVia = form.RxNotifyVia;
    EdSubject = form.EdSubject;
    MemMessage = form.MemMessage;
    sbMessFields = form.sbMessFields;
    CallField = form.CallField;
    EdNewValue = form.EdNewValue;
    NewValueRef = form.NewValueRef;
    EdNewNumber = form.EdNewNumber;
    EdNewDate = form.EdNewDate;
    EdNewTime = form.EdNewTime;
    RxPriorityBy = form.RxPriorityBy;
    EdPlaces = form.EdPlaces;
    MemResolution = form.MemResolution;
    // Pages change only through the action type, never by clicking a tab.
    PageControl1->tabBar()->hide();
    // The pages keep their place while the button comes and goes.
    QSizePolicy keepPlace = sbMessFields->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    sbMessFields->setSizePolicy(keepPlace);
    sbMessFields->hide();

    // Edits are written back to qx_act, with rows identified by code.
    TEsclActs.SetSQL(QStringLiteral("select * from qx_act order by code"));
    TEsclActs.SetUpdateTarget(QStringLiteral("qx_act"), {QStringLiteral("code")});
    EsclActs.setObjectName(QStringLiteral("EsclActs"));
    EsclActs.SetDataSet(&TEsclActs);
    TCallField.SetSQL(QStringLiteral("select * from qxddflds where code = :code"));

    AddChoices(RXDBCEditType, {{"Notify", "N"},
                               {"Change Call Data", "C"},
                               {"Change Call Priority", "B"},
                               {"Close the Call", "D"}});
    AddChoices(RxNotifyVia, {{"Email", "E"}, {"Pager", "P"}});
    AddChoices(RxPriorityBy, {{"Increase", "I"}, {"Descrease", "D"}});
    const auto number = [](QLineEdit* e, const char* pattern) {
        e->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QLatin1String(pattern)), e));
    };
    // EdPlaces accepts up to three digits. EdNewNumber accepts an optional minus, up to nine whole
    // digits and up to two decimals: "-12.50" is accepted, "1.234" is not.
    number(EdPlaces, "\\d{0,3}");
    number(EdNewNumber, "-?\\d{0,9}(\\.\\d{0,2})?");

    TFieldBinding::Bind(EdCode, &EsclActs, QStringLiteral("code"));
    KeepUpperCase(EdCode);
    TFieldBinding::Bind(EdActDesc, &EsclActs, QStringLiteral("actdesc"));
    TFieldBinding::Bind(RXDBCEditType, &EsclActs, QStringLiteral("acttype"));
    TFieldBinding::Bind(CbNotifyAssignee, &EsclActs, QStringLiteral("paraml1"));
    TFieldBinding::Bind(CbNotifyOpener, &EsclActs, QStringLiteral("paraml2"));
    TFieldBinding::Bind(CbNotifyContact, &EsclActs, QStringLiteral("paraml3"));
    TFieldBinding::Bind(RxNotifyVia, &EsclActs, QStringLiteral("param5"));
    TFieldBinding::Bind(EdSubject, &EsclActs, QStringLiteral("param2"));
    TFieldBinding::Bind(MemMessage, &EsclActs, QStringLiteral("param4"));
    // Several widgets share a column, and only the page shown uses it. paramn1 belongs to both
    // EdNewNumber and EdPlaces, param2 to EdSubject and MemResolution, param3 to EdNewValue,
    // NotifyUser and NewValueRef, and param1 to RxPriorityBy and CallField.
    TFieldBinding::Bind(EdNewValue, &EsclActs, QStringLiteral("param3"));
    TFieldBinding::Bind(EdNewNumber, &EsclActs, QStringLiteral("paramn1"));
    BindDateAndTime(EdNewDate, EdNewTime, &EsclActs, QStringLiteral("paramd1"));
    TFieldBinding::Bind(RxPriorityBy, &EsclActs, QStringLiteral("param1"));
    TFieldBinding::Bind(EdPlaces, &EsclActs, QStringLiteral("paramn1"));
    TFieldBinding::Bind(MemResolution, &EsclActs, QStringLiteral("param2"));

    SetUpAgentLookup(NotifyUser, &EsclActs, UserLookup(QStringLiteral("param3"), context.Dialect()),
                     QStringLiteral("User"), QStringLiteral("Name"));
    // CallField offers only the calls columns allowed by kChangeableFields.
    CallField->SetRowCondition(QLatin1String(kChangeableFields));
    SetUpAgentLookup(CallField, &EsclActs,
                     {QStringLiteral("param1"), QStringLiteral("qxddflds"), QStringLiteral("code"),
                      QStringLiteral("field_alas")},
                     QStringLiteral("Code"), QStringLiteral("Name"));
    CallField->SetComboWidth(170);
    // The reference lookup of a new value gets its table from the field.
    NewValueRef->SetAllowTyping(true);
    NewValueRef->SetBrowsingUpdatePanel(true);
    NewValueRef->SetDataSet(&TEsclActs);
    NewValueRef->SetDataField(QStringLiteral("param3"));
    // Until updatechangedatainfo has set up a reference once (refLoaded_), a link change is
    // ignored and any value counts as valid.
    TFieldBinding::BindControl(
        NewValueRef, &EsclActs, QStringLiteral("param3"),
        [this] {
            if (refLoaded_) NewValueRef->LinkChanged();
        },
        [this] { return !refLoaded_ || NewValueRef->ReferenceIsValid(); });
    // With an empty type, no new-value editor is shown.
    SetNewValueVisibility(QString(), false);

    Tswdbnavigator* n = swDBNavigator1;
    SetUpAgentNavigator(
        n, &EsclActs, QStringLiteral("ADAGESAC"), this, EdCode, EdActDesc,
        [this](TswEventButton b, bool& go) { swDBNavigator1Click(b, go); },
        [this] { ValidateSave(); });
    n->Loaded();

    // Focus on one of these three text boxes shows the fields button (see eventFilter).
    for (QWidget* box : {static_cast<QWidget*>(EdSubject), static_cast<QWidget*>(MemMessage),
                         static_cast<QWidget*>(MemResolution)})
        box->installEventFilter(this);
    connect(sbMessFields, &QPushButton::clicked, this, &TSActs::sbMessFieldsClick);
    connect(RXDBCEditType, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &TSActs::RXDBCEditTypeChange);
    connect(&EsclActs, &TDataSource::stateChanged, this, &TSActs::EsclActsStateChange);
    connect(&EsclActs, &TDataSource::scrolled, this, &TSActs::TEsclActsAfterScroll);
    connect(&EsclActs, &TDataSource::dataChanged, this, &TSActs::CallFieldsDataChange);
    connect(SpeedButton1, &QPushButton::clicked, this, &QWidget::close);
    // The data is opened last, so every binding and connection is in place to see the first
    // record.
    EsclActs.Open();
    EsclActsStateChange();
    TEsclActsAfterScroll();
}

TSActs::~TSActs() { DeleteControls(); }

// When the dataset is not active this gives an empty string, so comparisons with "C", "P" or "T"
// come out false.
QString TSActs::Text(const char* field) {
    return TEsclActs.Active() ? TEsclActs.FieldByName(QLatin1String(field)).AsString() : QString();
}

QString TSActs::CurrentPage() const {
    return PageControl1->currentWidget() ? PageControl1->currentWidget()->objectName() : QString();
}

// The combo's current item comes first. With no selection (-1), the stored acttype is used. A type
// with no page of that name leaves the page as it is.
void TSActs::ShowTypePage() {
    const int i = RXDBCEditType->currentIndex();
    const QString type = i >= 0 ? RXDBCEditType->itemData(i).toString() : Text("acttype");
    if (QWidget* page = PageControl1->findChild<QWidget*>(ActionTypePage(type)))
        PageControl1->setCurrentWidget(page);
}

void TSActs::RXDBCEditTypeChange() { ShowTypePage(); }

// The type and method combos are enabled only while editing. Outside editing, the fields button is
// hidden. A new record starts on the notify page with no call field chosen.
void TSActs::EsclActsStateChange() {
    shownType_ = Text("acttype").trimmed();
    const bool editing = EsclActs.Editing();
    for (QWidget* w : {static_cast<QWidget*>(RXDBCEditType), static_cast<QWidget*>(RxNotifyVia),
                       static_cast<QWidget*>(RxPriorityBy)})
        w->setEnabled(editing);
    if (!editing) HideFieldsButton();
    if (TEsclActs.GetState() == TOEDataSet::dsInsert) {
        // A new action starts as a notification with no field to change.
        CallField->ClearDisplay();
        SetNewValueVisibility(QString(), false);
        shownField_.clear();
        if (QWidget* page = PageControl1->findChild<QWidget*>(QLatin1String(kNotifyPage)))
            PageControl1->setCurrentWidget(page);
    }
}

// Records the type and field now shown, so that CallFieldsDataChange reacts only to changes the
// user makes. A pager method ("P") hides the contact box.
void TSActs::TEsclActsAfterScroll() {
    shownType_ = Text("acttype").trimmed();
    ShowTypePage();
    CbNotifyContact->setVisible(Text("param5").trimmed() != QLatin1String("P"));
    shownField_ = Text("param1").trimmed();
    if (Text("acttype").trimmed() == QLatin1String("C")) updatechangedatainfo();
}

// changing_ stops re-entry, since Notify and updatechangedatainfo raise dataChanged again. It is
// cleared before a rethrow so that a failure does not block every later change.
void TSActs::CallFieldsDataChange() {
    if (changing_) return;
    changing_ = true;
    try {
        ShowTypePage();
        const QString type = Text("acttype").trimmed();
        // A type change made while editing clears the parameters, since the same columns mean
        // other things under the new type.
        if (EsclActs.Editing() && type != shownType_) {
            shownType_ = type;
            ResetParameters();
        }
        const bool pager = Text("param5").trimmed() == QLatin1String("P");
        // The escalation agent notifies a ticked contact whatever the method,
        // so a contact that the pager cannot reach is unticked here.
        if (pager && EsclActs.Editing() && Text("paraml3").trimmed() == QLatin1String("T")) {
            TEsclActs.FieldByName(QStringLiteral("paraml3")).SetAsString(QStringLiteral("F"));
            EsclActs.Notify();
        }
        CbNotifyContact->setVisible(!pager);
        const QString field = Text("param1").trimmed();
        // Choosing another calls field reloads its type and reference and clears the old new
        // value.
        if (Text("acttype").trimmed() == QLatin1String("C") && field != shownField_) {
            shownField_ = field;
            updatechangedatainfo();
        }
    } catch (...) {
        changing_ = false;
        throw;
    }
    changing_ = false;
}

// Each parameter is cleared, then given the dictionary default of its QX_ACT field when that
// field's usedef is "T". A default that is not valid leaves the field empty.
void TSActs::ResetParameters() {
    // No parameter means the same to two types: a new type starts from the
    // parameters of a new action.
    static const char* const kParameters[] = {"param1",  "param2",  "param3",  "param4",
                                              "param5",  "paraml1", "paraml2", "paraml3",
                                              "paramn1", "paramd1"};
    const QDateTime now = context_.Clock().Now();
    const TDictionary& dictionary = swDBNavigator1->Rules().Dictionary();
    for (const char* name : kParameters) {
        TField& field = TEsclActs.FieldByName(QLatin1String(name));
        field.Clear();
        for (const TDictField* entry : dictionary.FieldsOf(QStringLiteral("QX_ACT"))) {
            if (entry->field_name.trimmed().compare(QLatin1String(name), Qt::CaseInsensitive) !=
                    0 ||
                entry->usedef.trimmed().toUpper() != QLatin1String("T"))
                continue;
            const QVariant v = FieldDefaultValue(*entry, context_.UserCode, now);
            if (v.isValid()) field.SetValue(v);
        }
    }
    // The lookups' shown text is cleared to match the cleared columns. Notify then pushes the
    // values to the widgets.
    NotifyUser->ClearDisplay();
    CallField->ClearDisplay();
    EsclActs.Notify();
}

// Type "C" shows the reference lookup when reference is set, otherwise the plain text edit. "N"
// shows the number edit, and "D" or "T" shows both the date and time editors. An empty type hides
// all of them. For example, ("D", false) shows the date and time only.
void TSActs::SetNewValueVisibility(const QString& type, bool reference) {
    const bool text = type == QLatin1String("C");
    const bool date = type == QLatin1String("D") || type == QLatin1String("T");
    EdNewValue->setVisible(text && !reference);
    NewValueRef->setVisible(text && reference);
    EdNewNumber->setVisible(type == QLatin1String("N"));
    EdNewDate->setVisible(date);
    EdNewTime->setVisible(date);
}

// While editing, the previous new value is dropped first, and the date starts at midnight of the
// clock's current day.
void TSActs::updatechangedatainfo() {
    if (EsclActs.Editing()) {
        // A new field starts with no value: a date at today's midnight.
        TEsclActs.FieldByName(QStringLiteral("param3")).Clear();
        TEsclActs.FieldByName(QStringLiteral("paramn1")).Clear();
        TEsclActs.FieldByName(QStringLiteral("paramd1"))
            .SetAsDateTime(QDateTime(context_.Clock().Now().date(), QTime(0, 0)));
        NewValueRef->ClearDisplay();
    }
    TCallField.Close();
    TCallField.ParamByName(QStringLiteral("code")) = Text("param1").trimmed();
    TCallField.Open();
    QString type;
    bool reference = false;
    // When qxddflds has no row for the code, type stays empty and every new-value editor is
    // hidden.
    if (!TCallField.IsEmpty()) {
        type = TCallField.FieldByName(QStringLiteral("field_type")).AsString().trimmed();
        reference =
            !TCallField.FieldByName(QStringLiteral("ref_table")).AsString().trimmed().isEmpty();
    }
    // Only a character field that names a ref_table gets the reference lookup. If setting it up
    // throws EDatabaseUsage, the plain text edit is shown instead. Loaded runs only the first
    // time.
    if (type == QLatin1String("C") && reference) {
        try {
            SetupReferenceLookup(TCallField, *NewValueRef);
            if (!refLoaded_) NewValueRef->Loaded();
            refLoaded_ = true;
        } catch (const EDatabaseUsage&) {
            reference = false;  // a dictionary entry that names no usable table
        }
    }
    SetNewValueVisibility(type, reference);
    // After the switch, the lookup's editing state and shown text are refreshed.
    if (refLoaded_) {
        NewValueRef->EditingChange();
        NewValueRef->RefreshDisplay();
    }
    // Notify runs only while editing, since the values above change only then.
    if (EsclActs.Editing()) EsclActs.Notify();
}

bool TSActs::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn)
        ShowFieldsButton(static_cast<QWidget*>(watched));
    else if (event->type() == QEvent::FocusOut)
        HideFieldsButton();
    return TReferenceWindow::eventFilter(watched, event);
}

// The box is remembered because, by the time of the click, focus has moved to the button.
void TSActs::ShowFieldsButton(QWidget* box) {
    if (!EsclActs.Editing()) return;
    messageBox_ = box;
    sbMessFields->show();
}

void TSActs::HideFieldsButton() { sbMessFields->hide(); }

// The chosen field's placeholder goes through the clipboard and is pasted at the cursor of the
// remembered box, replacing what the clipboard held. A cancelled dialog or an empty alias changes
// nothing.
void TSActs::sbMessFieldsClick() {
    QWidget* box = messageBox_;
    if (!box || !EsclActs.Editing()) return;
    TfrmMesSelFields dialog(context_.Db(), this);
    if (dialog.exec() != QDialog::Accepted || dialog.Alias().isEmpty()) return;
    QApplication::clipboard()->setText(FieldPlaceholder(dialog.Alias()));
    box->setFocus();
    if (auto* line = qobject_cast<QLineEdit*>(box))
        line->paste();
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(box))
        memo->paste();
}

void TSActs::swDBNavigator1Click(TswEventButton button, bool& continueAction) {
    Q_UNUSED(continueAction);
    // Cancel shows the pages again.
    if (button == snbCancel) PageControl1->show();
}

// UpdateRecord moves the widgets' values into the fields before they are read. The shared columns
// are read once for each meaning: param1 as field and as priority direction, param2 as subject and
// as resolution. A null paramn1 becomes an invalid QVariant rather than zero.
void TSActs::ValidateSave() {
    if (!EsclActs.Editing()) return;
    EsclActs.UpdateRecord();
    const auto on = [this](const char* field) {
        return Text(field).trimmed() == QLatin1String("T");
    };
    TActionEntry e;
    e.Code = Text("code");
    e.ActDesc = Text("actdesc");
    e.ActType = Text("acttype");
    e.NotifyAssignee = on("paraml1");
    e.NotifyOpener = on("paraml2");
    e.NotifyContact = on("paraml3");
    e.NotifyVia = Text("param5");
    e.ExtraUser = Text("param3");
    e.Subject = Text("param2");
    e.Message = Text("param4");
    e.Field = Text("param1");
    e.PriorityBy = Text("param1");
    const TField& places = TEsclActs.FieldByName(QStringLiteral("paramn1"));
    e.Places = places.IsNull() ? QVariant() : QVariant(places.AsFloat());
    e.Resolution = Text("param2");
    const TSaveCheckResult problem = CheckAction(context_.Db(), e);
    if (problem) RefuseSave(this, PageControl1, *problem);
}
