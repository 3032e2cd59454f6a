// Registers the query area's module windows with the form registry; the
// main window hands itself as their host.
#pragma once

class TWindowHost;

void RegisterQueryWindows(TWindowHost& host);
