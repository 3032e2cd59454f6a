/*
 * Prepares a child program's environment so that Qt loads the generic driver plugin, which reads
 * its steps from the file written here.
 */
#include "tests/support/windowdriver.h"

#include <QFile>
#include <stdexcept>

void DriveWindows(QProcessEnvironment& env, const QString& stepsFile, const QStringList& steps) {
    QFile f(stepsFile);
    if (!f.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write the steps");
    f.write((steps.join('\n') + '\n').toUtf8());
    QString path = QStringLiteral(QX_WINDOW_DRIVER_DIR);
    // The driver's folder goes first, and any plugin path already set is kept after it, joined
    // with a colon.
    if (env.contains(QStringLiteral("QT_PLUGIN_PATH")))
        path += ':' + env.value(QStringLiteral("QT_PLUGIN_PATH"));
    env.insert(QStringLiteral("QT_PLUGIN_PATH"), path);
    env.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("qxwindowdriver"));
    env.insert(QStringLiteral("QX_WINDOW_DRIVER_STEPS"), stepsFile);
}
