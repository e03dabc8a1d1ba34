// The dataset object: observations by variables, with storage types and
// missing values, and the global mirrors of the current dataset.
//
// Variables and observations are numbered from 1. The object keeps one more
// record than there are observations: record 0 is a scratch record (a
// template for new observations and swap space), counted in N_ ("_N_"), so
// the user's number of observations is N_ - 1, or 0 when N_ is 0.
#pragma once
#include <bit>
#include <cstdint>
#include <cstring>

#include "core/missing.h"

// Storage types (ds_stype). 1 to 2045 are str1 to str2045; 0 passed to the
// store means str1.
enum : uint16_t {
    ST_STR_MAX = 2045,
    ST_STRL = 32767,
    ST_STRL_FILEREF = 32768,
    ST_DOUBLE = 65526,
    ST_FLOAT = 65527,
    ST_LONG = 65528,
    ST_INT = 65529,
    ST_BYTE = 65530,
    // Types with a single missing value; they exist only while a dataset
    // file of an old format is read.
    ST_DOUBLE_1MV = 65531,
    ST_FLOAT_1MV = 65532,
    ST_LONG_1MV = 65533,
    ST_INT_1MV = 65534,
    ST_BYTE_1MV = 65535,
};

// Missing-value codes of the integer storage types: the code of . and the
// largest and smallest values that are not missing. .a to .z follow . .
constexpr int32_t DS_LONG_MV = 2147483621;
constexpr int32_t DS_LONG_MAX = 2147483620;
constexpr int32_t DS_LONG_MIN = -2147483647;
constexpr int32_t DS_INT_MV = 32741;
constexpr int32_t DS_INT_MAX = 32740;
constexpr int32_t DS_INT_MIN = -32767;
constexpr int32_t DS_BYTE_MV = 101;
constexpr int32_t DS_BYTE_MAX = 100;
constexpr int32_t DS_BYTE_MIN = -127;
constexpr uint32_t DS_FLOAT_MV_BITS = 0x7f000000u;  // float . is 2^127; .a .. .z add k x 2048

// The constants of the store, built once from their hexadecimal texts.
struct ds_consts_t {
    double mv;               // . (2^1023)
    double mv_z;             // .z
    double dbl_1mv_thresh;   // single-missing double: at or above is .
    float flt_mv_thresh;     // float: at or above is missing (2^127)
    float flt_1mv_thresh;    // single-missing float: at or above is .
    float flt_mv;            // the float . itself
    double dbl_max;          // largest non-missing double
    double flt_max;          // largest non-missing float, as a double
    double long_min, long_max, int_min, int_max, byte_min, byte_max;
};
extern const ds_consts_t ds_consts;

// A moment in time as the store notes it (seconds and milliseconds since
// the epoch).
struct sttimedf {
    int64_t secs = 0;
    int32_t msecs = 0;
};

// ---- The object ------------------------------------------------------------

enum : int32_t { DS_CREATED = 1, DS_STARTING = 2, DS_STARTED = 3 };

struct dsastatusdf {
    int32_t state = DS_CREATED;
    uint8_t is_current = 0;
    uint8_t noisy = 0;      // failures print their messages
    uint8_t in_repart = 0;  // a repartition is running
};

struct dsadtatunedf {
    uint64_t memory_min = 0;   // bytes; 0 = none
    int32_t memory_min_S = 1;  // segments memory_min implies
    int32_t memory_max_S = 0;  // segments max_memory allows; 0 = no limit
    uint32_t K_max = 120;
    uint32_t N_max = 2147483621;  // "_N_max": records, the scratch record included
    int64_t up_trigger = 90;      // percentages of segment fill
    int64_t up_target = 85;
    int64_t dn_target = 80;
    int64_t niceness = 5;      // 0 to 10
    double waitsecs = 60;      // always wait_by_niceness[niceness]
    double wait_by_niceness[11] = {1800, 1200, 900, 600, 300, 60, 30, 1, 0.5, 0.125, 0};
};

