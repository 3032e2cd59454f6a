/*
 * Turns a report file's JSON text into a TReportFile, checking its form as it goes and throwing
 * EReportError at the first fault. Load reads the bytes and hands them to Parse, putting the path
 * in front of any message. Parse checks the version and then reads each part through the small
 * readers List, Strings, Lines, Links, Text and ReadSql, which take an absent entry as empty
 * unless the part is required. SqlFor and the formula accessors then work on the parsed fields,
 * matching kinds and names without case.
 */
#include "platform/report/reportfile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "platform/report/reporterror.h"

namespace {

// A list entry of the file; none when it is left out.
QJsonArray List(const QJsonValue& value, const QString& what) {
    // An absent entry gives an empty list, but an explicit JSON null or any other non-list value
    // is refused.
    if (value.isUndefined()) return {};
    if (!value.isArray()) throw EReportError(QStringLiteral("%1 must be a list").arg(what));
    return value.toArray();
}

// Each element must be a JSON string, so ["a", 1] throws.
QStringList Strings(const QJsonValue& value, const QString& what) {
    QStringList out;
    for (const QJsonValue& v : List(value, what)) {
        if (!v.isString()) throw EReportError(QStringLiteral("%1 must hold texts").arg(what));
        out << v.toString();
    }
    return out;
}

}  // namespace

TReportFile TReportFile::Load(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw EReportError(QStringLiteral("Cannot read report file %1").arg(path));
    // Faults from Parse come back with the path in front, as "Report file x.qxr: headings must be
    // a list", and are rethrown as a plain EReportError.
    try {
        return Parse(f.readAll());
    } catch (const EReportError& e) {
        throw EReportError(
            QStringLiteral("Report file %1: %2").arg(path, QString::fromUtf8(e.what())));
    }
}

namespace {

// "sql": one text, or one per database kind. What each text holds is
// checked by the one who runs it.
void ReadSql(const QJsonValue& value, QString& portable, QMap<QString, QString>& byKind,
             bool kindsAllowed) {
    // Per-kind texts are taken only when the caller allows them; otherwise the value's text is the
    // portable SELECT, and a non-text value gives an empty one, which the check below refuses.
    if (value.isObject() && kindsAllowed) {
        const QJsonObject kinds = value.toObject();
        for (auto it = kinds.begin(); it != kinds.end(); ++it) {
            if (!it.value().isString())
                throw EReportError(QStringLiteral("sql of kind %1 must be a text").arg(it.key()));
            // Kinds are stored upper-cased so that SqlFor finds them without case, and the kind
            // ANY sets the portable text instead: {"any": a, "f": b} gives Sql a and SqlByKind {F:
            // b}.
            const QString kind = it.key().toUpper();
            if (kind == QLatin1String("ANY"))
                portable = it.value().toString();
            else
                byKind.insert(kind, it.value().toString());
        }
    } else {
        portable = value.toString();
    }
    // One non-blank text is enough, so a file with only per-kind texts passes and leaves Sql empty
    // for the kinds it does not name.
    if (byKind.isEmpty() && portable.trimmed().isEmpty())
        throw EReportError(QStringLiteral("sql must be one SELECT"));
}

QList<QStringList> Lines(const QJsonValue& value, const QString& what, bool required) {
    // Only an optional part may be left out. A required part must be a non-empty list, and every
    // line in it must be a list of texts.
    if (value.isUndefined() && !required) return {};
    if (!value.isArray() || (required && value.toArray().isEmpty()))
        throw EReportError(QStringLiteral("%1 must list at least one line").arg(what));
    QList<QStringList> out;
    for (const QJsonValue& line : value.toArray())
        out << Strings(line, QStringLiteral("a %1 line").arg(what));
    return out;
}

QList<QPair<QString, QString>> Links(const QJsonValue& value) {
    QList<QPair<QString, QString>> out;
    // Links are required, and each one pairs exactly two references, child first. Both are reduced
    // to bare column names, so ["{SUB.callnumber}", "{QXCALLS.callnumber}"] pairs callnumber with
    // callnumber.
    for (const QStringList& pair : Lines(value, QStringLiteral("link"), true)) {
        if (pair.size() != 2)
            throw EReportError(QStringLiteral("a link pairs a subreport column with a column"));
        out << qMakePair(ReferencedColumn(pair.at(0)), ReferencedColumn(pair.at(1)));
    }
    return out;
}

QString Text(const QJsonObject& o, const char* key) {
    const QJsonValue v = o.value(QLatin1String(key));
    // An absent key gives an empty text, while any present non-text value, JSON null included, is
    // refused.
    if (!v.isUndefined() && !v.isString())
        throw EReportError(QStringLiteral("%1 must be a text").arg(QLatin1String(key)));
    return v.toString();
}

}  // namespace

QString ReferencedColumn(const QString& reference) {
    // Braces are dropped only when both are present, then everything up to the last dot. " {
    // QXCALLS.client_co } " becomes "client_co", and a text with no dot keeps all of it.
    QString s = reference.trimmed();
    if (s.startsWith(QLatin1Char('{')) && s.endsWith(QLatin1Char('}'))) s = s.mid(1, s.size() - 2);
    return s.mid(s.lastIndexOf(QLatin1Char('.')) + 1).trimmed();
}

