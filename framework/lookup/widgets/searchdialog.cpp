/*
 * Implements the navigator's Search dialog. The constructor builds every widget, but only the
 * column list starts visible. On the first show, FormShow loads the dictionary and fills the list
 * from fields_; fields_ and the combo items share the same order, which ChosenField relies on.
 * RxDBLookupCombo1Change then shows the editor that fits the chosen column. OK, or Enter in any
 * watched widget, runs btOKClick: it hides the buttons, then either re-runs the serial query or
 * locates the first matching row, and finally accepts. SearchNavigatedTable builds the dialog over
 * a navigator and refreshes its data source when a row is found.
 */
#include "framework/lookup/widgets/searchdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>

#include "framework/databinding/displayformats.h"
#include "framework/lookup/columnsearch.h"
#include "framework/lookup/widgets/codelookup.h"
#include "framework/lookup/widgets/referencelookup.h"
#include "framework/navigator/widgets/swdbnavigator.h"
#include "framework/widgets/centre.h"
#include "platform/odbc/dataset.h"
#include "platform/odbc/errors.h"
#include "platform/odbc/field.h"
#include "platform/odbc/hdbc.h"
#include "platform/ui/messages.h"

namespace {

const QString kNoMatches = QStringLiteral("No matches found");

// The test is true when the trimmed, upper-cased field_type is a non-empty substring of letters.
// "TD" matches types T and D (and TD itself); an empty type never matches.
bool IsType(const TDictField& f, const char* letters) {
    const QString t = f.field_type.trimmed().toUpper();
    return !t.isEmpty() && QString::fromLatin1(letters).contains(t);
}

}  // namespace

Tfrmsearch::Tfrmsearch(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("frmsearch"));
    setWindowTitle(QStringLiteral("Search"));

    RxDBLookupCombo1 = new QComboBox(this);
    RxDBLookupCombo1->setObjectName(QStringLiteral("RxDBLookupCombo1"));
    RxDBLookupCombo1->setMaxVisibleItems(8);
    RxDBLookupCombo1->setMinimumWidth(240);
    Label1 = new QLabel(QStringLiteral("equal to"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    EditBox = new QLineEdit(this);
    EditBox->setObjectName(QStringLiteral("EditBox"));
    tempdbref = new THKWDBReference(this);
    tempdbref->setObjectName(QStringLiteral("tempdbref"));
    tempdbref->SetAllowTyping(true);
    tempdbref->SetBrowsingUpdatePanel(true);
    tempdbref->SetPanelWidth(150);
    tempdate = new QDateEdit(QDate::currentDate(), this);
    tempdate->setObjectName(QStringLiteral("tempdate"));
    tempdate->setCalendarPopup(true);
    tempdate->setDisplayFormat(DisplayFormats().ShortDateFormat);
    cbFullString = new QCheckBox(QStringLiteral("Match Full String"), this);
    cbFullString->setObjectName(QStringLiteral("cbFullString"));
    cbCaseSensitive = new QCheckBox(QStringLiteral("Case Sensitive"), this);
    cbCaseSensitive->setObjectName(QStringLiteral("cbCaseSensitive"));
    btOK = new QPushButton(QStringLiteral("OK"), this);
    btOK->setObjectName(QStringLiteral("btOK"));
    btOK->setDefault(true);
    btCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));

    auto* editors = new QHBoxLayout;
    editors->addWidget(EditBox);
    editors->addWidget(tempdbref);
    editors->addWidget(tempdate);
    editors->addStretch();
    auto* checks = new QHBoxLayout;
    checks->addWidget(cbFullString);
    checks->addWidget(cbCaseSensitive);
    checks->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btOK);
    buttons->addWidget(btCancel);
    auto* layout = new QGridLayout(this);
    layout->addWidget(RxDBLookupCombo1, 0, 0);
    layout->addWidget(Label1, 1, 0);
    layout->addLayout(editors, 2, 0);
    layout->addLayout(checks, 3, 0);
    layout->addLayout(buttons, 4, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Choosing a reference column queries the dictionary, so database errors are shown here
    // instead of escaping the signal handler.
    connect(RxDBLookupCombo1, &QComboBox::currentIndexChanged, this, [this] {
        try {
            RxDBLookupCombo1Change();
        } catch (const EOdbcError& e) {
            ui::ShowError(e.Message(), this);
        } catch (const EDatabaseUsage& e) {
            ui::ShowError(e.Message(), this);
        }
    });
    connect(btOK, &QPushButton::clicked, this, &Tfrmsearch::btOKClick);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Each editor gets the filter, so Enter in any of them starts the search; for the reference
    // lookup, the filter goes on its code box.
    for (QWidget* w :
         std::initializer_list<QWidget*>{RxDBLookupCombo1, EditBox, tempdbref->CodeBox(), tempdate,
                                         cbFullString, cbCaseSensitive})
        w->installEventFilter(this);

    // Until a column is chosen, no value editor or option is shown.
    EditBox->hide();
    tempdbref->hide();
    tempdate->hide();
    cbFullString->hide();
    cbCaseSensitive->hide();
}

