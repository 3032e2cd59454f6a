// A Paradox table with its memo file, read record by record as the import
// reads it. Input: the table, kNextFile, the memo file.
#include <cstdint>

#include "fuzz/fuzzinput.h"
#include "platform/dbf/paradoxreader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ScratchFile("table.mb", fuzz::Part(data, size, 1));
    try {
        const auto reader =
            OpenParadoxTable(fuzz::ScratchFile("table.db", fuzz::Part(data, size, 0)));
        reader->RecordCount();
        while (reader->Next())
            for (int i = 0; i < reader->FieldCount(); ++i)
                if (!reader->IsNull(i)) reader->Text(i);
    } catch (const ETableRead&) {
    }
    return 0;
}
