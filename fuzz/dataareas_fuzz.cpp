// The data-area file "quendata.ini" as the login reads it.
#include <cstdint>
#include <stdexcept>

#include "framework/login/dataareas.h"
#include "fuzz/fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        ReadDataAreaFile(fuzz::ScratchFile("quendata.ini", fuzz::Bytes(data, size)));
    } catch (const std::runtime_error&) {
    }
    return 0;
}
