// TFieldBinding: shows one field of a data source's current row in an editor
// and, while the data set is inserting or editing, writes what the user
// changes back into the field. In browse state, and while the data set is
// closed, the editor is read-only.
//
// Editors: QLineEdit (optionally with an edit mask), QPlainTextEdit,
// QComboBox (the item's data when it has any, else its text), QCheckBox
// (two stored values, "T"/"F" by default; a null field shows grey),
// QSpinBox and TNullableDateEdit. The binding is a child of the editor.
//
//   TFieldBinding::Bind(ui.EdCode, &source, "code");
//   TFieldBinding::Bind(ui.EdPhone, &source, "phone", "(999) 000-0000;1;_");
//   TFieldBinding::Bind(ui.CbSysAct, &source, "sysact");   // QCheckBox
//   TFieldBinding* b = TFieldBinding::Of(ui.EdCode);        // later
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>

#include "framework/databinding/inputmask.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QWidget;
#include "framework/databinding/datasource.h"

class TField;
class TNullableDateEdit;
class TOEDataSet;

class TFieldBinding : public QObject {
    Q_OBJECT
public:
    static TFieldBinding* Bind(QLineEdit* editor, TDataSource* source, const QString& fieldName,
                               const QString& editMask = QString());
    static TFieldBinding* Bind(QPlainTextEdit* editor, TDataSource* source,
                               const QString& fieldName);
    static TFieldBinding* Bind(QComboBox* editor, TDataSource* source, const QString& fieldName);
    static TFieldBinding* Bind(QCheckBox* editor, TDataSource* source, const QString& fieldName,
                               const QString& checkedValue = QStringLiteral("T"),
                               const QString& uncheckedValue = QStringLiteral("F"));
    static TFieldBinding* Bind(QSpinBox* editor, TDataSource* source, const QString& fieldName);
    static TFieldBinding* Bind(TNullableDateEdit* editor, TDataSource* source,
                               const QString& fieldName);
    // A control that shows and writes the field itself (such as a code
    // lookup): the binding tells it of every change of the data source
    // (refresh) and lets the navigator check and focus it. A given
    // referenceIsValid makes it a reference: it says whether the control's
    // code names an existing row.
    static TFieldBinding* BindControl(QWidget* control, TDataSource* source,
                                      const QString& fieldName, std::function<void()> refresh,
                                      std::function<bool()> referenceIsValid = {});

    // The binding of an editor, or null.
    static TFieldBinding* Of(const QWidget* editor);
    // The bindings inside a window (the window itself included) to fields of
    // the given data set, in creation order of their editors.
    static QList<TFieldBinding*> InWindow(const QWidget* window, const TOEDataSet* dataSet);

    QWidget* Editor() const;
    TDataSource* Source() const { return source_; }
    QString FieldName() const { return fieldName_; }
    // The field on the current row, or null while the data set is closed or
    // has no such column.
    TField* Field() const;

    // Kept read-only even while the data set is edited (a key that must not
    // change once written).
    void SetReadOnly(bool readOnly);
    bool ReadOnly() const { return forcedReadOnly_; }
    // The editor holds a code that must exist in the table the dictionary
    // names for the field.
    void SetReferenceCheck(bool on) { reference_ = on; }
    bool ReferenceCheck() const { return reference_; }
    // The control's own test of its code (BindControl); empty otherwise.
    std::function<bool()> ReferenceIsValid() const { return referenceIsValid_; }

    // Shows the field's value; called on every change of the data source.
    void Refresh();
    // Writes the editor's value into the field (only while inserting or
    // editing); done on every change the user makes.
    void WriteToField();

private:
    enum class Kind { Line, Plain, Combo, Check, Spin, Date, Control };
    TFieldBinding(QWidget* editor, Kind kind, TDataSource* source, const QString& fieldName);
    void Connect();
    void UpdateReadOnly();
    void Edited();

    QPointer<QWidget> editor_;
    Kind kind_;
    QPointer<TDataSource> source_;
    QString fieldName_;
    TInputMask mask_;
    QString checked_ = QStringLiteral("T");
    QString unchecked_ = QStringLiteral("F");
    bool forcedReadOnly_ = false;
    bool reference_ = false;
    std::function<void()> refresh_;
    std::function<bool()> referenceIsValid_;
    bool showing_ = false;  // Refresh is filling the editor
    bool written_ = false;  // lastWritten_ holds what the editor last wrote
    QVariant lastWritten_;
};
