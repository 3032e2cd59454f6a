/*
 * Edits escalation actions through a navigator. The action type picks the page, out of pages whose
 * tabs are hidden, and decides what the shared param columns mean: paramn1 is bound to both places
 * and new number, and param2 to both subject and resolution. Changing the type while editing
 * resets every parameter to its dictionary default. For a change-call-data action, the chosen call
 * field's dictionary type decides which new-value editor shows, with a reference lookup when the
 * field names a table. Before each write the row goes through CheckAction, and a problem refuses
 * the save. A placeholder button appears while a message box has focus.
 */
#include "client/agentsetup/widgets/act.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QTabBar>

#include "client/agentsetup/actionrules.h"
#include "client/agentsetup/widgets/agentform.h"
#include "client/agentsetup/widgets/agentlookup.h"
#include "client/agentsetup/widgets/messflds.h"
#include "framework/app/clock.h"
#include "framework/app/widgets/connectreporting.h"
#include "framework/databinding/widgets/bindfields.h"
#include "framework/databinding/widgets/datetimebinding.h"
#include "framework/databinding/widgets/fieldbinding.h"
#include "framework/databinding/widgets/uppercase.h"
#include "framework/login/logincontext.h"
#include "framework/lookup/widgets/referencelookup.h"
#include "framework/navigator/fieldrules.h"
#include "framework/navigator/widgets/navigatorsetup.h"
#include "framework/schema/dictionary.h"
#include "platform/odbc/errors.h"
#include "platform/odbc/field.h"

TSActs::TSActs(TLoginContext& context, TWindowHost* host, QWidget* parent)
    : TModuleWindow(context, host, parent), TEsclActs(&context.Db()), TCallField(&context.Db()) {
    setupUi(this);
    PrepareActions(TEsclActs);
    EsclActs.setObjectName(QStringLiteral("EsclActs"));
    EsclActs.SetDataSet(&TEsclActs);
    PrepareCallField(TCallField);
    SetUpEditors();
    SetUpLookups();

    TNavigatorSetup setup = RecordNavigator(QStringLiteral("ADAGESAC"), EdCode, EdActDesc);
    // The checks are made by ValidateSave, which BeforeWrite runs before each write.
    setup.Validate = false;
    Configure(swDBNavigator1, &EsclActs, setup);
    swDBNavigator1->OnClick = [this](Tswdbnavigator&, TswEventButton b, bool& go) {
        swDBNavigator1Click(b, go);
    };
    swDBNavigator1->BeforeWrite = [this](Tswdbnavigator&) { ValidateSave(); };
    swDBNavigator1->Loaded();

    // Focus events on these three boxes show and hide the fields button through eventFilter.
    for (QWidget* box : {static_cast<QWidget*>(EdSubject), static_cast<QWidget*>(MemMessage),
                         static_cast<QWidget*>(MemResolution)})
        box->installEventFilter(this);
    ConnectReporting(sbMessFields, &QPushButton::clicked, this, &TSActs::sbMessFieldsClick);
    connect(RXDBCEditType, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &TSActs::RXDBCEditTypeChange);
    connect(&EsclActs, &TDataSource::stateChanged, this, &TSActs::EsclActsStateChange);
    ConnectReporting(&EsclActs, &TDataSource::scrolled, this, &TSActs::TEsclActsAfterScroll);
    ConnectReporting(&EsclActs, &TDataSource::dataChanged, this, &TSActs::CallFieldsDataChange);
    connect(SpeedButton1, &QPushButton::clicked, this, &QWidget::close);
}

TSActs::~TSActs() { DeleteControls(); }

void TSActs::SetUpEditors() {
    // Pages are switched only in code, by action type.
    PageControl1->tabBar()->hide();
    // The pages keep their place while the button comes and goes.
    QSizePolicy keepPlace = sbMessFields->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    sbMessFields->setSizePolicy(keepPlace);
    sbMessFields->hide();
    // The letters are the stored codes; later code tests acttype C, Change Call Data.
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
    // Places accepts up to three digits. The new number accepts an optional minus, up to nine
    // digits and up to two decimals: "-12.5" passes, "1.234" does not.
    number(EdPlaces, "\\d{0,3}");
    number(EdNewNumber, "-?\\d{0,9}(\\.\\d{0,2})?");
    // paramn1 and param2 are each bound to two editors; only the page for the current type shows
    // one of them.
    BindFields(&EsclActs, {{EdCode, "code"},
                           {EdActDesc, "actdesc"},
                           {RXDBCEditType, "acttype"},
                           {CbNotifyAssignee, "paraml1"},
                           {CbNotifyOpener, "paraml2"},
                           {CbNotifyContact, "paraml3"},
                           {RxNotifyVia, "param5"},
                           {EdSubject, "param2"},
                           {MemMessage, "param4"},
                           {EdNewValue, "param3"},
                           {EdNewNumber, "paramn1"},
                           {RxPriorityBy, "param1"},
                           {EdPlaces, "paramn1"},
                           {MemResolution, "param2"}});
    KeepUpperCase(EdCode);
    BindDateAndTime(EdNewDate, EdNewTime, &EsclActs, QStringLiteral("paramd1"));
}

