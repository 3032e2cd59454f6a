/*
 * Backs LibraryProbe: construction points QX_PROBE_MARKER at a file in the probe's own temporary
 * folder, Loaded() checks whether that file exists, and destruction unsets the variable;
 * LoadRefusedText() returns kLoadExtensionRefused as a QString.
 */
#include <QFile>
#include <QString>

#include "platform/odbc/sqlitelibraryguard.h"
#include "tests/support/libraryprobe.h"

LibraryProbe::LibraryProbe() { qputenv("QX_PROBE_MARKER", (dir_.path() + "/loaded").toUtf8()); }

LibraryProbe::~LibraryProbe() { qunsetenv("QX_PROBE_MARKER"); }

QString LibraryProbe::LoadStatement() const {
    return QStringLiteral("select load_extension('%1')").arg(QStringLiteral(QX_LIBRARY_PROBE));
}

bool LibraryProbe::Loaded() const { return QFile::exists(dir_.path() + "/loaded"); }

QString LoadRefusedText() { return QString::fromUtf8(kLoadExtensionRefused); }
