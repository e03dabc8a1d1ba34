#include "core/mem_alloc.h"

#include <malloc.h>
#include <sys/mman.h>

#include <cstdio>
#include <cstdlib>

int32_t matsize = 100;
int32_t maxmaxvar = 120;
int32_t conslen = 51816;
int32_t macrolen = 51800;

namespace {
struct track {
    void* addr;
    int32_t size;
    char name[8];
};
struct alloc_state {
    track tracks[MEM_TRACKS_MAX];
    int ntracks = 0;
} as;
}  // namespace

int32_t mem_fail_countdown = 0;

// The C library would raise the size above which a block is mapped on its
// own to that of the largest such block freed, so that later big blocks
// come from the common heap. There a freed block is rarely given back, and
// the huge pages asked for a big one (mem_alloc, the data segments, the
// readers' buffers) stay on that part of the heap for whatever small
// blocks land there next: a long session's memory climbs with every
// dataset made and dropped. A fixed bound keeps big blocks apart.
void mem_heap_setup() { mallopt(M_MMAP_THRESHOLD, static_cast<int>(MEM_OWN_MAPPING)); }

void* mem_alloc(int64_t n)
{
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
    if (p && n >= 2 * HUGE_PAGE) {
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
    if (as.ntracks < MEM_TRACKS_MAX) {
        track& t = as.tracks[as.ntracks++];
        t.addr = p;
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
