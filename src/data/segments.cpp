#include "data/segments.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23  // Linux 5.14; older kernels refuse it and nothing changes
#endif

#include "core/errors.h"
#include "core/events.h"
#include "core/mem_alloc.h"
#include "core/memory.h"
#include "core/output.h"
#include "core/par.h"
#include "core/sandbox.h"
#include "data/record_move.h"
#include "data/strl.h"

namespace {

constexpr uint64_t CHUNK_BYTES = static_cast<uint64_t>(DS_FSA_CHUNK) * sizeof(uint16_t);

// Switches a dataset's messages off for a while (each switch is recorded).
struct quiet_scope {
    dsadf* ds;
    bool old;
    explicit quiet_scope(dsadf* d) : ds(d), old(ds_set_noisy(d, false)) {}
    ~quiet_scope() { ds_set_noisy(ds, old); }
};

// An integer with thousands separators.
char* with_commas(char* buffer, uint64_t value)
{
    char digits[32];
    int n = snprintf(digits, sizeof digits, "%" PRIu64, value);
    char* p = buffer;
    for (int i = 0; i < n; ++i) {
        if (i && (n - i) % 3 == 0) *p++ = ',';
        *p++ = digits[i];
    }
    *p = 0;
    return buffer;
}

void ovtx_size(uint64_t bytes)
{
    char size[32];
    out_ovtx(ds_size_text(size, bytes));
}

uint64_t mul_sat(uint64_t a, uint64_t b)
{
    uint64_t r;
    if (__builtin_mul_overflow(a, b, &r)) return UINT64_MAX;
    return r;
}

uint64_t ceil_div(uint64_t a, uint64_t b) { return b ? a / b + (a % b != 0) : 0; }

uint64_t segtab_max(const dsadf* ds) { return ds->tune.segtab.max; }

// ---- messages ----------------------------------------------------------------

void msg_general_refusal(uint64_t bytes)
{
    err_rc(909);
    out_level_scope lv(OUT_ERROR);
    out_ovtx("{p 4 4 2}\n");
    out_ovtx("Orvel's data-storage memory manager has already allocated\n");
    ovtx_size(dsa_mem_used());
    out_ovtx("\n");
    out_ovtx("bytes and it just attempted\n");
    out_ovtx("to allocate another\n");
    ovtx_size(bytes);
    out_ovtx(" bytes.\n");
    out_ovtx("The operating system said no.\n");
    out_ovtx("Perhaps you are running another memory-consuming task\n");
    out_ovtx("and the command will work later when the task\n");
    out_ovtx("completes.  Perhaps you are on a multiuser system\n");
    out_ovtx("that is especially busy and the command will work\n");
    out_ovtx("later when activity quiets down.  Perhaps a system\n");
    out_ovtx("administrator has put a limit on what you can allocate;\n");
    out_ovtx("see {help memory:help memory}.\n");
    out_ovtx("Or perhaps that's all the memory your computer can\n");
    out_ovtx("allocate to Orvel.\n");
    out_ovtx("{p_end}\n");
}

void msg_startup_refusal(uint64_t bytes)
{
    err_rc(909);
    out_level_scope lv(OUT_ERROR);
    out_ovtx("{p 4 4 2}\n");
    out_ovtx("In the process of initializing itself, Orvel's\n");
    out_ovtx("data-storage memory manager attempted to allocate\n");
    ovtx_size(bytes);
    out_ovtx("\n");
    out_ovtx("bytes of memory and the operating system said no.\n");
    out_ovtx("{p_end}\n");
}

void msg_ceiling(const dsadf* ds, uint64_t total, uint64_t request)
{
    out_level_scope lv(OUT_ERROR);
    out_ovtx("attempt to use too much memory\n");
    out_ovtx("{p 4 4 2}\n");
    if (request) {
        out_ovtx("You just attempted to use\n");
        ovtx_size(total);
        out_ovtx("\n");
        out_ovtx("bytes of memory to store\n");
        if (ds->tune.seg.preallocate) {
            char size[32];
            out_ovtxf("data, including %s of\n", ds_size_text(size, ds->obs.segment_size));
            out_ovtx("buffers and overhead.\n");
        } else {
            out_ovtx("data.\n");
        }
    }
    char size[32];
    out_ovtx("You or your system administrator previously\n");
    out_ovtxf("{bf:set max_memory %s}.\n", ds_size_text(size, max_memory));
    out_ovtx("Assuming your computer has sufficient memory,\n");
    out_ovtx("you could increase {bf:set max_memory};\n");
    out_ovtx("see help {help memory}.\n");
    out_ovtx("Right now, Orvel is just honoring your previous\n");
    out_ovtx("{bf:set max_memory} request.\n");
    out_ovtx("{p_end}\n");
}

void msg_wraparound()
{
    out_level_scope lv(OUT_ERROR);
    out_ovtx("hardware cannot provide requested memory\n");
    out_ovtx("{p 4 4 2}\n");
    out_ovtx("Orvel's data-storage memory manager just requested\n");
    out_ovtx("so much memory that it would exceed the ability\n");
    out_ovtx("of this 64-bit computer to even address the memory.\n");
    out_ovtx("You need to make the datset smaller.\n");
    out_ovtx("{p_end}\n");
}

void msg_too_many_segments(const dsadf* ds)
{
    out_level_scope lv(OUT_ERROR);
    out_ovtx("attempt to use too much memory\n");
    out_ovtx("{p 4 4 2}\n");
    out_ovtx("You just attempted to use more memory than this\n");
    out_ovtx("Orvel can currently accommodate.  The maximum is\n");
    ovtx_size(mul_sat(segtab_max(ds), ds->obs.segment_size));
    out_ovtx("\n");
    out_ovtx("bytes.\n");
    out_ovtx("That maximum is probably more than your computer\n");
    out_ovtx("can provide.  You can, however, increase the maximum\n");
    out_ovtx("by increasing {bf:segmentsize}, which is currently\n");
    ovtx_size(ds->tune.seg.seg_size_suggested);
    out_ovtx("; see {help memory:help memory}.\n");
    out_ovtx("Double segment size, and you double the maximum.\n");
    if (ds->obs.segment_size < ds->tune.seg.seg_size_suggested) {
        out_ovtx("In your case, however, Orvel already had to\n");
        out_ovtx("use a reduced segment size of\n");
        ovtx_size(ds->obs.segment_size);
        out_ovtx("\n");
        out_ovtx("bytes because your computer refused to\n");
        out_ovtx("allocate segments as large as set.\n");
    }
    out_ovtx("{p_end}\n");
}

void msg_system_error()
{
    out_level_scope lv(OUT_ERROR);
    out_ovtx("system error\n");
    out_ovtx("{p 4 4 2}\n");
    out_ovtx("You should not be seeing this message, so please\n");
    out_ovtx("inform Orvel Technical Services.\n");
    out_ovtx("In the meantime, relax.  This is a system failure, but\n");
    out_ovtx("not a serious one.  One part of Orvel thought there\n");
    out_ovtx("was enough memory to do something, and the part that\n");
    out_ovtx("actually does it said no, there's not.  Please tell us; we need\n");
    out_ovtx("to fix this disagreement, so tell us about it.\n");
    out_ovtx("{p_end}\n");
}

void msg_too_big_to_count()
{
    err_rc(909);
    out_level_scope lv(OUT_ERROR);
    out_ovtx("{p 4 4 2}\n");
    out_ovtx("...and for good reason.  You have attempted something\n");
    out_ovtx("that requires more bytes of memory than this\n");
    out_ovtx("64-bit\n");
    out_ovtx("computer can even count, much less allocate.\n");
    out_ovtx("{p_end}\n");
}

void msg_fsa_refused(const dsadf* ds, int32_t have, int32_t missing, uint64_t nrec)
{
    err_rc(909);
    out_level_scope lv(OUT_ERROR);
    out_ovtx("{p 4 4 2}\n");
    out_ovtx("Orvel ran out of room to track where\n");
    out_ovtx("observations are stored.\n");
    out_ovtx("Right now, Orvel has\n");
    ovtx_size(static_cast<uint64_t>(have) * CHUNK_BYTES);
    out_ovtx("\n");
    out_ovtx("bytes allocated to track observations.\n");
    out_ovtx("Orvel requested an extra\n");
    ovtx_size(static_cast<uint64_t>(missing) * CHUNK_BYTES);
    out_ovtx("\n");
    out_ovtx("bytes\n");
    if (missing > 1) {
        out_ovtxf("(in %u\n", static_cast<unsigned>(missing));
        ovtx_size(CHUNK_BYTES);
        out_ovtx("\n");
        out_ovtx("pieces)\n");
    }
    out_ovtx("and the operating system said no.\n");
    out_ovtx("Orvel is currently tracking\n");
    out_ovtxf("%u\n", ds->fsa.fsa_N);
    out_ovtx("observations and was asked to track\n");
    out_ovtxf("%" PRIu64 ".\n", nrec);
    out_ovtx("You are up against the memory limits of\n");
    out_ovtx("this computer.\n");
    out_ovtx("{p_end}\n");
}

// ---- time ------------------------------------------------------------------------

sttimedf now_time()
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    sttimedf t;
    t.secs = ts.tv_sec;
    t.msecs = static_cast<int32_t>(ts.tv_nsec / 1000000);
    return t;
}

