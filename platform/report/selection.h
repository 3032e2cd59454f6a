// A report's record selection in the formula language: field references
// "{table.column}", texts in single or double quotes (the quote doubled
// inside), numbers, DATETIME(y,m,d[,h,n,s]) and DATE(y,m,d), TRUE and
// FALSE, the comparisons = <> < <= > >=, AND, OR, NOT and parentheses.
//
//   TSelection s("({t.client} = 'ACME') AND NOT({t.opened} >= DATETIME(2001,1,5))");
//   s.Bind(columns);                 // the query's columns; throws ESelectionError
//   if (s.Matches(rowValues)) ...
//
// A reference names a column of the report's query (the table part is
// optional and only read); comparisons need values of one kind; a null value
// compares as false. Texts compare without trailing blanks (RightTrimmed),
// case-sensitively, character by character in the order of their code
// points (as databases compare UTF-8 text byte by byte).
// A formula nested more than 100 levels deep (parentheses, NOT, a chain of
// AND or OR) is refused.
#pragma once

#include <QString>
#include <QVariant>
#include <QVector>
#include <vector>

struct TSelectionColumn {
    enum Kind { Text, Number, DateTime, Boolean };
    QString Name;
    Kind Type = Text;
};

// A comparison of a column with a value, the column on the left.
struct TColumnCondition {
    QString Column;
    QString Op;  // = <> < <= > >=
    // A number (double), a text (without trailing blanks), a date-time or a
    // boolean, as Type says.
    QVariant Value;
    TSelectionColumn::Kind Type = TSelectionColumn::Number;
};

class TSelection {
public:
    TSelection() = default;
    // Parses the text; an empty text selects every record. Throws
    // ESelectionError.
    explicit TSelection(const QString& text);

    bool IsEmpty() const { return root_ < 0; }
    // Column names referred to, as written (without the table part).
    QStringList Fields() const;
    // The comparisons of a column with a value that every selected record
    // meets: those joined to the rest of the formula by AND at its top, the
    // value on either side. A database can apply them before the records
    // are read; Matches still decides.
    QVector<TColumnCondition> ColumnConditions() const;
    // Resolves references against the query's columns and checks the kinds;
    // throws ESelectionError.
    void Bind(const QVector<TSelectionColumn>& columns);
    // After Bind: whether the record with these column values is selected.
    bool Matches(const QVector<QVariant>& row) const;

    struct Node {
        enum Type { Or, And, Not, Compare, Field, Literal };
        Type type = Literal;
        QString op;      // comparison operator
        QString name;    // field name
        QVariant value;  // literal
        TSelectionColumn::Kind kind = TSelectionColumn::Text;
        int left = -1, right = -1;
        int column = -1;
    };

private:
    TSelectionColumn::Kind Check(int node);
    QVariant Value(int node, const QVector<QVariant>& row) const;
    bool Truth(int node, const QVector<QVariant>& row) const;

    std::vector<Node> nodes_;
    int root_ = -1;
};

// The text without the blanks at its end (every character QChar::isSpace
// calls a blank), as texts are compared.
QString RightTrimmed(const QString& text);
// The characters RightTrimmed takes off.
const QString& TrailingBlanks();
