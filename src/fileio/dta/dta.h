// The .dta dataset file: header, map, releases, the byte and marker
// primitives every section reader and writer uses, the descriptor sections
// (types, names, sort list, formats, value-label names, variable labels),
// the characteristics and the value-label sets.
//
// A file is read and written through an io_bfile (core/binfile.h). This
// program writes little-endian files of releases 115 to 118 and reads
// releases 102 to 118 in either byte order. Releases from 116 are "tagged":
// every section sits between ASCII markers, and releases 117 and 118 carry a
// map of 14 file offsets (DTA_MAP_*) that the readers check each section
// against. Older releases have a binary header and no markers.
//
// Every function returns a return code (0 = success) unless stated, and
// prints its own message: the first line as plain text at the error level,
// the rest as ovtx markup. The byte primitives run their file operation
// with the file's noisy flag cleared so that only their own message shows.
// Every length, count and offset read from a file is checked against the
// format's limits before it is used.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/binfile.h"

// ---- Releases and the header record -------------------------------------------

constexpr int DTA_RELEASE_DEFAULT = 118;
constexpr int DTA_RELEASE_WRITE_MIN = 115;
constexpr int DTA_RELEASE_WRITE_MAX = 118;

// The largest N a file may hold (2,147,483,620).
constexpr int64_t DTA_MAX_N = 2147483620;

constexpr int DTA_LABEL_SIZE = 321;     // the data label: 320 bytes and the NUL
// The word of the opening and closing tags of a tagged file ("<word_dta>"):
// this program writes "orvel"; files of the same format written by other
// programs carry other lowercase words, of at most DTA_TAG_WORD_MAX letters.
constexpr int DTA_TAG_WORD_MAX = 32;
constexpr int DTA_TIMESTAMP_SIZE = 18;  // 17 characters and the NUL

// Map entries: where each item of a release-117/118 file begins.
enum : int {
    DTA_MAP_START = 0,  // "<orvel_dta>"
    DTA_MAP_MAP = 1,    // "<map>"
    DTA_MAP_TYPES = 2,
    DTA_MAP_VARNAMES = 3,
    DTA_MAP_SORTLIST = 4,
    DTA_MAP_FORMATS = 5,
    DTA_MAP_VLNAMES = 6,
    DTA_MAP_VARLABELS = 7,
    DTA_MAP_CHARS = 8,
    DTA_MAP_DATA = 9,
    DTA_MAP_STRLS = 10,
    DTA_MAP_VLABELS = 11,
    DTA_MAP_END = 12,  // "</orvel_dta>"
    DTA_MAP_EOF = 13,  // the file size
    DTA_MAP_ENTRIES = 14,
};

struct dta_hdr {
    uint8_t release;    // 102 to 118
    uint8_t byteorder;  // 1 most significant byte first, 2 least significant first
    uint8_t filetype;   // 1
    uint8_t reserved;   // 0
    int16_t K;          // variables
    int32_t N;          // observations
    char label[DTA_LABEL_SIZE];
    char timestamp[DTA_TIMESTAMP_SIZE];
    uint64_t map[DTA_MAP_ENTRIES];
    uint8_t has_map;  // release above 116
    char tag_word[DTA_TAG_WORD_MAX + 1];  // the word of a tagged file's tags as read ("" means "orvel")
};

// The byte order of this machine in the header's terms (1 or 2). Numbers of
// a file whose byte order differs are reversed as they are read.
int dta_native_byteorder();
// True when fields of h's file must be reversed.
bool dta_swapped(const dta_hdr* h);
// Reverses an n-byte item in place (n = 1: nothing).
void dta_swap_bytes(void* p, int n);

