// A saved query's column rows as the query builder loads them and makes its
// statement for every database kind. Input: one row a line, its values
// separated by tabs: qryfield, qryfilter (the criteria), visible, sort_order,
// sort_type. The rows name the columns of a small dictionary table that has
// one entry of each kind (stored, lookup and calculated; text, number, date
// and logical).
#include <QStringList>
#include <cstdint>
#include <stdexcept>

#include "client/queries/buildermodel.h"
#include "client/queries/buildersql.h"
#include "client/queries/criteriarules.h"
#include "client/queries/querysql.h"
#include "client/queries/savedquerystore.h"
#include "framework/login/loginstate.h"
#include "framework/sql/storedqueryerror.h"
#include "fuzz/fuzzinput.h"

namespace {

TQueryTable CallsTable() {
    TQueryTable t;
    t.code = QStringLiteral("QXCALLS");
    t.tabldesc = QStringLiteral("Calls");
    const auto entry = [&](const char* code, const char* name, const char* real, const char* type,
                           const char* aliasSql, const char* alias) {
        TQueryEntry e;
        e.code = QLatin1String(code);
        e.tbl = t.code;
        e.field_name = QLatin1String(name);
        e.field_real = QLatin1String(real);
        e.field_type = QLatin1String(type);
        e.alias_sql = QLatin1String(aliasSql);
        e.field_alas = QLatin1String(alias);
        return e;
    };
    t.entries << entry("QXCALLSNUMBER", "callnumber", "R", "N", "", "Call Number")
              << entry("QXCALLSCLIENT", "client_co", "R", "C", "", "Client")
              << entry("QXCALLSOPENED", "dateopen", "R", "D", "", "Opened")
              << entry("QXCALLSCLOSED", "closed", "R", "L", "", "Closed");
    TQueryEntry lookup =
        entry("QXCALLSPRIO", "qxpriort.descript", "V", "C", "priodesc", "Priority");
    lookup.lookup = QStringLiteral("priority");
    lookup.ref_table = QStringLiteral("qxpriort");
    lookup.ref_key = QStringLiteral("code");
    TQueryEntry calculated = entry("QXCALLSAGE", "priority+1,priority+1,priority+1", "C", "N",
                                   "nextprio", "Next Priority");
    t.entries << lookup << calculated;
    return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const TQueryTable table = CallsTable();
    TBuilderPart part;
    const QStringList lines = QString::fromUtf8(fuzz::Bytes(data, size)).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const QStringList v = line.split(QLatin1Char('\t'));
        TSavedQueryRow row;
        row.qryname = QStringLiteral("Open calls");
        row.fieldtype = QStringLiteral("H");
        row.qryfield = v.value(0);
        row.qryfilter = v.value(1);
        row.visible = v.value(2);
        bool number = false;
        const double sortOrder = v.value(3).toDouble(&number);
        row.sort_order = number ? QVariant(sortOrder) : QVariant();
        row.sort_type = v.value(4);
        ReadQueryDetailRec(part, table, row);
    }
    for (const TBuilderColumn& c : part.columns) CriteriaRules(c.criteria);
    TLoginState login;
    login.UserCode = QStringLiteral("ADMIN");
    for (const char* kind : {"F", "C1", "C2"}) {
        login.DatabaseKind = QLatin1String(kind);
        try {
            BuildSQL(table, part.columns, part.sort.sorted.items, part.sort.directions, QString(),
                     login, QStringLiteral("Open calls"));
        } catch (const EStoredQuery&) {
        } catch (const std::logic_error&) {
            // A dictionary name that is not a plain identifier (EDatabaseUsage).
        }
    }
    GenTitles(table, part.columns);
    return 0;
}
