// The bytes as a text data file and as a dictionary: an infile dictionary
// with its data after the closing brace (also with records of a fixed
// length and as EBCDIC), an infix dictionary, fixed columns and words read
// by infix and free-format infile, each listed when it reads.
#include <string>

#include "data/dataset.h"
#include "harness.h"

namespace {

void read_and_list(const std::string& line)
{
    if (fuzz_run(line) == 0 && ds_K > 0) fuzz_run("list in 1/3");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_engine_start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_input input;
    fuzz_write_file("input.dct", data, size);
    fuzz_write_file("input.raw", data, size);
    read_and_list("infile using input.dct, clear automatic");
    read_and_list("infile using input.dct, using(input.raw) ebcdic clear");
    read_and_list("infix using input.dct, clear");
    read_and_list("infix 2 lines str a 1-3 b 4-5 2:c 1-2 / d 3 using input.raw, clear");
    read_and_list("infix 2 first x1-x4 1-8 str s 9-2100 using input.raw in 2/5, clear");
    read_and_list("infile a str5 b c:lbl _skip(2) strL d using input.raw, automatic clear");
    read_and_list("infile a b using input.raw, byvariable(3) clear");
    read_and_list("infile a b using input.raw, pipe clear");
    read_and_list("version 12: infile str244 a b using input.raw, clear");
    return 0;
}