Tfrmsearch::Tfrmsearch(const QString& tableName, TOEDataSet* dataSet, THdbc* db, bool serialDriven,
                       QWidget* parent)
    : Tfrmsearch(parent) {
    SetTableName(tableName);
    SetDataSet(dataSet);
    SetHdbc(db);
    SetSerialDriven(serialDriven);
}

Tfrmsearch::~Tfrmsearch() = default;

void Tfrmsearch::SetHdbc(THdbc* db) {
    db_ = db;
    tempdbref->SetHdbc(db);
}

void Tfrmsearch::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // shown_ limits the loading to the first show; showing the dialog again keeps the list and the
    // value typed.
    if (shown_) return;
    shown_ = true;
    CentreOnScreen(this);
    try {
        FormShow();
    } catch (const EOdbcError& e) {
        ui::ShowError(e.Message(), this);
        // The reject is queued to the event loop, so it runs after this show event has finished.
        QTimer::singleShot(0, this, &QDialog::reject);
    } catch (const EDatabaseUsage& e) {
        ui::ShowError(e.Message(), this);
        QTimer::singleShot(0, this, &QDialog::reject);
    }
}

void Tfrmsearch::FormShow() {
    RxDBLookupCombo1->setEnabled(!serialDriven_);
    if (!db_) throw EDatabaseUsage(QStringLiteral("The search has no connection"));
    // Each dictionary entry is copied into fields_, so ChosenField's pointers stay valid after
    // dict goes out of scope.
    const TDictionary dict = TDictionary::LoadFromDatabase(*db_);
    fields_.clear();
    for (const TDictField* f : dict.StoredFields(table_))
        if (!hidden_.contains(f->field_name.trimmed(), Qt::CaseInsensitive)) fields_ << *f;
    keys_ = dict.KeyColumns(table_);

    const QSignalBlocker block(RxDBLookupCombo1);
    RxDBLookupCombo1->clear();
    for (const TDictField& f : fields_) RxDBLookupCombo1->addItem(f.field_alas.trimmed());
    // With no columns the index is -1, so ChosenField is null and no editor is shown.
    RxDBLookupCombo1->setCurrentIndex(fields_.isEmpty() ? -1 : 0);
    RxDBLookupCombo1Change();
    if (editor_ == Editor::Reference)
        tempdbref->setFocus();
    else if (editor_ == Editor::Text || editor_ == Editor::Number)
        EditBox->setFocus();
}

QStringList Tfrmsearch::ColumnAliases() const {
    QStringList aliases;
    for (int i = 0; i < RxDBLookupCombo1->count(); ++i) aliases << RxDBLookupCombo1->itemText(i);
    return aliases;
}

void Tfrmsearch::SelectColumn(const QString& alias) {
    // An unknown alias gives -1, which clears the choice; a changed index runs
    // RxDBLookupCombo1Change through the signal.
    RxDBLookupCombo1->setCurrentIndex(RxDBLookupCombo1->findText(alias));
}