struct dsatabtunedf {
    uint64_t min, init, max, incr_amt, decr_thresh;
};

struct dsasegtunedf {
    uint64_t seg_size_min = 1048576;
    uint64_t seg_size_suggested = 33554432;
    uint8_t preallocate = 1;  // keep one spare segment
};

struct dsawidtunedf {
    uint64_t width_max = 1048576;
    uint64_t width_suggested = 4000;
    uint64_t free_big = 1600;
};

struct dsahistunedf {
    uint8_t on = 1;
};

struct dsastunedf {
    dsadtatunedf dta;
    dsatabtunedf vartab = {20, 200, 32767, 100, 100};
    dsatabtunedf segtab = {100, 500, 51200, 50, 50};
    dsasegtunedf seg;
    dsawidtunedf wid;
    dsahistunedf hist;
};

// One entry of the ring of memory events; event 0 is an empty entry.
struct sys_hist_tab_df {
    uint64_t seq;
    int32_t event;
    uint64_t value;
    uint64_t width;
    int64_t S;
    uint32_t N;
    uint64_t lrec;
};

constexpr int DS_HIST_RING = 200;

struct dsahistorydf {
    uint64_t repart_wider_s, repart_longer_s, repart_wider_f, repart_longer_f;
    uint64_t adjS_incr_s, adjS_decr_s, adjS_incr_f, adjS_decr_f;
    int32_t next;
    uint64_t count;
    sttimedf time;
    sys_hist_tab_df ring[DS_HIST_RING];
};

struct dsadownsizedf {
    uint8_t pending = 0;
    sttimedf since;
};

struct dsa_off_tabdf {
    int32_t* p = nullptr;
    int64_t na = 0;
};
struct dsa_typ_tabdf {
    uint16_t* p = nullptr;
    int64_t na = 0;
};
struct dsa_str_tabdf {
    char* p = nullptr;
    int64_t na = 0;
    int64_t elsize = 0;
};
struct dsa_srtlist_tabdf {
    int16_t* p = nullptr;
    int64_t na = 0;
};

constexpr int DS_NAME_SIZE = 129;  // variable and value-label names: 128 bytes and the NUL
constexpr int DS_FMT_SIZE = 57;    // display formats

struct dsavarinfodf {
    uint32_t K = 0;
    uint32_t nstrl = 0;  // variables of type strL
    dsa_off_tabdf off;   // record offset of each variable
    dsa_typ_tabdf typ;   // storage type of each variable
    dsa_str_tabdf nam{nullptr, 0, DS_NAME_SIZE};
    dsa_str_tabdf fmt{nullptr, 0, DS_FMT_SIZE};
    dsa_str_tabdf lbl{nullptr, 0, DS_NAME_SIZE};
    dsa_srtlist_tabdf srt;  // variable numbers in sort order, ended by 0
};

// The segment table is one block of na segment pointers followed by na
// base addresses: base[s] is the address that record 0 would have if
// segment s began at record 0, so record r of segment s is at
// base[s] + r x width (one multiplication, no division per access).
struct segmenttabdf {
    char** seg = nullptr;       // the segments in record order
    uintptr_t* base = nullptr;  // inside the block of seg
    int64_t na = 0;             // room in the table
    int64_t S = 0;              // segments in use
};

struct dsaobsdf {
    uint32_t N_ = 0;            // "_N_": records, the scratch record included
    uint64_t lrec = 0;          // bytes of a record in use
    uint32_t n_per_S = 0;       // records per segment
    uint64_t width = 0;         // allocated record width (lrec or more)
    uint64_t segment_size = 0;  // bytes per segment
    segmenttabdf segtab;
    char* spare = nullptr;      // the spare segment, or NULL
    // A move of the records to another width that waits for the command
    // adding a variable (ds_widen_defer, segments.h): the width (0: none
    // waits) and the bytes of each record that move; and whether the next
    // numeric variable added may leave its move waiting.
    uint64_t pending_width = 0;
    uint64_t pending_copy = 0;
    uint8_t defer_next = 0;
    // The moves to a wider width for new variables since the records last
    // had no more width than they need (packed, narrowed or started over):
    // the room each move leaves grows with it (segments.cpp).
    uint8_t room_moves = 0;
};

