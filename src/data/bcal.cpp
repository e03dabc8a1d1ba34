// Business calendars: the conversions between calendar days and business
// dates, the build of a parsed calendar and its place in the named-object
// store. The file grammar is bcal_file.cpp.
#include "data/bcal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "core/errors.h"
#include "core/file_door.h"
#include "core/missing.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/strutil.h"
#include "data/datefmt.h"
#include "data/dates.h"
#include "data/hooks.h"
#include "data/sort.h"
#include "data/varnames.h"

namespace {

constexpr int BCAL_NAME_CHARS = 10;
// The widest range a calendar may cover: one day inside the list bounds.
constexpr int32_t BCAL_MIN_LO = BCAL_BOUND_LO + 1;
constexpr int32_t BCAL_MAX_HI = BCAL_BOUND_HI - 1;

inline int32_t bcal_weekday(int32_t day) { return dt_dow_int(day); }

inline bool bcal_dow_omitted(const bcal_rec* cal, int32_t w)
{
    for (int32_t i = 0; i < cal->n_dow; ++i)
        if (cal->dow[i] == w) return true;
    return false;
}

// Whether day is one of the individually omitted dates.
inline bool bcal_date_omitted(const bcal_rec* cal, int32_t day)
{
    const int32_t i = bcal_lower_bound(cal->omitted.v, cal->omitted.n, day);
    return i < cal->omitted.n && cal->omitted.v[i] == day;
}

// The raw business number of a business day: the business days in
// [zero_day, a), or minus those in [a, zero_day). No range check, so the
// index can number days before the range as well.
int32_t bcal_raw_of(const bcal_rec* cal, int32_t a)
{
    // Both a and zero_day must be business days. The weekday count below includes hi itself, which
    // is right only because hi, being one of the two, never falls on an omitted weekday.
    const int32_t lo = std::min(a, cal->zero_day);
    const int32_t hi = std::max(a, cal->zero_day);
    // f counts the days to leave out. Omitted dates never fall on omitted weekdays, as the build
    // drops those, so adding the two counts takes no day twice.
    int64_t f = bcal_lower_bound(cal->omitted.v, cal->omitted.n, hi) -
                bcal_lower_bound(cal->omitted.v, cal->omitted.n, lo);
    const int32_t wlo = bcal_weekday(lo);
    for (int32_t i = 0; i < cal->n_dow; ++i) {
        // The first day at or after lo with this weekday. With lo on weekday 5 and weekday 1
        // omitted, it is lo + 3; for hi = lo + 20 the count is 17 / 7 + 1 = 3, the days lo + 3, lo
        // + 10 and lo + 17.
        const int32_t first = lo + ((cal->dow[i] - wlo) % 7 + 7) % 7;
        if (first <= hi) f += (hi - first) / 7 + 1;
    }
    if (a >= cal->zero_day) return static_cast<int32_t>(static_cast<int64_t>(a) - cal->zero_day - f);
    return static_cast<int32_t>(-(static_cast<int64_t>(cal->zero_day) - a - f));
}

// Business date of a day known to be a business day in the range.
inline bool bcal_is_bday(const bcal_rec* cal, int32_t day)
{
    return !bcal_dow_omitted(cal, bcal_weekday(day)) && !bcal_date_omitted(cal, day);
}

// ---- Messages of the build ------------------------------------------------------

void bcal_error_lines(std::initializer_list<const char*> lines)
{
    out_level_scope lv(OUT_ERROR);
    for (const char* line : lines) {
        out_ovtx(line);
        out_newline();
    }
}

// "calendar invalid" when day lies outside [lo, hi]; 0 or 197.
int32_t bcal_check_range(int noisy, const char* item, int32_t day, int32_t lo, int32_t hi)
{
    if (day >= lo && day <= hi) return 0;
    if (noisy) {
        const std::string what = std::string(item) + " " + bcal_td(day);
        const std::string range = "[" + bcal_td(lo) + ", " + bcal_td(hi) + "].";
        bcal_error_lines({"calendar invalid", "{p 4 4 2}", what.c_str(), "outside the range", range.c_str(), "{p_end}"});
    }
    return 197;
}

// "minimum date out of range" (or maximum) for a bound on a holiday.
int32_t bcal_msg_holiday(int noisy, const char* which, int32_t day, int32_t suggestion)
{
    if (!noisy) return 197;
    const std::string head = std::string(which) + " date out of range";
    const std::string date = bcal_td(day) + ", is a business holiday.";
    bcal_error_lines({head.c_str(), "{p 4 4 2}", "The date specified,", date.c_str()});
    if (suggestion != BCAL_NONE) {
        const std::string hint = "Specify " + bcal_td(suggestion) + ".";
        bcal_error_lines({hint.c_str()});
    }
    bcal_error_lines({"{p_end}"});
    return 197;
}

// The arrays of a record, placed after it in one block.
inline int64_t bcal_aligned8(int64_t n) { return (n + 7) & ~int64_t{7}; }

int32_t bcal_no_memory(int noisy)
{
    if (noisy) err_rc(950);
    return 950;
}

// Builds rec (its lists owned by the caller) from the parsed parts: 0 or
// the code of the first failed check.
int32_t bcal_build_into(bcal_rec* rec, int noisy, int32_t min, int32_t centre, int32_t max,
                   const bcal_intlist* omitted, const bcal_intlist* dowlist)
{
    // A bound not given becomes the widest one allowed. The centre has no such default and must
    // lie within the range.
    if (min == BCAL_NONE) min = BCAL_MIN_LO;
    if (max == BCAL_NONE) max = BCAL_MAX_HI;
    if (int32_t rc = bcal_check_range(noisy, "min_cdate", min, BCAL_MIN_LO, BCAL_MAX_HI)) return rc;
    if (int32_t rc = bcal_check_range(noisy, "max_cdate", max, BCAL_MIN_LO, BCAL_MAX_HI)) return rc;
    // The lower limit min + 1 refuses a calendar of a single day.
    if (int32_t rc = bcal_check_range(noisy, "max_cdate", max, min + 1, BCAL_MAX_HI)) return rc;
    if (int32_t rc = bcal_check_range(noisy, "centerdate", centre, min, max)) return rc;
    // Set before the searches below, since bcal_next_bday stops at max_cdate and bcal_prev_bday at
    // min_cdate.
    rec->min_cdate = min;
    rec->max_cdate = max;
    rec->ctr_cdate = centre;

    // Weekdays omitted every week, ascending and unique.
    int32_t days[7];
    int32_t nd = 0;
    for (int32_t i = 0; dowlist && i < dowlist->n; ++i) {
        const int32_t w = dowlist->v[i];
        if (w < 0 || w > 6) continue;
        if (std::find(days, days + nd, w) == days + nd) days[nd++] = w;
    }
    std::sort(days, days + nd);
    rec->n_dow = nd;
    std::copy(days, days + nd, rec->dow);

    // The omitted dates between the bounds, none on an omitted weekday.
    const int32_t given = omitted ? omitted->n : 0;
    // Two places more than given, for the bounds stored at both ends of the list. The lower one
    // yields an index entry for the days before the first real omitted date; the upper one gives
    // each other entry a successor to compare with.
    if (int32_t rc = bcal_intlist_resize(&rec->omitted, given + 2, noisy)) return rc;
    rec->omitted.v[rec->omitted.n++] = BCAL_BOUND_LO;
    for (int32_t i = 0; i < given; ++i) {
        const int32_t d = omitted->v[i];
        if (d > BCAL_BOUND_LO && d < BCAL_BOUND_HI && !bcal_dow_omitted(rec, bcal_weekday(d)))
            rec->omitted.v[rec->omitted.n++] = d;
    }
    rec->omitted.v[rec->omitted.n++] = BCAL_BOUND_HI;
    rec->omitted.n = bcal_sort_unique(rec->omitted.v, rec->omitted.n);

    // Both ends of the range must be business days.
    const int32_t first = bcal_next_bday(rec, min);
    // When no business day is found, first is BCAL_NONE and the message leaves out the suggestion.
    if (first != min) return bcal_msg_holiday(noisy, "minimum", min, first);
    const int32_t last = bcal_prev_bday(rec, max);
    if (last != max) return bcal_msg_holiday(noisy, "maximum", max, last);

    // Raw number 0 goes to the first business day from day 0 on, or failing that the last one
    // before it. It may lie outside the range, for instance when min is after day 0. As min and
    // max are business days by now, one of the two searches succeeds.
    rec->zero_day = bcal_next_bday(rec, 0);
    if (rec->zero_day == BCAL_NONE) rec->zero_day = bcal_prev_bday(rec, 0);
    rec->valid = 1;
    rec->offset = 0;
    rec->min_raw = bcal_raw_of(rec, min);
    rec->max_raw = bcal_raw_of(rec, max);

    // The index: for each omitted date the next business day and its raw
    // number. The next business day of a date is found from the one after it,
    // right to left, so a long run of omitted dates costs one pass.
    const int32_t n = rec->omitted.n - 1;  // every date but the upper bound
    if (int32_t rc = bcal_index_resize(&rec->index, std::max(n, 1), noisy)) return rc;
    int32_t next = BCAL_NONE;
    for (int32_t j = n - 1; j >= 0; --j) {
        // d is the first day after the omitted date that is not on an omitted weekday. With 10 and
        // 11 omitted and no weekday omitted, 11 gives next = 12; then 10 gives d = 11, itself
        // omitted, and keeps 12. The last date cannot match its successor, the upper bound, which
        // lies beyond max.
        int32_t d = rec->omitted.v[j] + 1;
        while (d <= max && bcal_dow_omitted(rec, bcal_weekday(d))) ++d;
        if (d > max) next = BCAL_NONE;
        else if (d == rec->omitted.v[j + 1]) {
            // next already holds the next business day of that omitted date
        } else next = d;
        rec->index.date[j] = next;
    }
    int32_t kept = 0;
    for (int32_t j = 0; j < n; ++j) {
        const int32_t d = rec->index.date[j];
        if (d == BCAL_NONE) break;  // every later date is past the range too
        // Neighbouring omitted dates share their next business day. Keeping it once makes both
        // dates and raw numbers strictly increasing, as the binary search in bcal_dofb_int needs.
        if (kept > 0 && rec->index.date[kept - 1] == d) continue;
        rec->index.date[kept] = d;
        rec->index.raw[kept] = bcal_raw_of(rec, d);
        ++kept;
    }
    rec->index.n = kept;
    if (int32_t rc = bcal_index_resize(&rec->index, std::max(kept, 1), noisy)) return rc;
    if (int32_t rc = bcal_intlist_trim(&rec->omitted, noisy)) return rc;

    // A centre of 0 is not checked for being a business day: the offset stays 0 and business date
    // 0 is zero_day, even when day 0 itself is omitted.
    if (centre != 0) {
        if (!bcal_is_bday(rec, centre)) {
            if (noisy)
                bcal_error_lines({"calendar invalid", "{p 4 4 2}", "The specified centering date",
                             "falls on a business holiday.", "Move the date forwards or",
                             "backwards to a non-holiday.", "{p_end}"});
            rec->valid = 0;
            return 197;
        }
        // bcal_bofd subtracts this offset, which makes the centre business date 0; bcal_dofb_int
        // adds it back.
        rec->offset = bcal_raw_of(rec, centre);
    }
    return 0;
}

}  // namespace

