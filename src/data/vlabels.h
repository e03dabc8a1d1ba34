// Value-label sets, variable labels and the dataset label.
//
// A value-label set maps integers, and the extended missing values .a to
// .z, to texts. Each set is one contiguous block, the payload of a named
// object of kind OBJ_VALUE_LABEL named by the set's name:
//
//   n          int32   entries, 0 to 65536
//   textbytes  int32   bytes of the text area
//   off[n]     int32   offset of each entry's text in the text area
//   val[n]     int32   label code of each entry, strictly ascending
//   text       the texts, each with its NUL, in the order they were added
//
// A label code is the value itself for an integer; . is 2147483621 and .a
// to .z follow it, so ordinary values sort first. Only integers and .a to
// .z can carry a label. vl_insert and vl_delete change the block in place
// within spare capacity that grows geometrically, so the block may move: a
// set pointer is invalid after either. The object's size is always the
// size of the block, which is the image of a set in a .dta file.
//
// A variable label is an object of kind OBJ_VAR_LABEL named by the
// variable's name, holding the text and its NUL (at most 80 characters);
// a variable without a label has none. The dataset label lives the same
// way under a name no variable can have, so clearing the dataset's labels
// clears it too.
#pragma once
#include <cstdint>

struct vl_set {
    int32_t n;
    int32_t textbytes;
    // followed by int32 off[n], int32 val[n], char text[textbytes]
};

constexpr int32_t VL_MAX_ENTRIES = 65536;
// The object kind of the copies of sets kept with estimation results.
constexpr int32_t OBJ_ECLASS_VALUE_LABEL = 60;
constexpr int32_t VL_CODE_DOT = 2147483621;  // the code of . ; .a is + 1

inline int32_t* vl_off(vl_set* s) { return reinterpret_cast<int32_t*>(s + 1); }
inline const int32_t* vl_off(const vl_set* s) { return reinterpret_cast<const int32_t*>(s + 1); }
inline int32_t* vl_val(vl_set* s) { return vl_off(s) + s->n; }
inline const int32_t* vl_val(const vl_set* s) { return vl_off(s) + s->n; }
inline char* vl_text(vl_set* s) { return reinterpret_cast<char*>(vl_val(s) + s->n); }
inline const char* vl_text(const vl_set* s) { return reinterpret_cast<const char*>(vl_val(s) + s->n); }
// Bytes of the block: 8 + 8n + textbytes.
inline int64_t vl_bytes(const vl_set* s) { return 8 + 8 * static_cast<int64_t>(s->n) + s->textbytes; }

// Label code of a double and back (the long storage type's coding).
int32_t vl_code_of(double x);
double vl_value_of_code(int32_t code);

// ---- Creation and change -------------------------------------------------------

// The set of that name, or null (an empty name gives null).
vl_set* vl_find(const char* name);
// A new set of payload 8 + 8n + textbytes with n and textbytes filled in;
// the caller fills the rest. Null with the last error 134 (n above 65536 or
// a size that does not fit) or 950 (no memory; the store printed why).
vl_set* vl_create(const char* name, int32_t n, int32_t textbytes);
// The set with an entry added at pos (0 to n) for value, its text at the
// end of the text area; null with 9270 (no set), 134 (full) or 950 (no
// memory), the set then unchanged. It moves only the entries from pos on,
// the text area and, when the spare room is used up, the whole block.
vl_set* vl_insert(vl_set* set, int32_t pos, const char* text, double value);
// The set without entry i (its text cut out, the offsets above it lowered);
// null with 9270.
vl_set* vl_delete(vl_set* set, int32_t i);
// Applies pairs of values and texts to the set in one pass, as if each
// pair in turn deleted the value's entry and, unless the value had an entry
// and the text is empty, inserted the text: codes end up sorted, surviving
// texts keep their order and new ones follow in the order of their pairs.
// 0, or the code with *set holding the pairs before the one that would
// have taken it past 65536 entries (134); 134 (text area too large), 950
// and 9270 leave it unchanged. *set may move.
int32_t vl_define_pairs(vl_set** set, int32_t count, const double* values, const char* const* texts);
// Adds the text under the code one above the largest (1 when that is not
// positive), creating the set when needed; the code, or 0 (empty name or
// failure).
int32_t vl_append_next(const char* name, const char* text);
// A new set from parallel arrays of 16-bit values and 8-byte text fields;
// a repeated value keeps its first text. 0, or 1 (the reason in the last
// error) with nothing created.
int32_t vl_from_int16(const char* name, int32_t count, const int16_t* values, const char* texts);
inline int32_t vl_create_from_arrays(const char* name, int32_t count, const int16_t* values, const char* texts)
{
    return vl_from_int16(name, count, values, texts);
}
// Reverses n, textbytes and every offset and code in place (n first).
void vl_swap_bytes(vl_set* set);
inline void vl_swap(vl_set* set) { vl_swap_bytes(set); }
// Checks a table of L bytes read from a file (already in this machine's
// byte order): L = 8 + 8n + textbytes, n and textbytes in range, codes
// strictly ascending, every offset inside the text area and every text
// ending with a NUL inside it. 0, or 1 when the table cannot be used.
int32_t vl_table_check(const void* table, int64_t L);
// The last error (0 after success); 134 prints its message first.
int32_t vl_last_rc();
int32_t vl_last_rc_raw();

