// The bands of a read report, in the order they print: group headers and
// footers, detail lines, subreport lines, the summary. A report may hold
// millions of them, so only the last few hundred added are kept in memory:
// the others go to a temporary file (gone once the last copy is), from
// which a page's bands are read back when it is painted. Copies share
// their bands; one copy is used by one thread at a time.
//
//   TReportBands bands;
//   bands.Add(band);                                   // while the report is read
//   QVector<TReportBand> page = bands.Range(120, 60);  // bands 120 to 179
#pragma once

#include <QStringList>
#include <QVector>
#include <memory>

struct TReportBand {
    enum Kind { GroupHeader, Detail, GroupFooter, SubHeadings, SubDetail, SubFooter, Summary };
    Kind Type = Detail;
    int Level = 0;      // the group's depth (0 outermost); a subreport's number
    QStringList Texts;  // the cells of a line; the one text of the others
    friend bool operator==(const TReportBand&, const TReportBand&) = default;
};

class TReportBands {
public:
    TReportBands();
    // Throws EReportError when the temporary file cannot be written.
    void Add(TReportBand band);
    TReportBands& operator<<(TReportBand band) {
        Add(std::move(band));
        return *this;
    }
    qsizetype Size() const;
    bool IsEmpty() const { return Size() == 0; }
    // The most cells of one line (detail, subreport headings and detail).
    int Cells() const;
    // The bands from `from`, at most `count` of them (EReportError when the
    // temporary file cannot be read).
    QVector<TReportBand> Range(qsizetype from, qsizetype count) const;
    QVector<TReportBand> All() const { return Range(0, Size()); }
    // How many bands are in memory now: the last ones added and those read
    // back last, never more than a few hundred however many there are.
    qsizetype Held() const;

private:
    struct State;
    std::shared_ptr<State> d;
};