// ---- Lists ------------------------------------------------------------------------

int32_t bcal_intlist_resize(bcal_intlist* list, int32_t cap, int noisy)
{
    // At least one element, because realloc to zero bytes may return null and would pass for a
    // lack of memory. When realloc does fail, the old list is kept and still belongs to the
    // caller.
    cap = std::max(cap, 1);
    auto* v = static_cast<int32_t*>(realloc(list->v, static_cast<size_t>(cap) * sizeof(int32_t)));
    if (!v) return bcal_no_memory(noisy);
    list->v = v;
    list->cap = cap;
    list->n = std::min(list->n, cap);
    return 0;
}

int32_t bcal_intlist_push(bcal_intlist* list, int32_t x, int noisy)
{
    if (list->n >= list->cap) {
        // Checked before the addition, which would otherwise overflow int32_t.
        if (list->cap > INT32_MAX - BCAL_LIST_GROW) return bcal_no_memory(noisy);
        if (int32_t rc = bcal_intlist_resize(list, list->cap + BCAL_LIST_GROW, noisy)) return rc;
    }
    list->v[list->n++] = x;
    return 0;
}

int32_t bcal_intlist_trim(bcal_intlist* list, int noisy) { return bcal_intlist_resize(list, list->n, noisy); }

int32_t bcal_index_resize(bcal_index* index, int32_t cap, int noisy)
{
    cap = std::max(cap, 1);
    auto* d = static_cast<int32_t*>(realloc(index->date, static_cast<size_t>(cap) * sizeof(int32_t)));
    if (!d) return bcal_no_memory(noisy);
    // Stored before the second realloc: the old pointer is dead by now, and should raw fail,
    // bcal_index_free must still find the live block.
    index->date = d;
    auto* r = static_cast<int32_t*>(realloc(index->raw, static_cast<size_t>(cap) * sizeof(int32_t)));
    if (!r) return bcal_no_memory(noisy);
    index->raw = r;
    index->cap = cap;
    index->n = std::min(index->n, cap);
    return 0;
}

