#include "framework/forms/formlayoutfile.h"

#include <QFileInfo>

#include "framework/app/dataareatag.h"

QString TFormLayoutFiles::Readable() const { return QFileInfo(Own).isFile() ? Own : Shared; }

TFormLayoutFiles FormLayoutFiles(const QString& formsDir, const QString& dataAreaFolder,
                                 const QString& dataArea, const QString& windowName) {
    const QString dir = formsDir.trimmed();
    const QString name = windowName + QStringLiteral(".sfm");
    // The folder is used as stored: it ends with its separator (the area's
    // own folder is named on after it).
    if (dir.isEmpty() || !QFileInfo(dir).isRelative()) return {dir + name, dir + name};
    const QString shared = dataAreaFolder + QLatin1Char('/') + dir;
    return {shared + DataAreaTag(dataArea) + QLatin1Char('/') + name, shared + name};
}