// The observation map: entry r holds the segment number of record r, so
// that a cell is found without a division.
constexpr int DS_FSA_CAP = 4096;
constexpr int DS_FSA_SHIFT = 19;
constexpr uint32_t DS_FSA_CHUNK = 1u << DS_FSA_SHIFT;  // entries of one chunk

struct dsafsadf {
    uint16_t** fsa = nullptr;  // DS_FSA_CAP chunk pointers
    int32_t fsa_cap = 0;
    int32_t fsa_blocks = 0;
    uint32_t fsa_n_per_S = 0;  // n_per_S and record count the map was filled for
    uint32_t fsa_N = 0;
    uint32_t zero = 0;
};

struct dsablobdf;  // cell holder of a long string (long-string store)

struct dsadf {
    dsastatusdf status;
    dsastunedf tune;
    dsahistorydf hist{};
    dsadownsizedf down;
    dsavarinfodf var;
    dsaobsdf obs;
    dsablobdf* blobs = nullptr;  // head of the dataset's cell-holder list
    dsafsadf fsa;
};

// ---- The current dataset and its mirrors ----------------------------------

// Mirrors of the current dataset; read everywhere, written only by the store.
// Zero or NULL without a current dataset, except ds_maxvar, which keeps its
// last value.
extern dsadf* ds_current;
extern uint32_t ds_K;
extern uint32_t ds_N;  // the user's number of observations
extern uint32_t ds_maxvar;
extern uint16_t* ds_typ;
extern char* ds_nam;
extern char* ds_fmt;
extern char* ds_lbl;
extern int16_t* ds_srt;


// ---- Store-wide state -------------------------------------------------------

extern uint64_t dsa_seg_bytes;  // bytes of all segments and spare segments
extern uint64_t max_memory;     // the memory ceiling in bytes; 0 = none

// The datasets that are started: at most DS_REGISTRY_MAX.
constexpr int DS_REGISTRY_MAX = 150;
struct ds_registry_t {
    dsadf* slot[DS_REGISTRY_MAX + 1];
    int32_t count;
    int32_t first_free;  // lowest free slot, -1 when none
};
extern ds_registry_t ds_registry;

// ds_register and ds_unregister (the long-string store keeps the registry,
// because each registered dataset gets its holder list there): strl.h.

#include "data/strl.h"

// ---- Life cycle ---------------------------------------------------------------

dsadf* ds_new(bool make_current, bool noisy);
// Tuning values change only while the dataset is created, not started.
void ds_tune_set_u64(dsadf* ds, uint64_t* field, uint64_t value);
void ds_tune_set_u32(dsadf* ds, uint32_t* field, uint32_t value);
// The tuning of the session's dataset at start-up: 120 variables, 1201
// records (the scratch record included), 2m segments.
void ds_tune_defaults_startup(dsadf* ds);
// The most observations the dataset may hold: its records less the scratch
// record (at most 2,147,483,619).
int64_t ds_obs_limit(const dsadf* ds);
int32_t ds_start(dsadf* ds);
void ds_release(dsadf* ds);
void ds_free(dsadf* ds);
void ds_delete(dsadf* ds);
dsadf* ds_make_current(dsadf* ds);
// Sets the mirrors from ds when it is the current dataset (after K, _N_ or
// a per-variable table changed).
void ds_mirrors_refresh(const dsadf* ds);
bool ds_set_noisy(dsadf* ds, bool flag);
// A started, non-current dataset for internal work, or NULL with the code in
// *rc. kmax: -3 as the current dataset, 0 the default, -1/-2 the minimum.
dsadf* ds_new_aux(int32_t* rc, int32_t kmax, uint64_t seg_size, uint64_t divisor, const char* what);