// Only for lists with heap blocks of their own. The lists of a stored record point into its
// object's block and must not be passed here or to the resize functions.
void bcal_intlist_free(bcal_intlist* list)
{
    free(list->v);
    *list = bcal_intlist{};
}

void bcal_index_free(bcal_index* index)
{
    free(index->date);
    free(index->raw);
    *index = bcal_index{};
}

// Index of the first value not below x, or n when there is none; values must be ascending.
int32_t bcal_lower_bound(const int32_t* values, int32_t n, int32_t x)
{
    return static_cast<int32_t>(std::lower_bound(values, values + n, x) - values);
}

// Sorts ascending and drops duplicates in place, returning the new count; what lies beyond that
// count is left over. For 3, 3, 1 the scan finds no increase, the reversal gives 1, 3, 3 and the
// result is 2.
int32_t bcal_sort_unique(int32_t* values, int32_t n)
{
    if (n <= 1) return std::max(n, 0);
    bool never_increases = true, never_decreases = true;
    for (int32_t i = 1; i < n && (never_increases || never_decreases); ++i) {
        never_increases = never_increases && values[i] <= values[i - 1];
        never_decreases = never_decreases && values[i] >= values[i - 1];
    }
    if (never_decreases) {
        // In order already (a calendar file's list always is): nothing to sort.
    } else if (never_increases) {
        std::reverse(values, values + n);
    } else {
        // A shuffle first, so that no order of the input makes the sort slow.
        dm_sort_draw_range(0, n - 1);
        for (int32_t i = 0; i < n; ++i) {
            const int32_t a = dm_sort_draw(), b = dm_sort_draw();
            // A draw outside the array is skipped, so the swap cannot leave the list.
            if (a >= 0 && a < n && b >= 0 && b < n) std::swap(values[a], values[b]);
        }
        std::sort(values, values + n);
    }
    return static_cast<int32_t>(std::unique(values, values + n) - values);
}

