// The shape the budgets and cost centres windows share: a code and a
// description kept in code order, edited through a navigator that locks the
// record and checks the user's rights for its event.
#pragma once

class QLineEdit;
class TDataGrid;
class TDataSource;
class Tswdbnavigator;

struct TCodeRegister {
    const char* EventKey;
    const char* DescriptionField;
    Tswdbnavigator* Navigator;
    TDataGrid* Grid;
    QLineEdit* Code;
    QLineEdit* Description;
};

void SetUpCodeRegister(const TCodeRegister& r, TDataSource* source);
