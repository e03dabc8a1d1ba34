// Business calendars: business days numbered consecutively from a centre
// date, skipping weekends, holidays and other omitted days. A calendar
// NAME is defined by the file NAME.ovbcal along the ado-path, loaded on
// first use and kept as a named object for the rest of the run.
//
// Inside the conversions dates are int32 day numbers (0 is 01jan1960) and
// BCAL_NONE stands for "no such date". A business date is the number of
// business days from the centre date; its "raw" number counts from the
// calendar's zero day, the first business day on or after 01jan1960.
#pragma once
#include <cstdint>
#include <string>

// Stands for "no such date" inside the conversions.
constexpr int32_t BCAL_NONE = 2936550;
// The bounds of the omitted-date list (01jan0100 and 31dec9999).
constexpr int32_t BCAL_BOUND_LO = -679350;
constexpr int32_t BCAL_BOUND_HI = 2936549;
// Name bytes (10 UTF-8 characters and the terminator fit).
constexpr int BCAL_NAME_SIZE = 41;
constexpr int BCAL_PURPOSE_SIZE = 253;
// The omitted-date lists grow by this many entries at a time.
constexpr int32_t BCAL_LIST_GROW = 8192;

// A list of day numbers: a count, a capacity and a pointer.
struct bcal_intlist {
    int32_t n = 0;
    int32_t cap = 0;
    int32_t* v = nullptr;
};

// The index of a calendar: dates and their raw business numbers, in two
// parallel arrays.
struct bcal_index {
    int32_t n = 0;
    int32_t cap = 0;
    int32_t* date = nullptr;
    int32_t* raw = nullptr;
};

struct bcal_rec {
    char name[BCAL_NAME_SIZE];
    char purpose[BCAL_PURPOSE_SIZE];
    uint8_t valid;      // 0: converts nothing
    int32_t min_cdate;  // first and last calendar day covered (business days)
    int32_t max_cdate;
    int32_t ctr_cdate;  // business date 0
    int32_t offset;     // raw number of the centre date
    int32_t min_raw;
    int32_t max_raw;
    int32_t zero_day;   // raw number 0
    int32_t n_dow;      // weekdays omitted every week (0 Sunday .. 6 Saturday)
    int32_t dow[7];
    // Individually omitted dates: ascending, unique, starting with
    // BCAL_BOUND_LO and ending with BCAL_BOUND_HI; none of those between
    // falls on an omitted weekday.
    bcal_intlist omitted;
    // For each run of omitted dates, the next business day and its raw
    // number: no omitted date lies between two entries' dates.
    bcal_index index;
};

// ---- Finding calendars --------------------------------------------------------

// The calendar a name or a %tb format names, loaded quietly from its file
// when needed; null when there is none.
const bcal_rec* bcal_find(const char* name_or_format);
// The name of a calendar or %tb format into dst (BCAL_NAME_SIZE bytes), or
// null when the name is invalid: "%tb" and what follows up to the first
// colon, or the whole text; 1 to 10 characters following the name rule.
char* bcal_name_of(char* dst, const char* text);
// As bcal_name_of, but the text "null" when the name is invalid.
const char* bcal_name_or_null(char* dst, const char* text);
// Bytes of "%tb", the name and the colon (the whole format when it has no
// colon); 0 when the format is no %tb format with a valid name.
int bcal_fmt_prefix_len(const char* format);

// ---- Conversions (never fail) -------------------------------------------------

// Business date of a calendar day, or BCAL_NONE.
int32_t bcal_bofd(const bcal_rec* cal, int32_t day);
// Calendar day of a business date, or BCAL_NONE.
int32_t bcal_dofb_int(const bcal_rec* cal, int32_t b);
// Calendar day of a business date x (truncated), or . .
double bcal_dofb(const bcal_rec* cal, double x);
// bofd() and dofb() of the expression language: . unless the calendar is
// found and the day or business date x (truncated) converts.
double bcal_bofd_name(const char* name, double x);
double bcal_dofb_name(const char* name, double x);
// The first business day on or after a (up to max_cdate), the last one on
// or before a (down to min_cdate); BCAL_NONE when there is none.
int32_t bcal_next_bday(const bcal_rec* cal, int32_t a);
int32_t bcal_prev_bday(const bcal_rec* cal, int32_t a);

// ---- Building and storing -----------------------------------------------------

// Checks a parsed calendar, builds its index and stores it under its name:
// 0; 197 after the message (when noisy) of a failed check, 950 when memory
// runs short. On failure an invalid calendar is stored under the name.
// min and max may be BCAL_NONE (the widest range); omitted and dowlist are
// read only.
int32_t bcal_build(int noisy, const char* name, const char* purpose, int32_t min, int32_t centre, int32_t max,
                   const bcal_intlist* omitted, const bcal_intlist* dowlist);
// Stores the record and its arrays as one named object, replacing any
// calendar of the same name: 0 or 950.
int32_t bcal_store(const bcal_rec* rec);
// Stores a calendar that converts nothing under the name.
void bcal_store_invalid(const char* name);
// Sorts ascending and removes duplicates in place; the new count.
int32_t bcal_sort_unique(int32_t* values, int32_t n);
// Index of the first entry of the ascending values not below x.
int32_t bcal_lower_bound(const int32_t* values, int32_t n, int32_t x);

// ---- Lists (0, or 950 after its message when noisy) ---------------------------

int32_t bcal_intlist_push(bcal_intlist* list, int32_t x, int noisy);
int32_t bcal_intlist_resize(bcal_intlist* list, int32_t cap, int noisy);
int32_t bcal_intlist_trim(bcal_intlist* list, int noisy);
int32_t bcal_index_resize(bcal_index* index, int32_t cap, int noisy);
void bcal_intlist_free(bcal_intlist* list);
void bcal_index_free(bcal_index* index);

// ---- Files --------------------------------------------------------------------

// Reads the calendar file at path, checks it and builds the calendar under
// name: 0; 601 when the file cannot be opened, 691 on a read error, 197 on
// an error in the file or a failed check (950 without memory). Messages
// and the echo of the file only when noisy, the parsed state as well under
// debug; only a missing range or centre date is reported in any case.
int32_t bcal_load(const char* path, const char* name, int noisy, int debug);
// The calendar file NAME.ovbcal along the ado-path into out (PATH_MAX_ORVEL
// bytes): 1 found, 0 not.
int bcal_file_find(const char* name, char* out);

// The %td text of a day, as the calendar messages show it.
std::string bcal_td(int32_t day);