// ---- Names ------------------------------------------------------------------------

char* bcal_name_of(char* dst, const char* text)
{
    // Takes a bare name or a %tb format: "%tbcal1:DD" and "cal1" both give cal1, while "%td" gives
    // null. dst needs BCAL_NAME_SIZE bytes and is written only once the name has passed all
    // checks.
    if (!text) return nullptr;
    const char* start = text;
    size_t len;
    if (text[0] == '%') {
        if (strncmp(text, "%tb", 3) != 0) return nullptr;
        start = text + 3;
        const char* colon = strchr(start, ':');
        len = colon ? static_cast<size_t>(colon - start) : strlen(start);
    } else {
        len = strlen(text);
    }
    // The byte limit comes first, to protect the local buffer; the limit below counts characters,
    // which may be fewer than bytes.
    if (len == 0 || len >= BCAL_NAME_SIZE) return nullptr;
    char name[BCAL_NAME_SIZE];
    memcpy(name, start, len);
    name[len] = 0;
    const int32_t chars = ds_name_length(name);
    if (chars < 1 || chars > BCAL_NAME_CHARS || !ds_name_ok(name)) return nullptr;
    memcpy(dst, name, len + 1);
    return dst;
}

// The result may be the literal and not dst, so use the returned pointer; dst is not written in
// that case.
const char* bcal_name_or_null(char* dst, const char* text)
{
    const char* name = bcal_name_of(dst, text);
    return name ? name : "null";
}

