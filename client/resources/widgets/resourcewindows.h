// Registers the resource windows (resources, their types and makers, their
// assignments) with the form registry, which enables their menu items; they
// load their layouts through `host`.
#pragma once

class TWindowHost;

void RegisterResourceWindows(TWindowHost& host);