// 0 for 115 to 118; otherwise "cannot write .dta format N files" and its
// paragraph, 198.
int32_t dta_check_write_release(int release);
// Release 118, byte order 2, file type 1, K and N of the dataset in memory,
// empty label, the time stamp of now.
void dta_hdr_init_write(dta_hdr* h);
// File type 1, reserved 0; everything else zero.
void dta_hdr_init_read(dta_hdr* h);
// The 17-character time stamp of now (" 5 Jan 2024 09:30") and its NUL into
// dst (DTA_TIMESTAMP_SIZE bytes); returns dst.
char* dta_timestamp_now(char* dst);

// Everything up to the end of the map (tagged releases) or the old binary
// header (115). with_label copies the dataset label into h->label first.
int32_t dta_write_header(io_bfile* f, dta_hdr* h, int with_label);
// The release-115 binary header (called by dta_write_header).
int32_t dta_write_old_header(io_bfile* f, dta_hdr* h, int with_label);
// Reads the header (and map), fills h and leaves the file at the first
// section. Not a dataset file: 610 "not Orvel format"; a newer release: 610
// ".dta too modern"; a damaged header: 688. A tagged file's opening tag may
// carry any lowercase word in place of "orvel"; its closing tag must carry
// the same (dta_read_end).
int32_t dta_read_header(io_bfile* f, dta_hdr* h);
// "</orvel_dta>" with map entries 12 and 13 and the map rewritten (nothing
// below release 116).
int32_t dta_write_end(io_bfile* f, dta_hdr* h);
// The closing marker, checked against map entries 12 and 13.
int32_t dta_read_end(io_bfile* f, dta_hdr* h);
// Adds deltaN observations to N of an existing release-118 LSF file (read
// from its start) and leaves the file where "</data>" stands, for new
// records; dta_finish_after_data then writes the rest again. 9 for
// deltaN < 1, 459 for other files.
int32_t dta_hdr_replace_N(io_bfile* f, dta_hdr* h, int32_t deltaN);
// Reads the header of a file about to get deltaN more observations and
// checks that it can take them: this program's own release-118 LSF file
// (459 otherwise), N + deltaN within DTA_MAX_N, a map that places the strL
// section. Nothing is written.
int32_t dta_hdr_check_update(io_bfile* f, dta_hdr* h, int32_t deltaN);
// Where the 8-byte observation count lies in a release-118 file.
int64_t dta_hdr_N_pos(const dta_hdr* h);
// Appends n records of width bytes to the data of the open release-118
// file f that dta_hdr_check_update accepts (a file this program is still
// writing, read and written through f). The records and the sections after
// them are written first and the observation count and the map last. 0, or
// the failure's code after its message; f is then unfinished, for the
// caller to abandon.
int32_t dta_append_records(io_bfile* f, const char* records, int32_t n, int64_t width);
// "</data>", an empty strL section, an empty value-label section and the end.
int32_t dta_finish_after_data(io_bfile* f, dta_hdr* h);

// The map (releases from 117; nothing for others).
int32_t dta_write_map(io_bfile* f, dta_hdr* h);
int32_t dta_read_map(io_bfile* f, dta_hdr* h);
// Clear the map, set has_map and record entry 0 at the current position.
int32_t dta_map_init_write(io_bfile* f, dta_hdr* h);
int32_t dta_map_init_read(io_bfile* f, dta_hdr* h);
// Rewrites the 14 entries just after "<map>" and returns to where it was.
int32_t dta_rewrite_map(io_bfile* f, dta_hdr* h);

// Section bookkeeping shared by every section routine:
// dta_map_record stores the current position in map entry k (writers call
// it just before their opening marker, from release 116);
// dta_map_check checks, for releases above 116, that the file stands at map
// entry k (name: the section's opening marker, for the message).
int32_t dta_map_record(io_bfile* f, dta_hdr* h, int k);
int32_t dta_map_check(io_bfile* f, const dta_hdr* h, int k, const char* name);
// With the debug setting on, prints the marker and a newline at the text
// level (every section routine calls it first).
void dta_trace(const char* marker);

