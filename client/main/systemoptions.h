// TSystemOptions: the system options as the options window edits them. It
// holds its own copy of the settings row (qxcontrl: one row, no key), so the
// shared settings data set and its periodic re-read never touch an edit in
// progress. The copy is in edit from the moment it is read; saving writes
// only the columns whose values differ from what was read, so a value that
// another program changed meanwhile in another column is kept.
//
//   TSystemOptions options(context);
//   options.Open();
//   options.Settings.FieldByName("cs_sla").SetAsString("T");
//   if (options.Modified()) options.Save();
#pragma once

#include "platform/odbc/dataset.h"

class TLoginContext;

class TSystemOptions {
public:
    explicit TSystemOptions(const TLoginContext& context);

    TOEDataSet Settings;

    // Reads the row and starts editing it.
    void Open();
    // A value differs from the one read.
    bool Modified() const;
    // Writes the changed columns, audits "ADSY" and reads the row again
    // (still in edit). A refused write throws and keeps the edited values.
    void Save();
    // Forgets what was not saved and reads the row again.
    void Drop();

private:
    void ReadAgain();

    const TLoginContext& context_;
};

// The inventory reports (qxinvrep) by code, as the options window lists them.
void PrepareInventoryReports(TOEDataSet& rows);
