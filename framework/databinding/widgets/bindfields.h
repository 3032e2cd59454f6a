// A window's field bindings as one table: each editor with the field of the
// data source's current row it shows and writes (TFieldBinding). Editors
// are named by their form member, so a misspelt one does not build; an
// editor of a kind TFieldBinding cannot bind raises std::logic_error.
//
//   BindFields(&Manufacturers, {{EdCode, "code"}, {EdName, "name"}, {MemComments, "comments"}});
#pragma once

#include <initializer_list>

class QWidget;
class TDataSource;

struct TFieldOfEditor {
    QWidget* editor;
    const char* field;
};

// QLineEdit, QPlainTextEdit, QComboBox, QCheckBox ("T"/"F"), QSpinBox and
// TNullableDateEdit, each bound with its defaults.
void BindFields(TDataSource* source, std::initializer_list<TFieldOfEditor> fields);