// ---- Byte, marker and string primitives --------------------------------------------

// n bytes or 693 "I/O error writing .dta file".
int32_t dta_write(io_bfile* f, const void* bytes, int64_t n);
// Exactly n bytes; 612 "The file unexpectedly ended ..." or the read's code
// (692) with its message.
int32_t dta_read(io_bfile* f, void* dst, int64_t n);
// The plain counts of io_bf_read / io_bf_write, no message.
int64_t dta_read_quiet(io_bfile* f, void* dst, int64_t n);
int64_t dta_write_quiet(io_bfile* f, const void* bytes, int64_t n);
int32_t dta_write_marker(io_bfile* f, const char* marker);
// 0, 688 (the marker-not-found message) or the read's code.
int32_t dta_expect_marker(io_bfile* f, const char* marker);
// 1 when marker1 is next, 2 when marker2 (the longer) is next, else -688 or
// minus the read's code.
int32_t dta_expect_either(io_bfile* f, const char* marker1, const char* marker2);
// 0 or 688 ("Pieces in the file are not where ...").
int32_t dta_seek(io_bfile* f, int64_t offset, int whence);
// 0, or 691 after "file PATH is not seekable ..." when f is a pipe or a
// socket: a dataset file is read out of order (its map, its long strings,
// its value labels after the data), which a stream cannot give.
int32_t dta_check_seekable(io_bfile* f);
// 0 or 691; the current position into *offset.
int32_t dtatell(io_bfile* f, uint64_t* offset);
// The current position must equal expected: 0, 612 or the tell's code.
int32_t dta_check_pos(io_bfile* f, uint64_t expected, const char* name);
// 0 when n items of size bytes fit between the current position and the
// end of the file; otherwise, or when that cannot be told, 612 with the
// truncation message. A count read from a file passes here before memory
// is taken or the position moved for it.
int32_t dta_check_room(io_bfile* f, int64_t n, int64_t size);
// Moves n * size bytes forward; 612 when that passes the end of the file.
int32_t dta_skip_items(io_bfile* f, int64_t n, int64_t size);
// n as 64 bits: the 32-bit value, then four zero bytes.
int32_t dta_write_count64(io_bfile* f, uint32_t n);
// 64 bits whose high half must be 0 and whose value must be at most
// DTA_MAX_N: 1001 (strict: an observation count) or 688 (not strict: a
// long string's observation number) otherwise.
int32_t dta_read_count64(io_bfile* f, int32_t* n, int byteorder, int strict);
// An 8-bit length and the bytes; 9 for 256 bytes or more.
int32_t dta_write_str8(io_bfile* f, const char* text);
// Reads the 8-bit length L; L >= cap is 612 with the string-length message;
// then L bytes, terminated, into dst (cap bytes).
int32_t dta_read_str8(io_bfile* f, char* dst, int cap);
// The same with a 16-bit length (9 for more than 65,535 bytes).
int32_t dta_write_str16(io_bfile* f, const char* text);
int32_t dta_read_str16(io_bfile* f, char* dst, int cap, int byteorder);
// open marker, 8-bit length, bytes, close marker. Writing a text longer
// than max is 9 (no message); reading one is 612 as for dta_read_str8. dst
// holds max + 1 bytes.
int32_t dta_write_tagged_str8(io_bfile* f, const char* open, const char* close, const char* text, int max);
int32_t dta_read_tagged_str8(io_bfile* f, const char* open, const char* close, char* dst, int max);

// Writers of releases below 118: a text longer than max bytes is 459 with
// "too long for old .dta format"; a name must also be a plain ASCII name
// ("(e)" passes); non-ASCII text only gets a note. what names the item
// ("variable name", "%fmt", ...).
int32_t dta_check_old_len(const char* text, int max, const char* what);
int32_t dta_check_old_name(const char* name, int max, const char* what);
void dta_note_unicode(const char* text, const char* what);

