// The bytes as a dialog definition file with an include: the part before
// the first NUL byte is fz.dlg, the part after it fz.idlg (which fz.dlg may
// INCLUDE, also from itself). Each is loaded with the debug dump and with
// every line echoed.
#include <cstring>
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
    const auto* nul = static_cast<const uint8_t*>(memchr(data, 0, size));
    const size_t head = nul ? static_cast<size_t>(nul - data) : size;
    fuzz_write_file("fz.dlg", data, head);
    if (nul) fuzz_write_file("fz.idlg", nul + 1, size - head - 1);
    fuzz_run("global S_ADO \".\"");
    fuzz_run("_dialog create fz, debug");
    fuzz_run("set debug on");
    fuzz_run("_dialog create fz, __NAME(fz2)");
    fuzz_run("set debug off");
    return 0;
}
