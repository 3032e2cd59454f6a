// THKWDBReference: the code lookup. A field that holds the code of a row of
// another table is edited in a small code box; a panel beside it shows that
// row's description, and while the record is being edited a drop-down button
// opens a pick list of the other table's rows (THKWDataPopup). A lookup given
// no other table is a plain code box, without the button.
//
// The control is bound straight to a field of a TOEDataSet (SetDataSet +
// SetDataField): it shows the field's value on the current row and writes
// the code typed or chosen into the field while the data set is editing or
// inserting. A lookup that is bound to no data set keeps its code for itself
// (the search dialog's lookup) and counts as always editing.
//
// The data set sends no notifications, so whoever moves it or changes its
// state tells the control: LinkChanged() after any change of the bound data
// set or of the filter source (it runs EditingChange() when the state
// changed, FilterSourceChanged() when the filter value changed, and
// RefreshDisplay()); the three can also be called one by one.
//
//   THKWDBReference contact(this);
//   contact.setObjectName("CallContact");
//   contact.SetHdbc(&Data->Hdbc1);
//   contact.SetTable("qxclicon");
//   contact.SetLookupField("clpercode");
//   contact.SetLookupDisplay("surname");
//   contact.SetColumns({{"clpercode", "Contact"}, {"surname", "Surname"}});
//   contact.SetFltSelectionSource(&calls);          // only the call's client's contacts
//   contact.SetFltSelectionSourceField("client_co");
//   contact.SetFltSelectionField("cl_code");
//   contact.SetDataSet(&calls);
//   contact.SetDataField("clper_co");
//   contact.SetBrowsingUpdatePanel(true);
//   contact.Loaded();
//
// Statement values (codes, filter values) always go in as parameters. Table,
// key and filter column names must be plain identifiers; the description and
// the list columns may be expressions given by the program (never by users).
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QToolButton;
class TField;
class THdbc;
class THKWDataPopup;
class TOEDataSet;

// One column of the pick list: a column name or an expression with an alias,
// and its title. A width of 0 fits the column to its contents.
struct TLookupColumn {
    QString FieldName;
    QString Title;
    int Width = 0;
};

class THKWDBReference : public QWidget {
    Q_OBJECT
    // Widths of the code box and the description panel (a form may set them).
    Q_PROPERTY(int ComboWidth READ ComboWidth WRITE SetComboWidth)
    Q_PROPERTY(int PanelWidth READ PanelWidth WRITE SetPanelWidth)
public:
    static constexpr int kHeight = 21;

    explicit THKWDBReference(QWidget* parent = nullptr);
    ~THKWDBReference() override;

    // The bound field.
    void SetDataSet(TOEDataSet* dataSet) { dataSet_ = dataSet; }
    TOEDataSet* DataSet() const { return dataSet_; }
    void SetDataField(const QString& name) { dataField_ = name; }
    QString DataField() const { return dataField_; }

    // The other table.
    void SetHdbc(THdbc* db) { db_ = db; }
    THdbc* Hdbc() const { return db_; }
    void SetTable(const QString& table) { table_ = table.trimmed(); }
    QString Table() const { return table_; }
    void SetLookupField(const QString& name) { lookupField_ = name.trimmed(); }
    QString LookupField() const { return lookupField_; }
    void SetLookupDisplay(const QString& expr) { lookupDisplay_ = expr.trimmed(); }
    QString LookupDisplay() const { return lookupDisplay_; }
    void SetColumns(const QList<TLookupColumn>& columns) { columns_ = columns; }
    const QList<TLookupColumn>& Columns() const { return columns_; }

    // Only rows whose FltSelectionField equals the filter source's field.
    void SetFltSelectionSource(TOEDataSet* source);
    TOEDataSet* FltSelectionSource() const { return filterSource_; }
    void SetFltSelectionSourceField(const QString& name) { filterSourceField_ = name.trimmed(); }
    QString FltSelectionSourceField() const { return filterSourceField_; }
    void SetFltSelectionField(const QString& name) { filterField_ = name.trimmed(); }
    QString FltSelectionField() const { return filterField_; }
    // A further condition on the same filter source: rows whose `field`
    // equals the source's `sourceField` too (a client's department).
    void AddFltSelection(const QString& sourceField, const QString& field) {
        extraFilters_.append({sourceField.trimmed(), field.trimmed()});
    }

    // A fixed condition on the rows the control offers and accepts (such as
    // "sysact <> 'T'"), written by the program, never from user input. A code
    // already stored that fails it still shows its description while the
    // record is only looked at.
    void SetRowCondition(const QString& condition) { rowCondition_ = condition.trimmed(); }
    QString RowCondition() const { return rowCondition_; }

