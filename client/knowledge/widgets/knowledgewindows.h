// Registers the knowledge-base windows with the form registry: the problem
// and resolution maintenance windows of the main menu, and the browser the
// call window opens for the active call's type (read through `host`).
#pragma once

class TWindowHost;

void RegisterKnowledgeWindows(TWindowHost& host);
