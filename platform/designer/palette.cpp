/*
 * Holds the fixed table of palette pages and the kinds on each. The table is built once, on the
 * first call to PalettePages, and the lookups below search it.
 */
#include "platform/designer/palette.h"

const QList<TPalettePage>& PalettePages() {
    static const QList<TPalettePage> pages = {
        {QStringLiteral("Standard"), {QStringLiteral("TLabel"), QStringLiteral("TPanel")}},
        {QStringLiteral("Data Controls"),
         {QStringLiteral("TDBText"), QStringLiteral("TDBEdit"), QStringLiteral("TDBMemo"),
          QStringLiteral("TDBImage"), QStringLiteral("TDBListBox"), QStringLiteral("TDBComboBox"),
          QStringLiteral("TDBCheckBox"), QStringLiteral("TDBLookupListBox"),
          QStringLiteral("TDBLookupCombobox"), QStringLiteral("TDBRichEdit"),
          QStringLiteral("TOvcDbDateEdit"), QStringLiteral("TOvcDbTimeEdit")}},
        {QStringLiteral("Additional"),
         {QStringLiteral("TImage"), QStringLiteral("TShape"), QStringLiteral("TBevel"),
          QStringLiteral("TSplitter"), QStringLiteral("TStaticText")}},
        {QStringLiteral("Win32"), {QStringLiteral("TPageControl"), QStringLiteral("TStatusBar")}}};
    return pages;
}

bool IsPaletteKind(const QString& kind) {
    for (const TPalettePage& page : PalettePages())
        if (page.Kinds.contains(kind)) return true;
    return false;
}

// This depends on "Data Controls" being the second page, at index 1. Reordering the pages changes
// which kinds count as data controls.
bool IsDataControlKind(const QString& kind) { return PalettePages().at(1).Kinds.contains(kind); }

QString UniqueControlName(const QString& kind, const QSet<QString>& taken) {
    // "TDBEdit" becomes the stem "DBEdit". A kind without a leading T is used as it stands.
    const QString stem = kind.startsWith(QLatin1Char('T')) ? kind.mid(1) : kind;
    // Counts up from 1 and returns the first name not yet taken, so gaps are filled first. Taken
    // {"DBEdit1","DBEdit2"} gives "DBEdit3", and taken {"DBEdit2"} gives "DBEdit1".
    for (int n = 1;; ++n) {
        const QString name = stem + QString::number(n);
        if (!taken.contains(name)) return name;
    }
}
