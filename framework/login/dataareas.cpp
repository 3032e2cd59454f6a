/*
 * Parses data-area lines into three fields at their first two semicolons, reads the file as UTF-8,
 * and finds it from a program's path.
 */
#include "framework/login/dataareas.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <stdexcept>

QList<TDataArea> ParseDataAreas(const QString& text) {
    QList<TDataArea> out;
    for (QString line : text.split(QLatin1Char('\n'))) {
        // Files with Windows line ends leave a carriage return on each line.
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        const int first = line.indexOf(QLatin1Char(';'));
        if (first < 0) continue;
        const int second = line.indexOf(QLatin1Char(';'), first + 1);
        if (second < 0) continue;
        out << TDataArea{line.left(first), line.mid(first + 1, second - first - 1),
                         line.mid(second + 1)};
    }
    return out;
}

QList<TDataArea> ReadDataAreaFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Cannot open the data-area file %1: %2")
                                     .arg(path, f.errorString())
                                     .toStdString());
    return ParseDataAreas(QString::fromUtf8(f.readAll()));
}

QString DataAreaFileFor(const QString& programPath) {
    // Taking absolutePath twice climbs to the parent folder: "/opt/q/bin/prog" gives "/opt/q",
    // then "/opt/q/quendata.ini"; a root result "/" gets no second slash.
    const QString folder = QFileInfo(QFileInfo(programPath).absolutePath()).absolutePath();
    return folder + (folder.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) +
           QStringLiteral("quendata.ini");
}
