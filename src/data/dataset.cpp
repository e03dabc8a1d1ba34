#include "data/dataset.h"

#include <algorithm>
#include <bit>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "core/errors.h"
#include "core/hooks.h"
#include "core/memory.h"
#include "core/missing.h"
#include "core/numparse.h"
#include "core/output.h"
#include "data/memsettings.h"
#include "data/segments.h"

dsadf* ds_current = nullptr;
uint32_t ds_K = 0;
uint32_t ds_N = 0;
uint32_t ds_maxvar = 120;
uint16_t* ds_typ = nullptr;
char* ds_nam = nullptr;
char* ds_fmt = nullptr;
char* ds_lbl = nullptr;
int16_t* ds_srt = nullptr;

uint64_t dsa_seg_bytes = 0;
uint64_t max_memory = 0;

namespace {

double from_text(const char* text)
{
    double v = 0;
    syn_str_to_num(text, &v, 0);
    return v;
}

ds_consts_t build_consts()
{
    ds_consts_t k{};
    k.mv = from_text("1.0x+3ff");
    k.mv_z = from_text("1.01ax+3ff");
    k.dbl_1mv_thresh = from_text("1.0x+3ff");
    k.flt_mv_thresh = static_cast<float>(from_text("1.0x+7f"));
    k.flt_1mv_thresh = static_cast<float>(from_text("1.0x+7f"));
    k.flt_mv = static_cast<float>(from_text("1.0x+7f"));
    k.dbl_max = from_text("1.fffffffffffffX+3fe");
    k.flt_max = from_text("1.fffffeX+7e");
    k.long_min = DS_LONG_MIN;
    k.long_max = DS_LONG_MAX;
    k.int_min = DS_INT_MIN;
    k.int_max = DS_INT_MAX;
    k.byte_min = DS_BYTE_MIN;
    k.byte_max = DS_BYTE_MAX;
    return k;
}

// ---- mirrors --------------------------------------------------------------

void mirrors_clear()
{
    ds_K = 0;
    ds_N = 0;
    ds_typ = nullptr;
    ds_nam = nullptr;
    ds_fmt = nullptr;
    ds_lbl = nullptr;
    ds_srt = nullptr;
}

void mirrors_set(const dsadf* ds)
{
    ds_maxvar = ds->tune.dta.K_max;
    ds_K = ds->var.K;
    ds_N = ds->obs.N_ ? ds->obs.N_ - 1 : 0;
    ds_typ = ds->var.typ.p;
    ds_nam = ds->var.nam.p;
    ds_fmt = ds->var.fmt.p;
    ds_lbl = ds->var.lbl.p;
    ds_srt = ds->var.srt.p;
}

// ---- messages -------------------------------------------------------------

void msg_min_memory_ignored(uint64_t old_min)
{
    out_level_scope lv(OUT_TEXT);
    char size[32];
    out_ovtx("{p 0 4 2}\n");
    out_ovtx("({bf:set min_memory} was ignored){break}\n");
    out_ovtx("{bf:min_memory} was set to\n");
    out_ovtx(ds_size_text(size, old_min));
    out_ovtx(" and that amount of memory was unavailable.\n");
    out_ovtx("In order to initialize Orvel's data areas, the setting\n");
    out_ovtx("was ignored and, in fact, reset to 0 for this session.\n");
    out_ovtx("Orvel is 100 percent whole and functional.\n");
    out_ovtx("See {help memory:help memory} to learn more.\n");
    out_ovtx("{p_end}\n");
}

void msg_could_not_open(const char* what)
{
    out_level_scope lv(OUT_ERROR);
    out_ovtx("{p 4 4 2}\n");
    out_ovtx("Could not open\n");
    out_ovtx(what ? what : "");
    out_ovtx(".\n");
    out_ovtx("{p_end}\n");
}

void free_var_tables(dsadf* ds)
{
    dsavarinfodf& v = ds->var;
    free(v.off.p);
    free(v.typ.p);
    free(v.nam.p);
    free(v.fmt.p);
    free(v.lbl.p);
    free(v.srt.p);
    v.off = {};
    v.typ = {};
    v.nam.p = v.fmt.p = v.lbl.p = nullptr;
    v.nam.na = v.fmt.na = v.lbl.na = 0;
    v.srt = {};
}

int32_t segments_for(uint64_t bytes, uint64_t segment_size)
{
    uint64_t n = segment_size ? bytes / segment_size : 1;
    if (n < 1) n = 1;
    if (n > DS_MAX_SEGMENTS) n = DS_MAX_SEGMENTS;
    return static_cast<int32_t>(n);
}

}  // namespace

const ds_consts_t ds_consts = build_consts();

// ---- Storage types ------------------------------------------------------------

