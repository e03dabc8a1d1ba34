// The bytes as an .xpt transport file, and the same bytes as the formats.xpf
// beside it: described, loaded (with and without value labels, and its
// second member), listed, saved back as a transport file and loaded again.
#include <string>

#include "data/dataset.h"
#include "harness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_engine_start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_input input;
    fuzz_write_file("input.xpt", data, size);
    fuzz_write_file("formats.xpf", data, size);
    fuzz_run("fdadescribe input.xpt");
    fuzz_run("fdause input.xpt, clear member(second)");
    fuzz_run("fdause input.xpt, clear novallabels");
    if (fuzz_run("fdause input.xpt, clear") == 0 && ds_K > 0) {
        fuzz_run("list in 1/3");
        if (fuzz_run("fdasave copy.xpt, replace rename vallabfile(both)") == 0) fuzz_run("fdause copy.xpt, clear");
    }
    return 0;
}