double seconds_between(const sttimedf& a, const sttimedf& b)
{
    return static_cast<double>(b.secs - a.secs) + (b.msecs - a.msecs) / 1000.0;
}

// ---- tables ------------------------------------------------------------------------

// Fits one table of elsize-byte elements holding n entries for add more.
template <class T>
int32_t fit_table(dsadf* ds, T** p, int64_t* na, uint64_t elsize, int64_t n, int64_t add, const dsatabtunedf& t,
                  int32_t too_big)
{
    uint64_t needed = 0, wanted = 0;
    const int plan = ds_tab_plan(&t, *na, n, add, &needed, &wanted);
    if (plan < 0) {
        if (ds->status.noisy) err_rc(too_big);
        return too_big;
    }
    if (plan == 0) return 0;
    int64_t got = 0;
    void* table = ds_tab_alloc(ds, elsize, needed, wanted, &got);
    if (!table) return 909;
    if (*p) {
        const uint64_t keep = std::min<uint64_t>(static_cast<uint64_t>(std::max<int64_t>(n, 0)), got);
        memcpy(table, *p, keep * elsize);
        free(*p);
    }
    *p = static_cast<T*>(table);
    *na = got;
    return 0;
}

constexpr uint64_t HUGE_PAGE = uint64_t{2} << 20;

bool segment_sized(uint64_t bytes) { return bytes >= HUGE_PAGE && bytes % HUGE_PAGE == 0; }

// A block of whole huge pages starts on a huge-page boundary, so that the
// kernel can back it with 2 MB pages: filling fresh memory then costs one
// fault per 2 MB instead of one per 4 KB. Released with free() like every
// other block.
char* alloc_segment_block(uint64_t bytes)
{
    if (bytes > static_cast<uint64_t>(MEM_ALLOC_MAX)) return nullptr;
    void* p = aligned_alloc(HUGE_PAGE, bytes);
    if (p) madvise(p, bytes, MADV_HUGEPAGE);
    return static_cast<char*>(p);
}

// Fresh memory costs most at its first touch, a fault per page, and
// faults taken on several cores at once go faster than on one: before a
// loop writes segments that may be fresh, a few threads have the kernel
// back them (without changing what they hold; segments already backed cost
// a walk of their page table).
void prefault_segments(std::vector<char*> segs, uint64_t bytes)
{
    if (segs.size() < 2) return;
    const size_t threads = std::min<size_t>({segs.size(), std::max(1u, std::thread::hardware_concurrency()), 8});
    const auto work = [&segs, bytes, threads](size_t t) {
        constexpr uintptr_t page = 4096;
        for (size_t i = t; i < segs.size(); i += threads) {
            const auto at = reinterpret_cast<uintptr_t>(segs[i]);
            const uintptr_t from = at & ~(page - 1);
            madvise(reinterpret_cast<void*>(from), at + bytes - from, MADV_POPULATE_WRITE);
        }
    };
    std::vector<std::thread> pool;
    for (size_t t = 1; t < threads; ++t) {
        try {
            pool.emplace_back(work, t);
        } catch (const std::system_error&) {
            work(t);  // no thread to be had: this one takes that share
        }
    }
    work(0);
    for (std::thread& th : pool) th.join();
}

void free_segment(dsadf* ds, char* seg)
{
    free(seg);
    dsa_seg_bytes -= ds->obs.segment_size;
}

// ---- the observation map ---------------------------------------------------------------