// The length of the part that names the calendar, with its colon: 8 for "%tbcal1:DD", and the
// whole length when there is no colon. 0 means that it is not a valid %tb format.
int bcal_fmt_prefix_len(const char* format)
{
    if (!format || strncmp(format, "%tb", 3) != 0) return 0;
    char name[BCAL_NAME_SIZE];
    if (!bcal_name_of(name, format)) return 0;
    const char* colon = strchr(format + 3, ':');
    return colon ? static_cast<int>(colon - format) + 1 : static_cast<int>(strlen(format));
}

// ---- Finding --------------------------------------------------------------------

int bcal_file_find(const char* name, char* out)
{
    if (ds_upcalls.find_ado) return ds_upcalls.find_ado(name, "ovbcal", out);
    // Without the interpreter: the working directory only.
    snprintf(out, PATH_MAX_ORVEL, "%s.ovbcal", name);
    return file_exists(out) ? 1 : 0;
}

// Looks in the object store first and loads the calendar file on a miss. A record found may have
// valid 0, since a failed build stores one under the name; the conversions test for that.
const bcal_rec* bcal_find(const char* name_or_format)
{
    char name[BCAL_NAME_SIZE];
    if (!bcal_name_of(name, name_or_format)) return nullptr;
    if (auto* cal = static_cast<const bcal_rec*>(obj_find_plain(name, OBJ_BCAL))) return cal;
    char path[PATH_MAX_ORVEL];
    if (!bcal_file_find(name, path)) return nullptr;
    // The return code is not needed: the lookup that follows tells whether a record is there now.
    bcal_load(path, name, 0, 0);
    return static_cast<const bcal_rec*>(obj_find_plain(name, OBJ_BCAL));
}

// ---- Conversions ----------------------------------------------------------------

int32_t bcal_next_bday(const bcal_rec* cal, int32_t a)
{
    // With all seven weekdays omitted there is nothing to find, so the walk over the range is
    // spared. Only the upper end limits the search: a result may lie before min_cdate, which the
    // build relies on when it looks for zero_day.
    if (!cal || cal->n_dow >= 7) return BCAL_NONE;
    // i stays at the first omitted date not before d and moves along with it, so one binary search
    // serves the whole walk.
    int32_t i = bcal_lower_bound(cal->omitted.v, cal->omitted.n, a);
    for (int32_t d = a; d <= cal->max_cdate; ++d) {
        while (i < cal->omitted.n && cal->omitted.v[i] < d) ++i;
        if (bcal_dow_omitted(cal, bcal_weekday(d))) continue;
        if (i < cal->omitted.n && cal->omitted.v[i] == d) continue;
        return d;
    }
    return BCAL_NONE;
}

