/*
 * Parses a record selection in the formula language into a tree of nodes and evaluates that tree
 * against rows. Tokens splits the text, and Parser builds the nodes by recursive descent into
 * TSelection's node list, where each node refers to its children by index. Bind must then run
 * against the query's columns: it resolves each field to a column and a kind and checks that the
 * whole formula is true or false. Only after that can Matches evaluate rows. ColumnConditions
 * needs only the parsed nodes and lifts out the field-to-value comparisons joined by AND at the
 * top.
 */
#include "platform/report/selection.h"

#include <QDateTime>
#include <QHash>
#include <QStringList>
#include <algorithm>

#include "platform/report/reporterror.h"

namespace {

// at is the token's start in the text, reported one-based in messages. End marks the end of the
// text.
struct Token {
    enum Type { End, Field, Text, Number, Word, Symbol };
    Type type = End;
    QString text;
    int at = 0;
};

QVector<Token> Tokens(const QString& s) {
    QVector<Token> out;
    int i = 0;
    // Messages give the one-based start of the token being read, because i is not advanced until
    // the token is complete.
    auto fail = [&](const QString& what) {
        throw ESelectionError(QStringLiteral("%1 at position %2").arg(what).arg(i + 1));
    };
    while (i < s.size()) {
        const QChar c = s.at(i);
        if (c.isSpace()) {
            ++i;
            continue;
        }
        Token t;
        t.at = i;
        if (c == QLatin1Char('{')) {
            // A field runs to the first '}' and may hold anything, blanks included. Its text is
            // trimmed, so "{ }" is refused.
            const int end = s.indexOf(QLatin1Char('}'), i);
            if (end < 0) fail(QStringLiteral("Unclosed field reference"));
            t.type = Token::Field;
            t.text = s.mid(i + 1, end - i - 1).trimmed();
            if (t.text.isEmpty()) fail(QStringLiteral("Empty field reference"));
            i = end + 1;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // Either quote may enclose a text, and that quote doubled inside stands for one. There
            // are no other escapes.
            t.type = Token::Text;
            int j = i + 1;
            for (;; ++j) {
                if (j >= s.size()) fail(QStringLiteral("Unclosed text"));
                if (s.at(j) == c) {
                    if (j + 1 < s.size() && s.at(j + 1) == c) {
                        t.text += c;
                        ++j;
                        continue;
                    }
                    break;
                }
                t.text += s.at(j);
            }
            i = j + 1;
        } else if (c.isDigit() ||
                   (c == QLatin1Char('.') && i + 1 < s.size() && s.at(i + 1).isDigit())) {
            // A number is a run of digits and dots taken whole, so "1.2.3" is one token and is
            // refused only when the parser converts it.
            t.type = Token::Number;
            int j = i;
            while (j < s.size() && (s.at(j).isDigit() || s.at(j) == QLatin1Char('.'))) ++j;
            t.text = s.mid(i, j - i);
            i = j;
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            t.type = Token::Word;
            int j = i;
            while (j < s.size() && (s.at(j).isLetterOrNumber() || s.at(j) == QLatin1Char('_'))) ++j;
            // Words are upper-cased, so and, And and AND are the same keyword.
            t.text = s.mid(i, j - i).toUpper();
            i = j;
        } else {
            t.type = Token::Symbol;
            // Two-character operators are tried first so that "<=" is not read as "<" followed by
            // "=".
            const QString two = s.mid(i, 2);
            if (two == QLatin1String("<>") || two == QLatin1String("<=") ||
                two == QLatin1String(">=")) {
                t.text = two;
                i += 2;
            } else if (QStringLiteral("=<>(),-").contains(c)) {
                t.text = c;
                ++i;
            } else {
                fail(QStringLiteral("Unexpected character '%1'").arg(c));
            }
        }
        out << t;
    }
    // The End token sits one past the last character, so Peek never runs off the list, and errors
    // at the end point just past the text.
    Token end;
    end.at = s.size();
    out << end;
    return out;
}

// Parentheses, NOT and chains of AND and OR nest the formula; past this
// depth it is refused, so that neither reading nor evaluating it can run out
// of stack.
constexpr int kMaxDepth = 100;

// Precedence runs from loosest to tightest: OR, AND, NOT, a single comparison, then a primary.
// Each rule returns the index of the node it built, and children are always added before their
// parent.
class Parser {
public:
    Parser(const QVector<Token>& tokens, std::vector<TSelection::Node>& nodes)
        : t_(tokens), nodes_(nodes) {}