int ds_type_width(uint16_t type)
{
    switch (type) {
    case 0: return 1;
    case ST_STRL:
    case ST_STRL_FILEREF:
    case ST_DOUBLE:
    case ST_DOUBLE_1MV: return 8;
    case ST_FLOAT:
    case ST_LONG:
    case ST_FLOAT_1MV:
    case ST_LONG_1MV: return 4;
    case ST_INT:
    case ST_INT_1MV: return 2;
    case ST_BYTE:
    case ST_BYTE_1MV: return 1;
    default: return type <= ST_STR_MAX ? type : 0;
    }
}

uint16_t ds_base_type(uint16_t type)
{
    if (type >= ST_DOUBLE_1MV) return static_cast<uint16_t>(type - (ST_DOUBLE_1MV - ST_DOUBLE));
    return type;
}

// ---- Registry -------------------------------------------------------------------

// ---- History ------------------------------------------------------------------

void ds_hist_reset(dsadf* ds)
{
    dsahistorydf& h = ds->hist;
    h.repart_wider_s = h.repart_longer_s = h.repart_wider_f = h.repart_longer_f = 0;
    h.adjS_incr_s = h.adjS_decr_s = h.adjS_incr_f = h.adjS_decr_f = 0;
    h.count = 0;
    h.next = 0;
    memset(h.ring, 0, sizeof h.ring);
    ds_hist_add(ds, DSH_HIST_ON, 0);
    ds_hist_add(ds, DSH_INIT, 0);
}

void ds_hist_add(dsadf* ds, int32_t event, uint64_t value)
{
    dsahistorydf& h = ds->hist;
    sys_hist_tab_df& e = h.ring[h.next];
    e.seq = ++h.count;
    e.event = event;
    e.value = value;
    e.width = ds->obs.width;
    e.S = ds->obs.segtab.S;
    e.N = ds->obs.N_;
    e.lrec = ds->obs.lrec;
    h.next = (h.next + 1) % DS_HIST_RING;
}

// ---- Observation map ----------------------------------------------------------

int ds_fsa_create(dsadf* ds)
{
    dsafsadf& m = ds->fsa;
    // Zeroed memory: a fresh chunk maps every record to segment 0.
    m.fsa = static_cast<uint16_t**>(calloc(DS_FSA_CAP, sizeof(uint16_t*)));
    if (!m.fsa) return 1;
    m.fsa_cap = DS_FSA_CAP;
    m.fsa[0] = ds_fsa_chunk_new(m.fsa, 0);
    if (!m.fsa[0]) {
        ds_fsa_free(ds);
        return 1;
    }
    m.fsa_blocks = 1;
    m.fsa_n_per_S = 0;
    m.fsa_N = 0;
    m.zero = 0;
    return 0;
}

void ds_fsa_free(dsadf* ds)
{
    dsafsadf& m = ds->fsa;
    if (m.fsa) {
        for (int32_t i = 0; i < m.fsa_blocks; ++i) ds_fsa_chunk_free(m.fsa, i);
        free(m.fsa);
    }
    m = dsafsadf{};
}

// ---- Size notation ------------------------------------------------------------

char* ds_size_text(char* buffer, uint64_t bytes)
{
    constexpr uint64_t KB = 1024, MB = KB * 1024, GB = MB * 1024;
    if (bytes == 0 || bytes % KB)
        snprintf(buffer, 24, "%" PRIu64, bytes);
    else if (bytes % MB)
        snprintf(buffer, 24, "%" PRIu64 "k", bytes / KB);
    else if (bytes % GB)
        snprintf(buffer, 24, "%" PRIu64 "m", bytes / MB);
    else
        snprintf(buffer, 24, "%" PRIu64 "g", bytes / GB);
    return buffer;
}

// ---- Life cycle ------------------------------------------------------------------

dsadf* ds_new(bool make_current, bool noisy)
{
    dsadf* ds = new (std::nothrow) dsadf;
    if (!ds) return nullptr;
    ds->status.noisy = noisy ? 1 : 0;
    err_ds_limit_note_hook = ds_limit_note;
    ds->obs.segment_size = ds->tune.seg.seg_size_suggested;
    ds_hist_reset(ds);
    if (make_current) {
        // Only ds_current: the mirrors are set when the dataset starts.
        if (ds_current) ds_current->status.is_current = 0;
        mirrors_clear();
        ds_current = ds;
        ds->status.is_current = 1;
    }
    return ds;
}

void ds_tune_set_u64(dsadf* ds, uint64_t* field, uint64_t value)
{
    if (ds && ds->status.state == DS_CREATED) *field = value;
}

void ds_tune_set_u32(dsadf* ds, uint32_t* field, uint32_t value)
{
    if (ds && ds->status.state == DS_CREATED) *field = value;
}

int64_t ds_obs_limit(const dsadf* ds)
{
    const uint32_t n_max = ds->tune.dta.N_max;
    return n_max == 0 ? 0 : std::min<int64_t>(static_cast<int64_t>(n_max) - 1, 2147483619);
}