// The mirror of bcal_next_bday: it stops at min_cdate, and a start after max_cdate may give a day
// beyond the range.
int32_t bcal_prev_bday(const bcal_rec* cal, int32_t a)
{
    if (!cal || cal->n_dow >= 7) return BCAL_NONE;
    // The last omitted date not after a, or -1 when there is none.
    int32_t i = bcal_lower_bound(cal->omitted.v, cal->omitted.n, a + 1) - 1;
    for (int32_t d = a; d >= cal->min_cdate; --d) {
        while (i >= 0 && cal->omitted.v[i] > d) --i;
        if (bcal_dow_omitted(cal, bcal_weekday(d))) continue;
        if (i >= 0 && cal->omitted.v[i] == d) continue;
        return d;
    }
    return BCAL_NONE;
}

// The business date of a calendar day, or BCAL_NONE for a holiday, a day outside the range or an
// invalid calendar. A holiday is not moved to a neighbouring business day.
int32_t bcal_bofd(const bcal_rec* cal, int32_t day)
{
    if (!cal || !cal->valid) return BCAL_NONE;
    if (day < cal->min_cdate || day > cal->max_cdate) return BCAL_NONE;
    if (!bcal_is_bday(cal, day)) return BCAL_NONE;
    return bcal_raw_of(cal, day) - cal->offset;
}

int32_t bcal_dofb_int(const bcal_rec* cal, int32_t b)
{
    if (!cal || !cal->valid || cal->index.n < 1 || cal->n_dow >= 7) return BCAL_NONE;
    // Summed in 64 bits, as b and the offset together may exceed int32_t.
    const int64_t r = static_cast<int64_t>(b) + cal->offset;
    if (r < cal->min_raw || r > cal->max_raw) return BCAL_NONE;
    // The last index entry whose number is not above r.
    const int32_t* raws = cal->index.raw;
    const int32_t j = static_cast<int32_t>(std::upper_bound(raws, raws + cal->index.n, r) - raws) - 1;
    if (j < 0) return BCAL_NONE;
    // From this index entry up to the next omitted date only omitted weekdays interrupt the count,
    // so whole weeks can be skipped. With two weekdays omitted and r 12 above the entry, per_week
    // is 5, k is 2 and left is 2: 14 days on, then two more days that are not on an omitted
    // weekday.
    const int32_t per_week = 7 - cal->n_dow;
    const int64_t k = (r - raws[j]) / per_week;
    int64_t left = r - raws[j] - k * per_week;
    int64_t day = cal->index.date[j] + 7 * k;
    while (left > 0) {
        ++day;
        if (!bcal_dow_omitted(cal, bcal_weekday(static_cast<int32_t>(day)))) --left;
    }
    while (bcal_dow_omitted(cal, bcal_weekday(static_cast<int32_t>(day)))) ++day;
    return static_cast<int32_t>(day);
}

double bcal_dofb(const bcal_rec* cal, double x)
{
    // Written as a negation so that NaN fails too. The test must precede the cast, which is
    // undefined for a value that int32_t cannot hold. Fractions are cut towards zero.
    if (!(x > BCAL_BOUND_LO && x < BCAL_BOUND_HI)) return MV_SYS;
    const int32_t d = bcal_dofb_int(cal, static_cast<int32_t>(std::trunc(x)));
    return d == BCAL_NONE ? MV_SYS : d;
}

double bcal_bofd_name(const char* name, double x)
{
    // Tested before bcal_find, so a value that cannot be a date does not cause a calendar file to
    // be loaded.
    if (!(x > BCAL_BOUND_LO && x < BCAL_BOUND_HI)) return MV_SYS;
    const bcal_rec* cal = bcal_find(name);
    if (!cal) return MV_SYS;
    const int32_t b = bcal_bofd(cal, static_cast<int32_t>(std::trunc(x)));
    return b == BCAL_NONE ? MV_SYS : b;
}