// ---- Storage types ---------------------------------------------------------------

int ds_type_width(uint16_t type);
uint16_t ds_base_type(uint16_t type);
inline bool ds_is_numeric(uint16_t type) { return type >= ST_DOUBLE; }
// The string tests. ds_is_str is str# alone (a fixed-width cell of 1 to
// 2045 bytes) and ds_is_strl is strL alone (a file reference is a strL
// whose string is still in the file). Whether a variable is a string, to
// refuse it, leave it out or read it as text, is ds_is_string: a check
// written with ds_is_str lets every strL through as if it were a number.
inline bool ds_is_str(uint16_t type) { return type <= ST_STR_MAX; }
inline bool ds_is_strl(uint16_t type) { return type == ST_STRL || type == ST_STRL_FILEREF; }
inline bool ds_is_string(uint16_t type) { return ds_is_str(type) || ds_is_strl(type); }

// Pure conversions between a double and a cell of a numeric storage type,
// with the missing-value codes of the type. A value out of the type's range
// becomes . ; fractions are truncated toward zero; .a .. .z map to the
// type's own codes. Encoding into a string type stores nothing; decoding a
// string type gives . . Cells need not be aligned.
inline void ds_cell_encode_num(uint16_t type, double x, void* cell);
inline double ds_cell_decode_num(uint16_t type, const void* cell);

// ---- Sort list of the current dataset ---------------------------------------

void ds_sort_forget_vars(int32_t count, const int32_t* vars);
int ds_sort_position(int32_t v);
void ds_sort_cut(int64_t position);

// ---- Memory history ----------------------------------------------------------------

enum : int32_t {
    DSH_HIST_ON = 1,
    DSH_HIST_OFF = 2,
    DSH_INIT = 4,
    DSH_START_BEGINS = 5,
    DSH_START_OK = 6,
    DSH_NOISY = 7,
    DSH_NICENESS = 8,
    DSH_MIN_MEMORY = 9,
    DSH_MAX_MEMORY = 10,
    DSH_DROP_OPEN = 11,
    DSH_DROP = 12,
    DSH_DROP_CLOSE = 13,
    DSH_TRUNCATE_S = 14,
    DSH_ADD_S_UPTO = 15,
    DSH_ADD_S_NECS = 16,
    DSH_ADD_S_DES = 17,
    DSH_ADJ_WIDTH = 18,
    DSH_ADJ_S = 19,
    DSH_SHUTDOWN = 20,
};
void ds_hist_reset(dsadf* ds);
void ds_hist_add(dsadf* ds, int32_t event, uint64_t value);

// ---- Observation map (life cycle only) -------------------------------------------

// Allocates the chunk array and one chunk (all records in segment 0); 0 or 1.
int ds_fsa_create(dsadf* ds);
void ds_fsa_free(dsadf* ds);

// ---- Size notation -----------------------------------------------------------

// Writes bytes as "%lu", or with k, m or g for exact multiples of 1024,
// 2^20 and 2^30; returns buffer (at least 24 bytes).
char* ds_size_text(char* buffer, uint64_t bytes);

// ---- Cell codes (inline: the cell accessors are the hottest code of the store)

