/*
 * Builds the filter prompt for one report: the constructor reads the report's filter fields once
 * and lays out a row per field, top to bottom in ScrollContents, with top_ tracking the last
 * control's y position. Range fields ('R') get two value controls, the second labelled "and"; the
 * control type comes from the field's reference table and field type. "Run Report" reads every row
 * through ValueOf, hands the values and the report's AndOr to BuildFilter, stores the result and
 * accepts, or shows the EFilterValue message and stays open. dictionary_ holds the lookup datasets
 * for as long as the dialog lives.
 */
#include "client/reports/widgets/reportfilter.h"

#include <QLabel>
#include <QLineEdit>

#include "framework/app/widgets/connectreporting.h"
#include "framework/databinding/inputmask.h"
#include "framework/databinding/widgets/nullabledateedit.h"
#include "framework/login/logincontext.h"
#include "framework/lookup/widgets/codelookup.h"
#include "framework/lookup/widgets/referencelookup.h"
#include "platform/odbc/dataset.h"
#include "platform/ui/messages.h"

namespace {

// Labels start at x 10 and controls at x 240, so a label gets 240 - 10 - 8 = 222 pixels of width.
constexpr int kLabelLeft = 10;
constexpr int kControlLeft = 240;

}  // namespace

TReportFilter::TReportFilter(TLoginContext& context, const TCatalogueReport& report,
                             QWidget* parent)
    : QDialog(parent), context_(context), report_(report) {
    setupUi(this);
    // Only the title hint is requested with CustomizeWindowHint, so the window asks for no system
    // buttons; Exit is the way out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The scroll box stays hidden while the rows are added and is shown once the contents are
    // sized.
    ScrollBox1->hide();
    for (const TFilterField& field : ReadFilterFields(context.Db(), report.Code)) {
        Row row;
        row.Field = field;
        if (field.Type == QLatin1Char('R')) {
            // Offsets from top_ (start -16): the first label sits at 20 with its control at 16,
            // and top_ becomes 16; a range's "and" label then sits at 44 with its control at 40;
            // the next field's label sits at 40 + 36 = 76.
            row.First = AddPromptRow(field, 36, field.Caption(), &row.Label);
            row.Second = AddPromptRow(field, 28, QStringLiteral("and"), &row.AndLabel);
        } else {
            row.First = AddPromptRow(field, 36, field.Caption(), &row.Label);
        }
        rows_ << row;
    }
    // A bottom margin; the box scrolls vertically only.
    auto* margin = new QLabel(ScrollContents);
    // An empty label 20 pixels below the last control, and contents 40 pixels taller than it,
    // leave a bottom margin; the width is 240 + 250 = 490.
    margin->move(kLabelLeft, top_ + 20);
    ScrollContents->resize(kControlLeft + 250, top_ + 40);
    ScrollBox1->show();
    ConnectReporting(btRunReport, &QPushButton::clicked, this, &TReportFilter::btRunReportClick);
    connect(btExit, &QPushButton::clicked, this, &QDialog::reject);
}

TReportFilter::~TReportFilter() = default;

QWidget* TReportFilter::AddPromptRow(const TFilterField& field, int offset, const QString& caption,
                                     QLabel** labelOut) {
    // The label is always made, but a control is made only for a reference table, or a field type
    // of D, C or N; any other type gets no control, null is returned, and top_ does not move.
    auto* label = new QLabel(caption, ScrollContents);
    label->move(kLabelLeft, top_ + offset);
    label->resize(kControlLeft - kLabelLeft - 8, label->sizeHint().height());
    // Controls sit 4 pixels above their label's top.
    const int controlTop = top_ + offset - 4;
    const QString at = QString::number(controlTop);
    QWidget* control = nullptr;
    if (!field.RefTable.isEmpty()) {
        auto* lookup = new THKWDBReference(ScrollContents);
        // Object names join the field type with the control's y position, so each row's controls
        // get different names.
        lookup->setObjectName(field.FieldType + at);
        lookup->SetComboWidth(90);
        lookup->SetPanelWidth(130);
        // Only a known reference table gets a dictionary query, matching qxddflds on the field's
        // code, and free typing; the dataset is kept in dictionary_ so it stays open as long as
        // the dialog.
        if (field.RefTableKnown) {
            auto dict = std::make_unique<TOEDataSet>(&context_.Db());
            dict->SetSQL(QStringLiteral("select * from qxddflds where code = :code"));
            dict->ParamByName(QStringLiteral("code")) = field.Code;
            dict->Open();
            lookup->SetAllowTyping(true);
            SetupReferenceLookup(*dict, *lookup);
            dictionary_.push_back(std::move(dict));
        }
        lookup->Loaded();
        // A known lookup is 21 pixels high; any other takes its own size hint.
        lookup->resize(240, field.RefTableKnown ? 21 : lookup->sizeHint().height());
        control = lookup;
    } else if (field.FieldType == QLatin1Char('D')) {
        auto* date = new TNullableDateEdit(ScrollContents);
        date->setObjectName(QStringLiteral("D") + at);
        date->SetNull();
        control = date;
    } else if (field.FieldType == QLatin1Char('C') || field.FieldType == QLatin1Char('N')) {
        auto* edit = new QLineEdit(ScrollContents);
        edit->setObjectName(field.FieldType + at);
        if (field.FieldType == QLatin1Char('N'))
            edit->setInputMask(
                TranslateInputMask(QStringLiteral("99999999999999999999;0; ")).qtMask);
        control = edit;
    }
    if (control) {
        control->move(kControlLeft, controlTop);
        // Lookups keep the size set above; dates and line edits are 240 wide at their size hint
        // height.
        if (!qobject_cast<THKWDBReference*>(control))
            control->resize(240, control->sizeHint().height());
        // top_ advances only when a control was made, so the next row is placed from the last real
        // control.
        top_ = controlTop;
    }
    // The child count includes the label just made and is padded to two digits, e.g. 7 gives "07",
    // between the field's condition and type and its code.
    const int count = ScrollContents->children().size();
    label->setObjectName(field.Condition + QString(field.Type) +
                         QStringLiteral("%1").arg(count, 2, 10, QLatin1Char('0')) + field.Code);
    *labelOut = label;
    return control;
}

// A null control, or one of no known kind, gives a value with only its Type set; qobject_cast of
// null is null, so every branch is skipped.
TPromptValue TReportFilter::ValueOf(const TFilterField& field, QWidget* control) const {
    TPromptValue v;
    v.Type = PromptKind(field);
    if (auto* lookup = qobject_cast<THKWDBReference*>(control)) {
        v.Typed = lookup->Code().trimmed();
    } else if (auto* date = qobject_cast<TNullableDateEdit*>(control)) {
        // A date left null leaves Day unset rather than filling it.
        if (!date->IsNull()) v.Day = date->Value().date();
    } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        // Number text is trimmed; plain text is passed exactly as typed, spaces included.
        v.Typed = v.Type == TPromptValue::Number ? edit->text().trimmed() : edit->text();
    }
    return v;
}

void TReportFilter::btRunReportClick() {
    QList<TPromptRowValues> values;
    for (const Row& row : rows_)
        values.append({row.Field, ValueOf(row.Field, row.First), ValueOf(row.Field, row.Second)});
    try {
        // result_ is assigned only when BuildFilter succeeds, so a rejected value leaves the
        // dialog open with everything typed still in place.
        result_ = BuildFilter(values, report_.AndOr);
    } catch (const EFilterValue& e) {
        ui::ShowError(QString::fromUtf8(e.what()), this);
        return;
    }
    accept();
}
