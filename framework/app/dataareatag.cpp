/*
 * Replaces each character that is not a letter, digit, underscore or hyphen with an underscore, so
 * the length is kept.
 */
#include "framework/app/dataareatag.h"

QString DataAreaTag(const QString& dataArea) {
    QString tag = dataArea;
    for (QChar& c : tag)
        if (!c.isLetterOrNumber() && c != QLatin1Char('_') && c != QLatin1Char('-'))
            c = QLatin1Char('_');
    return tag;
}
