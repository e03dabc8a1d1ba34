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
#include "core/memory.h"
#include "core/missing.h"
#include "core/numparse.h"
#include "core/output.h"

dsadf* ds_current = nullptr;
uint32_t ds_K = 0;
uint32_t ds_N = 0;
uint32_t ds_maxvar = 120;
uint16_t* ds_typ = nullptr;
char* ds_nam = nullptr;
char* ds_fmt = nullptr;
char* ds_lbl = nullptr;
int16_t* ds_srt = nullptr;
uint8_t ds_changed = 0;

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

constexpr int MAX_SEGMENTS = 51200;  // bound of memory_min_S and memory_max_S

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

// Prints markup at one output level and restores the level.
struct level_scope {
    uint8_t old;
    explicit level_scope(uint8_t level) : old(out_set_level(level)) {}
    ~level_scope() { out_set_level(old); }
};

void msg_startup_refused(uint64_t bytes)
{
    err_rc(909);
    level_scope lv(OUT_ERROR);
    char size[32];
    out_ovtx("{p 4 4 2}\n");
    out_ovtx("In the process of initializing itself, Orvel's\n");
    out_ovtx("data-storage memory manager attempted to allocate\n");
    out_ovtx(ds_size_text(size, bytes));
    out_ovtx("\n");
    out_ovtx("bytes of memory and the operating system said no.\n");
    out_ovtx("{p_end}\n");
}

void msg_min_memory_ignored(uint64_t old_min)
{
    level_scope lv(OUT_TEXT);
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
    level_scope lv(OUT_ERROR);
    out_ovtx("{p 4 4 2}\n");
    out_ovtx("Could not open\n");
    out_ovtx(what ? what : "");
    out_ovtx(".\n");
    out_ovtx("{p_end}\n");
}

// ---- allocation -------------------------------------------------------------

// A table of wanted elements, or fewer down to needed when the system
// refuses: the extra part is halved on each refusal. Zero-filled.
void* tab_alloc(uint64_t elsize, uint64_t needed, uint64_t wanted, int64_t* na)
{
    uint64_t extra = wanted > needed ? wanted - needed : 0;
    for (;;) {
        uint64_t n = needed + extra;
        if (void* p = calloc(n, elsize)) {
            *na = static_cast<int64_t>(n);
            return p;
        }
        if (extra <= 1) break;
        extra /= 2;
    }
    if (void* p = calloc(needed, elsize)) {
        *na = static_cast<int64_t>(needed);
        return p;
    }
    return nullptr;
}

