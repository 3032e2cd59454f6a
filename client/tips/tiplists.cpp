/*
 * Moves entries between the editor's two string lists and works out which row to select in the
 * source list afterwards.
 */
#include "client/tips/tiplists.h"

#include <QRegularExpression>
#include <algorithm>

int MoveTips(QStringList& from, QStringList& to, QList<int> rows) {
    // Sorting, removing duplicates and dropping rows out of range means that a repeated row moves
    // only once.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.removeIf([&from](int row) { return row < 0 || row >= from.size(); });
    if (rows.isEmpty()) return -1;
    for (int row : rows) to.append(from.at(row));
    // Removes from the highest row down, so each removal leaves the rows still to be removed where
    // they were.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) from.removeAt(*it);
    if (from.isEmpty()) return -1;
    // With 5 tips and rows {3, 4} moved, 3 are left, and min(3, 2) selects row 2.
    return std::min(rows.first(), static_cast<int>(from.size()) - 1);
}

int MoveAllTips(QStringList& from, QStringList& to) {
    to.append(from);
    from.clear();
    return -1;
}

QString OneLineTip(const QString& text) {
    // "\r\n" comes first among the alternatives, so a CR LF pair becomes one space, not two.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    return QString(text).replace(lineEnd, QStringLiteral(" "));
}
