/*
 * Implements the code lookup control: a code box, a drop-down button and a description panel, kept
 * in step with a bound field by calls from outside. LinkChanged, EditingChange,
 * FilterSourceChanged and RefreshDisplay compare remembered state (lastState_, filterOld_,
 * filterSeen_) with the data sets to decide whether to clear, rewrite or requery. Descriptions and
 * validity checks are single-row statements on the other table, built from its key, the filter
 * conditions and the row condition, with every value bound as a parameter. The pick list is a data
 * set held in list_ while THKWDataPopup shows it. When the popup's Closed signal arrives, the
 * chosen row is copied into the code box and the field.
 */
#include "framework/lookup/widgets/codelookup.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QTableView>
#include <QToolButton>

#include "framework/lookup/widgets/codelookuppopup.h"
#include "framework/sql/hkw_lib.h"
#include "framework/sql/sqlidentifier.h"
#include "platform/odbc/dataset.h"
#include "platform/odbc/errors.h"
#include "platform/odbc/field.h"
#include "platform/odbc/hdbc.h"
#include "platform/ui/messages.h"

namespace {

// An invalid QVariant and a valid one holding null both count as null.
bool IsNull(const QVariant& v) { return !v.isValid() || v.isNull(); }

bool SameValue(const QVariant& a, const QVariant& b) {
    // Two nulls are equal and a null never equals a value; otherwise values compare as text, so 42
    // held as an integer equals "42" held as a string.
    if (IsNull(a) || IsNull(b)) return IsNull(a) && IsNull(b);
    return a.toString() == b.toString();
}

bool EditingState(const TOEDataSet* ds) {
    // A null data set counts as not editing; edit and insert are the two editing states.
    return ds && (ds->GetState() == TOEDataSet::dsEdit || ds->GetState() == TOEDataSet::dsInsert);
}

// The SQL Server driver wants rtrim where the statement says trim; the text
// is changed before its parameters are set, so they are kept.
QString WithTrimRule(THdbc& db, const QString& sql) {
    if (db.DriverName().compare(QLatin1String("SQLSRV32.DLL"), Qt::CaseInsensitive) == 0)
        return ReplaceAll(sql, QStringLiteral(" trim("), QStringLiteral(" rtrim("));
    return sql;
}

// The name a selected column is read back by: "qxclicon.clpercode" as
// "clpercode", an expression with an alias ("... || sname fullname") by its alias.
QString ResultName(const QString& column) {
    // The last space-separated word is taken first, then the part after its last dot; a name with
    // neither comes back only trimmed.
    return column.trimmed().section(QLatin1Char(' '), -1).section(QLatin1Char('.'), -1);
}

}  // namespace

THKWDBReference::THKWDBReference(QWidget* parent) : QWidget(parent) {
    // The code box starts read-only and the button hidden; ApplyCodeBoxState and EditingChange
    // open them up once the binding and state are known.
    codeBox_ = new QLineEdit(this);
    codeBox_->setObjectName(QStringLiteral("CodeBox"));
    codeBox_->setReadOnly(true);
    button_ = new QToolButton(this);
    button_->setObjectName(QStringLiteral("DropDownButton"));
    button_->setArrowType(Qt::DownArrow);
    button_->setFocusPolicy(Qt::NoFocus);
    button_->hide();
    panel_ = new QLabel(this);
    panel_->setObjectName(QStringLiteral("DescriptionPanel"));
    panel_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    popup_ = new THKWDataPopup(this);
    // Focus given to the control goes to the code box.
    setFocusProxy(codeBox_);

    // Every handler runs through SafeRun, so a database error raised inside a slot ends as a
    // message box.
    connect(codeBox_, &QLineEdit::textChanged, this,
            [this](const QString& text) { SafeRun([&] { CodeBoxChanged(text); }); });
    connect(button_, &QToolButton::clicked, this, [this] { SafeRun([&] { DropDownList(); }); });
    connect(popup_, &THKWDataPopup::Closed, this, [this] { SafeRun([&] { ListClosed(); }); });
    LayOut();
}

// The popup is a child that outlives this body, and its hideEvent emits Closed; cutting the
// connection keeps ListClosed from running on a control that is being torn down.
THKWDBReference::~THKWDBReference() { disconnect(popup_, nullptr, this, nullptr); }

