// Vendor contacts keep a mobile phone number (qxvndcnt.mobphone) apart from
// the office phone. A data area made before the column existed gets it, with
// its dictionary row, the first time the vendors window opens.
#pragma once

class THdbc;
class TSqlDialect;

void EnsureVendorContactMobile(THdbc& db, const TSqlDialect& dialect);
