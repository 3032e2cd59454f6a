// Registers the support users and support groups windows with the form
// registry; they take their saved layouts through `host`.
#pragma once

class TWindowHost;

void RegisterUserWindows(TWindowHost& host);
