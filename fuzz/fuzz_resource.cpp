// The bytes as a resource file of interface texts (read into a table, every
// key then looked up and its text checked to hold no more than the line
// gave) and as a file to convert: from UTF-8 to Latin-1 and from Shift-JIS
// to UTF-16, in small chunks so that sequences split across them, where
// the only answers are done (0) or stopped at an invalid character (-1).
#include <cstdlib>
#include <string>

#include "harness.h"
#include "unicode/encoding_conv.h"
#include "unicode/loc_tables.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_engine_start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_input input;
    const std::string path = fuzz_write_file("in.resource", data, size);
    loc_table table;
    loc_read_resource_file(path.c_str(), &table);
    for (const auto& [key, text] : table)
        if (key.size() + text.size() > size) abort();

    const std::string out = path + ".out";
    const int a = u8_fileconv(path.c_str(), "utf-8", "stop", out.c_str(), "latin1", "stop", 1, 16);
    const int b = u8_fileconv(path.c_str(), "shift_jis", "stop", out.c_str(), "utf-16", "escape", -1, 16);
    if ((a != 0 && a != -1) || (b != 0 && b != -1)) abort();
    return 0;
}