    int Expression() {
        // Chains are read in a loop and lean left, so a OR b OR c becomes Or(Or(a, b), c). Their
        // depth is therefore limited in Add, not by Nested.
        int left = AndTerm();
        while (Word("OR")) left = Add(TSelection::Node::Or, left, AndTerm());
        return left;
    }
    void ExpectEnd() {
        if (Peek().type != Token::End) Fail(QStringLiteral("Unexpected text"));
    }

private:
    const Token& Peek() const { return t_.at(pos_); }
    [[noreturn]] void Fail(const QString& what) const {
        throw ESelectionError(QStringLiteral("%1 at position %2").arg(what).arg(Peek().at + 1));
    }
    bool Word(const char* w) {
        if (Peek().type == Token::Word && Peek().text == QLatin1String(w)) {
            ++pos_;
            return true;
        }
        return false;
    }
    bool Symbol(const char* s) {
        if (Peek().type == Token::Symbol && Peek().text == QLatin1String(s)) {
            ++pos_;
            return true;
        }
        return false;
    }
    void Expect(const char* s) {
        if (!Symbol(s)) Fail(QStringLiteral("'%1' expected").arg(QLatin1String(s)));
    }
    // Counts one level of nesting while it is read.
    class Nested {
    public:
        // Only parentheses and NOT make the parser recurse. They are counted here, which also
        // catches deep parentheses that add no node of their own.
        explicit Nested(Parser& p) : p_(p) {
            if (++p_.nesting_ > kMaxDepth) p_.TooDeep();
        }
        ~Nested() { --p_.nesting_; }

