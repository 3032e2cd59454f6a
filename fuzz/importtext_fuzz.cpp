// A text file as the import's preview and run read it: the line-end guess,
// the preview's records, then every record cut into values by the delimited,
// fixed or HTML splitter. The first 16 bytes choose the layout (as a saved
// setting would), the rest is the file.
#include <cstdint>

#include "admin/importexport/importsource.h"
#include "admin/importexport/textrecords.h"
#include "admin/importexport/textsource.h"
#include "fuzz/fuzzinput.h"

namespace {

constexpr int kLayoutBytes = 16;

TTextLayout LayoutOf(const uint8_t* b) {
    static const int formats[] = {0, 1, 4};
    TTextLayout layout;
    layout.format = formats[b[0] % 3];
    layout.records.mode = b[1] % 5;
    layout.records.other = QString::fromLatin1(reinterpret_cast<const char*>(b + 2), b[1] / 5 % 6);
    layout.records.recordLength = b[7];
    layout.separators.clear();
    const QString separators = QStringLiteral(",; \t|");
    for (int i = 0; i < separators.size(); ++i)
        if (b[8] & (1 << i)) layout.separators += separators[i];
    layout.delimiter = b[9] % 3 == 0 ? u'"' : b[9] % 3 == 1 ? u'\'' : QChar();
    layout.dosText = b[10] & 1;
    for (int i = 11; i + 1 < kLayoutBytes; i += 2)
        layout.columns << TFixedColumn{b[i] % 64, b[i + 1] % 64};
    return layout;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < size_t(kLayoutBytes)) return 0;
    const TTextLayout layout = LayoutOf(data);
    const QString path = fuzz::ScratchFile(
        "import.txt", fuzz::Bytes(data + kLayoutBytes, size - size_t(kLayoutBytes)));
    TTextSource preview;
    if (preview.Open(path, layout.dosText)) {
        GuessRecordSeparator(preview);
        preview.Rewind();
        ReadFileRecords(preview, 1 + data[10] / 2 % 4, layout.records);
    }
    try {
        TTextImportSource source(path, layout);
        source.Estimate();
        QStringList values;
        while (source.Next(values)) {
        }
    } catch (const EImportRead&) {
    }
    return 0;
}
