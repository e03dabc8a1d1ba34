/*
 * Takes and gives back the start-up memory and tests that the matrix work space can be had.
 * mem_init_fixed empties the object store, takes the buffers one after another and tests matsize
 * last; a failure runs mem_free_fixed, so that a second attempt can begin afresh.
 * mem_init_with_fallback wraps it with one retry at default sizes. The sizes come from the shared
 * settings maxmaxvar and matsize, which must be set before the call.
 */
#include "core/memory.h"

#include <malloc.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>

#include "core/hooks.h"
#include "core/key_ring.h"
#include "core/object_store.h"
#include "core/output.h"

int32_t* mem_vl_vr = nullptr;
int16_t* mem_by_vars = nullptr;
unsigned char* mem_vl_rcp = nullptr;
char* mem_macexp = nullptr;
char* mem_regex_scratch = nullptr;
int64_t mem_fixed_total = 0;
int64_t mem_matsize_bytes = 0;

void mem_tracks_report()
{
    const int n = mem_track_count();
    out_textf("mtr.n = %d\n", n);
    if (n == 0) return;
    int64_t total = 0;
    uintptr_t prev_end = 0;
    for (int i = 0; i < n; ++i) {
        const void* addr;
        int32_t size;
        const char* name;
        mem_track_at(i, &addr, &size, &name);
        uintptr_t a = reinterpret_cast<uintptr_t>(addr);
        uintptr_t end = a + static_cast<uintptr_t>(size);
        // The gap after the previous block is printed only when it is not negative: a block ending
        // at 0x1200 followed by one at 0x1240 shows 40. The first block, and one lying lower in
        // memory, leave that column blank.
        if (i == 0 || a < prev_end)
            out_textf("%2d.            %08lx + %8x = %08lx  (%s)\n", i, static_cast<unsigned long>(a),
                      static_cast<unsigned>(size), static_cast<unsigned long>(end), name);
        else
            out_textf("%2d. %8lx + %08lx + %8x = %08lx  (%s)\n", i, static_cast<unsigned long>(a - prev_end),
                      static_cast<unsigned long>(a), static_cast<unsigned>(size), static_cast<unsigned long>(end),
                      name);
        prev_end = end;
        total += size;
    }
    if (n == MEM_TRACKS_MAX) out_text("NTRACKS too small\n");
    out_textf("total fixed = %lx (%ld)\n", static_cast<unsigned long>(total), static_cast<long>(total));
}

// ---- The fixed buffers ---------------------------------------------------------

namespace {
// free accepts null and the pointer is reset, so this also works after an allocation sequence that
// stopped halfway.
template <class T>
void release(T*& p)
{
    free(p);
    p = nullptr;
}
}  // namespace

void mem_set_defaults()
{
    matsize = 100;
    maxmaxvar = 120;
}

int mem_test_matsize(int32_t n)
{
    // Checked in double first, because the product for a large n would overflow int64_t. For n =
    // 100 it is 100 x 111 x 8 = 88800 bytes.
    if (n < 0 || static_cast<double>(n) * (n + 11.0) * 8 > static_cast<double>(MEM_ALLOC_MAX)) return 1;
    int64_t bytes = static_cast<int64_t>(n) * (n + 11) * 8;
    void* p = mem_alloc(bytes);
    if (!p) return 1;
    // The block was only a probe; matsize changes only once it was obtained.
    free(p);
    matsize = n;
    mem_matsize_bytes = bytes;
    return 0;
}

void mem_free_fixed()
{
    mem_tracks_reset();
    if (mem_owner_hooks.owners_free) mem_owner_hooks.owners_free();
    key_ring_free();
    release(mem_macexp);
    release(mem_vl_rcp);
    release(mem_by_vars);
    release(mem_vl_vr);
    release(mem_regex_scratch);
}

int32_t mem_init_fixed()
{
    obj_store_init();
    // A failure gives back everything taken so far.
    auto fail = [](int32_t code) {
        mem_free_fixed();
        return code;
    };

    mem_tracks_reset();
    conslen = 51816;
    macrolen = 51800;
    // With maxmaxvar 120 there are 121 entries: 484, 242 and 1936 bytes for the first three
    // buffers.
    const int64_t nvar = static_cast<int64_t>(maxmaxvar) + 1;
    bool ok = (mem_vl_vr = static_cast<int32_t*>(mem_track_alloc(nvar * 4, "vl_vr"))) != nullptr;
    ok = ok && (mem_by_vars = static_cast<int16_t*>(mem_track_alloc(nvar * 2, "by"))) != nullptr;
    ok = ok && (mem_vl_rcp = static_cast<unsigned char*>(mem_track_alloc(nvar * 16, "vl_rcp"))) != nullptr;
    ok = ok && (mem_macexp = static_cast<char*>(mem_track_alloc(macrolen, "macexp"))) != nullptr;
    // The hooks return non-zero on failure; an unset hook counts as success.
    ok = ok && !(engine_hooks.console_alloc && engine_hooks.console_alloc());
    ok = ok && !(mem_owner_hooks.scratch_pool_alloc && mem_owner_hooks.scratch_pool_alloc());
    ok = ok && key_ring_alloc(nullptr) == 0;
    ok = ok && (mem_regex_scratch = static_cast<char*>(mem_alloc(MEM_REGEX_SCRATCH_SIZE))) != nullptr;
    if (!ok) return fail(5);

    mem_fixed_total = mem_tracks_total();

    if (mem_test_matsize(matsize)) return fail(6);
    return 0;
}

int32_t mem_init_with_fallback()
{
    const int32_t want_maxvar = maxmaxvar, want_matsize = matsize;
    int32_t rc = mem_init_fixed();
    if (rc == 0) return 0;
    mem_set_defaults();
    // The defaults were what just failed, so a retry would ask for the same sizes.
    if (want_maxvar == maxmaxvar && want_matsize == matsize) return rc;
    gui_msgbox(3, "Could not initialize using set matsize preferences and/or start-up options.",
               "Operating System refused to provide the memory. Trying again using defaults.");
    return mem_init_fixed();
}

void mem_release_free()
{
    // Trimming walks every heap: a few milliseconds in a large session,
    // nothing a prompt notices once every few seconds.
    constexpr int64_t every_s = 10;
    static int64_t last_s = 0;
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
    // Zero means no trim has run yet, so the first call goes through.
    if (last_s != 0 && ts.tv_sec - last_s < every_s) return;
    last_s = ts.tv_sec;
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}