    private:
        Parser& p_;
    };
    [[noreturn]] void TooDeep() const {
        Fail(QStringLiteral("The formula is nested more than %1 levels deep").arg(kMaxDepth));
    }
    int Depth(int node) const { return node < 0 ? 0 : depth_.at(node); }
    int Add(TSelection::Node::Type type, int left, int right = -1) {
        TSelection::Node n;
        n.type = type;
        n.left = left;
        n.right = right;
        // A leaf has depth 1 and each parent one more than its deeper child. A chain of 99 ANDs
        // reaches 100 and passes, while 100 ANDs reach 101 and are refused.
        const int depth = 1 + std::max(Depth(left), Depth(right));
        if (depth > kMaxDepth) TooDeep();
        nodes_.push_back(n);
        depth_.push_back(depth);
        return static_cast<int>(nodes_.size()) - 1;
    }
    int Literal(const QVariant& value, TSelectionColumn::Kind kind) {
        const int n = Add(TSelection::Node::Literal, -1);
        nodes_[n].value = value;
        nodes_[n].kind = kind;
        return n;
    }
    int AndTerm() {
        int left = NotTerm();
        while (Word("AND")) left = Add(TSelection::Node::And, left, NotTerm());
        return left;
    }
    int NotTerm() {
        if (Word("NOT")) {
            Nested level(*this);
            return Add(TSelection::Node::Not, NotTerm());
        }
        return Comparison();
    }
    int Comparison() {
        // Only one comparison is read, so in a = b = c the second '=' is left over and ExpectEnd
        // refuses it.
        const int left = Primary();
        for (const char* op : {"=", "<>", "<=", ">=", "<", ">"})
            if (Symbol(op)) {
                const int n = Add(TSelection::Node::Compare, left, Primary());
                nodes_[n].op = QLatin1String(op);
                return n;
            }
        return left;
    }
    int Integer() {
        const bool negative = Symbol("-");
        if (Peek().type != Token::Number || Peek().text.contains(QLatin1Char('.')))
            Fail(QStringLiteral("Whole number expected"));
        const int v = t_.at(pos_++).text.toInt();
        return negative ? -v : v;
    }
    int DateLiteral(bool withTime) {
        Expect("(");
        int parts[6] = {0, 0, 0, 0, 0, 0};
        int count = 0;
        // DATE takes exactly three parts and DATETIME three or six. Missing time parts stay 0, so
        // DATE gives the start of its day.
        do {
            if (count == (withTime ? 6 : 3)) Fail(QStringLiteral("Too many arguments"));
            parts[count++] = Integer();
        } while (Symbol(","));
        if (count != 3 && count != (withTime ? 6 : 3))
            Fail(QStringLiteral("Wrong number of arguments"));
        Expect(")");
        const QDateTime value(QDate(parts[0], parts[1], parts[2]),
                              QTime(parts[3], parts[4], parts[5]));
        // A day, month or time outside its range makes the value invalid, and it is refused while
        // parsing.
        if (!value.isValid()) Fail(QStringLiteral("Invalid date"));
        return Literal(value, TSelectionColumn::DateTime);
    }
    int Primary() {
        const Token& t = Peek();
        // Parentheses add no node; the inner expression's index is returned as it is.
        if (Symbol("(")) {
            Nested level(*this);
            const int inner = Expression();
            Expect(")");
            return inner;
        }
        if (t.type == Token::Field) {
            ++pos_;
            const int n = Add(TSelection::Node::Field, -1);
            // Only the part after the last dot names the column, as in ReferencedColumn, so
            // {QXCALLS.client_co} and {client_co} bind alike.
            const int dot = t.text.lastIndexOf(QLatin1Char('.'));
            nodes_[n].name = t.text.mid(dot + 1).trimmed();
            return n;
        }
        if (t.type == Token::Text) {
            ++pos_;
            return Literal(t.text, TSelectionColumn::Text);
        }
        // A leading minus must be followed by a number: -5 gives the literal -5, and a minus
        // before anything else fails with "Number expected" at the token after it.
        if (t.type == Token::Number || (t.type == Token::Symbol && t.text == QLatin1String("-"))) {
            const bool negative = Symbol("-");
            bool ok = false;
            const double v = Peek().type == Token::Number ? Peek().text.toDouble(&ok) : 0;
            if (!ok) Fail(QStringLiteral("Number expected"));
            ++pos_;
            return Literal(negative ? -v : v, TSelectionColumn::Number);
        }
        if (Word("DATETIME")) return DateLiteral(true);
        if (Word("DATE")) return DateLiteral(false);
        if (Word("TRUE")) return Literal(true, TSelectionColumn::Boolean);
        if (Word("FALSE")) return Literal(false, TSelectionColumn::Boolean);
        // Any word other than the four keywords, such as a column name written without braces,
        // lands here.
        Fail(t.type == Token::End ? QStringLiteral("Unexpected end of formula")
                                  : QStringLiteral("Unexpected '%1'").arg(t.text));
    }

    const QVector<Token>& t_;
    std::vector<TSelection::Node>& nodes_;
    std::vector<int> depth_;  // of each node: the longest path to a leaf
    int pos_ = 0;
    int nesting_ = 0;
};

const char* KindName(TSelectionColumn::Kind k) {
    switch (k) {
        case TSelectionColumn::Text:
            return "a text";
        case TSelectionColumn::Number:
            return "a number";
        case TSelectionColumn::DateTime:
            return "a date-time";
        case TSelectionColumn::Boolean:
            return "a boolean";
    }
    return "";
}

// Orders two texts by their characters' code points: UTF-16 units order
// them so except for characters past U+FFFF, whose surrogates come before
// U+E000 to U+FFFF.
int CompareCodePoints(const QString& a, const QString& b) {
    // Surrogates are moved above the rest: U+E000 maps to 0xD800 and U+FFFF to 0xF7FF, while
    // surrogate 0xD800 maps to 0xF800.
    auto order = [](char16_t u) -> int {
        if (u >= 0xE000) return u - 0x800;
        if (u >= 0xD800) return u + 0x2000;
        return u;
    };
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = a.at(i).unicode(), y = b.at(i).unicode();
        if (x != y) return order(x) < order(y) ? -1 : 1;
    }
    // When one text is a prefix of the other, the shorter one comes first.
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

}  // namespace

