// Registers the purchasing windows (requests, orders, vendors, budgets, cost
// centres and the resources made from order lines) with the form registry,
// so that the main menu offers them. Called by the main window before it
// builds its menu.
#pragma once

class TCallWindowHost;

void RegisterPurchasingWindows(TCallWindowHost& host);
