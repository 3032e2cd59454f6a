// A dBase, FoxPro or Visual FoxPro table with its memo file, read record by
// record as the import reads it. Input: the table, kNextFile, the memo file
// (written under both memo extensions).
#include <cstdint>

#include "fuzz/fuzzinput.h"
#include "platform/dbf/dbfreader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray memo = fuzz::Part(data, size, 1);
    fuzz::ScratchFile("table.dbt", memo);
    fuzz::ScratchFile("table.fpt", memo);
    try {
        TDbfReader reader(fuzz::ScratchFile("table.dbf", fuzz::Part(data, size, 0)));
        reader.RecordCount();
        while (reader.Next())
            for (int i = 0; i < reader.FieldCount(); ++i)
                if (!reader.IsNull(i)) reader.Text(i);
    } catch (const ETableRead&) {
    }
    return 0;
}
