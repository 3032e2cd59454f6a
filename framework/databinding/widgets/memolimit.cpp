/*
 * Caps a memo's length through dynamic properties: maxLength holds the limit, and limited marks
 * the textChanged handler as connected, so later calls only change the limit.
 */
#include "framework/databinding/widgets/memolimit.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QVariant>

void LimitMemoLength(QPlainTextEdit* memo, int limit) {
    memo->setProperty("maxLength", limit > 0 ? limit : 0);
    if (limit <= 0 || memo->property("limited").toBool()) return;
    memo->setProperty("limited", true);
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo] {
        const int max = memo->property("maxLength").toInt();
        const QString text = memo->toPlainText();
        if (max <= 0 || text.size() <= max) return;
        // The cursor goes back to where it was, clamped to the cut length.
        const int position = memo->textCursor().position();
        memo->setPlainText(text.left(max));
        QTextCursor cursor = memo->textCursor();
        cursor.setPosition(qMin(position, max));
        memo->setTextCursor(cursor);
    });
}
