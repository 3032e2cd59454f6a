/*
 * Runs a catalogue report in a fixed order while the caller supplies the interactive steps through
 * TRunSteps, and checks the names a report file may be edited or stored under. RunCatalogueReport
 * checks that the file exists, asks for the filter only when the report has filter rows, and loads
 * the file. PrepareReportFile then puts the filter into the file's selection and formulas before
 * output is chosen, audited and written. Problems reach the user as EReportRun with a fixed
 * message.
 */
#include "client/reports/reportrun.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "framework/sql/reportquery.h"
#include "platform/report/reporterror.h"
#include "platform/report/reportfile.h"
#include "platform/report/reporttemplate.h"
#include "platform/report/selection.h"

namespace {

const char* const kNotFound = "Report file not found - cannot run report";
const char* const kBadFilter = "Error in filter query - cannot run report";

}  // namespace

QString ComposeSelection(const QString& own, const QString& filter, bool replace) {
    // Example: own "{A.x} = 1" with filter "{B.y} > 2" appended gives "({A.x} = 1)\n AND \n({B.y}
    // > 2)"; with replace it gives only "({B.y} > 2)"; with both empty the selection is empty.
    QString selection = replace ? QString() : own.trimmed();
    if (!selection.isEmpty()) {
        selection = QLatin1Char('(') + selection + QLatin1Char(')');
        if (!filter.isEmpty()) selection += QStringLiteral("\n AND \n");
    }
    if (!filter.isEmpty()) selection += QLatin1Char('(') + filter + QLatin1Char(')');
    return selection;
}

void PrepareReportFile(TReportFile& file, const TCatalogueReport& report,
                       const TFilterResult& filter) {
    // The formula is set first so that the check below can read it back through Formula.
    file.SetFormula(QStringLiteral("selecttext"), QuotedFormulaText(filter.Text));
    file.Selection = ComposeSelection(file.Selection, filter.Formula,
                                      report.ReplaceAppend == QLatin1String("R"));
    try {
        // Constructing TSelection parses the selection and FormulaValue parses the text formula;
        // an EReportError from either becomes the user message, and the title is set only when
        // both pass.
        TSelection check(file.Selection);
        FormulaValue(file.Formula(QStringLiteral("selecttext")));
    } catch (const EReportError&) {
        throw EReportRun(QString::fromLatin1(kBadFilter));
    }
    file.Title = report.Description;
}

void RunCatalogueReport(THdbc& db, const TCatalogueReport& report, const QString& folder,
                        const TRunSteps& steps) {
    // A fresh result on each run, so a report without filter rows runs with an empty formula and
    // text.
    TFilterResult filter;
    // Plain concatenation: any separator between the two must already be part of folder.
    const QString path = folder + report.FileName;
    if (report.FileName.isEmpty() || !QFileInfo(path).isFile())
        throw EReportRun(QString::fromLatin1(kNotFound));
    // A cancelled prompt returns before the file is loaded and before anything is audited.
    if (FilterRowCount(db, report.Code) > 0 && !steps.AskFilter(report, filter)) return;
    TReportFile file = LoadReportFile(path);
    PrepareReportFile(file, report, filter);
    // The audit line is written whatever ChooseOutput answered; only Output depends on the answer.
    const bool confirmed = steps.ChooseOutput(report);
    steps.Audit(QStringLiteral("User ran report ") + report.Description);
    if (confirmed) steps.Output(file);
}

QString EditableReportFile(const QString& folder, const QString& fileName) {
    const QString name = fileName.trimmed();
    // Refuses an empty name, an absolute path, any ".." segment (split on either slash) and any
    // other extension, all before the disk is touched.
    if (name.isEmpty() || QDir::isAbsolutePath(name) ||
        name.split(QRegularExpression(QStringLiteral("[/\\\\]"))).contains(QStringLiteral("..")) ||
        !name.endsWith(QLatin1String(".qxr"), Qt::CaseInsensitive))
        throw EReportRun(
            QStringLiteral("Only a report file (.qxr) inside the reports folder can be opened"));
    const QString path = folder + name;
    if (!QFileInfo(path).isFile()) throw EReportRun(QString::fromLatin1(kNotFound));
    return path;
}

QString StoredReportName(const QString& folder, const QString& chosenFile) {
    // Canonical paths resolve links, "." and ".." and come back empty for a path that does not
    // exist, which the check below refuses.
    const QString base = QDir(folder).canonicalPath();
    const QString file = QFileInfo(chosenFile).canonicalFilePath();
    // The added "/" keeps a sibling such as "reports2" from passing as being inside "reports".
    if (base.isEmpty() || file.isEmpty() || !file.startsWith(base + QLatin1Char('/')))
        throw EReportRun(
            QStringLiteral("The report file must be inside the reports folder %1").arg(folder));
    // The stored name is whatever follows the base and its slash, written with the forward slashes
    // that canonical paths use.
    return file.mid(base.size() + 1);
}
