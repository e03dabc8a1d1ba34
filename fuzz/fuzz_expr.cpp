// The bytes as an expression: generated into a new double variable on a
// small dataset, and displayed.
#include <string>

#include "harness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_engine_start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A typed line has no line ends or NULs in it.
    std::string text(reinterpret_cast<const char*>(data), size);
    for (char& c : text)
        if (c == '\n' || c == '\r' || c == 0) c = ' ';
    fuzz_input input;
    fuzz_small_dataset();
    fuzz_run("generate double z = " + text);
    fuzz_run("display " + text);
    return 0;
}
