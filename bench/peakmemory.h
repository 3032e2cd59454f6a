// The process's peak resident memory since the last reset, for benchmarks
// that print what a piece of work needed at most.
//
//   ResetPeak();
//   const double before = HeldMb();
//   Work();
//   std::printf("peak %.0f MB (%.0f MB before)\n", PeakMb(), before);
#pragma once

#include <QFile>
#include <QRegularExpression>
#include <QString>

// Writing 5 to clear_refs starts the peak over from the memory held now.
inline void ResetPeak() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

// A figure of /proc/self/status in MB ("VmHWM" the peak, "VmRSS" now).
inline double StatusMb(const char* name) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const auto m = QRegularExpression(QLatin1String(name) + QStringLiteral(":\\s+(\\d+) kB"))
                       .match(QString::fromLatin1(f.readAll()));
    return m.captured(1).toDouble() / 1024.0;
}

inline double PeakMb() { return StatusMb("VmHWM"); }
// What the process holds now.
inline double HeldMb() { return StatusMb("VmRSS"); }
