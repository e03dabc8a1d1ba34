// The bytes as a graph file played by _asis use (whole) and by graph7
// using (fitted into a panel), with the header's version and byte order
// as the input gives them and forced to the old format: whatever the
// records hold, nothing is read past the file or a text buffer.
#include <string>

#include "harness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_engine_start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_input input;
    fuzz_write_file("fz.gph", data, size);
    fuzz_run("_asis use fz.gph");
    fuzz_run("graph7 using fz.gph fz.gph, margin(10)");
    if (size >= 4) {
        // The same records under the old formats of graph7 using.
        std::string b(reinterpret_cast<const char*>(data), size);
        b[0] = static_cast<char>(129);
        b[1] = static_cast<char>(132);
        for (char v : {'\1', '\10'}) {
            b[2] = v;
            fuzz_write_file("fz_old.gph", reinterpret_cast<const uint8_t*>(b.data()), b.size());
            fuzz_run("graph7 using fz_old.gph");
        }
    }
    return 0;
}
