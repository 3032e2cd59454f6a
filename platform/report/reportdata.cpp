/*
 * Turns a report query's rows into bands and page text. ReadReport fetches each row, keeps those
 * the selection matches and feeds them to a TReader, which resolves template column names to
 * indices once in Start, then in Add detects group breaks, writes group footers and headers, keeps
 * running totals and adds detail and subreport bands to the TReportData. When subreport rows come
 * through a callback, records are gathered in batches and each batch's subreport rows are fetched
 * before its records are added.
 */
#include "platform/report/reportdata.h"

#include <QDateTime>
#include <QSet>
#include <cmath>

#include "platform/odbc/hstmt.h"
#include "platform/report/reporterror.h"
#include "platform/report/reportfile.h"
#include "platform/report/reporttemplate.h"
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

QVector<QString> ColumnNames(THstmt& s) {
    QVector<QString> names;
    for (int i = 0; i < s.ColumnCount(); ++i) names << s.ColumnInfo(i).name;
    return names;
}

int Find(const QVector<QString>& columns, const QString& reference) {
    const QString name = ReferencedColumn(reference);
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

int Need(const QVector<QString>& columns, const QString& reference) {
    const int at = Find(columns, reference);
    if (at < 0)
        throw EReportError(QStringLiteral("The column %1 is not in the report's query")
                               .arg(ReferencedColumn(reference)));
    return at;
}

// One index list per detail line; the first name not in the query throws.
QVector<QVector<int>> DetailColumns(const QVector<QString>& columns,
                                    const QList<QStringList>& detail) {
    QVector<QVector<int>> out;
    for (const QStringList& line : detail) {
        QVector<int> at;
        for (const QString& name : line) at << Need(columns, name);
        out << at;
    }
    return out;
}

QString SumText(double v) {
    // Within 1e-9 of a whole number prints as an integer, so 12.0000000001 gives "12"; otherwise
    // two decimals, 3.14159 giving "3.14".
    if (std::fabs(v - std::round(v)) < 1e-9) return QString::number(qint64(std::llround(v)));
    return QString::number(v, 'f', 2);
}

// Counts and sums of the records since a place in the report began.
struct TTotals {
    int Count = 0;
    QHash<int, double> Sums;
    void Add(const QVector<QVariant>& row, const QVector<int>& summed) {
        // Every record is counted, but a null value adds nothing to its column's sum.
        ++Count;
        for (int c : summed) {
            const QVariant& v = row.at(c);
            if (!v.isNull()) Sums[c] += v.toDouble();
        }
    }
};

// The columns a set of templates sums ("{sum:TABLE.column}").
QVector<int> SummedColumns(const QVector<QString>& columns, const QStringList& templates) {
    QVector<int> out;
    for (const QString& t : templates)
        FillTemplate(t, [&](const QString& ref) {
            if (ref.startsWith(QLatin1String("sum:"), Qt::CaseInsensitive)) {
                const int c = Need(columns, ref.mid(4));
                // Each summed column is listed once, however many templates name it; a missing
                // column throws now rather than while the report is read.
                if (!out.contains(c)) out << c;
            }
            return QString();
        });
    return out;
}

QString LinkKey(const QVector<QVariant>& row, const QVector<int>& columns) {
    QString key;
    // Values are trimmed so padded and unpadded forms of one key match, and each is ended by 0x1f
    // so ("a","bc") and ("ab","c") give different keys.
    for (int c : columns) key += ReportText(row.at(c)).trimmed() + QChar(0x1f);
    return key;
}

class TReader {
public:
    TReader(const TReportFile& file, const TReadOptions& options, TReportData& data)
        : file_(file), options_(options), data_(data) {}

    // Must run before the first Add: it fixes every column index the reader uses and fills the
    // page header, which can use formulas only since no record is at hand.
    void Start(const QVector<QString>& columns) {
        columns_ = columns;
        detail_ = DetailColumns(columns, file_.Detail);
        QStringList templates = file_.Summary;
        for (const TReportGroup& g : file_.Groups) {
            groupColumns_ << Need(columns, g.By);
            templates << g.Header << g.Footer;
        }
        summed_ = SummedColumns(columns, templates);
        groupTotals_.resize(file_.Groups.size());
        for (int i = 0; i < file_.Subreports.size(); ++i) {
            const TSubreport& sub = file_.Subreports.at(i);
            Sub s;
            for (const auto& link : sub.Link) s.Main << Need(columns, link.second);
            subs_ << s;
            // With a callback the rows arrive per batch in ReadLinked, so only a placeholder is
            // kept and column lookup waits for the first batch.
            if (options_.ReadLinked) {
                subRows_ << TSubreportRows();
                continue;
            }
            if (i >= options_.Subreports.size())
                throw EReportError(QStringLiteral("The subreport %1 was not read").arg(i + 1));
            subRows_ << options_.Subreports.at(i);
            Columns(i);
        }
        for (const QString& line : file_.PageHeader)
            data_.PageHeader << FillTemplate(line,
                                             [&](const QString& ref) { return Formula(ref); });
    }

    void Add(const QVector<QVariant>& row) {
        int changed = 0;
        if (started_) {
            changed = groupColumns_.size();
            // The first group whose key text differs decides: it and every group inside it change.
            // With groups by region and city, a new city in the same region gives changed = 1; no
            // difference leaves changed at the group count, so nothing closes or opens. The first
            // record keeps changed at 0 and opens every group.
            for (int g = 0; g < groupColumns_.size(); ++g)
                if (ReportText(row.at(groupColumns_.at(g))) != groupKeys_.at(g)) {
                    changed = g;
                    break;
                }
            // Footers close with last_, the previous record, before last_ is replaced below.
            CloseGroups(changed);
        }
        groupKeys_.resize(groupColumns_.size());
        for (int g = changed; g < groupColumns_.size(); ++g) {
            groupKeys_[g] = ReportText(row.at(groupColumns_.at(g)));
            // Reset before the record is added below, so a new group's totals start with its first
            // record.
            groupTotals_[g] = TTotals();
            if (!file_.Groups.at(g).Header.isEmpty())
                Band(TReportBand::GroupHeader, g, Fill(file_.Groups.at(g).Header, row, nullptr));
        }
        last_ = row;
        started_ = true;
        ++data_.Records;
        for (TTotals& t : groupTotals_) t.Add(row, summed_);
        all_.Add(row, summed_);
        for (const QVector<int>& line : detail_) {
            QStringList texts;
            texts.reserve(line.size());
            for (int i : line) texts << ReportText(row.at(i));
            TReportBand band;
            band.Texts = std::move(texts);
            data_.Bands << std::move(band);
        }
        for (int i = 0; i < subs_.size(); ++i) AddSubreport(i, row);
    }

    // Reads the subreports' rows for a batch of records about to be added.
    void ReadLinked(const QVector<QVector<QVariant>>& records) {
        for (int i = 0; i < subs_.size(); ++i) {
            QVector<QVector<QVariant>> links;
            QSet<QString> seen;
            for (const QVector<QVariant>& row : records) {
                // Each distinct link key is asked for once per batch, however many records share
                // it.
                if (seen.contains(LinkKey(row, subs_.at(i).Main))) continue;
                seen.insert(LinkKey(row, subs_.at(i).Main));
                QVector<QVariant> values;
                for (int c : subs_.at(i).Main) values << row.at(c);
                links << values;
            }
            // Replaces the previous batch's rows, so only the current batch's subreport rows are
            // held.
            subRows_[i] = options_.ReadLinked(i, links);
            if (!subs_.at(i).Ready) Columns(i);
        }
    }

    void Finish() {
        // Without any record there is no group to close, and the summary is filled from an empty
        // row, so its column references find no value.
        if (started_) CloseGroups(0);
        for (const QString& line : file_.Summary)
            Band(TReportBand::Summary, 0, Fill(line, last_, &all_));
    }

private:
    struct Sub {
        QVector<int> Main;
        QVector<QVector<int>> Detail;
        QVector<int> Summed;
        bool Ready = false;  // Detail and Summed found among the rows' columns
    };

    void Columns(int i) {
        Sub& s = subs_[i];
        const TSubreport& sub = file_.Subreports.at(i);
        s.Detail = DetailColumns(subRows_.at(i).Columns, sub.Detail);
        s.Summed = SummedColumns(subRows_.at(i).Columns, {sub.Footer});
        s.Ready = true;
    }

    QString Formula(const QString& ref) const {
        // Only "@name" references are formulas; for anything else a null text comes back.
        if (!ref.startsWith(QLatin1Char('@'))) return QString();
        const QString name = ref.mid(1).trimmed();
        if (!file_.HasFormula(name))
            throw EReportError(QStringLiteral("The report has no formula %1").arg(name));
        // A known formula always fills its place, an empty one with nothing.
        const QString value = FormulaValue(file_.Formula(name));
        return value.isNull() ? QStringLiteral("") : value;
    }

    QString Fill(const QString& text, const QVector<QVariant>& row, const TTotals* totals,
                 const QVector<QString>* columns = nullptr) const {
        const QVector<QString>& names = columns ? *columns : columns_;
        return FillTemplate(text, [&](const QString& ref) -> QString {
            if (ref.startsWith(QLatin1Char('@'))) return Formula(ref);
            if (totals && ref.compare(QLatin1String("count"), Qt::CaseInsensitive) == 0)
                return QString::number(totals->Count);
            if (totals && ref.startsWith(QLatin1String("sum:"), Qt::CaseInsensitive))
                return SumText(totals->Sums.value(Find(names, ref.mid(4))));
            const int c = Find(names, ref);
            // An unknown column, or an empty row such as the footer of a subreport without rows,
            // yields a null text.
            if (c < 0 || c >= row.size()) return QString();
            const QString v = ReportText(row.at(c));
            return v.isNull() ? QStringLiteral("") : v;
        });
    }

    void Band(TReportBand::Kind kind, int level, const QString& text) {
        TReportBand band;
        band.Type = kind;
        band.Level = level;
        band.Texts << text;
        data_.Bands << std::move(band);
    }

    void CloseGroups(int from) {
        // Innermost first, so footers nest inside their outer groups' footers.
        for (int g = groupColumns_.size() - 1; g >= from; --g)
            if (!file_.Groups.at(g).Footer.isEmpty())
                Band(TReportBand::GroupFooter, g,
                     Fill(file_.Groups.at(g).Footer, last_, &groupTotals_.at(g)));
    }

    void AddSubreport(int i, const QVector<QVariant>& row) {
        const Sub& s = subs_.at(i);
        const TSubreport& sub = file_.Subreports.at(i);
        const TSubreportRows& rows = subRows_.at(i);
        const auto found = rows.ByLink.constFind(LinkKey(row, s.Main));
        TTotals totals;
        // Headings print only above a record's actual subreport rows.
        if (found != rows.ByLink.constEnd() && !found->isEmpty()) {
            if (!sub.Headings.isEmpty()) {
                TReportBand h;
                h.Type = TReportBand::SubHeadings;
                h.Level = i;
                h.Texts = sub.Headings;
                data_.Bands << std::move(h);
            }
            for (const QVector<QVariant>& child : *found) {
                totals.Add(child, s.Summed);
                for (const QVector<int>& line : s.Detail) {
                    TReportBand d;
                    d.Type = TReportBand::SubDetail;
                    d.Level = i;
                    for (int c : line) d.Texts << ReportText(child.at(c));
                    data_.Bands << std::move(d);
                }
            }
        }
        // The footer prints for every record, even one without subreport rows; then it is filled
        // from an empty row with a count of 0.
        if (!sub.Footer.isEmpty())
            Band(TReportBand::SubFooter, i,
                 Fill(sub.Footer,
                      found == rows.ByLink.constEnd() ? QVector<QVariant>() : found->first(),
                      &totals, &rows.Columns));
    }

    const TReportFile& file_;
    const TReadOptions& options_;
    TReportData& data_;
    QVector<QString> columns_;
    QVector<QVector<int>> detail_;
    QVector<int> groupColumns_;
    QVector<QString> groupKeys_;
    QVector<TTotals> groupTotals_;
    QVector<int> summed_;
    TTotals all_;
    QVector<Sub> subs_;
    QVector<TSubreportRows> subRows_;  // each subreport's rows for the records now added
    QVector<QVariant> last_;
    bool started_ = false;
};

}  // namespace