void THKWDBReference::SetFltSelectionSource(TOEDataSet* source) {
    filterSource_ = source;
    // A new source forgets any edit in progress on the old one, and its current filter value
    // becomes both the old and the seen value.
    filterEditing_ = false;
    NoteFilterSource();
}

// The old value of the filter field is its value while the filter source is
// browsing, and when its edit begins.
void THKWDBReference::NoteFilterSource() {
    const bool editing = EditingState(filterSource_);
    // While the source is editing, filterOld_ keeps the value it had when the edit began. For
    // example, if the client is C1 when the edit starts and the user switches to C2, filterOld_
    // stays C1, so FilterSourceChanged can tell a real change from one that was switched back.
    if (!editing || !filterEditing_) filterOld_ = filterSeen_ = FilterKey();
    filterEditing_ = editing;
}

void THKWDBReference::SetComboWidth(int width) {
    comboWidth_ = width;
    LayOut();
}

void THKWDBReference::SetPanelWidth(int width) {
    panelWidth_ = width;
    LayOut();
}

void THKWDBReference::SetAllowTyping(bool on) {
    allowTyping_ = on;
    ApplyCodeBoxState();
}

void THKWDBReference::SetReadOnly(bool on) {
    readOnly_ = on;
    if (on) button_->hide();
    ApplyCodeBoxState();
}

void THKWDBReference::SetDigitMask(int digits) {
    // Negative counts are treated as 0, which means no mask.
    digitMask_ = qMax(0, digits);
    if (digitMask_ > 0) {
        // For 8 the pattern is \d{0,8}: up to eight digits, with empty allowed so the box can be
        // cleared.
        codeBox_->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("\\d{0,%1}").arg(digitMask_)), codeBox_));
        codeBox_->setMaxLength(digitMask_);
    } else {
        codeBox_->setValidator(nullptr);
        // 32767 is QLineEdit's own default maximum length.
        codeBox_->setMaxLength(32767);
    }
}

// The code box, a 5-pixel gap, then the panel: with the default widths that is 80 + 5 + 100 = 185
// wide, kHeight high.
QSize THKWDBReference::sizeHint() const { return QSize(comboWidth_ + 5 + panelWidth_, kHeight); }

void THKWDBReference::LayOut() {
    codeBox_->setGeometry(0, 0, comboWidth_, kHeight);
    // The right margin keeps typed text from running under the button, which sits inside the box's
    // right end.
    codeBox_->setTextMargins(0, 0, 22, 0);
    button_->setGeometry(comboWidth_ - 22, 2, 20, 18);
    // The button overlaps the code box, so it must be stacked above it to stay visible and
    // clickable.
    button_->raise();
    panel_->setGeometry(comboWidth_ + 5, 0, panelWidth_, kHeight);
    // The control is fixed to its hint, so the width setters resize it directly.
    setFixedSize(sizeHint());
}

bool THKWDBReference::Bound() const { return dataSet_ && !dataField_.isEmpty(); }

TField* THKWDBReference::BoundField() const {
    // Null when unbound, when the data set is closed, or when it has no field of that name.
    if (!Bound() || !dataSet_->Active()) return nullptr;
    return dataSet_->FindField(dataField_);
}

// An unbound lookup always counts as editing, so its code box accepts typing whenever typing is
// allowed.
bool THKWDBReference::Editing() const { return !Bound() || EditingState(dataSet_); }

bool THKWDBReference::NumericCode() const {
    // The bound field's kind decides; an unbound lookup, or one whose data set is closed, falls
    // back to the digit mask.
    if (TField* f = BoundField())
        return f->DataKind() == odbcvalue::Kind::Integer || f->DataKind() == odbcvalue::Kind::Float;
    return digitMask_ > 0;
}

bool THKWDBReference::HasFilter() const {
    // The filter applies only when the source is open and both the source field and the filtered
    // column are named.
    return filterSource_ && filterSource_->Active() && !filterSourceField_.isEmpty() &&
           !filterField_.isEmpty();
}

QVariant THKWDBReference::FilterValue() const { return FilterValueOf(filterSourceField_); }

