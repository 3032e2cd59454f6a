// A code lookup of a register window bound to one field of its data set: a
// code typed or picked from `table` (by `key`), the row's description beside
// it, checked by the navigator like any other editor.
#pragma once

#include <QString>

class TDataSource;
class THKWDBReference;

struct TRegisterLookup {
    const char* field;
    const char* table;
    const char* key;
    const char* description;
};

void SetUpRegisterLookup(THKWDBReference* lookup, TDataSource* source, const TRegisterLookup& spec,
                         int comboWidth, int panelWidth);
