// The editor's two lists of tips as plain lists: moving the chosen tips (or
// all) from one to the end of the other, and the entry to select afterwards.
#pragma once

#include <QList>
#include <QStringList>

// Moves the tips at `rows` of `from` to the end of `to`, in list order, and
// returns the row of `from` to select next: the former row of the first
// moved tip, or the last row when that is past the end now, -1 when `from`
// is empty or nothing moved.
int MoveTips(QStringList& from, QStringList& to, QList<int> rows);
int MoveAllTips(QStringList& from, QStringList& to);

// A tip stays one line: every line end becomes a single space.
QString OneLineTip(const QString& text);
