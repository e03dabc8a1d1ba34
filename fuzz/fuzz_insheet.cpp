// The bytes as delimited text: read with the delimiter and headings decided
// from the data, then with each delimiter and heading choice given, listed
// and saved; then by import delimited's reader, on the path insheet takes
// and on the splitter's under its options.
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
    fuzz_run("_import_delimited using input.csv");
    fuzz_run("_import_delimited using input.csv, bindquote(strict) rows(2 40) encoding(UTF-8)");
    fuzz_run("_import_delimited using input.csv, delimiter(`\"|;\"', collapse) stripquote(no) stringcols(1) numericcols(2)");
    fuzz_run("_import_delimited using input.csv, delimiter(\";;\", asstring) bindquote(nobind) namesrow(2) cols(2 -1)");
    fuzz_run("_import_delimited using input.csv, stripquote(yes) encoding(ISO-8859-1) case(upper)");
    fuzz_run("_import_delimited using input.csv, encoding(UTF-16)");
    return 0;
}