// Writes segment numbers into entries [a, b) for n records per segment,
// the chunks side by side.
void fsa_fill(dsadf* ds, uint64_t a, uint64_t b)
{
    const uint64_t n = ds->obs.n_per_S;
    if (a >= b || n == 0) return;
    uint16_t** fsa = ds->fsa.fsa;
    const auto fill = [fsa, n](uint64_t from, uint64_t to) {  // within one chunk
        uint16_t* const chunk = fsa[from >> DS_FSA_SHIFT];
        for (uint64_t r = from; r < to;) {
            const uint64_t s = r / n;
            const uint64_t end = std::min(to, (s + 1) * n);
            std::fill(chunk + (r & (DS_FSA_CHUNK - 1)), chunk + (r & (DS_FSA_CHUNK - 1)) + (end - r),
                      static_cast<uint16_t>(s));
            r = end;
        }
    };
    const auto first = static_cast<int64_t>(a >> DS_FSA_SHIFT), last = static_cast<int64_t>((b - 1) >> DS_FSA_SHIFT);
    par_for(last - first + 1, 1, [&](int64_t, int64_t lo, int64_t hi) {
        for (int64_t c = first + lo; c < first + hi; ++c) {
            const uint64_t start = static_cast<uint64_t>(c) << DS_FSA_SHIFT;
            fill(std::max(a, start), std::min(b, start + DS_FSA_CHUNK));
        }
    });
}

int32_t chunks_for(uint64_t nrec) { return static_cast<int32_t>(ceil_div(std::max<uint64_t>(nrec, 1), DS_FSA_CHUNK)); }

}  // namespace

// ---- Memory in use ----------------------------------------------------------------------

uint64_t dsa_strl_mem()
{
    const uint64_t bytes = 24 * nblob_mem + 40 * nigso_mem + sgso_mem;
    return bytes >= 64 ? bytes - 64 : 0;
}

uint64_t dsa_mem_used() { return dsa_seg_bytes + dsa_strl_mem(); }

// ---- Messages ------------------------------------------------------------------------------

void ds_msg_alloc_refused(const dsadf* ds, uint64_t bytes)
{
    if (!ds->status.noisy) return;
    if (ds->status.state == DS_STARTED)
        msg_general_refusal(bytes);
    else
        msg_startup_refusal(bytes);
}

void ds_fatal_track(dsadf* ds, int subcode)
{
    (void)ds;
    out_level_scope lv(OUT_ERROR);
    out_text("\n");
    out_text("YOU MUST EXIT ORVEL NOW\n");
    out_ovtx("{p 4 4 2}\n");
    out_ovtx("Orvel has lost the ability to track observations.\n");
    out_ovtx("If you continue to use Orvel, it will crash.\n");
    out_ovtx("Report return code 9666 and subcode\n");
    out_ovtxf("%d\n", subcode);
    out_ovtx("to Orvel Technical Services.\n");
    out_ovtx("{p_end}\n");
}

void ds_msg_vars(const dsadf* ds)
{
    char n[40];
    out_level_scope lv(OUT_ERROR);
    out_ovtx("{p 4 4 2}\n");
    out_ovtx("Up to\n");
    out_ovtx(with_commas(n, ds->tune.dta.K_max));
    out_ovtx(" variables are allowed with this version of Orvel.\n");
    out_ovtx("Versions are available that allow up to\n");
    out_ovtx("32,767 variables.\n");
    out_ovtx("{p_end}\n");
    err_more_vars(ds->tune.dta.K_max);
}

void ds_msg_obs(const dsadf* ds)
{
    char n[40];
    const uint32_t nmax = ds->tune.dta.N_max;
    out_level_scope lv(OUT_ERROR);
    out_ovtx("{p 4 4 2}\n");
    out_ovtx("Up to \n");
    out_ovtx(with_commas(n, nmax ? nmax - 1u : 0u));
    out_ovtx(" observations are allowed\n");
    if (nmax < 2147483621u) {
        out_ovtx(" with this version of Orvel.\n");
        out_ovtx("Other versions are available that allow up to\n");
        out_ovtx("281,474,976,710,655 observations,\n");
        out_ovtx("assuming\n");
    } else {
        out_ovtx("if\n");
    }
    out_ovtx("you have enough memory.\n");
    out_ovtx("{p_end}\n");
    err_more_obs(nmax ? static_cast<int64_t>(nmax) - 1 : 0);
}

void ds_msg_width(const dsadf* ds)
{
    char n[40];
    out_level_scope lv(OUT_ERROR);
    out_ovtx("{p 4 4 2}\n");
    out_ovtx("Width refers to the number of bytes required to store\n");
    out_ovtx("a single observation; it is the sum of the widths\n");
    out_ovtx("of the individual variables.\n");
    out_ovtx("The maximum width allowed is\n");
    out_ovtx(with_commas(n, ds->tune.wid.width_max));
    out_ovtx(" bytes.\n");
    out_ovtx("You just attempted to exceed that.\n");
    out_ovtx("{p_end}\n");
}

void ds_limit_note(int32_t code)
{
    const dsadf* ds = ds_current;
    if (!ds) return;
    if (code == 900)
        ds_msg_vars(ds);
    else if (code == 907)
        err_more_vars(ds->tune.dta.K_max);
    else if (code == 901)
        ds_msg_obs(ds);
    else if (code == 902 || code == 903)
        ds_msg_width(ds);
}

// ---- Tables -------------------------------------------------------------------------------

int ds_tab_plan(const dsatabtunedf* t, int64_t na, int64_t n, int64_t add, uint64_t* needed, uint64_t* wanted)
{
    if (na == 0) {
        *needed = t->min;
        *wanted = t->init;
        return 1;
    }
    if (add <= 0) {
        if (static_cast<uint64_t>(na - n) < t->decr_thresh || na <= n) return 0;
        *needed = static_cast<uint64_t>(n);
        *wanted = std::min<uint64_t>(static_cast<uint64_t>(n) + t->incr_amt, t->max);
        if (*wanted < *needed) *wanted = *needed;
        return 1;
    }
    const uint64_t want_n = static_cast<uint64_t>(n) + static_cast<uint64_t>(add);
    if (want_n > t->max) return -1;
    if (static_cast<uint64_t>(na) >= want_n) return 0;
    *needed = want_n;
    *wanted = std::min<uint64_t>(want_n + t->incr_amt, t->max);
    return 1;
}

