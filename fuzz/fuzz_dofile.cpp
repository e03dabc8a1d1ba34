// The bytes as the text of a do-file, run on a small dataset.
#include "harness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_engine_start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_input input;
    fuzz_small_dataset();
    fuzz_write_file("input.do", data, size);
    fuzz_run("do input.do");
    return 0;
}