QVariant THKWDBReference::FilterValueOf(const QString& sourceField) const {
    if (!filterSource_ || !filterSource_->Active() || sourceField.isEmpty()) return QVariant();
    TField* f = filterSource_->FindField(sourceField);
    return f ? f->Value() : QVariant();
}

QVariant THKWDBReference::FilterKey() const {
    // With no extra filters the key is the plain filter value itself.
    if (extraFilters_.isEmpty()) return FilterValue();
    QStringList parts;
    QVariantList values{FilterValue()};
    for (const auto& extra : extraFilters_) values << FilterValueOf(extra.first);
    // A null is written as its own marker so that a null and an empty text give different keys,
    // and all values are joined into one string for SameValue to compare.
    for (const QVariant& v : values) parts << (IsNull(v) ? QStringLiteral("\x01") : v.toString());
    return parts.join(QChar(0x1f));
}

QString THKWDBReference::FilterCondition() const {
    // With filter field cl_code and one extra filter on dept this gives "cl_code = :flt and dept =
    // :flt1"; BindFilter fills the same numbered markers.
    QString condition = CheckedIdentifier(filterField_) + " = :flt";
    for (int i = 0; i < extraFilters_.size(); ++i)
        condition += " and " + CheckedIdentifier(extraFilters_[i].second) +
                     QStringLiteral(" = :flt%1").arg(i + 1);
    return condition;
}

void THKWDBReference::BindFilter(TOEDataSet& query) const {
    query.ParamByName(QStringLiteral("flt")) = FilterValue();
    for (int i = 0; i < extraFilters_.size(); ++i)
        query.ParamByName(QStringLiteral("flt%1").arg(i + 1)) =
            FilterValueOf(extraFilters_[i].first);
}

QVariant THKWDBReference::CodeParameter(const QVariant& value) const {
    // A text code is bound as text, and a null one as an empty string.
    if (!NumericCode()) return IsNull(value) ? QVariant(QString()) : QVariant(value.toString());
    if (IsNull(value)) return QVariant();
    // Numeric codes: " 42 " is bound as the integer 42, "4.5" as the double 4.5, and "abc" as
    // null.
    const QString text = value.toString().trimmed();
    bool ok = false;
    const qlonglong whole = text.toLongLong(&ok);
    if (ok) return whole;
    const double number = text.toDouble(&ok);
    return ok ? QVariant(number) : QVariant();  // not a number: matches nothing
}

// The description: LookupDisplay, or else the list's last column (the list
// may show something else beside the code, such as the surname alone).
QString THKWDBReference::DescriptionExpression() const {
    // With list columns given, their last one stands in for the description when LookupDisplay is
    // empty.
    const QString last = columns_.isEmpty() ? QString() : columns_.last().FieldName.trimmed();
    return lookupDisplay_.isEmpty() ? last : lookupDisplay_;
}

QString THKWDBReference::ListRowDescription() {
    if (!list_ || !list_->Active() || list_->IsEmpty()) return QString();
    // When the list selects a column named like the description's alias, it is read from the row;
    // otherwise one more query is run by the row's code.
    if (TField* shown = list_->FindField(ResultName(lookupDisplay_))) return shown->AsString();
    TField* key = list_->FindField(ResultName(lookupField_));
    return key && !key->IsNull() ? LookupDescription(key->Value()) : QString();
}

QString THKWDBReference::FilterClause() const {
    if (!HasFilter()) return QString();
    return " and " + FilterCondition();
}

QString THKWDBReference::RowClause() const {
    // The parentheses keep an "or" inside the row condition from mixing with the key and filter
    // terms.
    return rowCondition_.isEmpty() ? QString() : " and (" + rowCondition_ + ")";
}

QString THKWDBReference::LookupDescription(const QVariant& code) {
    const QString expr = DescriptionExpression();
    // No description expression: no query and an empty description.
    if (expr.isEmpty()) return QString();
    const QString sql = "select " + expr + " from " + CheckedIdentifier(table_) + " where " +
                        CheckedIdentifier(lookupField_) + " = :code" + FilterClause() +
                        (Editing() ? RowClause() : QString());
    TOEDataSet q(db_);
    q.SetSQL(WithTrimRule(*db_, sql));
    q.ParamByName(QStringLiteral("code")) = CodeParameter(code);
    if (HasFilter()) BindFilter(q);
    q.Open();
    // The description is the first column of the first row found; no row gives empty text.
    return q.IsEmpty() ? QString() : q.Fields(0).AsString();
}