void* ds_tab_alloc(dsadf* ds, uint64_t elsize, uint64_t needed, uint64_t wanted, int64_t* na)
{
    if (needed == 0) needed = 1;
    uint64_t extra = wanted > needed ? wanted - needed : 0;
    while (extra > 1) {
        if (void* p = calloc(needed + extra, elsize)) {
            *na = static_cast<int64_t>(needed + extra);
            return p;
        }
        extra /= 2;
    }
    const uint64_t n = needed + extra;
    char* p = ds_seg_alloc(ds, n * elsize, 0);
    if (!p) return nullptr;
    memset(p, 0, n * elsize);
    *na = static_cast<int64_t>(n);
    return p;
}

int32_t ds_tab_fit_off(dsadf* ds, int64_t add)
{
    dsavarinfodf& v = ds->var;
    return fit_table(ds, &v.off.p, &v.off.na, sizeof(int32_t), v.K, add, ds->tune.vartab, 900);
}

int32_t ds_tab_fit_typ(dsadf* ds, int64_t add)
{
    dsavarinfodf& v = ds->var;
    const int32_t rc = fit_table(ds, &v.typ.p, &v.typ.na, sizeof(uint16_t), v.K, add, ds->tune.vartab, 900);
    ds_mirrors_refresh(ds);
    return rc;
}

int32_t ds_tab_fit_str(dsadf* ds, dsa_str_tabdf* tab, int64_t add)
{
    const int32_t rc = fit_table(ds, &tab->p, &tab->na, static_cast<uint64_t>(tab->elsize), ds->var.K, add,
                                 ds->tune.vartab, 900);
    ds_mirrors_refresh(ds);
    return rc;
}

int32_t ds_tab_fit_srt(dsadf* ds, int64_t add)
{
    dsavarinfodf& v = ds->var;
    // The sort list holds K + 1 entries; its maximum is one more than the
    // other tables'.
    dsatabtunedf t = ds->tune.vartab;
    t.max += 1;
    const int32_t rc = fit_table(ds, &v.srt.p, &v.srt.na, sizeof(int16_t), static_cast<int64_t>(v.K) + 1, add, t, 900);
    ds_mirrors_refresh(ds);
    return rc;
}

int32_t ds_tab_fit_vars(dsadf* ds, int64_t add)
{
    dsavarinfodf& v = ds->var;
    int32_t rc = ds_tab_fit_off(ds, add);
    if (!rc) rc = ds_tab_fit_typ(ds, add);
    if (!rc) rc = ds_tab_fit_str(ds, &v.nam, add);
    if (!rc) rc = ds_tab_fit_str(ds, &v.fmt, add);
    if (!rc) rc = ds_tab_fit_str(ds, &v.lbl, add);
    if (!rc) rc = ds_tab_fit_srt(ds, add);
    return rc;
}

int32_t ds_segtab_fit(dsadf* ds, int64_t add)
{
    segmenttabdf& st = ds->obs.segtab;
    uint64_t needed = 0, wanted = 0;
    const int plan = ds_tab_plan(&ds->tune.segtab, st.na, st.S, add, &needed, &wanted);
    if (plan < 0) {
        if (ds->status.noisy) err_rc(9203);
        return 9203;
    }
    if (plan == 0) return 0;
    // One block: the segment pointers, then their base addresses.
    int64_t got = 0;
    void* block = ds_tab_alloc(ds, sizeof(char*) + sizeof(uintptr_t), needed, wanted, &got);
    if (!block) return 909;
    char** seg = static_cast<char**>(block);
    auto* base = reinterpret_cast<uintptr_t*>(seg + got);
    if (st.seg) {
        const int64_t keep = std::min(st.S, got);
        memcpy(seg, st.seg, static_cast<size_t>(keep) * sizeof(char*));
        memcpy(base, st.base, static_cast<size_t>(keep) * sizeof(uintptr_t));
        free(st.seg);
    }
    st.seg = seg;
    st.base = base;
    st.na = got;
    return 0;
}

void ds_seg_bases(dsadf* ds)
{
    segmenttabdf& st = ds->obs.segtab;
    const uint64_t stride = static_cast<uint64_t>(ds->obs.n_per_S) * ds->obs.width;
    for (int64_t s = 0; s < st.S; ++s)
        st.base[s] = reinterpret_cast<uintptr_t>(st.seg[s]) - static_cast<uint64_t>(s) * stride;
}

// ---- Segments -------------------------------------------------------------------------------

char* ds_seg_alloc(dsadf* ds, uint64_t bytes, int check)
{
    if (check && ds->status.state == DS_STARTED && ds->tune.dta.memory_max_S != 0) {
        const uint64_t used = dsa_mem_used();
        const uint64_t total = used + bytes;
        if (max_memory < total || total < used) {
            if (ds->status.noisy) {
                if ((total < used || total < bytes) && used && bytes)
                    msg_wraparound();
                else
                    msg_ceiling(ds, total, bytes);
            }
            return nullptr;
        }
    }
    char* p = segment_sized(bytes) ? alloc_segment_block(bytes)
                                   : static_cast<char*>(mem_alloc(static_cast<int64_t>(bytes)));
    if (!p) ds_msg_alloc_refused(ds, bytes);
    return p;
}

int32_t ds_add_S(dsadf* ds, int64_t n)
{
    dsaobsdf& o = ds->obs;
    ds->down.pending = 0;
    if (n > static_cast<int64_t>(segtab_max(ds))) {
        if (ds->status.noisy) msg_too_many_segments(ds);
        return 909;
    }
    const int64_t before = o.segtab.S;
    int32_t rc = 0;
    while (o.segtab.S < n) {
        rc = ds_segtab_fit(ds, 1);
        if (rc) break;
        char* seg = ds_seg_alloc(ds, o.segment_size, 1);
        if (!seg) {
            rc = 909;
            break;
        }
        o.segtab.seg[o.segtab.S++] = seg;
        dsa_seg_bytes += o.segment_size;
    }
    if (rc) {
        while (o.segtab.S > before) free_segment(ds, o.segtab.seg[--o.segtab.S]);
        ++ds->hist.adjS_incr_f;
    } else {
        ++ds->hist.adjS_incr_s;
    }
    ds_seg_bases(ds);
    return rc;
}

