// Registers the resource windows (resources, their types and makers, their
// assignments) with the form registry, which enables their menu items; they
// load their layouts through `host`.
#pragma once

class TCallWindowHost;

void RegisterResourceWindows(TCallWindowHost& host);
