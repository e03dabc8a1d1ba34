// The bytes as a preference set of the desktop program: read with every
// length and nesting checked, and when they read as one, written again and
// read back, which must give at most the entries read (the writer leaves
// out what XML cannot carry, and a key given twice is kept once).
#include <cstdlib>
#include <string>
#include <vector>

#include "gui/shell/prefs_plist.h"
#include "harness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_engine_start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_input input;
    const std::string path = fuzz_write_file("in.plist", data, size);
    std::vector<prefs_entry> entries;
    if (prefs_set_read(path, &entries) != 0) return 0;
    const std::string again = path + ".again.plist";
    if (prefs_set_write(again, entries) != 0) abort();
    std::vector<prefs_entry> back;
    if (prefs_set_read(again, &back) != 0 || back.size() > entries.size()) abort();
    return 0;
}