int64_t ds_add_S_upto(dsadf* ds, int64_t n, bool breakable)
{
    ds_hist_add(ds, DSH_ADD_S_UPTO, static_cast<uint64_t>(n));
    dsaobsdf& o = ds->obs;
    const int64_t limit = std::min(n, static_cast<int64_t>(segtab_max(ds)));
    int64_t added = 0;
    {
        quiet_scope quiet(ds);
        while (o.segtab.S < limit) {
            if (breakable) {
                // Each segment is a system call or two: a probe of a large
                // machine makes tens of thousands of them.
                poll_counter += 64;
                if (poll_counter >= poll_every_fast) {
                    util_poll_events();
                    if (poll_counter >= poll_every_fast) poll_counter = 0;
                }
                if (break_flag) break;
            }
            if (max_memory && max_memory < dsa_seg_bytes + o.segment_size) break;
            if (ds_segtab_fit(ds, 1)) break;
            char* seg = ds_seg_alloc(ds, o.segment_size, 0);
            if (!seg) break;
            o.segtab.seg[o.segtab.S++] = seg;
            dsa_seg_bytes += o.segment_size;
            ++added;
        }
    }
    ds_seg_bases(ds);
    return added;
}

void ds_truncate_S(dsadf* ds, int64_t n)
{
    ds_hist_add(ds, DSH_TRUNCATE_S, static_cast<uint64_t>(n));
    dsaobsdf& o = ds->obs;
    if (n >= o.segtab.S) return;
    if (n < 0) n = 0;
    ++ds->hist.adjS_decr_s;
    while (o.segtab.S > n) free_segment(ds, o.segtab.seg[--o.segtab.S]);
    quiet_scope quiet(ds);
    ds_segtab_fit(ds, 0);
}

int32_t ds_adj_S(dsadf* ds, int64_t n)
{
    ds_hist_add(ds, DSH_ADJ_S, static_cast<uint64_t>(n));
    const dsaobsdf& o = ds->obs;
    if (n == o.segtab.S) return 0;
    if (n > o.segtab.S) return ds_add_S(ds, n);
    if (n <= 0) return 9613;
    if (static_cast<uint64_t>(n) * o.n_per_S < o.N_) return 9614;
    ds_truncate_S(ds, n);
    return 0;
}

int64_t ds_probe_S(dsadf* ds)
{
    const int64_t had = ds->obs.segtab.S;
    // A harness shares the machine with its other inputs: it probes a few
    // hundred segments, not the whole address space (which, under the
    // sanitizers, also exhausts the process's mappings).
    const int64_t most = sandbox_on() ? std::min<int64_t>(256, static_cast<int64_t>(segtab_max(ds)))
                                      : static_cast<int64_t>(segtab_max(ds));
    const int64_t added = ds_add_S_upto(ds, most, true);
    ds_truncate_S(ds, had);
    return had + added;
}

// ---- Repartition ------------------------------------------------------------------------------

namespace {

// The checks of a repartition to width a, after its history entry: 0 to
// go on, -1 when the records have that width already, else the code.
int32_t repart_check(dsadf* ds, uint64_t a)
{
    ds_hist_add(ds, DSH_ADJ_WIDTH, a);
    const dsaobsdf& o = ds->obs;
    if (a == o.width) return -1;
    if (ds->status.in_repart) return 9602;
    if (a == 0) return 9609;
    if (a < o.lrec || (o.segment_size / a) * static_cast<uint64_t>(o.segtab.S) < o.N_) return 9625;
    if (a > o.width && a > ds->tune.wid.width_max) return 9611;
    return 0;
}

// Moves the records to width a, the first copy bytes of each, and takes
// the new layout; true when filler filled the new variable's cells.
bool repart_move(dsadf* ds, uint64_t a, uint64_t copy, ds_cell_filler* filler)
{
    dsaobsdf& o = ds->obs;
    const bool wider = a > o.width;
    // Wider records reach segments that held none (records without bytes
    // held none anywhere), perhaps never touched. Threads that move the
    // records have the kernel back them side by side; one alone is helped
    // by a few threads backing them first.
    const auto held = static_cast<int64_t>(copy && o.n_per_S ? ceil_div(o.N_, o.n_per_S) : 0);
    const auto used = static_cast<int64_t>(ceil_div(o.N_, o.segment_size / a));
    if (used > held && par_threads() == 1)
        prefault_segments(std::vector<char*>(o.segtab.seg + held, o.segtab.seg + used), o.segment_size);
    ds->status.in_repart = 1;
    const bool filled = ds_move_records(ds, a, copy, filler);
    o.width = a;
    o.n_per_S = static_cast<uint32_t>(o.segment_size / a);
    // The map moved with the records.
    ds->fsa.fsa_n_per_S = o.n_per_S;
    ds->fsa.fsa_N = o.N_;
    ds->status.in_repart = 0;
    if (wider) {
        ++ds->hist.repart_wider_s;
    } else {
        ++ds->hist.repart_longer_s;
        o.room_moves = 0;
    }
    ds_seg_bases(ds);
    return filled;
}

// A waiting move runs before anything else looks at the records.
void settle(dsadf* ds)
{
    if (ds->obs.pending_width) ds_widen_run(ds, nullptr, nullptr);
}

}  // namespace

int32_t ds_repart(dsadf* ds, uint64_t a)
{
    settle(ds);
    const int32_t rc = repart_check(ds, a);
    if (rc) return rc < 0 ? 0 : rc;
    dsaobsdf& o = ds->obs;
    // The records move within the table's blocks; the spare is not
    // written, but a dataset without one borrows it all the same, so that
    // what a repartition needs does not depend on how it copies.
    char* borrowed = nullptr;
    if (!o.spare) {
        borrowed = ds_seg_alloc(ds, o.segment_size, 1);
        if (!borrowed) return 909;
        dsa_seg_bytes += o.segment_size;
    }
    repart_move(ds, a, o.lrec, nullptr);
    if (borrowed) free_segment(ds, borrowed);
    return 0;
}

void ds_widen_defer(dsadf* ds, bool on) { ds->obs.defer_next = on; }

int32_t ds_widen_run(dsadf* ds, ds_cell_filler* filler, bool* filled)
{
    if (filled) *filled = false;
    dsaobsdf& o = ds->obs;
    const uint64_t a = o.pending_width;
    if (!a) return 0;
    o.pending_width = 0;
    const bool f = repart_move(ds, a, o.pending_copy, filler);
    if (filled) *filled = f;
    // The map's chunks were reserved with the room, so this needs no memory.
    if (ds_fsa_update(ds)) {
        ds_fatal_track(ds, 3);
        return 9666;
    }
    return 0;
}

void ds_prefault_records(dsadf* ds, uint32_t first, uint32_t last)
{
    if (first > last || ds->obs.lrec == 0) return;
    const auto seg_of = [ds](uint32_t r) { return ds->fsa.fsa[r >> DS_FSA_SHIFT][r & (DS_FSA_CHUNK - 1)]; };
    const uint16_t a = seg_of(first), b = seg_of(last);
    prefault_segments(std::vector<char*>(ds->obs.segtab.seg + a, ds->obs.segtab.seg + b + 1), ds->obs.segment_size);
}

