// The libFuzzer entry of one fuzz program; ZELT_FUZZ_ENTRY names its target function.
#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return zelt::fuzz::ZELT_FUZZ_ENTRY(data, size);
}
