// Registers the administration windows of the users area (auditing options,
// audit viewer, system shutdown) and the password change with the form
// registry, which enables their menu items.
#pragma once

void RegisterAdminWindows();