void THKWDBReference::ApplyCodeBoxState() {
    // Typing is possible only when the control is not read-only, typing is allowed and it is
    // editing.
    codeBox_->setReadOnly(readOnly_ || !allowTyping_ || !Editing());
}

void THKWDBReference::Loaded() {
    if (TField* f = BoundField()) {
        // Integer and float fields get an eight-digit mask unless SetDigitMask is called again
        // afterwards.
        if (f->DataKind() == odbcvalue::Kind::Integer || f->DataKind() == odbcvalue::Kind::Float)
            SetDigitMask(8);
    }
    ApplyCodeBoxState();
    NoteFilterSource();
    // Records the state as the baseline that LinkChanged compares against.
    lastState_ = dataSet_ ? int(dataSet_->GetState()) : -1;
    LayOut();
    RefreshDisplay();
}

void THKWDBReference::LinkChanged() {
    const int state = dataSet_ ? int(dataSet_->GetState()) : -1;
    // A state that differs from the last one recorded means the data set changed state since the
    // previous call.
    if (state != lastState_) EditingChange();
    // Filter changes are followed here only while the filter source is editing; while it browses,
    // NoteFilterSource in RefreshDisplay simply tracks the value.
    if (EditingState(filterSource_) && !SameValue(FilterKey(), filterSeen_)) FilterSourceChanged();
    RefreshDisplay();
}

void THKWDBReference::EditingChange() {
    // Without another table there is no list to open: a plain code box.
    button_->setVisible(Editing() && !readOnly_ && HasList());
    ApplyCodeBoxState();
    // On insert the previous row's code and description leave the screen; the field itself is not
    // written.
    if (Bound() && dataSet_->GetState() == TOEDataSet::dsInsert) ClearDisplay();
    // Leaving the editing state closes an open list without taking a row.
    if (!Editing() && ListOpen()) popup_->Cancel();
    lastState_ = dataSet_ ? int(dataSet_->GetState()) : -1;
    NoteFilterSource();
}

void THKWDBReference::RefreshDisplay() {
    // While the list is open, the display follows the typed code inside the list rows and no
    // statement is run.
    if (ListOpen()) {
        QString description;
        if (list_ && list_->Active() &&
            list_->Locate(ResultName(lookupField_), Code(),
                          TOEDataSet::loCaseInsensitive | TOEDataSet::loPartialKey)) {
            popup_->SelectRow(list_->RecNo());
            if (!lookupDisplay_.isEmpty())
                description = ListRowDescription();
            else if (list_->FieldCount() > 1)
                description = list_->Fields(1).AsString();
        }
        panel_->setText(description);
        return;
    }
    NoteFilterSource();
    // Without browsingUpdatePanel_ the code box and panel are left as they are, but OnChange still
    // fires.
    if (browsingUpdatePanel_) {
        TField* field = BoundField();
        if (Bound() && !field) {
            ClearDisplay();  // the data set is closed
        } else {
            // A bound lookup asks FieldIsBlank about its field; an unbound one checks its code box
            // text with spaces trimmed.
            const bool blank = field ? FieldIsBlank(*field) : Code().trimmed().isEmpty();
            if (blank) {
                ClearDisplay();
            } else {
                // The panel keeps its current text until a new description replaces it below.
                QString description = panel_->text();
                bool query = true;
                if (field) {
                    SetDisplay(field->AsString(), description);
                    // With panelDisplayFromSource_, a browsing row takes the description from the
                    // bound data set's column named by the description's alias, and the other
                    // table is queried only while editing.
                    if (panelDisplayFromSource_) {
                        if (dataSet_->GetState() == TOEDataSet::dsBrowse) {
                            TField* shown = dataSet_->FindField(ResultName(lookupDisplay_));
                            description = shown ? shown->AsString() : QString();
                        }
                        query = Editing();
                    }
                }
                // With no open connection or no table, the panel keeps the text it already had.
                if (query && db_ && db_->Connected() && !table_.isEmpty())
                    description = LookupDescription(field ? field->Value() : QVariant(Code()));
                panel_->setText(description);
            }
        }
    }
    // Not reached while the list is open, because that branch returns early.
    if (OnChange) OnChange();
}

