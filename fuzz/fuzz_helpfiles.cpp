// The bytes as a key file of the search index and as an ovtx file: searched
// with each matching mode, converted to HTML, TeX in both forms and text,
// and shown as a help file.
#include "harness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_engine_start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_input input;
    fuzz_write_file("input.key", data, size);
    fuzz_run("lookup regression linear-model r(111), using(./input.key)");
    fuzz_run("lookup the, using(./input.key) or exact historical nodetail noseparate");
    fuzz_run("lookup a, using(./input.key) entry qj");
    fuzz_run("lookup a, using(./input.key) author class(faq)");
    fuzz_write_file("input.ovtx", data, size);
    fuzz_run("log html input, replace yebf whbf");
    fuzz_run("log webhtml input web.html, replace");
    fuzz_run("log texman input, replace links");
    fuzz_run("log texman input book.tex, replace book ll(40)");
    fuzz_run("log translate input plain.log, replace ll(255)");
    fuzz_write_file("input.ovhlp", data, size);
    fuzz_run("chelp input");
    return 0;
}