const TDictField* Tfrmsearch::ChosenField() const {
    const int i = RxDBLookupCombo1->currentIndex();
    return i >= 0 && i < fields_.size() ? &fields_[i] : nullptr;
}

void Tfrmsearch::RxDBLookupCombo1Change() {
    // Both editors are cleared on each change, so no value typed for the previous column carries
    // over.
    tempdbref->ClearDisplay();
    EditBox->clear();
    const TDictField* f = ChosenField();
    editor_ = Editor::None;
    if (f) {
        // A reference column always gets the lookup, whatever its field_type.
        const bool references = !f->ref_table.trimmed().isEmpty();
        if (references)
            editor_ = Editor::Reference;
        else if (IsType(*f, "C"))
            editor_ = Editor::Text;
        else if (IsType(*f, "N"))
            editor_ = Editor::Number;
        else if (IsType(*f, "TD"))
            editor_ = Editor::Date;
    }
    const bool editBox = editor_ == Editor::Text || editor_ == Editor::Number;
    EditBox->setVisible(editBox);
    cbFullString->setVisible(editor_ == Editor::Text);
    cbCaseSensitive->setVisible(editor_ == Editor::Text);
    tempdbref->setVisible(editor_ == Editor::Reference);
    tempdate->setVisible(editor_ == Editor::Date);

    // Numbers: digits only, as many as the column holds (and its decimals).
    EditBox->setValidator(nullptr);
    // The validator, length and digit mask are reset first, so limits from the previous column
    // don't linger.
    EditBox->setMaxLength(32767);
    tempdbref->SetDigitMask(0);
    if (f && IsType(*f, "N")) {
        // For field_len 5 and field_dec 2 the pattern is \d{0,5}(\.\d{0,2})?, which accepts
        // "12345.67" but rejects "1.234". A length of 0 or less counts as 1.
        const int len = qMax(1, f->field_len);
        const int dec = qMax(0, f->field_dec);
        const QString pattern = dec > 0
                                    ? QStringLiteral("\\d{0,%1}(\\.\\d{0,%2})?").arg(len).arg(dec)
                                    : QStringLiteral("\\d{0,%1}").arg(len);
        EditBox->setValidator(
            new QRegularExpressionValidator(QRegularExpression(pattern), EditBox));
        tempdbref->SetDigitMask(len);
    } else if (f && IsType(*f, "C") && f->field_len > 0) {
        EditBox->setMaxLength(f->field_len);
    }
    // Without a connection, the reference editor is shown but left unconfigured.
    if (editor_ == Editor::Reference && db_) SetupReferenceLookup(*f, *db_, *tempdbref);
}

// Integer parsing is tried first, so "42" gives a qlonglong and "4.5" a double. Empty or
// non-numeric text gives an invalid QVariant with *ok false. ok must not be null.
QVariant Tfrmsearch::NumberValue(const QString& text, bool* ok) const {
    const QString t = text.trimmed();
    const qlonglong whole = t.toLongLong(ok);
    if (*ok) return whole;
    const double number = t.toDouble(ok);
    return *ok ? QVariant(number) : QVariant();
}

void Tfrmsearch::btOKClick() {
    // Hiding OK stops keyPressEvent and eventFilter from starting a second search. accept runs
    // even when nothing was found; Found() tells the caller which.
    btOK->hide();
    btCancel->hide();
    setWindowTitle(QStringLiteral("Searching..."));
    found_ = false;
    if (serialDriven_)
        SearchSerial();
    else
        SearchColumn();
    accept();
}