void THKWDBReference::FilterSourceChanged() {
    const QVariant now = FilterKey();
    // Only a change made while the source is editing, and away from the value the edit began with,
    // clears the display and empties the bound field. This means a contact chosen for client C1 is
    // dropped once the client becomes C2.
    if (EditingState(filterSource_) && !SameValue(now, filterOld_)) {
        ClearDisplay();
        if (Bound() && Editing()) WriteField(QString());
    }
    // Updated even when nothing is cleared, so LinkChanged does not call again for the same value.
    filterSeen_ = now;
    NoteFilterSource();
}

bool THKWDBReference::ReferenceIsValid() {
    // A control hidden on purpose passes without a query.
    if (isHidden() && testAttribute(Qt::WA_WState_ExplicitShowHide)) return true;
    // Thrown to the caller: this method does not run through SafeRun.
    if (!db_ || table_.isEmpty() || lookupField_.isEmpty())
        throw EDatabaseUsage(
            QStringLiteral("The code lookup %1 has no connection or table").arg(objectName()));
    TField* field = BoundField();
    const QVariant value = field ? field->Value() : QVariant(Code());
    const QString key = CheckedIdentifier(lookupField_);
    const QString sql = "select " + key + " from " + CheckedIdentifier(table_) + " where " + key +
                        " = :code" + FilterClause() + RowClause();
    TOEDataSet q(db_);
    q.SetSQL(WithTrimRule(*db_, sql));
    q.ParamByName(QStringLiteral("code")) = CodeParameter(value);
    if (HasFilter()) BindFilter(q);
    q.Open();
    // Valid exactly when at least one row matches.
    return !q.IsEmpty();
}

bool THKWDBReference::HasList() const {
    return db_ && !table_.isEmpty() && !lookupField_.isEmpty();
}

bool THKWDBReference::ListOpen() const { return popup_->isVisible(); }

void THKWDBReference::ShowDropDownButton() { button_->show(); }

void THKWDBReference::DropDownList() {
    if (ListOpen()) {
        popup_->Cancel();
        return;
    }
    // Without a connection, a table or its key there is nothing to list.
    if (!db_ || table_.isEmpty() || lookupField_.isEmpty()) return;

    QStringList names, titles;
    QList<int> widths;
    QList<TLookupColumn> shown = columns_;
    // Without configured columns the list shows the key, titled by its own name, and the
    // description expression when one is set.
    if (shown.isEmpty()) {
        shown << TLookupColumn{lookupField_, lookupField_, 0};
        if (!lookupDisplay_.isEmpty()) shown << TLookupColumn{lookupDisplay_, QString(), 0};
    }
    bool hasKey = false;
    for (const TLookupColumn& c : shown) {
        names << c.FieldName.trimmed();
        titles << c.Title;
        widths << c.Width;
        // Only a column whose whole trimmed text names the key, in any case, counts as the key.
        hasKey = hasKey || c.FieldName.trimmed().compare(lookupField_, Qt::CaseInsensitive) == 0;
    }
    const QString key = CheckedIdentifier(lookupField_);
    // The key is selected even when not shown, because TakeOverRow reads it; the popup shows only
    // as many columns as there are titles, so the extra one stays hidden.
    if (!hasKey) names << key;
    QString sql = "select " + names.join(QLatin1Char(',')) + " from " + CheckedIdentifier(table_);
    QStringList conditions;
    if (HasFilter()) conditions << FilterCondition();
    if (!rowCondition_.isEmpty()) conditions << "(" + rowCondition_ + ")";
    if (!conditions.isEmpty()) sql += " where " + conditions.join(QStringLiteral(" and "));
    // Rows arrive in key order, which the popup keeps until a header is clicked.
    sql += " order by " + key;

    auto list = std::make_unique<TOEDataSet>(db_);
    list->SetSQL(WithTrimRule(*db_, sql));
    if (HasFilter()) BindFilter(*list);
    list->Open();
    // list_ is replaced only after Open, so a failing statement leaves no half-filled list in
    // place.
    list_ = std::move(list);
    popup_->Fill(*list_, titles, widths);
    // The current code is preselected by an exact, case-insensitive match; otherwise the first row
    // that Fill selected stays current.
    if (!Code().isEmpty() &&
        list_->Locate(ResultName(lookupField_), Code(), TOEDataSet::loCaseInsensitive))
        popup_->SelectRow(list_->RecNo());

    QPoint at = mapToGlobal(QPoint(0, height()));
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    // When the popup would run past the bottom of the screen's available area, it opens above the
    // control instead.
    if (s && at.y() + popup_->height() > s->availableGeometry().bottom() + 1)
        at.setY(mapToGlobal(QPoint(0, 0)).y() - popup_->height());
    popup_->move(at);
    // Cleared before showing, so only an Accept during this opening can take a row.
    popup_->RowAccepted = false;
    popup_->show();
    // Focus goes to the grid so that Return, Enter and Escape reach the popup's event filter.
    popup_->Grid()->setFocus();
}

