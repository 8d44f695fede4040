// One ALTO file through its reader and the writers (see markup_fuzz.h).
#include "engine/alto_reader.h"
#include "fuzz/markup_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzMarkupReader(data, size, engine::ReadAltoMemory);
}