void TSActs::SetUpLookups() {
    SetUpAgentLookup(NotifyUser, &EsclActs,
                     UserLookup(QStringLiteral("param3"), Context().Dialect()),
                     QStringLiteral("User"), QStringLiteral("Name"));
    // The field lookup offers only the call fields that ChangeableCallFields allows.
    CallField->SetRowCondition(ChangeableCallFields());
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
    // Until the reference lookup is loaded, changes are not passed on to it and any value counts
    // as valid.
    TFieldBinding::BindControl(
        NewValueRef, &EsclActs, QStringLiteral("param3"),
        [this] {
            if (refLoaded_) NewValueRef->LinkChanged();
        },
        [this] { return !refLoaded_ || NewValueRef->ReferenceIsValid(); });
    // An empty type hides every new-value editor until a field's type is known.
    SetNewValueVisibility(QString(), false);
}

// The state-change and after-scroll handlers are called directly, so the page, flags and value
// editors match the first row.
void TSActs::FirstShow() {
    EsclActs.Open();
    EsclActsStateChange();
    TEsclActsAfterScroll();
}

// A closed data set gives "", so callers need not check.
QString TSActs::Text(const char* field) {
    return TEsclActs.Active() ? TEsclActs.FieldByName(QLatin1String(field)).AsString() : QString();
}

QString TSActs::CurrentPage() const {
    return PageControl1->currentWidget() ? PageControl1->currentWidget()->objectName() : QString();
}

// The combo's choice wins over the stored column, so the page follows an unsaved type change; with
// no choice (-1) the column is used. A type with no matching page leaves the current page shown.
void TSActs::ShowTypePage() {
    const int i = RXDBCEditType->currentIndex();
    const QString type = i >= 0 ? RXDBCEditType->itemData(i).toString() : Text("acttype");
    if (QWidget* page = PageControl1->findChild<QWidget*>(ActionTypePage(type)))
        PageControl1->setCurrentWidget(page);
}

void TSActs::RXDBCEditTypeChange() { ShowTypePage(); }

