// One paging call from start to end: open the port, set up the modem, dial,
// log on to the paging terminal, send the page, log off and hang up.
#pragma once

#include "platform/pager/pageoutcome.h"

namespace pager {

struct TPageRequest;

// A message longer than one block goes as consecutive pages, one block each,
// in the same call. Every wait has its own time-out and none goes past the
// request's time limit; the log-off and hang-up that follow take a few
// seconds more at most.
TPageOutcome SendPage(const TPageRequest& request);

}  // namespace pager
