// Tfrmsearch: the navigator's Search dialog. The user picks one of the
// navigated table's stored columns by its dictionary alias, types or picks a
// value, and OK moves the navigated data set to the first matching row in
// the table's key order. "No matches found" when there is none.
//
// On the call window (serial navigation) the column list is disabled and OK
// instead re-runs the window's query with its parameter cnumber set to the
// typed call number; CurrentSerial() is then the call shown.
//
//   Tfrmsearch search(navigatedTable, &dataSet, &db, serialDriven, window);
//   if (search.exec() == QDialog::Accepted && search.Found()) ...  // data set positioned
//
// Texts: caption "Search", "equal to", "Match Full String", "Case Sensitive",
// "OK", "Cancel"; "Searching..." while it searches.
#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>
#include <QVariant>

#include "framework/schema/dictionary.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class THdbc;
class THKWDBReference;
class TOEDataSet;
class Tswdbnavigator;

class Tfrmsearch : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmsearch(QWidget* parent = nullptr);
    Tfrmsearch(const QString& tableName, TOEDataSet* dataSet, THdbc* db, bool serialDriven,
               QWidget* parent = nullptr);
    ~Tfrmsearch() override;

    // Handed in before showing.
    void SetTableName(const QString& table) { table_ = table.trimmed(); }
    void SetDataSet(TOEDataSet* dataSet) { dataSet_ = dataSet; }
    void SetHdbc(THdbc* db);
    void SetSerialDriven(bool on) { serialDriven_ = on; }
    // Stored columns (by name) the list leaves out, such as a password.
    void SetHiddenColumns(const QStringList& columns) { hidden_ = columns; }

    // After OK: whether a row was found (the data set is on it).
    bool Found() const { return found_; }
    // Serial navigation: the call number shown after the search.
    QVariant CurrentSerial() const { return currentSerial_; }

    // Run when the dialog is first shown: the column list and value editor.
    void FormShow();
    // The chosen column changed: the value editor that fits its type.
    void RxDBLookupCombo1Change();
    void btOKClick();

    // The stored columns offered, in the dictionary's order.
    QStringList ColumnAliases() const;
    void SelectColumn(const QString& alias);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Editor { None, Text, Number, Reference, Date };
    const TDictField* ChosenField() const;
    void SearchSerial();
    void SearchColumn();
    QVariant NumberValue(const QString& text, bool* ok) const;

    QString table_;
    TOEDataSet* dataSet_ = nullptr;
    THdbc* db_ = nullptr;
    bool serialDriven_ = false;
    bool shown_ = false;
    bool found_ = false;
    QVariant currentSerial_;
    Editor editor_ = Editor::None;
    QList<TDictField> fields_;
    QStringList keys_;
    QStringList hidden_;

    QLabel* Label1;
    QComboBox* RxDBLookupCombo1;
    QLineEdit* EditBox;
    THKWDBReference* tempdbref;
    QDateEdit* tempdate;
    QCheckBox* cbFullString;
    QCheckBox* cbCaseSensitive;
    QPushButton* btOK;
    QPushButton* btCancel;
};

// The record navigator's search: the dialog over the navigated table,
// without the hidden columns; a row found is shown (on serial navigation the
// navigator's CurrentSerial is set).
void SearchNavigatedTable(Tswdbnavigator& nav, const QStringList& hiddenColumns = QStringList());
