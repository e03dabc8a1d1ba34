// The bytes as a .sum file published beside a fetched file: read, and used
// to verify a local copy, with messages. A .sum file that reads must have
// come from its first three numbers; verification gives only its codes.
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "data/checksum.h"
#include "harness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_engine_start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_input input;
    fuzz_write_file("fz.ado.sum", data, size);
    static const uint8_t copy[] = {'1', '2', '3'};
    fuzz_write_file("copy", copy, sizeof copy);
    checksum_result r;
    const int got = checksum_read_sum("fz.ado.sum", &r);
    if (got < 0 || got > 3 || (got == 2 && size < 100) || (got != 2 && size >= 100)) abort();
    const int32_t rc = checksum_verify("fz.ado", "copy", 1);
    if (rc != 0 && rc != 616 && rc != 639 && rc != 692) abort();
    // The same bytes under the other name the check looks for.
    fuzz_write_file("fz.sum", data, size);
    unlink("fz.ado.sum");
    const int32_t rc2 = checksum_verify("fz.ado", "copy", 1);
    if (rc2 != rc) abort();
    return 0;
}
