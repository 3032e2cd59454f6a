// Registers the dashboard windows (live statistics, dashboard settings)
// and the OLAP analysis window; `place` tells the OLAP window where the
// program's data area is.
#pragma once

#include <functional>

class TWindowHost;
struct TDataAreaPlace;

void RegisterDashboardWindows(TWindowHost& host, std::function<TDataAreaPlace()> place);
