/*
 * Plugs data-aware controls into the designer's control factory. InstallDesignControls sets three
 * hooks. Create maps a control kind name to a widget. DataSets lists the named data sources that
 * bindings in the window already use. Bind attaches a binding of the fitting type to a control,
 * replacing any earlier one, and records the data set and field as properties. Only data sources
 * that some binding in the window already uses, and that have an object name, can be chosen.
 */
#include "framework/forms/widgets/designcontrols.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <exception>
#include <functional>
#include <memory>

#include "framework/databinding/datasource.h"
#include "framework/databinding/widgets/dbimage.h"
#include "framework/databinding/widgets/fieldbinding.h"
#include "framework/databinding/widgets/nullabledateedit.h"
#include "framework/lookup/widgets/codelookup.h"
#include "framework/lookup/widgets/referencelookup.h"
#include "platform/designer/widgets/designarea.h"
#include "platform/odbc/dataset.h"
#include "platform/odbc/field.h"

namespace {

// Each source appears once, in the order its bindings are found; unnamed sources are skipped, as
// Bind matches sources by name.
QList<TDataSource*> WindowSources(QWidget* window) {
    QList<TDataSource*> sources;
    for (TFieldBinding* binding : window->findChildren<TFieldBinding*>())
        if (TDataSource* source = binding->Source();
            source && !source->objectName().isEmpty() && !sources.contains(source))
            sources << source;
    return sources;
}

// Returns null for an unknown kind; TDBText is a frameless line edit that Bind makes read-only,
// and both lookup kinds make the same widget.
QWidget* Create(const QString& kind, QWidget* parent) {
    if (kind == QLatin1String("TDBText")) {
        auto* text = new QLineEdit(parent);
        text->setFrame(false);
        return text;
    }
    if (kind == QLatin1String("TDBEdit")) return new QLineEdit(parent);
    if (kind == QLatin1String("TDBMemo") || kind == QLatin1String("TDBRichEdit"))
        return new QPlainTextEdit(parent);
    if (kind == QLatin1String("TDBLookupCombobox") || kind == QLatin1String("TDBLookupListBox"))
        return new THKWDBReference(parent);
    if (kind == QLatin1String("TDBComboBox")) {
        auto* combo = new QComboBox(parent);
        combo->setEditable(true);
        return combo;
    }
    if (kind == QLatin1String("TDBCheckBox")) return new QCheckBox(parent);
    if (kind == QLatin1String("TOvcDbDateEdit")) return new TNullableDateEdit(parent);
    if (kind == QLatin1String("TOvcDbTimeEdit")) {
        auto* time = new TNullableDateEdit(parent, true);
        time->setDisplayFormat(QStringLiteral("HH:mm"));
        return time;
    }
    if (kind == QLatin1String("TDBListBox")) return new QListWidget(parent);
    if (kind == QLatin1String("TDBImage")) return new TDBImage(parent);
    return nullptr;
}

// A list shows the field's value and writes the entry the user picks while
// the data set is edited.
TFieldBinding* BindList(QListWidget* list, TDataSource* source, const QString& field) {
    // The flag is shared by both lambdas, so the currentTextChanged the list raises while show
    // fills it is not written back to the field.
    auto showing = std::make_shared<bool>(false);
    auto show = [list, source, field, showing] {
        const QScopedValueRollback<bool> filling(*showing, true);
        TField* f = nullptr;
        if (source->Active())
            if (TOEDataSet* data = source->DataSet()) f = data->FindField(field);
        ShowListValue(list, f ? f->AsString() : QString());
    };
    TFieldBinding* binding = TFieldBinding::BindControl(list, source, field, show);
    QObject::connect(list, &QListWidget::currentTextChanged, binding,
                     [source, field, showing, binding](const QString& text) {
                         // Writes the picked entry's text as it stands, only while editing and not
                         // read-only, then notifies the source.
                         if (*showing || binding->ReadOnly() || !source->Editing()) return;
                         if (TField* f = source->DataSet()->FindField(field)) {
                             f->SetValue(text);
                             source->Notify();
                         }
                     });
    return binding;
}

// A lookup of a field the dictionary marks as a reference to another table
// picks that table's rows; of any other field it is a plain code box.
TFieldBinding* BindLookup(THKWDBReference* lookup, TDataSource* source, const QString& field) {
    TOEDataSet* data = source->DataSet();
    // Without a data set or connection there is no binding, and Bind reports failure.
    if (!data || !data->Hdbc()) return nullptr;
    bool reference = false;
    try {
        TOEDataSet entry(data->Hdbc());
        // The dictionary code is the update table name followed by the field name, upper-cased:
        // table "calls", field "status" gives "CALLSSTATUS"; a non-blank ref_table makes the field
        // a reference.
        entry.SetSQL(QStringLiteral("select * from qxddflds where code = :code"));
        entry.ParamByName(QStringLiteral("code")) = (data->UpdateTable() + field).toUpper();
        entry.Open();
        reference =
            !entry.IsEmpty() && !entry.FieldByName("ref_table").AsString().trimmed().isEmpty();
        if (reference) SetupReferenceLookup(entry, *lookup);
    } catch (const std::exception&) {
        reference = false;  // a damaged dictionary entry leaves a plain code box
    }
    lookup->SetAllowTyping(true);
    lookup->SetBrowsingUpdatePanel(true);
    lookup->SetDataSet(data);
    lookup->SetDataField(field);
    lookup->Loaded();
    // The binding's refresh relinks the lookup; only a reference gets a validity test, which also
    // turns the binding's reference check on.
    TFieldBinding* binding = TFieldBinding::BindControl(
        lookup, source, field, [lookup] { lookup->LinkChanged(); },
        reference ? std::function<bool()>([lookup] { return lookup->ReferenceIsValid(); })
                  : std::function<bool()>());
    // A code typed or picked is a change the rest of the window sees.
    QObject::connect(lookup->CodeBox(), &QLineEdit::textChanged, binding, [source] {
        // One static flag shared by all lookups stops a Notify that changes a code box from
        // starting another Notify.
        static bool notifying = false;
        if (notifying || !source->Editing()) return;
        const QScopedValueRollback<bool> once(notifying, true);
        source->Notify();
    });
    return binding;
}

bool Bind(QWidget* window, QWidget* control, const QString& dataSet, const QString& field) {
    TDataSource* source = nullptr;
    for (TDataSource* s : WindowSources(window))
        if (s->objectName() == dataSet) source = s;
    if (!source) return false;
    // Removes the control's earlier binding so that rebinding leaves only one; an unbound control
    // gives null, and deleting null does nothing.
    delete TFieldBinding::Of(control);
    TFieldBinding* binding = nullptr;
    // Types are tried in this order; a control of none of them gets no binding, and Bind returns
    // false.
    if (auto* lookup = qobject_cast<THKWDBReference*>(control))
        binding = BindLookup(lookup, source, field);
    else if (auto* date = qobject_cast<TNullableDateEdit*>(control))
        binding = TFieldBinding::Bind(date, source, field);
    else if (auto* edit = qobject_cast<QLineEdit*>(control))
        binding = TFieldBinding::Bind(edit, source, field);
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(control))
        binding = TFieldBinding::Bind(memo, source, field);
    else if (auto* combo = qobject_cast<QComboBox*>(control))
        binding = TFieldBinding::Bind(combo, source, field);
    else if (auto* check = qobject_cast<QCheckBox*>(control))
        binding = TFieldBinding::Bind(check, source, field);
    else if (auto* list = qobject_cast<QListWidget*>(control))
        binding = BindList(list, source, field);
    else if (auto* image = qobject_cast<TDBImage*>(control))
        binding = image->Bind(source, field);
    if (!binding) return false;
    // A TDBText stays read-only even while the data set is edited.
    if (AddedKind(control) == QLatin1String("TDBText")) binding->SetReadOnly(true);
    // The chosen data set and field are kept on the control as properties.
    control->setProperty("designDataSet", dataSet);
    control->setProperty("designField", field);
    return true;
}

}  // namespace

void InstallDesignControls() {
    TControlFactory& factory = ControlFactory();
    factory.Create = Create;
    factory.DataSets = [](QWidget* window) {
        QStringList names;
        for (TDataSource* source : WindowSources(window)) names << source->objectName();
        return names;
    };
    factory.Bind = Bind;
}