void ds_tune_defaults_startup(dsadf* ds)
{
    ds_tune_set_u32(ds, &ds->tune.dta.K_max, 120);
    ds_tune_set_u32(ds, &ds->tune.dta.N_max, 1201);
    ds_tune_set_u64(ds, &ds->tune.seg.seg_size_suggested, 2097152);
}

int32_t ds_start(dsadf* ds)
{
    if (!ds) return 9620;
    ds_hist_add(ds, DSH_START_BEGINS, 0);
    if (ds->status.state != DS_CREATED) return 9621;
    if (int32_t rc = ds_check_tune(ds)) return rc;

    dsadtatunedf& dta = ds->tune.dta;
    dsaobsdf& o = ds->obs;
    const bool noisy = ds->status.noisy;

    int64_t nice = dta.niceness < 0 ? 0 : dta.niceness > 10 ? 10 : dta.niceness;
    dta.waitsecs = dta.wait_by_niceness[nice];
    ds->down.pending = 0;
    o.N_ = 0;
    o.lrec = 0;
    ds->status.state = DS_STARTING;

    // The per-variable tables, from empty: the growth rule gives them
    // between the vartab minimum and its initial size.
    if (ds_tab_fit_vars(ds, 0)) {
        ds_release(ds);
        return 909;
    }
    ds->var.srt.p[0] = 0;

    dta.memory_min_S = 1;
    dta.memory_max_S = 0;
    {
        // The segment table: pointers followed by their base addresses.
        const uint64_t n = ds->tune.segtab.min;
        void* block = calloc(n, sizeof(char*) + sizeof(uintptr_t));
        if (!block) {
            if (noisy) err_rc(1);
            ds_release(ds);
            return 909;
        }
        o.segtab.seg = static_cast<char**>(block);
        o.segtab.base = reinterpret_cast<uintptr_t*>(o.segtab.seg + n);
        o.segtab.na = static_cast<int64_t>(n);
    }

    // One segment; a refusing system gets asked for half as much until the
    // smallest segment size is reached.
    o.segment_size = ds->tune.seg.seg_size_suggested;
    char* first = nullptr;
    for (;;) {
        first = static_cast<char*>(mem_alloc(static_cast<int64_t>(o.segment_size)));
        if (first) break;
        uint64_t tried = o.segment_size;
        o.segment_size /= 2;
        if (o.segment_size < ds->tune.seg.seg_size_min) {
            ds_msg_alloc_refused(ds, tried);
            ds_release(ds);
            return 909;
        }
    }
    o.segtab.seg[0] = first;
    o.segtab.S = 1;
    dsa_seg_bytes += o.segment_size;

    if (dta.memory_min) dta.memory_min_S = segments_for(dta.memory_min, o.segment_size);
    if (max_memory) dta.memory_max_S = segments_for(max_memory, o.segment_size);

    if (ds->tune.seg.preallocate) {
        o.spare = static_cast<char*>(mem_alloc(static_cast<int64_t>(o.segment_size)));
        if (!o.spare) {
            ds_msg_alloc_refused(ds, o.segment_size);
            ds_release(ds);
            return 909;
        }
        dsa_seg_bytes += o.segment_size;
    }

    o.width = ds->tune.wid.width_suggested;
    o.n_per_S = o.width ? static_cast<uint32_t>(o.segment_size / o.width) : 0;
    ds_seg_bases(ds);
    if (ds_fsa_create(ds)) {
        if (noisy) err_rc(909);
        ds_release(ds);
        return 909;
    }

    if (ds->status.is_current) {
        mirrors_set(ds);
    }

    if (ds_register(ds)) {
        ds_release(ds);
        return 909;
    }

    ds->status.state = DS_STARTED;
    if (dta.memory_min_S > 1 && o.segtab.S < dta.memory_min_S) {
        bool ok;
        {
            const bool was = ds_set_noisy(ds, false);
            ok = ds_add_S(ds, dta.memory_min_S) == 0;
            ds_set_noisy(ds, was);
        }
        if (!ok) {
            uint64_t old_min = dta.memory_min;
            dta.memory_min = 0;
            dta.memory_min_S = 1;
            ds_truncate_S(ds, 1);
            msg_min_memory_ignored(old_min);
        }
    }

    if (ds_fsa_update(ds)) {
        if (noisy) err_rc(909);
        ds_release(ds);
        return 909;
    }

    ds_hist_add(ds, DSH_START_OK, 0);
    return 0;
}