namespace {

// "yyyy-MM-dd", with " HH:mm" after it when a time is given, written digit
// by digit (this runs for every date of every record); a null string for a
// year of other than four digits, which the caller formats itself.
QString DateText(const QDate& d, const QTime* t) {
    // A year outside 1000 to 9999 returns a null text, which the callers format with toString
    // instead.
    if (d.year() < 1000 || d.year() > 9999) return QString();
    char text[16];
    const auto put = [&text](int at, int value, int width) {
        // Writes digits right to left, zero-padded: put(5, 7, 2) writes "07" at positions 5 and 6.
        for (int k = width - 1; k >= 0; --k, value /= 10) text[at + k] = char('0' + value % 10);
    };
    put(0, d.year(), 4);
    text[4] = '-';
    put(5, d.month(), 2);
    text[7] = '-';
    put(8, d.day(), 2);
    if (!t) return QString::fromLatin1(text, 10);
    text[10] = ' ';
    put(11, t->hour(), 2);
    text[13] = ':';
    put(14, t->minute(), 2);
    return QString::fromLatin1(text, 16);
}

}  // namespace

QString ReportText(const QVariant& v) {
    if (v.isNull()) return QString();
    switch (v.typeId()) {
        case QMetaType::QDateTime: {
            const QDateTime& dt = *static_cast<const QDateTime*>(v.constData());
            const QTime time = dt.time();
            // A time of exactly midnight is taken as a date without a time.
            const bool midnight = time == QTime(0, 0);
            const QString text = DateText(dt.date(), midnight ? nullptr : &time);
            if (!text.isNull()) return text;
            return dt.toString(midnight ? QStringLiteral("yyyy-MM-dd")
                                        : QStringLiteral("yyyy-MM-dd HH:mm"));
        }
        case QMetaType::QDate: {
            const QDate& d = *static_cast<const QDate*>(v.constData());
            const QString text = DateText(d, nullptr);
            return text.isNull() ? d.toString(QStringLiteral("yyyy-MM-dd")) : text;
        }
        case QMetaType::Double:
            // 15 significant digits: 0.1 prints as "0.1" rather than its binary expansion.
            return QString::number(v.toDouble(), 'g', 15);
        default: {
            QString s = v.toString();
            while (!s.isEmpty() && s.back().isSpace()) s.chop(1);
            return s;
        }
    }
}

