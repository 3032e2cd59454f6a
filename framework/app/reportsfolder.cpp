/*
 * Trims the stored text. An empty or absolute result is returned as it is, and a relative one is
 * appended after the absolute data-area folder and one slash.
 */
#include "framework/app/reportsfolder.h"

#include <QDir>
#include <QFileInfo>

QString ReportsFolder(const QString& stored, const QString& dataAreaFolder) {
    const QString folder = stored.trimmed();
    if (folder.isEmpty() || !QFileInfo(folder).isRelative()) return folder;
    return QDir(dataAreaFolder).absolutePath() + QLatin1Char('/') + folder;
}
