#include "platform/report/reportfile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "platform/report/reporterror.h"

namespace {

QStringList Strings(const QJsonValue& value, const QString& what) {
    if (value.isUndefined()) return {};
    if (!value.isArray()) throw EReportError(QStringLiteral("%1 must be a list").arg(what));
    QStringList out;
    for (const QJsonValue& v : value.toArray()) {
        if (!v.isString()) throw EReportError(QStringLiteral("%1 must hold texts").arg(what));
        out << v.toString();
    }
    return out;
}

// Skips a quoted text or comment starting at i; returns the position after it.
int SkipQuoted(const QString& s, int i) {
    const QChar q = s.at(i);
    if (q == QLatin1Char('-')) {
        const int end = s.indexOf(QLatin1Char('\n'), i);
        return end < 0 ? s.size() : end + 1;
    }
    if (q == QLatin1Char('/')) {
        const int end = s.indexOf(QLatin1String("*/"), i + 2);
        return end < 0 ? s.size() : end + 2;
    }
    for (int j = i + 1; j < s.size(); ++j)
        if (s.at(j) == q) {
            if (j + 1 < s.size() && s.at(j + 1) == q) {
                ++j;
                continue;
            }
            return j + 1;
        }
    return s.size();
}

}  // namespace

bool IsSingleSelect(const QString& sql) {
    QString s = sql.trimmed();
    if (s.endsWith(QLatin1Char(';'))) s = s.chopped(1);
    if (!s.startsWith(QLatin1String("select"), Qt::CaseInsensitive) ||
        (s.size() > 6 && !s.at(6).isSpace()))
        return false;
    for (int i = 0; i < s.size();) {
        const QChar c = s.at(i);
        const bool comment = (c == QLatin1Char('-') && s.mid(i, 2) == QLatin1String("--")) ||
                             (c == QLatin1Char('/') && s.mid(i, 2) == QLatin1String("/*"));
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || comment) {
            i = SkipQuoted(s, i);
        } else {
            if (c == QLatin1Char(';')) return false;
            ++i;
        }
    }
    return true;
}

TReportFile TReportFile::Load(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw EReportError(QStringLiteral("Cannot read report file %1").arg(path));
    try {
        return Parse(f.readAll());
    } catch (const EReportError& e) {
        throw EReportError(
            QStringLiteral("Report file %1: %2").arg(path, QString::fromUtf8(e.what())));
    }
}

TReportFile TReportFile::Parse(const QByteArray& json) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (doc.isNull()) throw EReportError(error.errorString());
    if (!doc.isObject()) throw EReportError(QStringLiteral("not a report definition"));
    const QJsonObject o = doc.object();
    TReportFile r;
    const QJsonValue version = o.value(QStringLiteral("qxr"));
    if (!version.isDouble()) throw EReportError(QStringLiteral("not a report definition"));
    r.Version = version.toInt();
    if (r.Version < 1 || r.Version > kVersion)
        throw EReportError(QStringLiteral("version %1 is not supported").arg(r.Version));
    r.Title = o.value(QStringLiteral("title")).toString();
    r.Sql = o.value(QStringLiteral("sql")).toString();
    if (!IsSingleSelect(r.Sql)) throw EReportError(QStringLiteral("sql must be one SELECT"));
    r.Selection = o.value(QStringLiteral("selection")).toString();
    r.Headings = Strings(o.value(QStringLiteral("headings")), QStringLiteral("headings"));
    const QJsonValue detail = o.value(QStringLiteral("detail"));
    if (!detail.isArray() || detail.toArray().isEmpty())
        throw EReportError(QStringLiteral("detail must list at least one line"));
    for (const QJsonValue& line : detail.toArray())
        r.Detail << Strings(line, QStringLiteral("a detail line"));
    return r;
}