// Creates a .dta file at path (an existing file only with replace) and
// hands it to write(f, ctx). The file is staged beside path and takes its
// name only when write gives 0 and the close, which writes what is still
// buffered, succeeds; otherwise nothing is left and an existing file is
// untouched. 0 or the return code (693 with its message when the close
// fails).
int32_t dta_create_file(const char* path, bool replace, int32_t (*write)(io_bfile* f, void* ctx), void* ctx);
// The same in three steps, for a writer that keeps the file open across
// commands: the staged file (null with *rc set after the message), then
// either its completion (0, or the code after the message; the file is
// gone then) or its abandonment (nothing is left of it).
io_bfile* dta_create_open(const char* path, bool replace, int32_t* rc);
int32_t dta_create_finish(io_bfile* f);
void dta_create_abandon(io_bfile* f);
template <class Write>
int32_t dta_create_file(const char* path, bool replace, Write write)
{
    return dta_create_file(
        path, replace, [](io_bfile* f, void* ctx) { return (*static_cast<Write*>(ctx))(f); }, &write);
}

// Messages shared with the data and strL sections (for loops that move
// bytes themselves): they print and return 612, 693 and 688.
int32_t dta_msg_truncated();
int32_t dta_msg_write_error();
int32_t dta_msg_corrupt_marker(const char* marker);

// ---- Descriptor sections --------------------------------------------------------------

// One-byte storage codes of old releases (also used by serset files).
uint8_t dta_stype_to_old(uint16_t code);
uint16_t dta_old_to_stype(uint8_t byte);

// Variable types. codes: K 16-bit storage codes of the store. The writer
// turns strL (32767) into 32768 in the file and leaves codes as it found
// them. The reader stores the record width (sum of ds_type_width) in
// *width when given; convert_old turns numeric codes of releases up to 111
// into the interim single-missing codes.
int32_t dta_write_types(io_bfile* f, dta_hdr* h, int32_t K, uint16_t* codes);
int32_t dta_read_types(io_bfile* f, dta_hdr* h, int convert_old, uint16_t* codes, int64_t* width);
// Reads the codes (convert_old set) and appends h->K variables with empty
// names and formats to the current dataset; on failure the dataset is cut
// back to 0 variables.
int32_t dta_read_types_add_vars(io_bfile* f, dta_hdr* h, int64_t* width);
// Appends K variables of the codes to the current dataset (see above).
int32_t dta_add_vars(int32_t K, const uint16_t* codes);
int64_t dta_types_size(const dta_hdr* h);
// 459 with its paragraph when a strL or str245..str2045 is to be written
// below release 116.
int32_t dta_check_old_types(const dta_hdr* h, int32_t K, const uint16_t* codes);
// Validates the K one-byte codes of an old file and translates them into
// store codes (610 with the "invalid storage-type code" paragraph).
int32_t dta_read_old_types(const dta_hdr* h, int32_t K, const uint8_t* bytes, int convert_old, uint16_t* codes);
// Validates 16-bit codes as read from a tagged file (32768 becomes 32767);
// 610 with the paragraph.
int32_t dta_check_types(int32_t K, uint16_t* codes);
int dta_is_pre112(int release);

// Field widths of the release (bytes per variable).
int dta_varname_width(const dta_hdr* h);
int dta_format_width(const dta_hdr* h);
int dta_vlname_width(const dta_hdr* h);
int dta_varlabel_width(const dta_hdr* h);

// Variable names: names is a table of 129-byte slots (K of them).
int32_t dta_write_varnames(io_bfile* f, dta_hdr* h, const char* names, int32_t K);
int32_t dta_read_varnames(io_bfile* f, dta_hdr* h, char* names);
int64_t dta_varnames_size(const dta_hdr* h);