QString RightTrimmed(const QString& s) {
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1).isSpace()) --n;
    return s.left(n);
}

const QString& TrailingBlanks() {
    // Built once, on first use, from every character up to U+FFFF that QChar::isSpace accepts.
    static const QString blanks = [] {
        QString out;
        for (char32_t c = 0; c <= 0xFFFF; ++c)
            if (QChar::isSpace(c)) out += QChar(char16_t(c));
        return out;
    }();
    return blanks;
}

TSelection::TSelection(const QString& text) {
    // A blank selection builds no nodes.
    if (text.trimmed().isEmpty()) return;
    const QVector<Token> tokens = Tokens(text);
    Parser p(tokens, nodes_);
    root_ = p.Expression();
    // Checks that the whole text was used, so "{a} = 1 {b}" is refused at {b}.
    p.ExpectEnd();
}

QStringList TSelection::Fields() const {
    QStringList out;
    // Names compare without case. Each appears once, with its first spelling, in order of first
    // appearance.
    for (const Node& n : nodes_)
        if (n.type == Node::Field && !out.contains(n.name, Qt::CaseInsensitive)) out << n.name;
    return out;
}

QVector<TColumnCondition> TSelection::ColumnConditions() const {
    QVector<TColumnCondition> out;
    std::vector<int> pending;
    if (!IsEmpty()) pending.push_back(root_);
    // Only AND nodes are walked, because a comparison under OR or NOT need not hold for every
    // matching row. Comparisons between two fields, or with a computed side, are skipped as well.
    while (!pending.empty()) {
        const Node& n = nodes_[pending.back()];
        pending.pop_back();
        if (n.type == Node::And) {
            pending.push_back(n.left);
            pending.push_back(n.right);
            continue;
        }
        if (n.type != Node::Compare) continue;
        const Node& l = nodes_[n.left];
        const Node& r = nodes_[n.right];
        QString op = n.op;
        const Node* field = &l;
        const Node* value = &r;
        // {qty} > 5 and 5 < {qty} both give (qty, >, 5); = and <> keep their operator.
        if (r.type == Node::Field && l.type == Node::Literal) {
            // The value on the left: the same comparison seen from the column.
            static const QHash<QString, QString> mirrored = {
                {QStringLiteral("<"), QStringLiteral(">")},
                {QStringLiteral(">"), QStringLiteral("<")},
                {QStringLiteral("<="), QStringLiteral(">=")},
                {QStringLiteral(">="), QStringLiteral("<=")}};
            op = mirrored.value(op, op);
            field = &r;
            value = &l;
        }
        if (field->type != Node::Field || value->type != Node::Literal) continue;
        QVariant v = value->value;
        // The literal is normalized the way Truth compares it: texts lose trailing blanks, and
        // numbers become double.
        if (value->kind == TSelectionColumn::Text) v = RightTrimmed(v.toString());
        if (value->kind == TSelectionColumn::Number) v = v.toDouble();
        out.push_back({field->name, op, v, value->kind});
    }
    return out;
}

void TSelection::Bind(const QVector<TSelectionColumn>& columns) {
    if (IsEmpty()) return;
    for (Node& n : nodes_) {
        if (n.type != Node::Field) continue;
        // The index is reset so that binding again starts fresh. The first column whose name
        // matches without case wins, and its type becomes the field's kind.
        n.column = -1;
        for (int i = 0; i < columns.size(); ++i)
            if (columns.at(i).Name.compare(n.name, Qt::CaseInsensitive) == 0) {
                n.column = i;
                n.kind = columns.at(i).Type;
                break;
            }
        if (n.column < 0)
            throw ESelectionError(
                QStringLiteral("The field {%1} is not in the report").arg(n.name));
    }
    // Type-checking runs once every field has a kind, so {qty} alone on a number column is
    // refused.
    if (Check(root_) != TSelectionColumn::Boolean)
        throw ESelectionError(QStringLiteral("The selection must be true or false"));
}

