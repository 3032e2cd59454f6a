// One date-and-time column shown in two editors: a date edit (which may be
// empty) and a time edit of hours and minutes. While the data set is edited
// either editor writes the column; an empty date writes null. The date edit
// carries the field's binding, so the record navigator checks and focuses it
// like any other editor.
//
//   BindDateAndTime(ui.EdDateOpen, ui.EdTimeOpen, &calls, "dateopen");
#pragma once

#include <QString>

class QTimeEdit;
class TDataSource;
class TNullableDateEdit;

void BindDateAndTime(TNullableDateEdit* date, QTimeEdit* time, TDataSource* source,
                     const QString& fieldName);
