// Registers the SLA window with the form registry, which enables its menu
// item; it loads its layout through `host`.
#pragma once

class TWindowHost;

void RegisterSlaWindows(TWindowHost& host);
