/*
 * Hands out memory under a size cap and makes numbered temporary names. The tracked allocations
 * and the two name counters share one static state, and both kinds of name get their six-character
 * number from the same digit writer. A caller reads a counter as a mark before it starts; the
 * purge, or the test for a temporary name, later takes that mark to pick out what was made since.
 */
#include "core/alloc.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

int32_t matsize = 100;
int32_t maxmaxvar = 120;
int32_t conslen = 51816;
int32_t macrolen = 51800;
char tmpdir_path[4096] = "/tmp";
int32_t process_number = 0;

namespace {
struct track {
    void* addr;
    int32_t size;
    char name[8];
};
struct alloc_state {
    track tracks[MEM_TRACKS_MAX];
    int ntracks = 0;
    int64_t file_counter = 0;
    int64_t name_counter = 0;
} as;

// Writes exactly six digits and a NUL, so dst needs 7 bytes; 35 in base 34 gives "000011".
// Anything above six digits is dropped, which is why the callers wrap their counters.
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

int32_t mem_fail_countdown = 0;

void* mem_alloc(int64_t n)
{
    // A countdown of 3 lets two requests through and fails the third; at 0 it is off.
    if (mem_fail_countdown > 0 && --mem_fail_countdown == 0) return nullptr;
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
        // The start is rounded up and the end down, so the hint covers only whole huge pages
        // inside the block.
        const uintptr_t from = (at + HUGE_PAGE - 1) & ~static_cast<uintptr_t>(HUGE_PAGE - 1);
        const uintptr_t to = (at + static_cast<uintptr_t>(n)) & ~static_cast<uintptr_t>(HUGE_PAGE - 1);
        if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
    }
    return p;
}

void* mem_track_alloc(int64_t size, const char* name)
{
    void* p = mem_alloc(size);
    if (as.ntracks < MEM_TRACKS_MAX) {
        track& t = as.tracks[as.ntracks++];
        t.addr = p;
        // A failed request still takes an entry, with size 0, so it adds nothing to the total.
        t.size = p ? static_cast<int32_t>(size) : 0;
        snprintf(t.name, sizeof t.name, "%s", name);
    }
    return p;
}

int mem_track_count() { return as.ntracks; }
void mem_tracks_reset() { as.ntracks = 0; }

void mem_track_at(int i, const void** addr, int32_t* size, const char** name)
{
    const track& t = as.tracks[i];
    *addr = t.addr;
    *size = t.size;
    *name = t.name;
}

int64_t mem_tracks_total()
{
    int64_t total = 0;
    for (int i = 0; i < as.ntracks; ++i) total += as.tracks[i].size;
    return total;
}

// ---- Temporary names -----------------------------------------------------------

int util_tmpfile_name(char* dst, int letter, int64_t counter)
{
    int n = snprintf(dst, 4200, "%s/S%c%05d.", tmpdir_path, letter, process_number);
    // With the defaults, counter 1 gives "/tmp/S_00000.000001"; the returned length stops after
    // the dot.
    digits(dst + n, counter, 34, 'a');
    return n;
}

int util_tmpfile_new(char* dst)
{
    // Six base-34 digits hold 1,544,804,416 values, so the counter restarts before names would
    // lose a digit.
    if (as.file_counter > 1544000000) as.file_counter = 0;
    ++as.file_counter;
    return util_tmpfile_name(dst, '_', as.file_counter);
}

int util_tmpfile_create(const char* path)
{
    // O_EXCL makes the open fail when the name already exists, even as a link.
    return open(path, O_CREAT | O_EXCL | O_RDWR | O_NOFOLLOW | O_CLOEXEC, 0600);
}

void util_tmpfiles_purge(int64_t mark)
{
    if (as.file_counter < mark) return;
    char name[4300];
    for (int64_t i = mark + 1; i <= as.file_counter; ++i) {
        util_tmpfile_name(name, '_', i);
        unlink(name);
    }
    // The purged numbers are handed out again.
    as.file_counter = mark;
}

int64_t util_tmpfile_counter() { return as.file_counter; }

int64_t util_tempname_new(char* dst)
{
    if (as.name_counter > 2146483646) as.name_counter = 0;
    int64_t used = as.name_counter;
    dst[0] = '_';
    dst[1] = '_';
    digits(dst + 2, used, 36, 'A');
    as.name_counter = used + 1;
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
    int64_t counter = as.name_counter;
    if (counter >= mark) return n >= mark && n < counter;
    // The counter has restarted since the mark: with mark 100 and counter 3, numbers 0 to 2 and
    // those from 100 up count as new.
    return (n >= 0 && n < counter) || (n >= mark && n < 2147483647);
}

int64_t util_tempname_counter() { return as.name_counter; }

void util_tempname_restart() { as.name_counter = 0; }