void ds_release(dsadf* ds)
{
    if (!ds) return;
    if (ds->status.state != DS_STARTING && ds->status.state != DS_STARTED) return;
    ds_widen_run(ds, nullptr, nullptr);
    ds->obs.defer_next = 0;
    ds_hist_add(ds, DSH_SHUTDOWN, 0);

    dsaobsdf& o = ds->obs;
    ds_fsa_free(ds);
    for (int64_t s = 0; s < o.segtab.S; ++s) {
        free(o.segtab.seg[s]);
        dsa_seg_bytes -= o.segment_size;
    }
    if (o.spare) {
        free(o.spare);
        o.spare = nullptr;
        dsa_seg_bytes -= o.segment_size;
    }
    free(o.segtab.seg);
    o.segtab = {};
    free_var_tables(ds);

    o.segment_size = ds->tune.seg.seg_size_suggested;
    o.width = 0;
    o.n_per_S = 0;
    o.lrec = 0;
    o.N_ = 0;
    o.room_moves = 0;
    ds->var.K = 0;
    ds->var.nstrl = 0;

    ds_unregister(ds);
    if (ds->status.is_current) mirrors_clear();
    ds->status.state = DS_CREATED;
}

void ds_free(dsadf* ds)
{
    if (!ds) return;
    ds_release(ds);
    if (ds_current == ds) {
        ds_current = nullptr;
        mirrors_clear();
    }
    delete ds;
}

void ds_delete(dsadf* ds) { ds_free(ds); }

void ds_mirrors_refresh(const dsadf* ds)
{
    if (ds && ds->status.is_current && ds_current == ds) mirrors_set(ds);
}

dsadf* ds_make_current(dsadf* ds)
{
    dsadf* old = ds_current;
    if (ds == old) return old;
    if (old) old->status.is_current = 0;
    ds_current = nullptr;
    mirrors_clear();
    if (ds) {
        mirrors_set(ds);
        ds_current = ds;
        ds->status.is_current = 1;
    }
    return old;
}

bool ds_set_noisy(dsadf* ds, bool flag)
{
    bool old = ds->status.noisy != 0;
    ds->status.noisy = flag ? 1 : 0;
    ds_hist_add(ds, DSH_NOISY, flag ? 1 : 0);
    return old;
}

dsadf* ds_new_aux(int32_t* rc, int32_t kmax, uint64_t seg_size, uint64_t divisor, const char* what)
{
    *rc = 0;
    dsadf* ds = ds_new(false, true);
    if (!ds) {
        out_level_scope lv(OUT_ERROR);
        out_ovtx("insufficient memory (?)\n");
        msg_could_not_open(what);
        *rc = 909;
        return nullptr;
    }

    int64_t k = kmax;
    if (kmax == -3)
        k = ds_current ? ds_current->tune.dta.K_max : 120;
    else if (kmax == 0 || kmax == -1 || kmax == -2)
        k = 120;
    if (k < 120 || k > 32767) {
        if (ds->status.noisy) {
            out_level_scope lv(OUT_ERROR);
            out_ovtx("{bf:set maxvar} out of range\n");
            out_ovtx("{p 4 4 2}\n");
            out_ovtx("{bf:maxvar} must be between\n");
            out_ovtxf("%u and %u\n", 120u, 32767u);
            out_ovtx("{p_end}\n");
        }
        ds_free(ds);
        *rc = 198;
        return nullptr;
    }
    ds_tune_set_u32(ds, &ds->tune.dta.K_max, static_cast<uint32_t>(k));

    const uint64_t base = ds_current ? ds_current->obs.segment_size : ds->tune.seg.seg_size_suggested;
    uint64_t size = seg_size ? seg_size : (divisor ? base / divisor : base);
    if (size < ds->tune.seg.seg_size_min) size = ds->tune.seg.seg_size_min;
    if (size > base) size = base;
    ds_tune_set_u64(ds, &ds->tune.seg.seg_size_suggested, size);

    int32_t code = ds_start(ds);
    if (code) {
        ds_free(ds);
        msg_could_not_open(what);
        *rc = code;
        return nullptr;
    }
    return ds;
}

// ---- Sort list --------------------------------------------------------------------

void ds_sort_forget_vars(int32_t count, const int32_t* vars)
{
    if (!ds_current || !ds_srt) return;
    int16_t* end = ds_srt;
    while (*end) ++end;
    for (int16_t* e = ds_srt; e < end; ++e)
        for (int32_t i = 0; i < count; ++i)
            if (*e == vars[i]) *e = 0;
}

int ds_sort_position(int32_t v)
{
    if (!ds_current || !ds_srt) return -1;
    for (int i = 0; ds_srt[i]; ++i)
        if (ds_srt[i] == v) return i;
    return -1;
}

void ds_sort_cut(int64_t position)
{
    if (!ds_current || !ds_srt) return;
    if (position < 0 || position >= static_cast<int64_t>(ds_current->tune.dta.K_max)) return;
    if (position >= ds_current->var.srt.na) return;  // beyond the table: the list is already shorter
    ds_srt[position] = 0;
}
