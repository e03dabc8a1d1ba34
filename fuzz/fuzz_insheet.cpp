// The bytes as delimited text: read with the delimiter and headings decided
// from the data, then with each delimiter and heading choice given, listed
// and saved.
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
    fuzz_write_file("input.csv", data, size);
    if (fuzz_run("insheet using input.csv, clear") == 0 && ds_K > 0) {
        fuzz_run("list in 1/3");
        fuzz_run("save copy.dta, replace");
    }
    fuzz_run("insheet using input.csv, clear comma names case");
    fuzz_run("insheet using input.csv, clear tab nonames double");
    fuzz_run("insheet a b c using input.csv, clear delimiter(;)");
    fuzz_run("version 6: insheet using input.csv, clear");
    return 0;
}
