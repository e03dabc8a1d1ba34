#include "core/memory.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/hooks.h"
#include "core/key_ring.h"
#include "core/object_store.h"
#include "core/output.h"

int32_t matsize = 100;
int32_t maxmaxvar = 120;
int32_t conslen = 51816;
int32_t macrolen = 51800;
char tmpdir_path[4096] = "/tmp";
int32_t process_number = 0;

int32_t* mem_vl_vr = nullptr;
int16_t* mem_by_vars = nullptr;
unsigned char* mem_vl_rcp = nullptr;
char* mem_macexp = nullptr;
char* mem_regex_scratch = nullptr;
int64_t mem_fixed_total = 0;
int64_t mem_matsize_bytes = 0;
mem_owner_hooks_t mem_owner_hooks;

namespace {
constexpr int NTRACKS = 20;
struct track {
    void* addr;
    int32_t size;
    char name[8];
};
struct memory_state {
    track tracks[NTRACKS];
    int ntracks = 0;
    int64_t file_counter = 0;
    int64_t name_counter = 0;
} ms;

void digits(char* dst, int64_t value, int base, char letter0)
{
    for (int i = 5; i >= 0; --i) {
        int d = static_cast<int>(value % base);
        value /= base;
        dst[i] = static_cast<char>(d < 10 ? '0' + d : letter0 + d - 10);
    }
    dst[6] = 0;
}
}  // namespace

void* mem_alloc(int64_t n)
{
    // No machine the engine runs on has a terabyte to give, and some heaps
    // abort on such a request instead of failing it.
    if (n < 0 || n > MEM_ALLOC_MAX) return nullptr;
    void* p = malloc(n == 0 ? 1 : static_cast<size_t>(n));
    // Big blocks (sort and undo buffers, widened tables) are filled page by
    // page right after they are taken; on huge pages that costs one fault
    // per 2 MB instead of one per 4 KB. Only a hint: where the kernel has no
    // huge pages to give, nothing changes.
    constexpr int64_t HUGE_PAGE = int64_t{2} << 20;
    if (p && n >= 4 * HUGE_PAGE) {
        const auto at = reinterpret_cast<uintptr_t>(p);
        const uintptr_t from = (at + HUGE_PAGE - 1) & ~static_cast<uintptr_t>(HUGE_PAGE - 1);
        const uintptr_t to = (at + static_cast<uintptr_t>(n)) & ~static_cast<uintptr_t>(HUGE_PAGE - 1);
        if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
    }
    return p;
}

void* mem_track_alloc(int64_t size, const char* name)
{
    void* p = mem_alloc(size);
    if (ms.ntracks < NTRACKS) {
        track& t = ms.tracks[ms.ntracks++];
        t.addr = p;
        t.size = p ? static_cast<int32_t>(size) : 0;
        snprintf(t.name, sizeof t.name, "%s", name);
    }
    return p;
}

int mem_track_count() { return ms.ntracks; }
void mem_tracks_reset() { ms.ntracks = 0; }

void mem_tracks_report()
{
    out_textf("mtr.n = %d\n", ms.ntracks);
    if (ms.ntracks == 0) return;
    int64_t total = 0;
    uintptr_t prev_end = 0;
    for (int i = 0; i < ms.ntracks; ++i) {
        const track& t = ms.tracks[i];
        uintptr_t a = reinterpret_cast<uintptr_t>(t.addr);
        uintptr_t end = a + static_cast<uintptr_t>(t.size);
        if (i == 0 || a < prev_end)
            out_textf("%2d.            %08lx + %8x = %08lx  (%s)\n", i, static_cast<unsigned long>(a),
                      static_cast<unsigned>(t.size), static_cast<unsigned long>(end), t.name);
        else
            out_textf("%2d. %8lx + %08lx + %8x = %08lx  (%s)\n", i, static_cast<unsigned long>(a - prev_end),
                      static_cast<unsigned long>(a), static_cast<unsigned>(t.size), static_cast<unsigned long>(end),
                      t.name);
        prev_end = end;
        total += t.size;
    }
    if (ms.ntracks == NTRACKS) out_text("NTRACKS too small\n");
    out_textf("total fixed = %lx (%ld)\n", static_cast<unsigned long>(total), static_cast<long>(total));
}

// ---- The fixed buffers ---------------------------------------------------------

namespace {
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
    if (n < 0 || static_cast<double>(n) * (n + 11.0) * 8 > static_cast<double>(MEM_ALLOC_MAX)) return 1;
    int64_t bytes = static_cast<int64_t>(n) * (n + 11) * 8;
    void* p = mem_alloc(bytes);
    if (!p) return 1;
    free(p);
    matsize = n;
    mem_matsize_bytes = bytes;
    return 0;
}

