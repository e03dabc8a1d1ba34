// The serset store: up to 2000 graph data sets (typed tables of variables
// by rows), each kept in a private temporary file of its own. At most one
// serset is current; its header lives in memory and its rows are paged
// through one 400,000-byte window.
//
// Variables and rows are numbered from 0 here; the commands and the
// expression functions number them from 1. Every reader is safe to call with
// no serset current.
//
// Faults of the temporary file (a failed or short write or read) are kept in
// a sticky code of the current serset (serset_io_rc): a caller that made or
// read rows checks it, reports it and drops the serset, so that a damaged
// serset is never taken for a whole one.
#pragma once
#include <cstdint>

constexpr int SERSET_SLOTS = 2000;
constexpr int SERSET_MAXVAR = 100;
constexpr int SERSET_MAXROW = 1600;       // bytes of a row
constexpr int SERSET_WINDOW = 400000;     // bytes of the row window
constexpr int SERSET_NAME_BYTES = 150;
constexpr int SERSET_FMT_BYTES = 57;
constexpr int32_t SERSET_MAXOBS = 2147483620;

// The header, also the image at the start of the temporary file.
struct serset_hdr {
    int32_t k;
    int32_t N;
    uint16_t type[SERSET_MAXVAR];
    char name[SERSET_MAXVAR][SERSET_NAME_BYTES];
    char format[SERSET_MAXVAR][SERSET_FMT_BYTES];
    double minimum[SERSET_MAXVAR];
    double maximum[SERSET_MAXVAR];
    uint8_t changed;
};
constexpr int SERSET_HDR_BYTES = 22520;
static_assert(sizeof(serset_hdr) == SERSET_HDR_BYTES);

// ---- Building ------------------------------------------------------------------------

// The header being built (or of the current serset).
serset_hdr& serset_header();
// Clears the header in memory (k = N = 0); the caller has released the
// current serset first.
void serset_header_clear();
// Appends a variable to the header in memory; ignored at 100 variables.
// str245..str2045 and strL are kept as str244.
void serset_add_var(const char* name, const char* format, uint16_t type);
// Stores the header as a new serset and makes it current: 0, 102 (no
// variables), 103 (rows wider than 1600 bytes) or 1001 (every slot taken),
// each after its message.
int32_t serset_new();
// A new row at the end (its bytes are not cleared), or null when the window
// could not be written back (serset_io_rc then says so).
uint8_t* serset_append_row();
// Up to want new rows at the end, contiguous in the window (*got of them,
// at least one unless the window could not be written back: null then).
uint8_t* serset_append_rows(int64_t want, int64_t* got);
void serset_put_num(uint8_t* row, int i, double x);
// Appends n rows to a serset of numeric variables only: cell i of row r is
// cols[i][at[r]], stored as serset_put_num stores it. false when the window
// could not be written back (serset_io_rc then says so).
bool serset_append_num_rows(const double* const* cols, const int32_t* at, int32_t n);
void serset_finish_minmax();
// Posts r(N), r(k) and r(id) (only r(id) = -1 when none is current).
void serset_post_r();

// ---- Reading -------------------------------------------------------------------------

int32_t serset_current_id();
// Makes serset id current (-1 releases the current one).
void serset_use_id(int32_t id);
// 0 when id is current afterwards; 1 when it is out of range, free, or its
// file cannot be read (that serset is then deleted).
int serset_select(int32_t id);
// Writes back what changed and leaves no serset current; the serset stays
// stored. 0, or 693 when the write-back failed: that serset is then dropped.
int32_t serset_release();
int32_t serset_nobs();
uint16_t serset_var_type(int i);
double serset_var_min(int i);
double serset_var_max(int i);
double serset_get_num(int i, int64_t r);
// The text of variable i in row r into dst (245 bytes at least); "" when out
// of range. A numeric variable gives "".
char* serset_get_str(int i, int64_t r, char* dst);
uint8_t* serset_row(int64_t r);
// Row r as serset_row gives it, and in *count how many rows from r on lie
// after it in the window (0 and null when row r cannot be had).
uint8_t* serset_rows(int64_t r, int64_t* count);
// Marks the window changed after a caller wrote into a row serset_row gave.
void serset_mark_window_changed();
// Column offset and width of variable i of the current serset, and the row width.
int serset_col_offset(int i);
int serset_col_width(int i);
int serset_row_width();
// The 0-based index of the variable named or numbered by text, or a
// negative return code (-198 none current, -111 not found, -1 a name part
// too long), with the message when report is set.
int32_t serset_var_lookup(const char* text, int report);

// The sticky I/O fault of the current serset: 0, 693 (a write failed) or
// 691 (a read failed or came short).
int32_t serset_io_rc();
// Reports the current serset's I/O fault (its message and code) and drops
// the serset; 0 when there was none.
int32_t serset_io_fail();

// ---- Slots ---------------------------------------------------------------------------

// Whether slot id holds a serset.
bool serset_slot_used(int32_t id);
uint32_t serset_slot_fileno(int32_t id);
uint8_t serset_slot_created(int32_t id);
// Moves the current serset to the free slot id (reset_id).
void serset_move_current(int32_t id);
// The current serset's file descriptor (0 while closed), path, first row in
// the window and window-changed flag, for the diagnostic listing.
int serset_fd();
const char* serset_path();
int64_t serset_window_first();
uint8_t serset_window_changed();

// ---- Dropping ------------------------------------------------------------------------

// 0, or 1 when id is out of range or free.
int serset_drop(int32_t id);
void serset_drop_current();
void serset_drop_all();
void serset_table_init();