namespace ds_detail {

template <class T>
inline T load(const void* cell)
{
    T v;
    memcpy(&v, cell, sizeof v);
    return v;
}
// Numeric cells are written as their own type (unaligned), not as bytes:
// as far as the compiler knows such a store cannot alias the store's
// tables, so a loop of ds_set_num keeps the table pointers in registers
// instead of reloading them after every store. Reads are byte copies, which
// may alias anything, so a read always sees the last write. Code that
// rewrites a cell as another numeric type reads or moves its bytes first
// (a recast reads the old value), so no two typed stores of different types
// to one cell meet without a byte access between them.
template <class T>
struct __attribute__((packed)) unaligned {
    T v;
};

template <class T>
inline void store(void* cell, T v)
{
    static_cast<unaligned<T>*>(cell)->v = v;
}
inline void store_double(void* cell, double v) { store(cell, v); }

// The letter index of a missing double: its byte 5.
inline uint32_t mv_index(double x) { return static_cast<uint32_t>((std::bit_cast<uint64_t>(x) >> 40) & 0xFF); }

// The code of an integer type for x: . + letter for a missing value (. for
// a letter past .z), . when |x| is not below limit (NaN included), else x
// truncated, with anything above . turned into . .
template <class T>
inline T int_code(double x, int32_t dot, double limit)
{
    if (x >= MV_SYS) {
        const uint32_t k = mv_index(x);
        return static_cast<T>(k > 26 ? dot : dot + static_cast<int32_t>(k));
    }
    if (!(x < limit && x > -limit)) return static_cast<T>(dot);
    int32_t t = static_cast<int32_t>(x);  // truncation toward zero
    if (t > dot) t = dot;
    return static_cast<T>(t);
}

template <class T>
inline double int_value(T code, int32_t dot)
{
    if (code >= dot) return std::bit_cast<double>(MV_BITS + (static_cast<uint64_t>(code - dot) << 40));
    return static_cast<double>(code);
}

// Single-missing integer types: |x| below limit is stored truncated,
// anything else as the one missing code.
template <class T>
inline T int1_code(double x, double limit, T code)
{
    if (x < limit && x > -limit) return static_cast<T>(static_cast<int32_t>(x));
    return code;
}

inline uint32_t float_code(double x)
{
    const uint64_t bits = std::bit_cast<uint64_t>(x);
    const uint32_t e = static_cast<uint32_t>(bits >> 52) & 0x7FF;
    if (e >= 896 && e < 1150) return std::bit_cast<uint32_t>(static_cast<float>(x));
    if (e == 2046)  // missing (whatever the sign): keep the letter in the fraction
        return DS_FLOAT_MV_BITS | static_cast<uint32_t>((bits & 0xFFFFFFFFFFFFFULL) >> 29);
    if (e >= 1150) return DS_FLOAT_MV_BITS;  // |x| >= 2^127, infinities and NaN
    return 0;                                // below 2^-127
}

inline double float_value(float f)
{
    if (f < 0x1p127f) return static_cast<double>(f);  // false for NaN too
    const uint64_t frac = std::bit_cast<uint32_t>(f) & 0x7FFFFFu;
    return std::bit_cast<double>(MV_BITS | frac << 29);
}

// The codes of one storage type, fixed at compile time: what
// ds_cell_encode_num and ds_cell_decode_num do for that type, for the loops
// that handle a column of one type (no switch per cell).
template <uint16_t T>
inline void encode(double x, void* cell)
{
    if constexpr (T == ST_DOUBLE || T == ST_DOUBLE_1MV) {
        store_double(cell, x);
    } else if constexpr (T == ST_FLOAT) {
        store(cell, float_code(x));
    } else if constexpr (T == ST_LONG) {
        store(cell, int_code<int32_t>(x, DS_LONG_MV, 2147483648.0));
    } else if constexpr (T == ST_INT) {
        store(cell, int_code<int16_t>(x, DS_INT_MV, 32768.0));
    } else if constexpr (T == ST_BYTE) {
        store(cell, int_code<int8_t>(x, DS_BYTE_MV, 128.0));
    } else if constexpr (T == ST_FLOAT_1MV) {
        const double a = x < 0 ? -x : x;
        float f;
        if (a >= 0x1p-120 && a < 0x1p125)
            f = static_cast<float>(x);
        else if (a < 0x1p-120)
            f = 0.0f;
        else  // large, missing or NaN
            f = 0x1p127f;
        store(cell, f);
    } else if constexpr (T == ST_LONG_1MV) {
        store(cell, int1_code<int32_t>(x, 2147483648.0, 2147483647));
    } else if constexpr (T == ST_INT_1MV) {
        store(cell, int1_code<int16_t>(x, 32768.0, 32767));
    } else if constexpr (T == ST_BYTE_1MV) {
        store(cell, int1_code<int8_t>(x, 128.0, 127));
    }
}

template <uint16_t T>
inline double decode(const void* cell)
{
    if constexpr (T == ST_DOUBLE) {
        return load<double>(cell);
    } else if constexpr (T == ST_FLOAT) {
        return float_value(load<float>(cell));
    } else if constexpr (T == ST_LONG) {
        return int_value(load<int32_t>(cell), DS_LONG_MV);
    } else if constexpr (T == ST_INT) {
        return int_value(load<int16_t>(cell), DS_INT_MV);
    } else if constexpr (T == ST_BYTE) {
        return int_value(load<int8_t>(cell), DS_BYTE_MV);
    } else if constexpr (T == ST_DOUBLE_1MV) {
        const double d = load<double>(cell);
        return d < MV_SYS ? d : MV_SYS;  // NaN reads as . too
    } else if constexpr (T == ST_FLOAT_1MV) {
        const float f = load<float>(cell);
        return f < 0x1p127f ? static_cast<double>(f) : MV_SYS;
    } else if constexpr (T == ST_LONG_1MV) {
        const int32_t v = load<int32_t>(cell);
        return v == 2147483647 ? MV_SYS : v;
    } else if constexpr (T == ST_INT_1MV) {
        const int16_t v = load<int16_t>(cell);
        return v == 32767 ? MV_SYS : v;
    } else if constexpr (T == ST_BYTE_1MV) {
        const int8_t v = load<int8_t>(cell);
        return v == 127 ? MV_SYS : v;
    } else {
        return MV_SYS;
    }
}


}  // namespace ds_detail