// The per-variable tables of a dataset that starts (none allocated yet).
bool alloc_var_tables(dsadf* ds)
{
    const dsatabtunedf& t = ds->tune.vartab;
    dsavarinfodf& v = ds->var;
    v.off.p = static_cast<int32_t*>(tab_alloc(sizeof(int32_t), t.min, t.init, &v.off.na));
    if (!v.off.p) return false;
    v.typ.p = static_cast<uint16_t*>(tab_alloc(sizeof(uint16_t), t.min, t.init, &v.typ.na));
    if (!v.typ.p) return false;
    for (dsa_str_tabdf* s : {&v.nam, &v.fmt, &v.lbl}) {
        s->p = static_cast<char*>(tab_alloc(static_cast<uint64_t>(s->elsize), t.min, t.init, &s->na));
        if (!s->p) return false;
    }
    v.srt.p = static_cast<int16_t*>(tab_alloc(sizeof(int16_t), t.min, t.init, &v.srt.na));
    if (!v.srt.p) return false;
    v.srt.p[0] = 0;
    return true;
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

// Adds segments until there are n: all or nothing, no messages. Grows the
// segment table by the table rule and honours the memory ceiling.
bool add_segments(dsadf* ds, int64_t n)
{
    dsaobsdf& o = ds->obs;
    const dsatabtunedf& t = ds->tune.segtab;
    const int64_t before = o.segtab.S;
    bool ok = n <= static_cast<int64_t>(t.max);
    while (ok && o.segtab.S < n) {
        if (o.segtab.S >= o.segtab.na) {
            uint64_t needed = static_cast<uint64_t>(o.segtab.S) + 1;
            uint64_t wanted = std::min(needed + t.incr_amt, t.max);
            int64_t na = 0;
            auto* tab = static_cast<char**>(tab_alloc(sizeof(char*), needed, wanted, &na));
            if (!tab) {
                ok = false;
                break;
            }
            memcpy(tab, o.segtab.seg, static_cast<size_t>(o.segtab.S) * sizeof(char*));
            free(o.segtab.seg);
            o.segtab.seg = tab;
            o.segtab.na = na;
        }
        if (max_memory && dsa_seg_bytes + o.segment_size > max_memory) {
            ok = false;
            break;
        }
        char* seg = static_cast<char*>(mem_alloc(static_cast<int64_t>(o.segment_size)));
        if (!seg) {
            ok = false;
            break;
        }
        o.segtab.seg[o.segtab.S++] = seg;
        dsa_seg_bytes += o.segment_size;
    }
    if (!ok) {
        while (o.segtab.S > before) {
            free(o.segtab.seg[--o.segtab.S]);
            dsa_seg_bytes -= o.segment_size;
        }
        ++ds->hist.adjS_incr_f;
        return false;
    }
    ++ds->hist.adjS_incr_s;
    return true;
}

int32_t segments_for(uint64_t bytes, uint64_t segment_size)
{
    uint64_t n = segment_size ? bytes / segment_size : 1;
    if (n < 1) n = 1;
    if (n > MAX_SEGMENTS) n = MAX_SEGMENTS;
    return static_cast<int32_t>(n);
}

// ---- cells ----------------------------------------------------------------

template <class T>
inline T load(const void* cell)
{
    T v;
    memcpy(&v, cell, sizeof v);
    return v;
}
template <class T>
inline void store(void* cell, T v)
{
    memcpy(cell, &v, sizeof v);
}

// The missing value with letter index k (0 for .).
inline double mv_from_index(uint32_t k) { return std::bit_cast<double>(MV_BITS + (static_cast<uint64_t>(k) << 40)); }

// The letter index of a missing double: its byte 5.
inline uint32_t mv_index(double x) { return static_cast<uint32_t>((std::bit_cast<uint64_t>(x) >> 40) & 0xFF); }

// The code of an integer type for x: . + letter for a missing value (. for
// a letter past .z), . when |x| is not below limit (NaN included), else x
// truncated, with anything at or above the code of .a turned into . .
template <class T>
inline T int_code(double x, int32_t dot, double limit)
{
    if (x >= MV_SYS) {
        uint32_t k = mv_index(x);
        return static_cast<T>(k > 26 ? dot : dot + static_cast<int32_t>(k));
    }
    if (!(std::fabs(x) < limit)) return static_cast<T>(dot);
    int32_t t = static_cast<int32_t>(x);  // truncation toward zero
    if (t > dot) t = dot;
    return static_cast<T>(t);
}

template <class T>
inline double int_value(T code, int32_t dot)
{
    if (code >= dot) return mv_from_index(static_cast<uint32_t>(code - dot));
    return static_cast<double>(code);
}

// Single-missing integer types: |x| below limit is stored truncated,
// anything else as the one missing code.
template <class T>
inline T int1_code(double x, double limit, T code)
{
    if (std::fabs(x) < limit) return static_cast<T>(static_cast<int32_t>(x));
    return code;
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

void ds_cell_encode_num(uint16_t type, double x, void* cell)
{
    switch (type) {
    case ST_DOUBLE:
    case ST_DOUBLE_1MV: store(cell, x); return;
    case ST_FLOAT: {
        const uint64_t bits = std::bit_cast<uint64_t>(x);
        const uint32_t e = static_cast<uint32_t>(bits >> 52) & 0x7FF;
        uint32_t f;
        if (e == 2046)  // missing (whatever the sign): keep the letter in the fraction
            f = DS_FLOAT_MV_BITS | static_cast<uint32_t>((bits & 0xFFFFFFFFFFFFFULL) >> 29);
        else if (e >= 1150)  // |x| >= 2^127, infinities and NaN
            f = DS_FLOAT_MV_BITS;
        else if (e >= 896)
            f = std::bit_cast<uint32_t>(static_cast<float>(x));
        else  // below 2^-127
            f = 0;
        store(cell, f);
        return;
    }
    case ST_LONG: store(cell, int_code<int32_t>(x, DS_LONG_MV, 2147483648.0)); return;
    case ST_INT: store(cell, int_code<int16_t>(x, DS_INT_MV, 32768.0)); return;
    case ST_BYTE: store(cell, int_code<int8_t>(x, DS_BYTE_MV, 128.0)); return;
    case ST_FLOAT_1MV: {
        const double a = std::fabs(x);
        float f;
        if (a >= 0x1p-120 && a < 0x1p125)
            f = static_cast<float>(x);
        else if (a < 0x1p-120)
            f = 0.0f;
        else  // large, missing or NaN
            f = ds_consts.flt_mv;
        store(cell, f);
        return;
    }
    case ST_LONG_1MV: store(cell, int1_code<int32_t>(x, 2147483648.0, 2147483647)); return;
    case ST_INT_1MV: store(cell, int1_code<int16_t>(x, 32768.0, 32767)); return;
    case ST_BYTE_1MV: store(cell, int1_code<int8_t>(x, 128.0, 127)); return;
    default: return;  // string types hold no numbers
    }
}

double ds_cell_decode_num(uint16_t type, const void* cell)
{
    switch (type) {
    case ST_DOUBLE: return load<double>(cell);
    case ST_FLOAT: {
        const float f = load<float>(cell);
        if (f >= ds_consts.flt_mv_thresh || std::isnan(f)) {
            const uint64_t frac = std::bit_cast<uint32_t>(f) & 0x7FFFFFu;
            return std::bit_cast<double>(MV_BITS | frac << 29);
        }
        return static_cast<double>(f);
    }
    case ST_LONG: return int_value(load<int32_t>(cell), DS_LONG_MV);
    case ST_INT: return int_value(load<int16_t>(cell), DS_INT_MV);
    case ST_BYTE: return int_value(load<int8_t>(cell), DS_BYTE_MV);
    case ST_DOUBLE_1MV: {
        const double d = load<double>(cell);
        return (d >= ds_consts.dbl_1mv_thresh || std::isnan(d)) ? MV_SYS : d;
    }
    case ST_FLOAT_1MV: {
        const float f = load<float>(cell);
        return (f >= ds_consts.flt_1mv_thresh || std::isnan(f)) ? MV_SYS : static_cast<double>(f);
    }
    case ST_LONG_1MV: {
        const int32_t v = load<int32_t>(cell);
        return v == 2147483647 ? MV_SYS : v;
    }
    case ST_INT_1MV: {
        const int16_t v = load<int16_t>(cell);
        return v == 32767 ? MV_SYS : v;
    }
    case ST_BYTE_1MV: {
        const int8_t v = load<int8_t>(cell);
        return v == 127 ? MV_SYS : v;
    }
    default: return MV_SYS;
    }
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
    m.fsa[0] = static_cast<uint16_t*>(calloc(DS_FSA_CHUNK, sizeof(uint16_t)));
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
        for (int32_t i = 0; i < m.fsa_blocks; ++i) free(m.fsa[i]);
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

    dsadtatunedf& dta = ds->tune.dta;
    dsaobsdf& o = ds->obs;
    const bool noisy = ds->status.noisy;

    int64_t nice = dta.niceness < 0 ? 0 : dta.niceness > 10 ? 10 : dta.niceness;
    dta.waitsecs = dta.wait_by_niceness[nice];
    ds->down.pending = 0;
    o.N_ = 0;
    o.lrec = 0;
    ds->status.state = DS_STARTING;

    if (!alloc_var_tables(ds)) {
        if (noisy) err_rc(909);
        ds_release(ds);
        return 909;
    }

    dta.memory_min_S = 1;
    dta.memory_max_S = 0;
    o.segtab.seg = static_cast<char**>(tab_alloc(sizeof(char*), ds->tune.segtab.min, ds->tune.segtab.min, &o.segtab.na));
    if (!o.segtab.seg) {
        if (noisy) err_rc(1);
        ds_release(ds);
        return 909;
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
            if (noisy) msg_startup_refused(tried);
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
            if (noisy) msg_startup_refused(o.segment_size);
            ds_release(ds);
            return 909;
        }
        dsa_seg_bytes += o.segment_size;
    }

    o.width = ds->tune.wid.width_suggested;
    o.n_per_S = o.width ? static_cast<uint32_t>(o.segment_size / o.width) : 0;
    if (ds_fsa_create(ds)) {
        if (noisy) err_rc(909);
        ds_release(ds);
        return 909;
    }

    if (ds->status.is_current) {
        mirrors_set(ds);
        ds_changed = 0;
    }

    if (ds_register(ds)) {
        ds_release(ds);
        return 909;
    }

    ds->status.state = DS_STARTED;
    if (dta.memory_min_S > 1 && o.segtab.S < dta.memory_min_S) {
        if (!add_segments(ds, dta.memory_min_S)) {
            uint64_t old_min = dta.memory_min;
            dta.memory_min = 0;
            dta.memory_min_S = 1;
            msg_min_memory_ignored(old_min);
        }
    }

    // With no records yet, every entry of the fresh (zeroed) map already
    // names segment 0: the map is up to date for this layout.
    ds->fsa.fsa_n_per_S = o.n_per_S;
    ds->fsa.fsa_N = o.N_;

    ds_hist_add(ds, DSH_START_OK, 0);
    return 0;
}

void ds_release(dsadf* ds)
{
    if (!ds) return;
    if (ds->status.state != DS_STARTING && ds->status.state != DS_STARTED) return;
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
        level_scope lv(OUT_ERROR);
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
            level_scope lv(OUT_ERROR);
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