// Sort list: K + 1 16-bit variable numbers ending with 0; null: no order.
int32_t dta_write_sortlist(io_bfile* f, dta_hdr* h, const int16_t* sortlist, int32_t K);
int32_t dta_read_sortlist(io_bfile* f, dta_hdr* h, int16_t* sortlist);
int64_t dta_sortlist_size(const dta_hdr* h);

// Display formats: 57-byte slots.
int32_t dta_write_formats(io_bfile* f, dta_hdr* h, const char* formats, int32_t K);
int32_t dta_write_formats_open(io_bfile* f, dta_hdr* h);
int32_t dta_write_format(io_bfile* f, dta_hdr* h, const char* format);
int32_t dta_write_formats_close(io_bfile* f, dta_hdr* h);
int32_t dta_read_formats(io_bfile* f, dta_hdr* h, int32_t K, char* formats);
int32_t dta_read_formats_open(io_bfile* f, dta_hdr* h);
int32_t dta_read_format(io_bfile* f, dta_hdr* h, char* dst);  // dst: 57 bytes
int32_t dta_skip_formats(io_bfile* f, dta_hdr* h, int64_t n);
int32_t dta_read_formats_close(io_bfile* f, dta_hdr* h);
int64_t dta_formats_size(const dta_hdr* h);

// Value-label names: 129-byte slots; null names: none has a value label.
int32_t dta_write_vlnames(io_bfile* f, dta_hdr* h, const char* names, int32_t K);
int32_t dta_write_vlnames_open(io_bfile* f, dta_hdr* h);
int32_t dta_write_vlnames_close(io_bfile* f, dta_hdr* h);
int32_t dta_read_vlnames(io_bfile* f, dta_hdr* h, char* names);
int32_t dta_read_vlnames_open(io_bfile* f, dta_hdr* h);
int32_t dta_read_vlname(io_bfile* f, dta_hdr* h, char* dst);  // dst: 129 bytes
int32_t dta_skip_vlnames(io_bfile* f, dta_hdr* h, int64_t n);
int32_t dta_read_vlnames_close(io_bfile* f, dta_hdr* h);
int64_t dta_vlnames_size(const dta_hdr* h);

// Variable labels: from and into the dataset store's labels of variables 1
// to K of the current dataset; with empty every label is written empty.
int32_t dta_write_varlabels(io_bfile* f, dta_hdr* h, int32_t K, int empty);
int32_t dta_write_varlabels_open(io_bfile* f, dta_hdr* h);
int32_t dta_write_varlabels_close(io_bfile* f, dta_hdr* h);
int32_t dta_read_varlabels(io_bfile* f, dta_hdr* h);
int32_t dta_read_varlabels_open(io_bfile* f, dta_hdr* h);
int32_t dta_read_varlabel(io_bfile* f, dta_hdr* h, char* dst);  // dst: 336 bytes
int32_t dta_skip_varlabels(io_bfile* f, dta_hdr* h, int64_t n);
int32_t dta_read_varlabels_close(io_bfile* f, dta_hdr* h);
int64_t dta_varlabels_size(const dta_hdr* h);
constexpr int DTA_VARLABEL_BUF = 336;

// Where the descriptor sections of a file begin: for each, the offset of
// its opening marker and of its contents (after the marker; the same
// offset in releases without markers). Filled by describe using.
enum : int {
    DTA_SEC_TYPES = 0,
    DTA_SEC_VARNAMES,
    DTA_SEC_SORTLIST,
    DTA_SEC_FORMATS,
    DTA_SEC_VLNAMES,
    DTA_SEC_VARLABELS,
    DTA_SEC_CHARS,
    DTA_SECTIONS,
};
struct dta_section_index {
    int64_t begin[DTA_SECTIONS];
    int64_t contents[DTA_SECTIONS];
};
// Entry i (from 1) of a section by the index: seek to contents + (i - 1) x
// width and read it (dst as for the sequential readers).
int32_t dta_read_format_at(io_bfile* f, dta_hdr* h, const dta_section_index* index, int32_t i, char* dst);
int32_t dta_read_vlname_at(io_bfile* f, dta_hdr* h, const dta_section_index* index, int32_t i, char* dst);
int32_t dta_read_varlabel_at(io_bfile* f, dta_hdr* h, const dta_section_index* index, int32_t i, char* dst);

