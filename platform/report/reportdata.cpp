#include "platform/report/reportdata.h"

#include <QDateTime>

#include "platform/odbc/hstmt.h"
#include "platform/report/reporterror.h"
#include "platform/report/reportfile.h"
#include "platform/report/selection.h"

namespace {

TSelectionColumn::Kind KindOf(odbcvalue::Kind k) {
    switch (k) {
        case odbcvalue::Kind::Integer:
        case odbcvalue::Kind::Float:
            return TSelectionColumn::Number;
        case odbcvalue::Kind::DateTime:
            return TSelectionColumn::DateTime;
        case odbcvalue::Kind::Boolean:
            return TSelectionColumn::Boolean;
        default:
            return TSelectionColumn::Text;
    }
}

QString Text(const QVariant& v) {
    if (v.isNull()) return QString();
    switch (v.typeId()) {
        case QMetaType::QDateTime: {
            const QDateTime t = v.toDateTime();
            return t.toString(t.time() == QTime(0, 0) ? QStringLiteral("yyyy-MM-dd")
                                                      : QStringLiteral("yyyy-MM-dd HH:mm"));
        }
        case QMetaType::QDate:
            return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
        case QMetaType::Double:
            return QString::number(v.toDouble(), 'g', 15);
        default: {
            QString s = v.toString();
            while (!s.isEmpty() && s.back().isSpace()) s.chop(1);
            return s;
        }
    }
}

}  // namespace

TSelection CheckSelection(const TReportFile& file) { return TSelection(file.Selection); }

TReportData ReadReport(const TReportFile& file, TSelection& selection, THstmt& s) {
    if (!s.HasResult()) throw EReportError(QStringLiteral("The report's query returns no rows"));
    QVector<TSelectionColumn> columns;
    for (int i = 0; i < s.ColumnCount(); ++i)
        columns.push_back({s.ColumnInfo(i).name, KindOf(s.ColumnInfo(i).kind)});
    selection.Bind(columns);
    QVector<QVector<int>> detail;
    for (const QStringList& line : file.Detail) {
        QVector<int> at;
        for (const QString& name : line) {
            int found = -1;
            for (int i = 0; i < columns.size() && found < 0; ++i)
                if (columns.at(i).Name.compare(name, Qt::CaseInsensitive) == 0) found = i;
            if (found < 0)
                throw EReportError(
                    QStringLiteral("The column %1 is not in the report's query").arg(name));
            at << found;
        }
        detail << at;
    }
    TReportData data;
    data.Title = file.Title;
    data.Headings = file.Headings;
    QVector<QVariant> row;
    while (s.Fetch()) {
        s.TakeRow(row);
        if (!selection.Matches(row)) continue;
        ++data.Records;
        for (const QVector<int>& line : detail) {
            QStringList texts;
            for (int i : line) texts << Text(row.at(i));
            data.Lines << texts;
        }
    }
    return data;
}
