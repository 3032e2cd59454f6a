// The codes of a code table with the text shown for each, for a list that
// picks one code by its text (a combo box of resource or call types).
//
//   QList<TCodeChoice> types = ReadCodeChoices(db, {"qxrestyp", "code", "rtypedesc"});
//   // ordered by rtypedesc; both values trimmed
#pragma once

#include <QList>
#include <QString>

class THdbc;

// Where the choices come from: plain table and column names (checked before
// they enter the statement); the rows come in `order` (the text by default).
struct TCodeTable {
    QString table;
    QString code;
    QString text;
    QString order;
};

struct TCodeChoice {
    QString code;
    QString text;
};

QList<TCodeChoice> ReadCodeChoices(THdbc& db, const TCodeTable& from);
