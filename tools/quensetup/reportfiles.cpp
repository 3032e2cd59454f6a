/*
 * Resolves the reports folder stored in qxcontrl against the ini file's folder, creates it, then
 * copies every data/reports .qxr file not already present there, throwing std::runtime_error on
 * any failure.
 */
#include "tools/quensetup/reportfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

#include "framework/app/reportsfolder.h"
#include "platform/odbc/selectvalue.h"

QString InstallReportFiles(THdbc& db, const QString& dataDir, const QString& iniFile) {
    const QString folder =
        ReportsFolder(SelectValue(db, QStringLiteral("select reps_dir from qxcontrl")).toString(),
                      QFileInfo(iniFile).absolutePath());
    // An empty resolved folder installs nothing and returns an empty string.
    if (folder.isEmpty()) return QString();
    const QDir source(QDir(dataDir).filePath(QStringLiteral("reports")));
    if (!QDir().mkpath(folder))
        throw std::runtime_error(
            QStringLiteral("Cannot create the reports folder %1").arg(folder).toStdString());
    // A missing source directory lists no files, so the folder is still returned.
    for (const QString& name : source.entryList({QStringLiteral("*.qxr")}, QDir::Files)) {
        const QString target = QDir(folder).filePath(name);
        if (QFileInfo::exists(target)) continue;
        if (!QFile::copy(source.filePath(name), target))
            throw std::runtime_error(QStringLiteral("Cannot copy the report file %1 to %2")
                                         .arg(name, folder)
                                         .toStdString());
    }
    return folder;
}