QString TSubreport::SqlFor(const QString& kind) const {
    // Kinds are upper-cased both when stored and when looked up, so "f" finds the text stored for
    // "F". A kind with no text of its own falls back to the portable Sql.
    return SqlByKind.value(kind.toUpper(), Sql);
}

QString TReportFile::SqlFor(const QString& kind) const {
    return SqlByKind.value(kind.toUpper(), Sql);
}

bool TReportFile::HasFormula(const QString& name) const {
    // Linear search in the order of Formulas, where the first name equal without case wins.
    for (const auto& f : Formulas)
        if (f.first.compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

QString TReportFile::Formula(const QString& name) const {
    for (const auto& f : Formulas)
        if (f.first.compare(name, Qt::CaseInsensitive) == 0) return f.second;
    return QString();
}

bool TReportFile::SetFormula(const QString& name, const QString& value) {
    for (auto& f : Formulas)
        if (f.first.compare(name, Qt::CaseInsensitive) == 0) {
            f.second = value;
            return true;
        }
    return false;
}

TReportFile TReportFile::Parse(const QByteArray& json) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    // A text that is not JSON at all reports the parser's own message.
    if (doc.isNull()) throw EReportError(error.errorString());
    if (!doc.isObject()) throw EReportError(QStringLiteral("not a report definition"));
    const QJsonObject o = doc.object();
    TReportFile r;
    const QJsonValue version = o.value(QStringLiteral("qxr"));
    // The number under "qxr" is what marks a report definition; without it, the JSON is refused
    // whatever else it holds.
    if (!version.isDouble()) throw EReportError(QStringLiteral("not a report definition"));
    r.Version = version.toInt();
    if (r.Version < 1 || r.Version > kVersion)
        throw EReportError(QStringLiteral("version %1 is not supported").arg(r.Version));
    const bool v2 = r.Version >= 2;
    // Title and selection are taken without a check: a non-text value becomes empty, and an empty
    // selection keeps every record.
    r.Title = o.value(QStringLiteral("title")).toString();
    ReadSql(o.value(QStringLiteral("sql")), r.Sql, r.SqlByKind, v2);
    r.Selection = o.value(QStringLiteral("selection")).toString();
    r.Headings = Strings(o.value(QStringLiteral("headings")), QStringLiteral("headings"));
    r.Detail = Lines(o.value(QStringLiteral("detail")), QStringLiteral("detail"), true);
    // A version 1 file stops here, and any version 2 entries it holds are not read.
    if (!v2) return r;

    const QJsonValue formulas = o.value(QStringLiteral("formulas"));
    if (!formulas.isUndefined() && !formulas.isObject())
        throw EReportError(QStringLiteral("formulas must name their values"));
    const QJsonObject named = formulas.toObject();
    for (auto it = named.begin(); it != named.end(); ++it) {
        if (!it.value().isString())
            throw EReportError(QStringLiteral("formula %1 must be a text").arg(it.key()));
        r.Formulas << qMakePair(it.key(), it.value().toString());
    }
    r.PageHeader = Strings(o.value(QStringLiteral("pageheader")), QStringLiteral("pageheader"));
    r.Summary = Strings(o.value(QStringLiteral("summary")), QStringLiteral("summary"));
    for (const QJsonValue& g : List(o.value(QStringLiteral("groups")), QStringLiteral("groups"))) {
        // A group entry that is not an object reads as empty and is then refused for naming no
        // column.
        const QJsonObject group = g.toObject();
        TReportGroup out;
        out.By = ReferencedColumn(Text(group, "by"));
        if (out.By.isEmpty()) throw EReportError(QStringLiteral("a group must name its column"));
        out.Header = Text(group, "header");
        out.Footer = Text(group, "footer");
        r.Groups << out;
    }
    for (const QJsonValue& v :
         List(o.value(QStringLiteral("subreports")), QStringLiteral("subreports"))) {
        // Subreports accept per-kind SQL in every version and require sql, link and detail. A
        // non-object entry fails on its missing sql.
        const QJsonObject sub = v.toObject();
        TSubreport out;
        ReadSql(sub.value(QStringLiteral("sql")), out.Sql, out.SqlByKind, true);
        out.Link = Links(sub.value(QStringLiteral("link")));
        out.Headings = Strings(sub.value(QStringLiteral("headings")), QStringLiteral("headings"));
        out.Detail = Lines(sub.value(QStringLiteral("detail")), QStringLiteral("detail"), true);
        out.Footer = Text(sub, "footer");
        r.Subreports << out;
    }
    // This runs after every other part has been read, so a file with a login key and another fault
    // reports the other fault first. Keys such as "dbPassword" or "UID" are refused.
    for (const QString& key : o.keys())
        if (key.contains(QLatin1String("password"), Qt::CaseInsensitive) ||
            key.compare(QLatin1String("uid"), Qt::CaseInsensitive) == 0 ||
            key.compare(QLatin1String("connection"), Qt::CaseInsensitive) == 0)
            throw EReportError(QStringLiteral("a report file holds no login"));
    return r;
}