void TSActs::EsclActsStateChange() {
    // The type at the state change is kept, so CallFieldsDataChange resets the parameters only
    // when the type changes during the edit.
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

// On browsing, shownField_ is set to the row's field, so later data changes react only to a
// different field.
void TSActs::TEsclActsAfterScroll() {
    shownType_ = Text("acttype").trimmed();
    ShowTypePage();
    // The contact box is hidden when the notify method is pager.
    CbNotifyContact->setVisible(Text("param5").trimmed() != QLatin1String("P"));
    shownField_ = Text("param1").trimmed();
    if (Text("acttype").trimmed() == QLatin1String("C")) updatechangedatainfo();
}

void TSActs::CallFieldsDataChange() {
    // changing_ blocks reentry, because ResetParameters and the paraml3 write call Notify, which
    // can lead back here. The scope guard clears the flag even if an exception is thrown.
    if (changing_) return;
    changing_ = true;
    const auto done = qScopeGuard([this] { changing_ = false; });
    ShowTypePage();
    const QString type = Text("acttype").trimmed();
    // For example, changing N to C clears the parameters once; shownType_ then becomes C, so later
    // edits keep their values.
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
    // Field changes only matter for a change-call-data action, and only when the field differs
    // from the one already handled.
    if (Text("acttype").trimmed() == QLatin1String("C") && field != shownField_) {
        shownField_ = field;
        updatechangedatainfo();
    }
}

void TSActs::ResetParameters() {
    // No parameter means the same to two types: a new type starts from the
    // parameters of a new action.
    static const char* const kParameters[] = {"param1",  "param2",  "param3",  "param4",
                                              "param5",  "paraml1", "paraml2", "paraml3",
                                              "paramn1", "paramd1"};
    // The time is read once, so every default shares the same time.
    const QDateTime now = Context().Clock().Now();
    const TDictionary& dictionary = swDBNavigator1->Rules().Dictionary();
    // Each column is cleared, then given its default from the QX_ACT dictionary if its entry
    // (matched by trimmed name, ignoring case) has usedef T. A default that is not valid leaves
    // the column null.
    for (const char* name : kParameters) {
        TField& field = TEsclActs.FieldByName(QLatin1String(name));
        field.Clear();
        for (const TDictField* entry : dictionary.FieldsOf(QStringLiteral("QX_ACT"))) {
            if (entry->field_name.trimmed().compare(QLatin1String(name), Qt::CaseInsensitive) !=
                    0 ||
                entry->usedef.trimmed().toUpper() != QLatin1String("T"))
                continue;
            const QVariant v = FieldDefaultValue(*entry, Context().UserCode, now);
            if (v.isValid()) field.SetValue(v);
        }
    }
    // The lookups showed param3 and param1, which were just reset.
    NotifyUser->ClearDisplay();
    CallField->ClearDisplay();
    EsclActs.Notify();
}

void TSActs::SetNewValueVisibility(const QString& type, bool reference) {
    // The letters are field_type values: C is text (a lookup when the field is a reference), N is
    // a number, and D or T shows date plus time. Any other type, "" included, shows no editor.
    const bool text = type == QLatin1String("C");
    const bool date = type == QLatin1String("D") || type == QLatin1String("T");
    EdNewValue->setVisible(text && !reference);
    NewValueRef->setVisible(text && reference);
    EdNewNumber->setVisible(type == QLatin1String("N"));
    EdNewDate->setVisible(date);
    EdNewTime->setVisible(date);
}

void TSActs::updatechangedatainfo() {
    if (EsclActs.Editing()) {
        // A new field starts with no value: a date at today's midnight.
        TEsclActs.FieldByName(QStringLiteral("param3")).Clear();
        TEsclActs.FieldByName(QStringLiteral("paramn1")).Clear();
        TEsclActs.FieldByName(QStringLiteral("paramd1"))
            .SetAsDateTime(QDateTime(Context().Clock().Now().date(), QTime(0, 0)));
        NewValueRef->ClearDisplay();
    }
    // The call field's dictionary row is read again, by the code in param1. If no row is found,
    // the type stays empty and every value editor is hidden.
    TCallField.Close();
    TCallField.ParamByName(QStringLiteral("code")) = Text("param1").trimmed();
    TCallField.Open();
    QString type;
    bool reference = false;
    if (!TCallField.IsEmpty()) {
        type = TCallField.FieldByName(QStringLiteral("field_type")).AsString().trimmed();
        reference =
            !TCallField.FieldByName(QStringLiteral("ref_table")).AsString().trimmed().isEmpty();
    }
    // The lookup is set up only for reference text fields. It is loaded once (refLoaded_) and
    // reused for later fields.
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
    // Once loaded, the lookup is refreshed even when it is now hidden.
    if (refLoaded_) {
        NewValueRef->EditingChange();
        NewValueRef->RefreshDisplay();
    }
    // The changing_ flag of CallFieldsDataChange stops this Notify from recursing when the call
    // comes from there.
    if (EsclActs.Editing()) EsclActs.Notify();
}

bool TSActs::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn)
        ShowFieldsButton(static_cast<QWidget*>(watched));
    else if (event->type() == QEvent::FocusOut)
        HideFieldsButton();
    return TModuleWindow::eventFilter(watched, event);
}

// messageBox_ keeps the box after focus leaves it, so sbMessFieldsClick knows where to paste.
void TSActs::ShowFieldsButton(QWidget* box) {
    if (!EsclActs.Editing()) return;
    messageBox_ = box;
    sbMessFields->show();
}

void TSActs::HideFieldsButton() { sbMessFields->hide(); }

void TSActs::sbMessFieldsClick() {
    QWidget* box = messageBox_;
    if (!box || !EsclActs.Editing()) return;
    TfrmMesSelFields dialog(Context().Db(), this);
    // A cancelled dialog, or one with no alias, does nothing.
    if (dialog.exec() != QDialog::Accepted || dialog.Alias().isEmpty()) return;
    // The placeholder replaces the clipboard's contents and is pasted at the box's cursor once
    // focus is back.
    QApplication::clipboard()->setText(FieldPlaceholder(dialog.Alias()));
    box->setFocus();
    if (auto* line = qobject_cast<QLineEdit*>(box))
        line->paste();
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(box))
        memo->paste();
}

void TSActs::swDBNavigator1Click(TswEventButton button, bool& continueAction) {
    Q_UNUSED(continueAction);
    // Only Cancel is acted on; the action goes ahead for every button.
    if (button == snbCancel) PageControl1->show();
}

void TSActs::ValidateSave() {
    if (!EsclActs.Editing()) return;
    // UpdateRecord first copies editor values that are not yet in the row.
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
    // Field and PriorityBy both come from param1, which carries either meaning depending on the
    // type.
    e.PriorityBy = Text("param1");
    const TField& places = TEsclActs.FieldByName(QStringLiteral("paramn1"));
    // A null places value becomes an invalid QVariant, so a blank stays distinct from 0.
    e.Places = places.IsNull() ? QVariant() : QVariant(places.AsFloat());
    e.Resolution = Text("param2");
    const TSaveCheckResult problem = CheckAction(Context().Db(), e);
    if (problem) RefuseSave(this, PageControl1, *problem);
}
