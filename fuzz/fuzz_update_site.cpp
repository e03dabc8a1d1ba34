// The bytes as the files an update site serves: the index orvel.upd read by
// update from, the signed checksum list, and a contents list. The index
// gives a return code of its own; a list that parses holds only
// well-formed digests; every contents entry has a source no longer than a
// used line.
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "core/file_txt.h"
#include "fileio/update/upd_stages.h"
#include "fileio/update/upd_verify.h"
#include "harness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_engine_start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_input input;
    mkdir("s", 0700);
    fuzz_write_file("s/orvel.upd", data, size);
    const int32_t rc = fuzz_run("update from s");
    if (rc != 0 && rc != 601 && rc != 610 && rc != 9610 && rc != 1) abort();

    upd_sums sums;
    if (upd_sums_parse(std::string(reinterpret_cast<const char*>(data), size), &sums)) {
        for (const auto& [path, hex] : sums.sums)
            if (path.empty() || hex.size() != 64 || hex.find_first_not_of("0123456789abcdef") != std::string::npos)
                abort();
    }

    const std::string list = fuzz_write_file("contents", data, size);
    file_txt s;
    if (file_txt_open(&s, list.c_str(), FTXT_READ, 0) == 0) {
        upd_entry e;
        while (upd_contents_next(&s, &e, 0, true) == 0)
            if (e.source.empty() || e.destination.empty() || e.source.size() > 79 * 3) abort();
        file_txt_close(&s);
    }
    return 0;
}
