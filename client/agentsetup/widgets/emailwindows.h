// Registers the agent set-up windows for mail and escalation actions (e-mail
// systems, the outgoing-message queue, escalation actions) with the form
// registry, which enables their menu items; they load their layouts through
// `host`.
#pragma once

class TWindowHost;

void RegisterEmailWindows(TWindowHost& host);
