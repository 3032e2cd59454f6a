/*
 * Reads the settings row of qxcontrl into TCallSettings, trimming each column and turning "T"
 * flags into booleans; with no row, the struct's defaults stand.
 */
#include "client/calls/callsettings.h"

#include "platform/odbc/hstmt.h"

TCallSettings TCallSettings::Read(THdbc& db) {
    TCallSettings s;
    THstmt q(db);
    q.SetSQL(QStringLiteral(
        "select def_client, def_edcli, rc_enable, rc_but_cap, calls_cmop, cl_bday from qxcontrl"));
    q.Execute();
    if (!q.Fetch()) return s;
    auto text = [&](int i) { return q.Column(i).toString().trimmed(); };
    s.DefaultClient = text(0);
    // Only "T", in either case, counts as true, so an existing row with an empty or null def_edcli
    // turns EditClient false.
    s.EditClient = text(1).toUpper() == QLatin1String("T");
    s.RemoteEnabled = text(2).toUpper() == QLatin1String("T");
    s.RemoteCaption = text(3);
    s.ChangeOption = text(4).toUpper();
    s.BirthdayNotice = text(5).toUpper() == QLatin1String("T");
    return s;
}
