// The bytes as a zip archive: unpacked with the password "pw" (entries the
// traditional cipher encrypted go through the own layer, others through the
// library), with and without overwrite, and its first entry alone; what
// unpacks is packed again with and without a password and unpacked once
// more.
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
    fuzz_write_file("in.zip", data, size);
    const bool unpacked = fuzz_run("_unzipfile in.zip, password(pw) overwrite") == 0;
    fuzz_run("_unzipfile in.zip");
    fuzz_run("_unzipfile in.zip run.sh, password(pw) overwrite");
    if (unpacked) {
        fuzz_run("_zipfile out.zip in.zip, password(pw) level(1)");
        fuzz_run("_unzipfile out.zip, password(pw) overwrite");
    }
    return 0;
}
