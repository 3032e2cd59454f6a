/*
 * Reads the first qxcontrl row through the caller's scratch query and leaves the query closed.
 * With no row, every setting keeps its default of zero, off or empty.
 */
#include "agents/mail/agentsettings.h"

#include <cmath>

#include "platform/odbc/dataset.h"

namespace quenmail {

namespace {

constexpr int kPagerText = 50;

// A missing column gives empty text; a present one is trimmed.
QString Text(TOEDataSet& ds, const char* column) {
    TField* f = ds.FindField(QString::fromLatin1(column));
    return f ? f->AsString().trimmed() : QString();
}

// Rounds to the nearest whole number, so 4.6 minutes give 5; a missing or null column gives 0.
qint64 Whole(TOEDataSet& ds, const char* column) {
    TField* f = ds.FindField(QString::fromLatin1(column));
    if (!f || f->IsNull()) return 0;
    return qint64(std::llround(f->AsFloat()));
}

}  // namespace

TAgentSettings ReadAgentSettings(TOEDataSet& scratch) {
    scratch.Close();
    scratch.SetSQL(QStringLiteral("select * from qxcontrl"));
    scratch.Open();
    TAgentSettings s;
    if (!scratch.IsEmpty()) {
        scratch.First();
        s.in_mins = Whole(scratch, "in_mins");
        s.out_mins = Whole(scratch, "out_mins");
        s.in_enable = Text(scratch, "in_enable") == QLatin1String("T");
        s.out_enable = Text(scratch, "out_enable") == QLatin1String("T");
        s.pg_enable = Text(scratch, "pg_enable") == QLatin1String("T");
        s.pager.number = Text(scratch, "pg_number").left(kPagerText);
        s.pager.port = Text(scratch, "pg_port");
        TField* baud = scratch.FindField(QStringLiteral("pg_baud"));
        if (baud && !baud->IsNull())
            s.pager.baud = QString::number(qint64(std::llround(baud->AsFloat()))).left(kPagerText);
        // At most 49 characters are kept, so the "~" brings the text to 50.
        s.pager.modemInit = Text(scratch, "pg_modinit").left(kPagerText - 1) + QLatin1Char('~');
        s.pager.modemDial = Text(scratch, "pg_moddial").left(kPagerText);
    }
    scratch.Close();
    return s;
}

}  // namespace quenmail
