// Registers the escalation set-up windows with the form registry, which
// enables their menu items; they load their layout through `host`.
#pragma once

class TWindowHost;

void RegisterConditionWindows(TWindowHost& host);