void mem_free_fixed()
{
    ms.ntracks = 0;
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
    if (mem_owner_hooks.class_init) {
        int32_t rc = mem_owner_hooks.class_init();
        if (rc) return rc;
    }
    obj_store_init();
    // A failure gives back everything taken so far, the class system too.
    auto fail = [](int32_t code) {
        mem_free_fixed();
        if (mem_owner_hooks.class_release) mem_owner_hooks.class_release();
        return code;
    };

    ms.ntracks = 0;
    conslen = 51816;
    macrolen = 51800;
    const int64_t nvar = static_cast<int64_t>(maxmaxvar) + 1;
    bool ok = (mem_vl_vr = static_cast<int32_t*>(mem_track_alloc(nvar * 4, "vl_vr"))) != nullptr;
    ok = ok && (mem_by_vars = static_cast<int16_t*>(mem_track_alloc(nvar * 2, "by"))) != nullptr;
    ok = ok && (mem_vl_rcp = static_cast<unsigned char*>(mem_track_alloc(nvar * 16, "vl_rcp"))) != nullptr;
    ok = ok && (mem_macexp = static_cast<char*>(mem_track_alloc(macrolen, "macexp"))) != nullptr;
    ok = ok && !(engine_hooks.console_alloc && engine_hooks.console_alloc());
    ok = ok && !(mem_owner_hooks.scratch_pool_alloc && mem_owner_hooks.scratch_pool_alloc());
    ok = ok && key_ring_alloc(nullptr) == 0;
    ok = ok && !(mem_owner_hooks.cmdbuf_alloc && mem_owner_hooks.cmdbuf_alloc());
    ok = ok && (mem_regex_scratch = static_cast<char*>(mem_alloc(MEM_REGEX_SCRATCH_SIZE))) != nullptr;
    if (!ok) return fail(5);

    mem_fixed_total = 0;
    for (int i = 0; i < ms.ntracks; ++i) mem_fixed_total += ms.tracks[i].size;

    if (mem_test_matsize(matsize)) return fail(6);
    return 0;
}

int32_t mem_init_with_fallback()
{
    const int32_t want_maxvar = maxmaxvar, want_matsize = matsize;
    int32_t rc = mem_init_fixed();
    if (rc == 0) return 0;
    mem_set_defaults();
    if (want_maxvar == maxmaxvar && want_matsize == matsize) return rc;
    gui_msgbox(3, "Could not initialize using set matsize preferences and/or start-up options.",
               "Operating System refused to provide the memory. Trying again using defaults.");
    return mem_init_fixed();
}

// ---- Temporary names -----------------------------------------------------------

int util_tmpfile_name(char* dst, int letter, int64_t counter)
{
    int n = snprintf(dst, 4200, "%s/S%c%05d.", tmpdir_path, letter, process_number);
    digits(dst + n, counter, 34, 'a');
    return n;
}

int util_tmpfile_new(char* dst)
{
    if (ms.file_counter > 1544000000) ms.file_counter = 0;
    ++ms.file_counter;
    return util_tmpfile_name(dst, '_', ms.file_counter);
}

int util_tmpfile_create(const char* path)
{
    return open(path, O_CREAT | O_EXCL | O_RDWR | O_NOFOLLOW | O_CLOEXEC, 0600);
}

void util_tmpfiles_purge(int64_t mark)
{
    if (ms.file_counter < mark) return;
    char name[4300];
    for (int64_t i = mark + 1; i <= ms.file_counter; ++i) {
        util_tmpfile_name(name, '_', i);
        unlink(name);
    }
    ms.file_counter = mark;
}

int64_t util_tmpfile_counter() { return ms.file_counter; }

int64_t util_tempname_new(char* dst)
{
    if (ms.name_counter > 2146483646) ms.name_counter = 0;
    int64_t used = ms.name_counter;
    dst[0] = '_';
    dst[1] = '_';
    digits(dst + 2, used, 36, 'A');
    ms.name_counter = used + 1;
    return used + 1;
}

int util_is_tempname_since(const char* name, int64_t mark)
{
    if (name[0] != '_' || name[1] != '_') return 0;
    int64_t n = 0;
    for (int i = 2; i < 8; ++i) {
        char c = name[i];
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (c >= 'A' && c <= 'Z') d = c - 'A' + 10;
        else return 0;
        n = n * 36 + d;
    }
    if (name[8] != 0) return 0;
    int64_t counter = ms.name_counter;
    if (counter >= mark) return n >= mark && n < counter;
    return (n >= 0 && n < counter) || (n >= mark && n < 2147483647);
}

int64_t util_tempname_counter() { return ms.name_counter; }