int32_t ds_pack_width(dsadf* ds)
{
    const dsaobsdf& o = ds->obs;
    if (o.N_ != 0 || o.lrec == 0 || o.width == o.lrec) return 0;
    // No record to move: the repartition only sets the width.
    return ds_repart(ds, o.lrec);
}

int32_t ds_start_over(dsadf* ds)
{
    const dsaobsdf& o = ds->obs;
    if (o.N_ != 0 || ds->var.K != 0) return 0;
    ds->obs.room_moves = 0;
    if (int32_t rc = ds_downsize_now(ds)) return rc;
    const uint64_t w = ds->tune.wid.width_suggested;
    if (w == 0 || o.width == w) return 0;
    return ds_repart(ds, w);
}

uint64_t ds_choose_width(const dsadf* ds, uint64_t need, uint64_t nrec, int64_t s)
{
    const uint64_t size = ds->obs.segment_size;
    const uint64_t width_max = ds->tune.wid.width_max;
    const uint64_t segs = static_cast<uint64_t>(std::max<int64_t>(s, 0));
    if (need < 1) need = 1;
    if (nrec < 1) nrec = 1;
    if (mul_sat(size / need, segs) < nrec) return 0;
    if (need > width_max) return need;
    const uint64_t hi = std::min(need + ds->tune.wid.free_big, width_max);
    const double fit = static_cast<double>(size) * static_cast<double>(segs) / static_cast<double>(nrec);
    uint64_t w = fit > static_cast<double>(width_max) ? width_max : static_cast<uint64_t>(fit);
    w = std::min(w, hi);
    if (w < need || w == 0) return need;
    while (mul_sat(size / w, segs) < nrec) {
        if (--w == 0) return need;
    }
    return (w + need) / 2;
}

// ---- Reserving ----------------------------------------------------------------------------------

namespace {

// The bytes of a segment that up_target lets records fill.
double fill_bytes(const dsadf* ds)
{
    return static_cast<double>(ds->tune.dta.up_target) / 100.0 * static_cast<double>(ds->obs.segment_size);
}

// The segments that hold nrec records of width bytes at that fill, within
// the store's limits on segments.
uint64_t segments_to_hold(const dsadf* ds, uint64_t nrec, uint64_t width)
{
    const double d = std::ceil(static_cast<double>(nrec) * static_cast<double>(width) / fill_bytes(ds));
    uint64_t D = d < 9.0e18 ? static_cast<uint64_t>(d) : UINT64_MAX;
    if (ds->tune.dta.memory_max_S) D = std::min<uint64_t>(D, static_cast<uint64_t>(ds->tune.dta.memory_max_S));
    D = std::min<uint64_t>(D, segtab_max(ds));
    return std::min<uint64_t>(D, (UINT64_C(1) << 63) / ds->obs.segment_size - 1);
}

// Room for the variables to come. Records that must move to hold a new
// variable move to a width with room for more, which grows with the
// width, as a growing array does: the first move after the records had
// just the width they need (a dataset read from a file, or narrowed)
// leaves a sixteenth of the width they need spare, the next an eighth,
// each further one a quarter (at least a double more, at most free_big
// bytes). k variables added one at a time then move every record O(log k)
// times rather than at every variable or two, while a dataset given a
// variable or two takes little more memory than it needs: first touching
// fresh memory costs more than moving the records once. No more than a
// quarter, since every pass over the records (a fit, a summary, a save)
// reads the room with them.
// The segments for it are added here,
// quietly and only within half the memory the store may use (the ceiling,
// or the machine's memory without one), so that spare room never takes
// memory the data themselves may want: where it cannot be had, the records
// get the width they would have had without it.
uint64_t grown_width(const dsadf* ds, uint64_t need)
{
    // Records of fewer than four doubles get none: a double more would be
    // a third or more of every pass over them, and moving them is cheap.
    if (need < 32) return need;
    const unsigned shift = 4 - std::min<unsigned>(ds->obs.room_moves, 2);
    const uint64_t spare = std::min(std::max<uint64_t>(need >> shift, 8), ds->tune.wid.free_big);
    return std::min(need + spare, std::max(ds->tune.wid.width_max, need));
}

uint64_t room_bound()
{
    if (max_memory) return max_memory / 2;
    const long pages = sysconf(_SC_PHYS_PAGES), page = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || page <= 0) return 0;
    return mul_sat(static_cast<uint64_t>(pages), static_cast<uint64_t>(page)) / 2;
}

// The widest records (need at least) that nrec fill no more than up_target
// percent of the segments with, the segments added for it toward the grown
// width; need when the segments hold no more.
uint64_t room_width(dsadf* ds, uint64_t need, uint64_t nrec)
{
    dsaobsdf& o = ds->obs;
    const uint64_t grown = grown_width(ds, need);
    if (grown <= need || need > ds->tune.wid.width_max) return need;
    uint64_t D = segments_to_hold(ds, nrec, grown);
    const uint64_t S = static_cast<uint64_t>(o.segtab.S);
    if (D > S) {
        const uint64_t bound = room_bound(), used = dsa_mem_used();
        const uint64_t more = bound > used ? (bound - used) / o.segment_size : 0;
        D = std::min(D, S + more);
        if (D > S) ds_add_S_upto(ds, static_cast<int64_t>(D));
    }
    const uint64_t segs = static_cast<uint64_t>(o.segtab.S);
    uint64_t w = static_cast<uint64_t>(fill_bytes(ds) * static_cast<double>(segs) / static_cast<double>(nrec));
    w = std::min(w, grown);
    while (w > need && mul_sat(o.segment_size / w, segs) < nrec) --w;
    return std::max(w, need);
}

