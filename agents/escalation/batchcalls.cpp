/*
 * Keeps a batch's call rows in a TRowStore with a lookup by call number, and lays the values the
 * agent sets over them, by row and column. Read clears everything and loads all the numbers in one
 * statement. Select picks the current row, and Value checks the laid-over values before decoding
 * the stored cell. ReadAgain appends a fresh copy of the current call and moves to it. Store fixes
 * the column layout on the first read and refuses later reads whose columns differ.
 */
#include "agents/escalation/batchcalls.h"

#include "platform/odbc/errors.h"
#include "platform/odbc/hstmt.h"

namespace qxescal {

namespace {
// One ? placeholder is made per number and bound in order; for example, {1001, 1002} gives "in
// (?,?)". An empty list would give "in ()", which Read avoids by returning early.
void ExecuteRead(THstmt& s, const QVector<qint64>& numbers) {
    s.SetSQL(QStringLiteral("select * from qxcalls where callnumber in (%1)")
                 .arg(QStringList(numbers.size(), QStringLiteral("?")).join(QLatin1Char(','))));
    for (int i = 0; i < numbers.size(); ++i) s.Param(i) = numbers[i];
    s.Execute();
}
}  // namespace

int TBatchCalls::Store(THstmt& s) {
    QStringList names;
    for (int i = 0; i < s.ColumnCount(); ++i) names << s.ColumnInfo(i).name;
    // A row read again in another form (the table changed meanwhile) is
    // not taken.
    if (rows_.ColumnCount() != names.size() || names != names_) {
        // A new layout is taken only while no rows are stored. Once rows are stored, a different
        // column list returns -1 and nothing is fetched.
        if (rows_.Count() > 0) return -1;
        names_ = names;
        rows_.SetColumnCount(int(names.size()));
        kinds_.clear();
        columns_.clear();
        for (int i = 0; i < names.size(); ++i) {
            kinds_ << s.ColumnInfo(i).kind;
            columns_.insert(names[i].toLower(), i);
        }
    }
    // Column throws EDatabaseUsage when the result has no callnumber column.
    const int number = Column(QStringLiteral("callnumber"));
    int first = -1;
    while (s.Fetch()) {
        const int row = rows_.Count();
        rows_.Append([&s](int c) { return s.Cell(c); });
        // A call that is read again maps to its newest row, because QHash::insert replaces the
        // entry. The older row stays stored but can no longer be reached by number.
        byNumber_.insert(odbccell::ToVariant(rows_.Cell(row, number), kinds_[number]).toLongLong(),
                         row);
        if (first < 0) first = row;
    }
    s.Close();
    return first;
}

void TBatchCalls::Read(THdbc& db, const QVector<qint64>& numbers) {
    rows_.Clear();
    // Setting the column count to 0 makes the next Store take the layout anew, whatever columns
    // arrive.
    rows_.SetColumnCount(0);
    names_.clear();
    kinds_.clear();
    columns_.clear();
    byNumber_.clear();
    set_.clear();
    current_ = -1;
    number_ = 0;
    if (numbers.isEmpty()) return;
    THstmt s(db);
    ExecuteRead(s, numbers);
    Store(s);
}

bool TBatchCalls::Select(qint64 number) {
    const auto it = byNumber_.constFind(number);
    // An unknown number leaves no current call, and Number() returns 0.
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
    const int c = Column(column);
    // A value set since the read wins over the stored cell of the same row and column.
    const auto set = set_.constFind(current_);
    if (set != set_.constEnd()) {
        const auto value = set->constFind(c);
        if (value != set->constEnd()) return value.value();
    }
    return odbccell::ToVariant(rows_.Cell(current_, c), kinds_[c]);
}

void TBatchCalls::SetValue(const QString& column, const QVariant& value) {
    if (current_ < 0) throw EDatabaseUsage(QStringLiteral("No call is selected"));
    // The value is kept only in memory. Nothing is written to the database here, and the stored
    // row keeps its read value.
    set_[current_].insert(Column(column), value);
}

void TBatchCalls::ReadAgain(THdbc& db) {
    if (current_ < 0) return;
    THstmt s(db);
    ExecuteRead(s, {number_});
    const int row = Store(s);
    if (row < 0) return;  // gone, or the table changed: the call stays as it was
    // The old row's set values are dropped, because the fresh row already holds what the
    // statements wrote.
    set_.remove(current_);
    current_ = row;
}

}  // namespace qxescal
