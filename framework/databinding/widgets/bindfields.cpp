/*
 * Binds each editor in a list to its field by finding the editor's concrete kind with qobject_cast
 * and calling the matching TFieldBinding::Bind overload.
 */
#include "framework/databinding/widgets/bindfields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <stdexcept>

#include "framework/databinding/widgets/fieldbinding.h"
#include "framework/databinding/widgets/nullabledateedit.h"

namespace {

void BindOne(QWidget* editor, TDataSource* source, const QString& field) {
    // The casts are tried in order and the first match wins. A widget of any other kind, or a null
    // editor, ends in std::logic_error naming the field.
    if (auto* e = qobject_cast<QLineEdit*>(editor))
        TFieldBinding::Bind(e, source, field);
    else if (auto* e = qobject_cast<QPlainTextEdit*>(editor))
        TFieldBinding::Bind(e, source, field);
    else if (auto* e = qobject_cast<QComboBox*>(editor))
        TFieldBinding::Bind(e, source, field);
    else if (auto* e = qobject_cast<QCheckBox*>(editor))
        TFieldBinding::Bind(e, source, field);
    else if (auto* e = qobject_cast<QSpinBox*>(editor))
        TFieldBinding::Bind(e, source, field);
    else if (auto* e = qobject_cast<TNullableDateEdit*>(editor))
        TFieldBinding::Bind(e, source, field);
    else
        throw std::logic_error("No field binding for the editor of " + field.toStdString());
}

}  // namespace

void BindFields(TDataSource* source, std::initializer_list<TFieldOfEditor> fields) {
    // Editors are bound in list order, so if one throws, the editors before it stay bound.
    for (const TFieldOfEditor& f : fields) BindOne(f.editor, source, QString::fromLatin1(f.field));
}
