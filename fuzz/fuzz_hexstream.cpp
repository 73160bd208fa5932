/*
 * libFuzzer entry that hands each input to FuzzHexStream and always returns 0.
 */
#include "decoders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzHexStream(data, size);
    return 0;
}
