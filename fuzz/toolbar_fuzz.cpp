// A user's tool bar file, read over the delivered tool bar as the main
// window does when the user logs in.
#include <cstdint>

#include "client/main/toolbarlayout.h"
#include "fuzz/fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ScratchFile("ADMIN.INI", fuzz::Bytes(data, size));
    TToolbarLayout layout = DeliveredToolbarLayout();
    LoadToolbarLayout(fuzz::ScratchFolder(), QStringLiteral("ADMIN"), layout);
    return 0;
}
