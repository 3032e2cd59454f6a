// An Access database file as the import reads it: its tables listed, then
// the records of each (at most three tables) read whole. The library that
// reads the file runs in a child process, so what is checked here is that
// whatever the child meets reaches the caller as a refusal.
#include <cstdint>

#include "fuzz/fuzzinput.h"
#include "platform/dbf/accessreader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = fuzz::ScratchFile("data.mdb", fuzz::Bytes(data, size));
    try {
        const QStringList tables = ListAccessTables(path);
        for (const QString& table : tables.mid(0, 3)) {
            try {
                const auto reader = OpenAccessTable(path, table);
                while (reader->Next())
                    for (int i = 0; i < reader->FieldCount(); ++i)
                        if (!reader->IsNull(i)) reader->Text(i);
            } catch (const ETableRead&) {
            }
        }
    } catch (const ETableRead&) {
    }
    return 0;
}
