// The screen designer's layout file of a window, as the window reads it
// before it applies it.
#include <cstdint>

#include "fuzz/fuzzinput.h"
#include "platform/designer/formlayout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        const TFormLayout layout =
            ReadFormLayout(fuzz::ScratchFile("CallEntry.sfm", fuzz::Bytes(data, size)));
        for (const TDesignedControl& c : layout.Controls) layout.Find(c.Name);
    } catch (const ELayoutFile&) {
    }
    return 0;
}