void THKWDBReference::ListClosed() {
    // Read and cleared at once, so a later hide cannot reuse an old acceptance.
    const bool accepted = popup_->RowAccepted;
    popup_->RowAccepted = false;
    if (accepted) TakeOverRow();
    // The list's rows are released on every close, accepted or not.
    list_.reset();
    codeBox_->setFocus();
}

void THKWDBReference::TakeOverRow() {
    if (!list_ || !list_->Active()) return;
    const int row = popup_->CurrentRow();
    if (row < 0) return;
    // CurrentRow gives the data set row stored in the cell, not the grid row, so a re-sorted grid
    // still finds the right record.
    list_->SetRecNo(row);
    TField* key = list_->FindField(ResultName(lookupField_));
    if (key && !key->IsNull()) {
        const QString code = key->AsString();
        // setText fires textChanged, and through CodeBoxChanged that writes the field when bound
        // and editing.
        if (code != Code()) codeBox_->setText(code);  // writes the field while editing
        TField* field = BoundField();
        // This covers a code box that already showed the code while the field held something else.
        if (field && Editing() && field->AsString() != code) WriteField(code);
    }
    // Without LookupDisplay the panel keeps what RefreshDisplay set from the list.
    if (!lookupDisplay_.isEmpty()) panel_->setText(ListRowDescription());
    codeBox_->setFocus();
}

void THKWDBReference::CodeBoxChanged(const QString& text) {
    // Set by SetDisplay, so showing a value never writes it back into the field.
    if (showing_) return;
    if (Bound()) {
        // A bound lookup ignores text changes outside edit or insert.
        if (!Editing()) return;
        WriteField(text);
    }
    RefreshDisplay();
}

void THKWDBReference::WriteField(const QString& text) {
    TField* f = BoundField();
    if (!f || !Editing()) return;
    if (NumericCode()) {
        // A blank numeric code clears the field to null; other text is handed to the field
        // trimmed, for the field to convert.
        if (text.trimmed().isEmpty())
            f->Clear();
        else
            f->SetValue(text.trimmed());
    } else {
        // Text codes are stored exactly as typed, spaces included.
        f->SetAsString(text);
    }
}

QString THKWDBReference::Code() const { return codeBox_->text(); }

void THKWDBReference::SetCode(const QString& code) { codeBox_->setText(code); }

QString THKWDBReference::Description() const { return panel_->text(); }

void THKWDBReference::SetDisplay(const QString& code, const QString& description) {
    showing_ = true;
    // setText runs only on a real change, so no textChanged is fired for the same code.
    if (codeBox_->text() != code) codeBox_->setText(code);
    panel_->setText(description);
    showing_ = false;
}

void THKWDBReference::ClearDisplay() { SetDisplay(QString(), QString()); }

void THKWDBReference::SafeRun(const std::function<void()>& work) {
    try {
        work();
    } catch (const EOdbcError& e) {
        ui::ShowError(e.Message(), this);
    } catch (const EDatabaseUsage& e) {
        ui::ShowError(e.Message(), this);
    }
}
