// A report file as a report run reads it before any statement: the file
// with the check of its statements for every database kind (what
// LoadReportFile does), its record selection, its formulas and the
// templates filled from them.
#include <cstdint>

#include "framework/sql/reportquery.h"
#include "fuzz/fuzzinput.h"
#include "platform/report/reportdata.h"
#include "platform/report/reporterror.h"
#include "platform/report/reportfile.h"
#include "platform/report/reporttemplate.h"
#include "platform/report/selection.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TReportFile file;
    try {
        file = LoadReportFile(fuzz::ScratchFile("report.qxr", fuzz::Bytes(data, size)));
    } catch (const EReportError&) {
        return 0;
    }
    try {
        CheckSelection(file);
    } catch (const ESelectionError&) {
    }
    const auto value = [&](const QString& ref) -> QString {
        if (ref.startsWith(QLatin1Char('@'))) {
            try {
                return FormulaValue(file.Formula(ref.mid(1)));
            } catch (const EReportError&) {
                return QString();
            }
        }
        return ReferencedColumn(ref);
    };
    for (const QString& line : file.PageHeader) FillTemplate(line, value);
    for (const QStringList& line : file.Detail)
        for (const QString& text : line) FillTemplate(text, value);
    for (const TReportGroup& g : file.Groups) {
        ReferencedColumn(g.By);
        FillTemplate(g.Header, value);
        FillTemplate(g.Footer, value);
    }
    for (const QString& line : file.Summary) FillTemplate(line, value);
    for (const TSubreport& s : file.Subreports) FillTemplate(s.Footer, value);
    return 0;
}