    void SetComboWidth(int width);
    int ComboWidth() const { return comboWidth_; }
    void SetPanelWidth(int width);
    int PanelWidth() const { return panelWidth_; }
    void SetAllowTyping(bool on);
    bool AllowTyping() const { return allowTyping_; }
    void SetReadOnly(bool on);
    bool ReadOnly() const { return readOnly_; }
    void SetBrowsingUpdatePanel(bool on) { browsingUpdatePanel_ = on; }
    bool BrowsingUpdatePanel() const { return browsingUpdatePanel_; }
    void SetPanelDisplayFromSource(bool on) { panelDisplayFromSource_ = on; }
    bool PanelDisplayFromSource() const { return panelDisplayFromSource_; }
    // The code box takes only digits, at most this many (0: any text). A
    // lookup with a digit mask compares its code as a number.
    void SetDigitMask(int digits);
    int DigitMask() const { return digitMask_; }

    // Fired after each refresh of the display while the list is closed.
    std::function<void()> OnChange;

    // After the properties are set: a numeric bound field gets an eight-digit
    // mask, the parts are laid out and the display refreshed.
    void Loaded();
    void LinkChanged();
    void EditingChange();
    void RefreshDisplay();
    void FilterSourceChanged();
    // True when the control is hidden, or when the code (the bound field's
    // value, or the code box of an unbound lookup) names a row of the other
    // table that passes the filter.
    bool ReferenceIsValid();

    // Opens the pick list, or closes it when it is open.
    void DropDownList();
    bool ListOpen() const;
    // There is a pick list to open (a connection, a table and its key);
    // without one the drop-down button never shows.
    bool HasList() const;
    // Shows the drop-down button (a lookup set up from the dictionary).
    void ShowDropDownButton();

    QString Code() const;
    // Puts a code into the code box as if typed.
    void SetCode(const QString& code);
    QString Description() const;
    // Empties the code box and the description without touching the field.
    void ClearDisplay();

    QLineEdit* CodeBox() const { return codeBox_; }
    QToolButton* DropDownButton() const { return button_; }
    QLabel* DescriptionPanel() const { return panel_; }
    THKWDataPopup* Popup() const { return popup_; }

    QSize sizeHint() const override;

private:
    bool Bound() const;
    TField* BoundField() const;
    bool Editing() const;
    bool NumericCode() const;
    bool HasFilter() const;
    QVariant FilterValue() const;
    QVariant FilterValueOf(const QString& sourceField) const;
    QVariant FilterKey() const;  // all filter values, to notice a change
    QString FilterCondition() const;
    void BindFilter(TOEDataSet& query) const;
    QVariant CodeParameter(const QVariant& value) const;
    QString DescriptionExpression() const;
    QString FilterClause() const;
    // " and (<row condition>)", or nothing.
    QString RowClause() const;
    QString LookupDescription(const QVariant& code);
    // The description of the list's current row: its description column
    // when the list shows it, else looked up by the row's code.
    QString ListRowDescription();
    void ApplyCodeBoxState();
    void LayOut();
    void CodeBoxChanged(const QString& text);
    void WriteField(const QString& text);
    void ListClosed();
    void TakeOverRow();
    void SetDisplay(const QString& code, const QString& description);
    void SafeRun(const std::function<void()>& work);
    void NoteFilterSource();

    TOEDataSet* dataSet_ = nullptr;
    QString dataField_;
    THdbc* db_ = nullptr;
    QString table_;
    QString lookupField_;
    QString lookupDisplay_;
    QList<TLookupColumn> columns_;
    TOEDataSet* filterSource_ = nullptr;
    QString filterSourceField_;
    QString filterField_;
    QList<QPair<QString, QString>> extraFilters_;  // source field, filtered field
    QString rowCondition_;
    QVariant filterOld_;   // the filter value before the filter source's edit
    QVariant filterSeen_;  // the filter value last seen
    bool filterEditing_ = false;
    int lastState_ = -1;
    int comboWidth_ = 80;
    int panelWidth_ = 100;
    bool allowTyping_ = false;
    bool readOnly_ = false;
    bool browsingUpdatePanel_ = false;
    bool panelDisplayFromSource_ = false;
    int digitMask_ = 0;
    bool showing_ = false;  // the display is being set: the field is not written

    QLineEdit* codeBox_;
    QToolButton* button_;
    QLabel* panel_;
    THKWDataPopup* popup_;
    std::unique_ptr<TOEDataSet> list_;  // the pick list's rows while it is open
};
