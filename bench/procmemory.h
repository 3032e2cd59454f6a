// The process's memory as the kernel counts it, for benchmarks: a figure of
// /proc/self/status in kB, and the peak resident size started again from the
// present one.
//
//   ResetPeakMemory();
//   const long before = KbOf("VmRSS:");
//   ... the step measured ...
//   const long peak = KbOf("VmHWM:") - before;
#pragma once

#include <QFile>
#include <cstring>

inline long KbOf(const char* field) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(std::strlen(field))).trimmed().split(' ')[0].toLong();
    return -1;
}

// Writing 5 to clear_refs starts the peak (VmHWM) again from here.
inline void ResetPeakMemory() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}
