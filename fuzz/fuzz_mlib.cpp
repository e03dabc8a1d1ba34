// The bytes as a matrix-language library (also read as an object file):
// its directory listed by trelm describe using, then every member found by
// name loaded through the library search, and the object file too.
// A damaged header, directory or member must give the readers' own return
// codes; nothing read from the file may reach the machine unchecked.
#include <unistd.h>

#include <string>
#include <vector>

#include "harness.h"
#include "core/settings.h"
#include "core/strutil.h"
#include "trelm/vm/tlv_funcstore.h"
#include "trelm/vm/tlv_library.h"
#include "trelm/vm/tlv_objfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_engine_start();
    fuzz_input in;
    fuzz_write_file("lfuzz.mlib", data, size);
    fuzz_write_file("fz.mo", data, size);
    fuzz_run("trelm describe using lfuzz.mlib");
    str_lcopy(set_trelmlibs, "lfuzz", sizeof set_trelmlibs);
    set_trelmlibs_default = 0;
    fuzz_run("global S_ADO \".\"");
    std::vector<std::string> names;
    if (tl_mlib_dir* d = tl_mlib_dir_new()) {
        const int fd = tl_mlib_open(d, "lfuzz.mlib", TL_MLIB_QUIET, 0);
        if (fd >= 0) {
            for (int32_t i = 0; i < d->count && i < 8; ++i)
                if (!d->classes[i][0]) names.emplace_back(d->names[i]);
            close(fd);
        }
        tl_mlib_dir_free(d);
    }
    for (const auto& n : names) tl_autoload(nullptr, n.c_str());
    tl_autoload(nullptr, "fz");
    fuzz_run("trelm clear");
    set_trelmlibs[0] = 0;
    set_trelmlibs_default = 1;
    return 0;
}
