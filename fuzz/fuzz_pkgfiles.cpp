// The bytes as each file of a package site and of an installed-package
// database: a table of contents (net from), a package file (net describe,
// net install, net get, and a file the package may list) and a database
// (ado dir, ado describe, ado uninstall, which rewrites it), through the
// commands a user types. The site, the database's folder, the install
// folder and the current folder are folders of their own in the scratch
// folder, beside a file of the user's (victim.txt): a write, rename or
// erase anywhere but the install, database and current folders (and the
// engine's temporary files) aborts (write_fence.h).
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "harness.h"
#include "write_fence.h"

namespace {

int remove_entry(const char* path, const struct stat*, int, struct FTW*) { return remove(path); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_engine_start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_input input;
    const std::string victim = fuzz_write_file("victim.txt", data, size);
    const std::string root = victim.substr(0, victim.rfind('/'));
    // What an earlier input installed or wrote is gone.
    const std::string site = root + "/site", ado = root + "/ado/b", plus = root + "/plus", work = root + "/work";
    for (const char* d : {"/site", "/ado", "/plus", "/work"}) nftw((root + d).c_str(), remove_entry, 16, FTW_DEPTH | FTW_PHYS);
    for (const std::string& d : {site, root + "/ado", ado, plus, work}) mkdir(d.c_str(), 0700);
    fuzz_write_file("site/orvel.toc", data, size);
    fuzz_write_file("site/fz.pkg", data, size);
    fuzz_write_file("site/fz.ado", data, size);
    fuzz_write_file("ado/b/orvel.trk", data, size);
    if (chdir(work.c_str()) != 0) abort();

    write_fence_arm({ado, plus, work}, root);
    const std::string from = ", from(\"" + ado + "\")";
    fuzz_run("capture net set ado \"" + plus + "\"");
    fuzz_run("capture net from \"" + site + "\"");
    fuzz_run("capture net describe fz, from(\"" + site + "\")");
    fuzz_run("capture net install fz, from(\"" + site + "\") all replace");
    fuzz_run("capture net get fz, from(\"" + site + "\") replace");
    // What was installed is listed and uninstalled again.
    fuzz_run("capture ado dir, from(\"" + plus + "\")");
    fuzz_run("capture ado uninstall fz, from(\"" + plus + "\")");
    fuzz_run("capture ado dir" + from);
    fuzz_run("capture ado describe" + from + " find(a)");
    fuzz_run("capture ado uninstall [1]" + from);
    // The rewritten database reads again.
    fuzz_run("capture ado dir" + from);
    write_fence_disarm();
    return 0;
}