void Tfrmsearch::SearchSerial() {
    if (!dataSet_) return;
    TField* current = dataSet_->FindField(QStringLiteral("callnumber"));
    // The call number shown now is kept, so the query can be reopened on it if the search fails.
    const QVariant remembered = current ? current->Value() : QVariant();
    auto rerun = [this](const QVariant& number) {
        dataSet_->ParamByName(QStringLiteral("cnumber")) = number;
        dataSet_->Close();
        dataSet_->Open();
        dataSet_->First();
    };
    const QString text = EditBox->text().trimmed();
    bool ok = false;
    const QVariant number = NumberValue(text, &ok);
    // Invalid text returns without touching the query; the dialog is still accepted, with found_
    // false.
    if (!ok) {
        ui::ShowError(QStringLiteral("'%1' is not a valid integer value").arg(text), this);
        return;
    }
    try {
        rerun(number);
        if (dataSet_->IsEmpty()) {
            ui::ShowError(kNoMatches, this);
            // Reopening on the remembered number brings back the call that was shown before the
            // search.
            rerun(remembered);
            EditBox->setFocus();
        } else {
            currentSerial_ = dataSet_->FieldByName(QStringLiteral("callnumber")).Value();
            found_ = true;
        }
    } catch (const EOdbcError& e) {
        ui::ShowError(e.Message(), this);
        // An error while restoring is dropped, so the first error is the one the user sees.
        try {
            rerun(remembered);
        } catch (const EOdbcError&) {
        }
    }
}

void Tfrmsearch::SearchColumn() {
    const TDictField* f = ChosenField();
    // If the column, data set or connection is missing, there is no search and the result is "No
    // matches found".
    bool search = f && dataSet_ && db_;
    TColumnCondition condition;
    try {
        if (search) {
            const QString column = f->field_name.trimmed();
            switch (editor_) {
                case Editor::Text:
                    condition = TextCondition(column, EditBox->text(), cbFullString->isChecked(),
                                              cbCaseSensitive->isChecked());
                    break;
                case Editor::Number: {
                    bool ok = false;
                    const QVariant n = NumberValue(EditBox->text(), &ok);
                    search = ok;  // an empty number box finds nothing
                    if (ok) condition = EqualCondition(column, n);
                    break;
                }
                case Editor::Reference: {
                    QVariant code = tempdbref->Code();
                    // A numeric reference column needs its code as a number; a code that doesn't
                    // parse gives no search.
                    if (IsType(*f, "N")) {
                        bool ok = false;
                        code = NumberValue(tempdbref->Code(), &ok);
                        search = ok;
                    }
                    if (search) condition = EqualCondition(column, code);
                    break;
                }
                case Editor::Date:
                    condition = DayCondition(column, tempdate->date());
                    break;
                case Editor::None:
                    search = false;
                    break;
            }
        }
        // The && means LocateFirstMatch only runs when a condition was built. It moves dataSet_ to
        // the first match in keys_ order.
        found_ = search && LocateFirstMatch(*db_, table_, keys_, condition, f->field_name.trimmed(),
                                            *dataSet_);
    } catch (const EOdbcError& e) {
        // The dialog hides before the message, so the message appears over the parent; the accept
        // in btOKClick still follows.
        hide();
        ui::ShowError(e.Message(), parentWidget());
        return;
    } catch (const EDatabaseUsage& e) {
        hide();
        ui::ShowError(e.Message(), parentWidget());
        return;
    }
    if (!found_) {
        hide();
        ui::ShowError(kNoMatches, parentWidget());
    }
}

void Tfrmsearch::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter is consumed even while the search runs, so it never reaches QDialog's
        // default-button handling.
        if (btOK->isVisible()) btOKClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool Tfrmsearch::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && btOK->isVisible()) {
            btOKClick();
            // Returning true keeps the watched widget from also acting on the key.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void SearchNavigatedTable(Tswdbnavigator& nav, const QStringList& hiddenColumns) {
    TDataSource* source = nav.DataSource();
    // Without a data set there is nothing to search, so no dialog opens.
    if (!source || !source->DataSet()) return;
    Tfrmsearch search(nav.Rules().TableName(), source->DataSet(), source->DataSet()->Hdbc(),
                      nav.SerialDriven, nav.OwnerForm());
    search.SetHiddenColumns(hiddenColumns);
    // If the user cancels or no row is found, the navigator is left unchanged.
    if (search.exec() != QDialog::Accepted || !search.Found()) return;
    if (nav.SerialDriven) nav.CurrentSerial = search.CurrentSerial().toDouble();
    source->Open();  // already open: tells every listener the rows were read again
}
