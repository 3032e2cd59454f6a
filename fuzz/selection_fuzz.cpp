// A report's record selection: parsed, bound to the query's columns and
// matched against records. The columns the formula names are bound once with
// a kind from each name, then once with every column of one kind, so that
// each kind of comparison is reached.
#include <QDateTime>
#include <QStringList>
#include <cstdint>

#include "fuzz/fuzzinput.h"
#include "platform/report/reporterror.h"
#include "platform/report/selection.h"

namespace {

TSelectionColumn::Kind KindFor(const QString& name, int round) {
    return TSelectionColumn::Kind(round < 4 ? round : int(qHash(name.toLower()) % 4));
}

QVariant ValueOf(TSelectionColumn::Kind kind, int record) {
    switch (kind) {
        case TSelectionColumn::Text:
            return record == 0 ? QVariant(QStringLiteral("ACME  ")) : QVariant(QString());
        case TSelectionColumn::Number:
            return record == 0 ? QVariant(2.5) : QVariant(-7);
        case TSelectionColumn::DateTime:
            return QVariant(QDateTime(QDate(2001, 1, 5 + record), QTime(12, 0)));
        case TSelectionColumn::Boolean:
            return QVariant(record == 0);
    }
    return QVariant();
}

void BindAndMatch(TSelection selection, int round) {
    QVector<TSelectionColumn> columns;
    for (const QString& name : selection.Fields()) columns.append({name, KindFor(name, round)});
    selection.Bind(columns);
    for (int record = 0; record < 3; ++record) {
        QVector<QVariant> row;
        // The last record holds only nulls.
        for (const TSelectionColumn& c : columns)
            row.append(record == 2 ? QVariant() : ValueOf(c.Type, record));
        selection.Matches(row);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TSelection selection;
    try {
        selection = TSelection(QString::fromUtf8(fuzz::Bytes(data, size)));
    } catch (const ESelectionError&) {
        return 0;
    }
    for (int round = 0; round <= 4; ++round) {
        try {
            BindAndMatch(selection, round);
        } catch (const ESelectionError&) {
        }
    }
    return 0;
}