// ---- Lookup -------------------------------------------------------------------------

// 0 for .a to .z and for an integer of the label range; otherwise 198, with
// "may not label " and the value when noisy.
int32_t vl_check_value(int noisy, double x);
// The index of x's code, its text copied into dst (when given) cut to len
// bytes (len < 0 or >= dstsize: dstsize - 1) at a character start; a miss
// gives -(insert position) - 1; a null or empty set -1.
int32_t vl_lookup(const vl_set* set, char* dst, int len, int dstsize, double x);
int32_t vl_lookup_chars(const vl_set* set, char* dst, int nchars, int dstsize, double x);
int32_t vl_lookup_cols(const vl_set* set, char* dst, int ncols, int dstsize, double x);
// True when x can carry a label and the set has one (copied as above).
bool vl_label_of(const vl_set* set, char* dst, int len, int dstsize, double x);
bool vl_label_of_chars(const vl_set* set, char* dst, int nchars, int dstsize, double x);
bool vl_label_of_cols(const vl_set* set, char* dst, int ncols, int dstsize, double x);
bool vl_label_of_name(const char* setname, char* dst, int dstsize, double x);
// Reverse lookup by exact text: 0 found (*value decoded), 1 not.
int32_t vl_value_of(const vl_set* set, const char* text, double* value);
// The value the set gives the text, or . .
double vl_value_of_text(const vl_set* set, const char* text);
// Entries: -1 for an empty name or no set (vl_count), null (vl_size); 0
// for null (vl_count_of).
int32_t vl_count(const char* name);
int32_t vl_size(const vl_set* set);
int32_t vl_count_of(const vl_set* set);
// Entry i (no range check): its text and raw code.
const char* vl_entry_ptr(const vl_set* set, int32_t i, const char** text, int32_t* code);
// Entry i's text into dst and its raw code as a double.
void vl_entry_get(const vl_set* set, int32_t i, char* dst, double* value);
// Entry i's decoded value and text; . and "" outside 0..n-1.
void vl_entry_at(const vl_set* set, int32_t i, double* value, char* dst);
void vl_minmax(const vl_set* set, double* min, double* max, int* has_missing, int32_t* count);
int32_t vl_max_textlen(const vl_set* set);
int32_t vl_max_chars(const vl_set* set);
int32_t vl_max_width(const vl_set* set);
// 0 with pointers to the codes, text area and offsets; 1 when there is no
// such set; -1 when it has fewer than min entries.
int32_t vl_arrays(const char* setname, const int32_t** codes, const char** texts, const int32_t** offsets,
                  int32_t min);

// ---- Output ------------------------------------------------------------------------

// One line per entry: the value in %12.0g, a blank, the text. The Break
// code when output reports a break.
int32_t vl_list(const vl_set* set);
// One "label define NAME VALUE TEXT, modify" line per entry to a file
// descriptor. From version 6 the text is quoted and escaped so that running
// the line gives it back exactly (compound quotes, or plain ones where its
// compound quotes do not pair up; 459 after a message when neither can hold
// it); before, the first 8 bytes in plain quotes with " written as |. 0, the
// Break code, 459, or 693 when the write fails.
int32_t vl_write_define(int fd, const vl_set* set);

// Counter of successful inserts: vl_change_count (data/cells.h).

// ---- Variable labels and the dataset label --------------------------------------------

constexpr int DS_VARLABEL_CHARS = 80;
constexpr int DS_VARLABEL_BYTES = 320;
constexpr int DS_DATALABEL_BYTES = 320;

// Variables are numbered from 1 in the current dataset.
char* ds_get_varlabel(uint32_t var, char* dst);  // dst: 321 bytes
char* ds_get_varlabel_n(uint32_t var, char* dst, int dstsize);
const char* ds_varlabel_find(const char* varname);
// Removes the label; a non-empty text is stored cut to 80 characters (bytes
// for text that is not valid UTF-8, at most 320 bytes). *truncated (may be
// null) tells whether it was cut.
void ds_set_varlabel(uint32_t var, const char* text, bool* truncated);
// The dataset label (at most 320 bytes), "" when none.
char* ds_get_datalabel(char* dst);  // dst: 321 bytes
void ds_set_datalabel(const char* text);

// ---- strL references of dataset files ------------------------------------------------

// The 8-byte (v,o) reference of a long-string cell as a file of that
// release stores it: 118 and later v in 16 bits, o in 32, two zero bytes;
// 117 two 32-bit integers; others eight zero bytes. This machine's order.
void ds_strl_ref_encode(unsigned char* bytes, uint32_t v, uint32_t o, int release);
// v is signed 16-bit in release 118 and later.
void ds_strl_ref_decode(int32_t* v, uint32_t* o, const unsigned char* bytes, int release);

// Widens the display format of each numeric variable first..last (from 1)
// whose value-label set exists to the display width of the set's longest
// text.
void fmt_fit_vlab_vars(uint32_t first, uint32_t last);

// Lets number formatting show value labels (fills the formatter's hooks).
void vl_install();
