// TGridColumn: one column of a data grid: the field it shows, its title,
// width and format, and whether it takes typing while its row is edited.
#pragma once

#include <QString>

struct TGridColumn {
    enum Format { Text, DateTime, Date, Money, Number };
    QString FieldName;
    QString Title;
    int Width = 0;  // 0: fitted to the title; negative: takes the room left
    Format Shown = Text;
    bool Editable = false;  // may be typed into while its row is edited
};
