// Control characters of the modem line and the paging protocol.
#pragma once

namespace pager::tap {

inline constexpr char kStx = '\x02';
inline constexpr char kEtx = '\x03';
inline constexpr char kEot = '\x04';
inline constexpr char kAck = '\x06';
inline constexpr char kCr = '\r';
inline constexpr char kLf = '\n';
inline constexpr char kNak = '\x15';
inline constexpr char kEsc = '\x1B';
inline constexpr char kRs = '\x1E';

}  // namespace pager::tap