// Checks, right after the header and before anything is loaded, that the
// file's variables have names (valid, none twice), display formats that fit
// their types and valid value-label names, and with with_vlabels, for files
// with a map, that every value-label set of the file has a valid name; then
// returns to where it was. A file that fails is ".dta file corrupt", 688,
// and *bad (when given) tells such a refusal from the failure of a read.
int32_t dta_check_descriptors(io_bfile* f, dta_hdr* h, int with_vlabels, bool* bad = nullptr);
// The value-label sets of a file with a map, by their names alone (called
// by dta_check_descriptors; leaves the file at the end of the section).
int32_t dta_check_vlabel_names(io_bfile* f, dta_hdr* h, bool* bad = nullptr);
// The same for a file without a map, standing at the start of its variable
// labels' contents (after their opening marker) with records of width
// bytes: only a set name found to break the rule is reported; a file that
// cannot be walked is left to the reading that follows.
int32_t dta_check_vlabel_names_unmapped(io_bfile* f, dta_hdr* h, int64_t width, bool* bad = nullptr);
// A name as a file may hold it for a variable or a value-label set: not
// empty, one word and valid, with the full stop of releases below 107 (which loading
// replaces) allowed.
bool dta_name_ok(const char* name, int release);
// The ".dta file corrupt" message with what (ovtx lines) as its first
// sentences; 688.
int32_t dta_msg_bad_descriptor(const std::string& what);
// A text from a file as it can be shown in a message: control bytes as
// "?", braces as markup.
std::string dta_shown_text(const char* text);

// The variables a caller takes from a file (the loader and describe using
// ask once the file's names are read).
struct dta_var_choice {
    // Called once the file's names are read: names holds K slots of
    // DS_NAME_SIZE bytes, types their K storage codes.
    // Fills vars with the file's variable numbers (1-based; order and
    // repeats do not matter: variables come in file order, each once).
    // 0, or a return code after its message.
    int32_t (*choose)(void* arg, const char* names, const uint16_t* types, int32_t K, std::vector<int32_t>* vars);
    void* arg;
};

// ---- Characteristics and value labels ---------------------------------------------------

// Every characteristic of the dataset, or none (postfile).
int32_t dta_write_chars(io_bfile* f, dta_hdr* h, int none);
// merge: through dm_char_merge; else subset: only "_dta" and variables of
// the dataset, never over an existing one; else every one is set.
int32_t dta_read_chars(io_bfile* f, dta_hdr* h, int subset, int merge);
// Passes over the section, checked as dta_read_chars checks it.
int32_t dta_skip_chars(io_bfile* f, dta_hdr* h);

// Every value-label set of the store (without orphans only those in use),
// or none.
int32_t dta_write_vlabels(io_bfile* f, dta_hdr* h, int orphans, int none);
// none: skip every set; used_only: keep only sets a variable names. A set
// already defined is skipped with a note. A table whose length, count,
// offsets or terminators are inconsistent is refused with 688.
int32_t dta_read_vlabels(io_bfile* f, dta_hdr* h, int used_only, int none);
int32_t dta_write_vlabels_open(io_bfile* f, dta_hdr* h);
int32_t dta_write_vlabels_close(io_bfile* f, dta_hdr* h);
int32_t dta_read_vlabels_open(io_bfile* f, dta_hdr* h);
// True when a variable of the current dataset has the value-label name.
bool dta_vlabel_in_use_by_var(const char* name);
// The summary after sets with labels over 32,000 characters were dropped.
void dta_msg_vlabels_not_loaded(int32_t count);