QVector<TSelectionColumn> SelectionColumns(THstmt& s) {
    QVector<TSelectionColumn> columns;
    for (int i = 0; i < s.ColumnCount(); ++i)
        columns.push_back({s.ColumnInfo(i).name, KindOf(s.ColumnInfo(i).kind)});
    return columns;
}

TSelection CheckSelection(const TReportFile& file) { return TSelection(file.Selection); }

TSubreportRows ReadSubreport(const TSubreport& sub, THstmt& s) {
    if (!s.HasResult()) throw EReportError(QStringLiteral("The subreport's query returns no rows"));
    TSubreportRows out;
    out.Columns = ColumnNames(s);
    QVector<int> link;
    // The link columns are looked up by the subreport side of each pair (first); the main side
    // (second) is resolved by TReader.
    for (const auto& pair : sub.Link) link << Need(out.Columns, pair.first);
    // The result is not kept: the call only throws early when a detail column is missing.
    DetailColumns(out.Columns, sub.Detail);
    QVector<QVariant> row;
    while (s.Fetch()) {
        s.TakeRow(row);
        out.ByLink[LinkKey(row, link)] << row;
    }
    return out;
}

TReportData ReadReport(const TReportFile& file, TSelection& selection, THstmt& s,
                       const TReadOptions& options) {
    if (!s.HasResult()) throw EReportError(QStringLiteral("The report's query returns no rows"));
    const QVector<QString> names = ColumnNames(s);
    // The selection is bound to this result's columns before any row is matched.
    selection.Bind(SelectionColumns(s));
    TReportData data;
    data.Title = file.Title;
    data.Headings = file.Headings;
    TReader reader(file, options, data);
    reader.Start(names);
    // Batching is used only when there are subreports and a callback to read their rows.
    const bool linked = !file.Subreports.isEmpty() && options.ReadLinked;
    QVector<QVector<QVariant>> batch;
    auto addBatch = [&] {
        if (batch.isEmpty()) return;
        // The linked rows must be read before the batch's records are added, because AddSubreport
        // looks them up for each record.
        reader.ReadLinked(batch);
        for (const QVector<QVariant>& record : batch) reader.Add(record);
        batch.clear();
    };
    QVector<QVariant> row;
    int read = 0;
    while (s.Fetch()) {
        s.TakeRow(row);
        // Checked every 100 fetched rows, matched or not; the count passed is the records added so
        // far, which in batch mode lags behind. A false answer cancels by throwing.
        if (options.Progress && ++read % 100 == 0 && !options.Progress(data.Records))
            throw EReportCancelled();
        if (!selection.Matches(row)) continue;
        if (!linked) {
            reader.Add(row);
            continue;
        }
        batch << row;
        if (batch.size() >= kLinkBatch) addBatch();
    }
    // Adds the last, partial batch before the groups are closed.
    addBatch();
    reader.Finish();
    return data;
}
