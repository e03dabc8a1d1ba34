// The bytes as a dataset file: described, loaded whole, listed and saved
// back, then loaded again by a varlist and with if and in.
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
    fuzz_write_file("input.dta", data, size);
    fuzz_run("describe using input.dta");
    fuzz_run("use in 2/-1 using input.dta, clear");
    if (fuzz_run("use input.dta, clear") == 0 && ds_K > 0) {
        const std::string first = fuzz_var_name(1), last = fuzz_var_name(ds_K);
        fuzz_run("list in 1/3");
        fuzz_run("save copy.dta, replace");
        if (!first.empty() && !last.empty()) {
            fuzz_run("use " + last + " " + first + " using input.dta, clear");
            fuzz_run("use " + first + " if _n != 2 in 1/4 using input.dta, clear");
        }
    }
    return 0;
}