double bcal_dofb_name(const char* name, double x)
{
    if (!(x > BCAL_BOUND_LO && x < BCAL_BOUND_HI)) return MV_SYS;
    const bcal_rec* cal = bcal_find(name);
    if (!cal) return MV_SYS;
    const int32_t d = bcal_dofb_int(cal, static_cast<int32_t>(std::trunc(x)));
    return d == BCAL_NONE ? MV_SYS : d;
}

// ---- Building and storing ---------------------------------------------------------

int32_t bcal_store(const bcal_rec* rec)
{
    // One block holds the record, the omitted dates, the index dates and the raw numbers, in that
    // order. Each part is rounded up to 8 bytes: 5 omitted dates take 20 bytes and fill 24.
    const int64_t head = bcal_aligned8(sizeof(bcal_rec));
    const int64_t omit_bytes = bcal_aligned8(static_cast<int64_t>(rec->omitted.n) * 4);
    const int64_t index_bytes = bcal_aligned8(static_cast<int64_t>(rec->index.n) * 4);
    // The old record goes before the new one is made, so rec must not be the stored record itself,
    // and pointers got earlier from bcal_find for this name end here.
    if (void* old = obj_find_plain(rec->name, OBJ_BCAL)) obj_free(old);
    char* block = static_cast<char*>(obj_new(rec->name, OBJ_BCAL, 0, head + omit_bytes + 2 * index_bytes));
    if (!block) return 950;
    auto* stored = reinterpret_cast<bcal_rec*>(block);
    memcpy(stored, rec, sizeof(bcal_rec));
    // The copied record still holds the caller's list pointers; they must be turned to the arrays
    // inside the block, because bcal_build frees its own lists after this call.
    stored->omitted.v = reinterpret_cast<int32_t*>(block + head);
    stored->omitted.cap = stored->omitted.n;
    stored->index.date = reinterpret_cast<int32_t*>(block + head + omit_bytes);
    stored->index.raw = reinterpret_cast<int32_t*>(block + head + omit_bytes + index_bytes);
    stored->index.cap = stored->index.n;
    if (rec->omitted.n) memcpy(stored->omitted.v, rec->omitted.v, static_cast<size_t>(rec->omitted.n) * 4);
    if (rec->index.n) {
        memcpy(stored->index.date, rec->index.date, static_cast<size_t>(rec->index.n) * 4);
        memcpy(stored->index.raw, rec->index.raw, static_cast<size_t>(rec->index.n) * 4);
    }
    return 0;
}

// Puts an empty record with valid 0 under the name, replacing any calendar stored there. Its
// bounds are the outer list bounds and its lists are empty.
void bcal_store_invalid(const char* name)
{
    bcal_rec rec{};
    str_lcopy(rec.name, name, sizeof rec.name);
    rec.valid = 0;
    rec.min_cdate = BCAL_BOUND_LO;
    rec.max_cdate = BCAL_BOUND_HI;
    rec.ctr_cdate = 0;
    bcal_store(&rec);
}

// Builds in a working record, stores a copy and frees the working lists whether or not that
// succeeded. After a failure the name holds an invalid record, even if a good calendar was stored
// under it before.
int32_t bcal_build(int noisy, const char* name, const char* purpose, int32_t min, int32_t centre, int32_t max,
                   const bcal_intlist* omitted, const bcal_intlist* dowlist)
{
    bcal_rec rec{};
    str_lcopy(rec.name, name, sizeof rec.name);
    str_lcopy(rec.purpose, purpose ? purpose : "", sizeof rec.purpose);
    int32_t rc = bcal_build_into(&rec, noisy, min, centre, max, omitted, dowlist);
    if (!rc) rc = bcal_store(&rec);  // the store has said why it failed
    bcal_intlist_free(&rec.omitted);
    bcal_index_free(&rec.index);
    if (rc) bcal_store_invalid(name);
    return rc;
}

// The day as %td text without the leading blanks, ready for use inside a message.
std::string bcal_td(int32_t day)
{
    char text[OUT_FMTBUF_SIZE];
    dt_fmt_value(text, "%td", day);
    const char* p = text;
    while (*p == ' ') ++p;
    return p;
}
