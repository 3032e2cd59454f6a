// Registers the report windows (the reports window and the reports
// maintenance window) with the form registry, which enables their menu
// items; they load their layouts through `host` and take a relative
// reports folder below dataAreaFolder().
#pragma once

#include <QString>
#include <functional>

class TWindowHost;

void RegisterReportWindows(TWindowHost& host, std::function<QString()> dataAreaFolder);
