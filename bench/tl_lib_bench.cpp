// Autoload of one function from a library of 2048 members: the library is
// searched along the ado-path, its directory read, the member found by name,
// its code read and checked, and the function object created; the object is
// destroyed again after each load. Next to it, in the same run, a plain
// read of the same member's bytes from a file already located (open, seek,
// read, close), the floor any loader pays. Goal: 5 ms or less per load.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/object_store.h"
#include "core/settings.h"
#include "core/strutil.h"
#include "interp/macro/macro.h"
#include "trelm/builtins/tlb_table.h"
#include "trelm/vm/tlv_funcstore.h"
#include "trelm/vm/tlv_library.h"
#include "trelm/vm/tlv_objfile.h"
#include "trelm/vm/tlv_opcodes.h"
#include "trelm/vm/tlv_vm.h"

namespace {

std::string lib_dir;

// The scratch folder goes when the run ends.
struct lib_cleanup {
    ~lib_cleanup()
    {
        if (lib_dir.empty()) return;
        unlink((lib_dir + "/lbench.mlib").c_str());
        rmdir(lib_dir.c_str());
    }
} lib_cleanup_at_exit;

// A 2048-member library of small functions f0 ... f2047 in a scratch folder.
bool make_library()
{
    if (!lib_dir.empty()) return true;
    char tmpl[] = "/tmp/tl_lib_benchXXXXXX";
    if (!mkdtemp(tmpl)) return false;
    lib_dir = tmpl;
    const std::string path = lib_dir + "/lbench.mlib";
    if (tl_mlib_create(path.c_str(), TL_MLIB_MAX)) return false;
    tl_mlib_dir* d = tl_mlib_dir_new();
    const int fd = tl_mlib_open(d, path.c_str(), TL_MLIB_RW | TL_MLIB_QUIET, 0);
    if (fd < 0) return false;
    const std::vector<int32_t> code = {TL_RELEASE, 1400, TL_OP_PUSH_ONE, TL_OP_RET};
    for (int i = 0; i < TL_MLIB_MAX; ++i) {
        const std::string n = "f" + std::to_string(i);
        tl_function* f = tl_fn_new(nullptr, n.c_str(), nullptr, int64_t(code.size()) * 4);
        memcpy(f->code, code.data(), code.size() * 4);
        f->rtype = 1;
        f->rorg = 1;
        const int32_t rc = tl_mlib_add(fd, d, f);
        tl_fn_destroy(f);
        if (rc) return false;
    }
    close(fd);
    tl_mlib_dir_free(d);
    return true;
}

void setup(benchmark::State& state)
{
    obj_store_init();
    tl_heap_init();
    tlc_builtins_init();
    if (!make_library()) state.SkipWithError("library not written");
    mac_set("S_ADO", lib_dir.c_str());
    str_lcopy(set_trelmlibs, "lbench", sizeof set_trelmlibs);
    set_trelmlibs_default = 0;
}

void BM_tl_lib_autoload_last_of_2048(benchmark::State& state)
{
    setup(state);
    for (auto _ : state) {
        tl_function* f = tl_autoload(nullptr, "f2047");
        if (!f) {
            state.SkipWithError("not loaded");
            break;
        }
        tl_fn_destroy(f);
    }
}
BENCHMARK(BM_tl_lib_autoload_last_of_2048)->Unit(benchmark::kMillisecond);

void BM_tl_lib_plain_read_baseline(benchmark::State& state)
{
    setup(state);
    const std::string path = lib_dir + "/lbench.mlib";
    tl_mlib_dir* d = tl_mlib_dir_new();
    const int fd0 = tl_mlib_open(d, path.c_str(), TL_MLIB_QUIET, 0);
    const int32_t at = tl_mlib_find(d, nullptr, "f2047");
    if (fd0 >= 0) close(fd0);
    tl_mlib_dir_free(d);
    char buf[64];
    for (auto _ : state) {
        const int fd = open(path.c_str(), O_RDONLY);
        if (pread(fd, buf, 34, at) != 34) state.SkipWithError("short read");
        close(fd);
        benchmark::DoNotOptimize(buf);
    }
}
BENCHMARK(BM_tl_lib_plain_read_baseline)->Unit(benchmark::kMillisecond);

}  // namespace