TSelectionColumn::Kind TSelection::Check(int node) {
    Node& n = nodes_[node];
    switch (n.type) {
        case Node::Or:
        case Node::And:
        case Node::Not:
            // NOT has no right child (-1), so that side is skipped.
            for (int child : {n.left, n.right})
                if (child >= 0 && Check(child) != TSelectionColumn::Boolean)
                    throw ESelectionError(QStringLiteral("AND, OR and NOT need true or false"));
            n.kind = TSelectionColumn::Boolean;
            return n.kind;
        case Node::Compare: {
            const auto l = Check(n.left);
            const auto r = Check(n.right);
            // {qty} = 'x' on a number column throws "Cannot compare a number with a text". ({a} =
            // 1) = TRUE passes, since both sides are booleans.
            if (l != r)
                throw ESelectionError(
                    QStringLiteral("Cannot compare %1 with %2")
                        .arg(QLatin1String(KindName(l)), QLatin1String(KindName(r))));
            nodes_[node].kind = TSelectionColumn::Boolean;
            return TSelectionColumn::Boolean;
        }
        case Node::Field:
        case Node::Literal:
            return n.kind;
    }
    return n.kind;
}

QVariant TSelection::Value(int node, const QVector<QVariant>& row) const {
    const Node& n = nodes_[node];
    if (n.type == Node::Literal) return n.value;
    // A column index past the row's end reads as null.
    if (n.type == Node::Field) return n.column < row.size() ? row.at(n.column) : QVariant();
    return Truth(node, row);
}

bool TSelection::Truth(int node, const QVector<QVariant>& row) const {
    const Node& n = nodes_[node];
    switch (n.type) {
        case Node::Or:
            return Truth(n.left, row) || Truth(n.right, row);
        case Node::And:
            return Truth(n.left, row) && Truth(n.right, row);
        case Node::Not:
            return !Truth(n.left, row);
        case Node::Field:
        case Node::Literal: {
            const QVariant v = Value(node, row);
            // A field or literal standing alone is true only when it is non-null and converts to
            // true.
            return !v.isNull() && v.toBool();
        }
        case Node::Compare:
            break;
    }
    const QVariant a = Value(n.left, row);
    const QVariant b = Value(n.right, row);
    // A null on either side makes every comparison false, '<>' included, so a row with a null
    // column fails both {c} = 'x' and {c} <> 'x'.
    if (a.isNull() || b.isNull()) return false;
    int order = 0;
    // Check has made both sides one kind, so the left node's kind chooses the ordering.
    switch (nodes_[n.left].kind) {
        case TSelectionColumn::Number: {
            const double x = a.toDouble(), y = b.toDouble();
            order = x < y ? -1 : (x > y ? 1 : 0);
            break;
        }
        case TSelectionColumn::DateTime: {
            auto moment = [](const QVariant& v) {
                // A plain date counts as its start of day, so it compares with date-times.
                return v.typeId() == QMetaType::QDate ? v.toDate().startOfDay() : v.toDateTime();
            };
            const QDateTime x = moment(a), y = moment(b);
            order = x < y ? -1 : (x > y ? 1 : 0);
            break;
        }
        case TSelectionColumn::Boolean:
            order = int(a.toBool()) - int(b.toBool());
            break;
        case TSelectionColumn::Text:
            // Trailing blanks are ignored, so 'AB  ' equals 'AB'.
            order = CompareCodePoints(RightTrimmed(a.toString()), RightTrimmed(b.toString()));
            break;
    }
    if (n.op == QLatin1String("=")) return order == 0;
    if (n.op == QLatin1String("<>")) return order != 0;
    if (n.op == QLatin1String("<")) return order < 0;
    if (n.op == QLatin1String("<=")) return order <= 0;
    if (n.op == QLatin1String(">")) return order > 0;
    return order >= 0;
}

bool TSelection::Matches(const QVector<QVariant>& row) const {
    // An empty selection matches every row. Otherwise Bind must have run first, because Truth
    // relies on the columns and kinds it set.
    return IsEmpty() || Truth(root_, row);
}