int32_t reserve(dsadf* ds, uint32_t add_vars, uint64_t add_width, uint64_t add_obs, bool defer)
{
    settle(ds);
    dsaobsdf& o = ds->obs;
    const bool noisy = ds->status.noisy;
    if (add_vars < 1 || add_width < 1) add_vars = 0, add_width = 0;
    if (add_vars == 0 && add_obs == 0) return ds_downsize(ds);

    const uint32_t K = ds->var.K;
    if (add_vars) {
        if (static_cast<uint64_t>(K) + add_vars > ds->tune.dta.K_max) {
            if (noisy) err_rc(900);
            return 900;
        }
        const int32_t rc = ds_tab_fit_vars(ds, add_vars);
        if (rc) return rc;
    }
    if (o.lrec + add_width > ds->tune.wid.width_max) {
        if (noisy) err_rc(902);
        return 902;
    }
    const uint64_t count = static_cast<uint64_t>(o.N_) + add_obs;
    if (count < add_obs || count > ds->tune.dta.N_max) {
        if (noisy) err_rc(901);
        return 901;
    }
    if (int32_t rc = ds_fsa_reserve(ds, count)) return rc;

    if (static_cast<uint64_t>(o.n_per_S) * static_cast<uint64_t>(o.segtab.S) >= count && o.width >= o.lrec + add_width)
        return 0;

    const uint64_t need_width = std::max<uint64_t>({o.lrec + add_width, static_cast<uint64_t>(K) + add_vars, 1});
    const uint64_t need_rec = std::max<uint64_t>(count, 1);
    uint64_t product;
    if (__builtin_mul_overflow(need_width, need_rec, &product)) {
        if (noisy) msg_too_big_to_count();
        return 909;
    }

    int32_t rc = 0;
    ds_hist_add(ds, DSH_ADD_S_NECS, need_rec);
    const uint64_t per_seg = o.segment_size / need_width;  // at least 1: width_max <= seg_size_min
    if (mul_sat(per_seg, static_cast<uint64_t>(o.segtab.S)) < need_rec)
        rc = ds_adj_S(ds, static_cast<int64_t>(ceil_div(need_rec, per_seg)));

    bool done = false;
    if (!rc && (need_width > o.lrec || mul_sat(o.n_per_S, static_cast<uint64_t>(o.segtab.S)) < need_rec)) {
        ds_hist_add(ds, DSH_ADD_S_DES, need_rec);
        const uint64_t capacity = mul_sat(per_seg, static_cast<uint64_t>(o.segtab.S));
        const uint64_t room = static_cast<uint64_t>(static_cast<double>(need_rec) *
                                                    static_cast<double>(100 - ds->tune.dta.up_trigger) / 100.0);
        if (capacity < need_rec + room) {
            const uint64_t D = segments_to_hold(ds, need_rec, need_width);
            if (D > static_cast<uint64_t>(o.segtab.S)) ds_add_S_upto(ds, static_cast<int64_t>(D));
        }
        if (need_width <= o.lrec && mul_sat(o.n_per_S, static_cast<uint64_t>(o.segtab.S)) >= need_rec) done = true;
    } else if (!rc) {
        done = o.width >= need_width;
    }

    if (!rc && !done) {
        // For a new variable, room for the next ones (its segments added
        // first, so the width chosen fills them).
        const bool for_vars = add_vars && need_width > o.width;
        const uint64_t with_room = for_vars ? room_width(ds, need_width, need_rec) : 0;
        uint64_t w = ds_choose_width(ds, need_width, need_rec, o.segtab.S);
        if (w != 0 && for_vars) {
            w = std::max(w, with_room);
            if (o.room_moves < UINT8_MAX) ++o.room_moves;
        }
        if (w == 0) {
            if (noisy) {
                err_rc(9255);
                msg_system_error();
            }
            rc = 909;
        } else if (defer && o.spare) {
            // The move waits for the caller; what ds_repart checks and
            // records is checked and recorded now.
            rc = repart_check(ds, w);
            if (rc == 0) {
                o.pending_width = w;
                o.pending_copy = o.lrec;
            } else if (rc < 0) {
                rc = 0;
            }
        } else {
            rc = ds_repart(ds, w);
        }
    }

    // The map: for the new count when the room is there, else back to the
    // records that exist. Its chunks were reserved above, so this needs no
    // memory.
    if (ds_fsa_build(ds, rc ? o.N_ : count, 0)) {
        ds_fatal_track(ds, 3);
        return 9666;
    }
    return rc;
}

}  // namespace

int32_t ds_reserve(dsadf* ds, uint32_t add_vars, uint64_t add_width, uint64_t add_obs)
{
    return reserve(ds, add_vars, add_width, add_obs, false);
}

int32_t ds_reserve_var(dsadf* ds, uint64_t add_width, bool defer) { return reserve(ds, 1, add_width, 0, defer); }

// ---- Downsizing ------------------------------------------------------------------------------------

int64_t ds_S_wanted(const dsadf* ds)
{
    const dsaobsdf& o = ds->obs;
    const dsadtatunedf& dta = ds->tune.dta;
    // The room a new variable would have been given is not taken back
    // (it would come back with the next variable, moving every record
    // twice): only room beyond it is.
    const uint64_t keep = o.lrec ? std::max(o.lrec, std::min(o.width, grown_width(ds, o.lrec))) : 1;
    const uint64_t per_seg = std::max<uint64_t>(o.segment_size / keep, 1);
    double want_d = static_cast<double>(std::max<uint32_t>(o.N_, 1)) / (static_cast<double>(dta.dn_target) / 100.0) + 0.5;
    uint64_t want = static_cast<uint64_t>(want_d);
    want = std::min<uint64_t>(want, dta.N_max);
    int64_t segs = static_cast<int64_t>(ceil_div(want, per_seg));
    if (dta.memory_max_S) segs = std::min<int64_t>(segs, dta.memory_max_S);
    segs = std::max<int64_t>(segs, dta.memory_min_S);
    segs = std::min<int64_t>(segs, static_cast<int64_t>(ds->tune.segtab.max));
    segs = std::min<int64_t>(segs, o.segtab.S);
    return segs;
}

int32_t ds_shrink(dsadf* ds)
{
    settle(ds);
    dsaobsdf& o = ds->obs;
    if (o.segtab.S == 1 || o.segtab.S == ds->tune.dta.memory_min_S) return 0;
    const bool noisy = ds->status.noisy;
    quiet_scope quiet(ds);
    const int64_t c = ds_S_wanted(ds);
    if (c < std::max<int64_t>(o.segtab.S, ds->tune.dta.memory_min_S)) {
        const uint64_t nrec = std::max<uint32_t>(o.N_, 1);
        if (mul_sat(o.segment_size / o.width, static_cast<uint64_t>(c)) < nrec) {
            const uint64_t w = ds_choose_width(ds, o.lrec, nrec, c);
            if (w == 0) {
                if (noisy) {
                    ds_set_noisy(ds, true);
                    err_rc(9627);
                    ds_set_noisy(ds, false);
                }
                return 9627;
            }
            if (int32_t rc = ds_repart(ds, w)) return rc;
        }
        ds_truncate_S(ds, c);
    }
    dsavarinfodf& v = ds->var;
    ds_tab_fit_off(ds, 0);
    ds_tab_fit_typ(ds, 0);
    ds_tab_fit_str(ds, &v.nam, 0);
    ds_tab_fit_str(ds, &v.fmt, 0);
    ds_tab_fit_str(ds, &v.lbl, 0);
    ds_tab_fit_srt(ds, 0);
    ds_segtab_fit(ds, 0);
    ds_seg_bases(ds);
    return 0;
}

