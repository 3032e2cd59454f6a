// GMime is initialised once per process before any message is parsed or
// composed.
#pragma once

namespace quenmail {

void EnsureGMime();

}  // namespace quenmail
