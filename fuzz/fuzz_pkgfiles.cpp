// The bytes as each file of a package site and of an installed-package
// database: a table of contents (net from), a package file (net describe)
// and a database (ado dir, ado describe, ado uninstall, which rewrites it),
// through the commands a user types, in the scratch folder.
#include <cstdlib>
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
    const std::string dir = fuzz_write_file("orvel.toc", data, size);
    const std::string site = dir.substr(0, dir.rfind('/'));
    fuzz_write_file("fz.pkg", data, size);
    fuzz_write_file("orvel.trk", data, size);
    fuzz_run("capture net from \"" + site + "\"");
    fuzz_run("capture net describe fz, from(\"" + site + "\")");
    fuzz_run("capture ado dir, from(\"" + site + "\")");
    fuzz_run("capture ado describe, from(\"" + site + "\") find(a)");
    fuzz_run("capture ado uninstall [1], from(\"" + site + "\")");
    // The rewritten database reads again.
    fuzz_run("capture ado dir, from(\"" + site + "\")");
    return 0;
}
