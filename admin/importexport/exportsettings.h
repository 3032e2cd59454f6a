// What an export writes: the wizard's choices, as the run and the preview
// read them.
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

enum class TExportFormat {
    Delimited = 0,
    Fixed = 1,
    HtmlTags = 2,
    HtmlPage = 3,
    Paradox = 4,
    DBase = 5
};

struct TExportSettings {
    TExportFormat format = TExportFormat::Delimited;
    QStringList fields;         // the selected fields, in output order
    QMap<QString, int> widths;  // fixed format: characters per field (default: its size)
    QChar separator = u',';
    QChar delimiter = u'"';
    bool noDelimiter = false;  // "None" chosen as the string delimiter
    bool quoting = true;       // delimited format with a delimiter (UpdateQuoting)
    bool exportFldNames = false;
    bool exportHtmlFldNames = true;
    bool exportHtmlTableName = false;
    QString htmlTitle;
    QString htmlTemplate;       // file name of a page whose <BODY attributes are used
    int recFieldSeparator = 0;  // 0 CRLF, 1 CR, 2 LF, 3 recSepOther
    QString recSepOther = QStringLiteral(" ");
    bool oemConvert = false;  // text files in code page 850 instead of UTF-8
    bool upper = false;
    bool lower = false;
    int startingLine = 1;
    int maxLines = 0;  // 0: every record
    // The format characters: dateFormat and timeFormat follow from the
    // others through RebuildFormats().
    int dateOrder = 0;  // 0 DMY, 1 MDY, 2 YMD, 3 YDM, 4 MYD, 5 DYM
    bool leadingZeroes = true;
    bool fourDigits = true;
    QChar dateSeparator = u'/';
    QChar timeSeparator = u':';
    QChar decimalSeparator = u'.';
    QString dateFormat = QStringLiteral("dd/MM/yyyy");
    QString timeFormat = QStringLiteral("hh:mm:ss");

    bool IsText() const { return int(format) <= int(TExportFormat::HtmlPage); }
    bool ExportAll() const { return maxLines == 0; }
    QString RecordSeparator() const;
    // dateFormat and timeFormat from the format characters and options.
    void RebuildFormats();
    void UpdateQuoting() { quoting = format == TExportFormat::Delimited && !noDelimiter; }
};

// The date order a new setting starts with: 0 when the system's short date
// format starts with the day, else 1.
int SystemDateOrder();