inline void ds_cell_encode_num(uint16_t type, double x, void* cell)
{
    using namespace ds_detail;
    switch (type) {
    case ST_DOUBLE: encode<ST_DOUBLE>(x, cell); return;
    case ST_DOUBLE_1MV: encode<ST_DOUBLE_1MV>(x, cell); return;
    case ST_FLOAT: encode<ST_FLOAT>(x, cell); return;
    case ST_LONG: encode<ST_LONG>(x, cell); return;
    case ST_INT: encode<ST_INT>(x, cell); return;
    case ST_BYTE: encode<ST_BYTE>(x, cell); return;
    case ST_FLOAT_1MV: encode<ST_FLOAT_1MV>(x, cell); return;
    case ST_LONG_1MV: encode<ST_LONG_1MV>(x, cell); return;
    case ST_INT_1MV: encode<ST_INT_1MV>(x, cell); return;
    case ST_BYTE_1MV: encode<ST_BYTE_1MV>(x, cell); return;
    default: return;  // string types hold no numbers
    }
}

inline double ds_cell_decode_num(uint16_t type, const void* cell)
{
    using namespace ds_detail;
    switch (type) {
    case ST_DOUBLE: return decode<ST_DOUBLE>(cell);
    case ST_FLOAT: return decode<ST_FLOAT>(cell);
    case ST_LONG: return decode<ST_LONG>(cell);
    case ST_INT: return decode<ST_INT>(cell);
    case ST_BYTE: return decode<ST_BYTE>(cell);
    case ST_DOUBLE_1MV: return decode<ST_DOUBLE_1MV>(cell);
    case ST_FLOAT_1MV: return decode<ST_FLOAT_1MV>(cell);
    case ST_LONG_1MV: return decode<ST_LONG_1MV>(cell);
    case ST_INT_1MV: return decode<ST_INT_1MV>(cell);
    case ST_BYTE_1MV: return decode<ST_BYTE_1MV>(cell);
    default: return MV_SYS;
    }
}
