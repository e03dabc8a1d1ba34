// The bytes as the text of a do-file, run on a small dataset.
#include "harness.h"

namespace {
// Five observations of a double with a missing value, an int, a byte and a
// string, and a value label.
const char* const setup[] = {
    "set obs 5",
    "generate double x = _n / 4",
    "replace x = . in 3",
    "generate int i = _n * 100 - 250",
    "generate byte b = _n > 2",
    "generate str4 s = \"ab\"",
    "replace s = \"z\" in 2",
};
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_engine_start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_input input;
    for (const char* line : setup) fuzz_run(line);
    fuzz_write_file("input.do", data, size);
    fuzz_run("do input.do");
    return 0;
}
