/*
 * Raises EError for a file name whose last part, taken without its folder, is 256 characters or
 * longer or holds one of the listed characters.
 */
#include "admin/importexport/transfererror.h"

#include <QFileInfo>

void CheckFileName(const QString& name) {
    const QString bare = QFileInfo(name).fileName();
    static const QString kBad = QStringLiteral("/*?\"<>|");
    bool valid = bare.size() < 256;
    for (QChar c : bare)
        if (kBad.contains(c)) valid = false;
    if (!valid) throw EError(QString("Invalid file name : %1").arg(name));
}
