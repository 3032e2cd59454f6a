#include "agents/escalation/batchcalls.h"

#include "platform/odbc/errors.h"
#include "platform/odbc/hstmt.h"

namespace qxescal {

namespace {
TRows ReadCalls(THdbc& db, const QVector<qint64>& numbers) {
    THstmt s(db);
    s.SetSQL(QStringLiteral("select * from qxcalls where callnumber in (%1)")
                 .arg(QStringList(numbers.size(), QStringLiteral("?")).join(QLatin1Char(','))));
    for (int i = 0; i < numbers.size(); ++i) s.Param(i) = numbers[i];
    s.Execute();
    return ReadRows(s);
}
}  // namespace

void TBatchCalls::Read(THdbc& db, const QVector<qint64>& numbers) {
    rows_ = numbers.isEmpty() ? TRows() : ReadCalls(db, numbers);
    columns_.clear();
    for (int i = 0; i < rows_.columns.size(); ++i) columns_.insert(rows_.columns[i].toLower(), i);
    byNumber_.clear();
    const int number = Column(QStringLiteral("callnumber"));
    for (int r = 0; r < rows_.Count(); ++r)
        byNumber_.insert(rows_.Value(r, number).toLongLong(), r);
    current_ = -1;
    number_ = 0;
}

bool TBatchCalls::Select(qint64 number) {
    const auto it = byNumber_.constFind(number);
    current_ = it == byNumber_.constEnd() ? -1 : it.value();
    number_ = current_ < 0 ? 0 : number;
    return current_ >= 0;
}

int TBatchCalls::Column(const QString& name) const {
    const auto it = columns_.constFind(name.toLower());
    if (it == columns_.constEnd())
        throw EDatabaseUsage(QStringLiteral("Field '%1' not found").arg(name));
    return it.value();
}

QVariant TBatchCalls::Value(const QString& column) const {
    if (current_ < 0) throw EDatabaseUsage(QStringLiteral("No call is selected"));
    return rows_.Value(current_, Column(column));
}

void TBatchCalls::SetValue(const QString& column, const QVariant& value) {
    if (current_ < 0) throw EDatabaseUsage(QStringLiteral("No call is selected"));
    rows_.rows[current_][Column(column)] = value;
}

void TBatchCalls::ReadAgain(THdbc& db) {
    if (current_ < 0) return;
    const TRows again = ReadCalls(db, {number_});
    if (!again.IsEmpty() && again.columns == rows_.columns) rows_.rows[current_] = again.rows[0];
}

}  // namespace qxescal
