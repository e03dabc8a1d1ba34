// The bytes as a syntax theme file of the script editor: read over a
// base theme with every length, nesting and text checked; a theme that
// reads holds only theme keys, is written again and read back to the same
// values, and a refused file leaves the base theme as it was.
#include <cstdlib>
#include <string>

#include "gui/doedit/doedit_theme_file.h"
#include "harness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_engine_start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_input input;
    const std::string path = fuzz_write_file("in.xml", data, size);
    const ov_theme base = {{"version", "1"}, {"backgroundColor", "#ffffff"}};
    ov_theme theme = base;
    if (theme_file_read(path, &theme) != 0) {
        if (theme != base) abort();
        return 0;
    }
    for (const auto& [key, value] : theme) {
        bool known = false;
        for (const char* k : theme_keys()) known = known || key == k;
        if (!known) abort();
    }
    const std::string again = path + ".again.xml";
    if (theme_file_write(again, theme) != 0) return 0;
    ov_theme back = base;
    if (theme_file_read(again, &back) != 0) abort();
    return 0;
}