namespace {

// Gives back what the dataset no longer needs, now; subcode names the
// caller in the fatal message when the observation map cannot follow.
int32_t shrink_now(dsadf* ds, int subcode)
{
    ds->down.pending = 0;
    const int32_t rc = ds_shrink(ds);
    if (ds_fsa_update(ds)) {
        ds_fatal_track(ds, subcode);
        return 9666;
    }
    return rc;
}

}  // namespace

int32_t ds_downsize(dsadf* ds)
{
    if (ds_S_wanted(ds) < ds->obs.segtab.S) {
        const double wait = ds->tune.dta.waitsecs;
        if (wait != 0) {
            const sttimedf now = now_time();
            if (!ds->down.pending) {
                ds->down.since = now;
                ds->down.pending = 1;
                return 0;
            }
            if (seconds_between(ds->down.since, now) < wait) return 0;
        }
        return shrink_now(ds, 5);
    }
    ds->down.pending = 0;
    return 0;
}

int32_t ds_downsize_now(dsadf* ds) { return shrink_now(ds, 4); }

uint64_t ds_max_obs(const dsadf* ds, int by_segments)
{
    const dsaobsdf& o = ds->obs;
    const uint64_t nmax = ds->tune.dta.N_max;
    const uint64_t per = std::max<uint64_t>(2, o.lrec + 1);
    if (by_segments) {
        const uint64_t per_seg = std::max<uint64_t>(o.segment_size / per, 1);
        return std::min(nmax, mul_sat(per_seg, static_cast<uint64_t>(o.segtab.S)));
    }
    if (ds->tune.dta.memory_max_S)
        return std::min(nmax, mul_sat(static_cast<uint64_t>(ds->tune.dta.memory_max_S), o.segment_size) / per);
    return nmax;
}

// ---- Observation map ---------------------------------------------------------------------------------

int32_t ds_fsa_blocks(dsadf* ds, int32_t n, uint64_t nrec)
{
    dsafsadf& m = ds->fsa;
    while (m.fsa_blocks > n) {
        --m.fsa_blocks;
        ds_fsa_chunk_free(m.fsa, m.fsa_blocks);
        m.fsa[m.fsa_blocks] = nullptr;
    }
    const int32_t had = m.fsa_blocks;
    while (m.fsa_blocks < n) {
        // Past the chunk array counts as a refusal.
        auto* chunk = m.fsa_blocks < m.fsa_cap ? ds_fsa_chunk_new(m.fsa, m.fsa_blocks) : nullptr;
        if (!chunk) {
            while (m.fsa_blocks > had) {
                --m.fsa_blocks;
                ds_fsa_chunk_free(m.fsa, m.fsa_blocks);
                m.fsa[m.fsa_blocks] = nullptr;
            }
            if (ds->status.noisy) msg_fsa_refused(ds, had, n - had, nrec);
            return 909;
        }
        m.fsa[m.fsa_blocks++] = chunk;
    }
    return 0;
}

int32_t ds_fsa_reserve(dsadf* ds, uint64_t nrec)
{
    const int32_t need = chunks_for(nrec);
    if (ds->fsa.fsa_blocks >= need) return 0;
    return ds_fsa_blocks(ds, need, nrec);
}

// A chunk is filled right after it is taken, and first touching fresh
// memory costs per page: two chunks share one block of a huge page, the
// even chunk at its start and the odd one in its second half, so that the
// map of a large dataset costs one fault per 2 MB. Chunks come and go at
// the end of the map, so an odd chunk always has its block.
uint16_t* ds_fsa_chunk_new(uint16_t* const* chunks, int32_t i)
{
    constexpr size_t bytes = DS_FSA_CHUNK * sizeof(uint16_t);
    static_assert(2 * bytes == HUGE_PAGE);
    if (i % 2) {
        uint16_t* half = chunks[i - 1] + DS_FSA_CHUNK;
        memset(half, 0, bytes);  // it may have served before
        return half;
    }
    // A mapping of twice the size holds one aligned block; the rest goes.
    void* m = mmap(nullptr, 2 * HUGE_PAGE, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m == MAP_FAILED) return nullptr;
    const auto at = reinterpret_cast<uintptr_t>(m);
    const uintptr_t block = (at + HUGE_PAGE - 1) & ~static_cast<uintptr_t>(HUGE_PAGE - 1);
    if (block > at) munmap(m, block - at);
    if (block + HUGE_PAGE < at + 2 * HUGE_PAGE) munmap(reinterpret_cast<void*>(block + HUGE_PAGE), at + HUGE_PAGE - block);
    madvise(reinterpret_cast<void*>(block), HUGE_PAGE, MADV_HUGEPAGE);
    return reinterpret_cast<uint16_t*>(block);
}

void ds_fsa_chunk_free(uint16_t* const* chunks, int32_t i)
{
    if (i % 2 == 0 && chunks[i]) munmap(chunks[i], HUGE_PAGE);
}

int32_t ds_fsa_build(dsadf* ds, uint64_t nrec, int force)
{
    dsafsadf& m = ds->fsa;
    const uint32_t n_per_S = ds->obs.n_per_S;
    if (!force && m.fsa_n_per_S == n_per_S && m.fsa_N == nrec) return 0;
    // Grow first: a refusal leaves the map as it was.
    if (int32_t rc = ds_fsa_reserve(ds, nrec)) return rc;
    const uint64_t all = std::max<uint64_t>(nrec, 1);
    if (force || m.fsa_n_per_S != n_per_S)
        fsa_fill(ds, 0, all);
    else if (nrec > m.fsa_N)
        fsa_fill(ds, m.fsa_N, nrec);
    ds_fsa_blocks(ds, chunks_for(nrec), nrec);  // only frees
    m.fsa_n_per_S = n_per_S;
    m.fsa_N = static_cast<uint32_t>(nrec);
    return 0;
}

int32_t ds_fsa_update(dsadf* ds) { return ds_fsa_build(ds, ds->obs.N_, 0) ? 9666 : 0; }
