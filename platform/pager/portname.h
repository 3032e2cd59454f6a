// The pager port as the settings hold it ("COM1".."COM8") turned into a
// device the serial layer can open.
#pragma once

#include <QString>

namespace pager {

// "COMn" (any case, blanks around it ignored) is the n-th serial port,
// /dev/ttyS(n-1): COM1 is /dev/ttyS0. Anything else (a path such as
// /dev/ttyUSB0 or /dev/pts/3, or a bare device name such as ttyACM0) is
// returned trimmed, as is. An empty name stays empty.
QString SerialDeviceFor(const QString& port);

}  // namespace pager
