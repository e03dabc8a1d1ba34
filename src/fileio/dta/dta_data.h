// The observations of a .dta file and its long strings (strLs).
//
// The data section holds N fixed-width records with the layout of the
// dataset store's records (cells in variable order, each in the width of
// its storage type), so records move between file and memory in one copy
// and are put into the machine's byte order afterwards. A strL cell of a
// record holds no text but a reference (v,o): the variable and observation
// of the cell that owns the string, (0,0) for an empty string. Cells that
// share a string in memory share it in the file: the string is stored once,
// as one "GSO" block of the strL section, under the reference of its first
// cell (observation first, then variable).
//
// Writing assigns the references in the share records of the strL store
// (gsono_var, gsono_obs) and writes each string once. Reading comes in four
// forms: in file order when every observation is loaded; the filtered
// reader dta_ds2 for use with if or in, which fetches earlier strings on
// demand through an index; the random-access reader dta_sdsr for merge and
// append; and skipping the section.
//
// Every function returns a return code (0 = success) unless stated and
// prints its own message. Every count, length and reference read from the
// file is checked against the file's size, K and N before it is used.
#pragma once
#include <cstdint>
#include <memory>

#include "core/binfile.h"
#include "fileio/dta/dta.h"

struct dsadf;
struct dsablobdf;
struct strl_gso;

// ---- Lists of strL variables ------------------------------------------------------

// The strL variables of a dataset (of one storage code: 32767 in memory, or
// 32768 while a file is read), ascending; with offsets: per variable its
// byte offset in the observation record.
struct dta_strl_list {
    int32_t count;
    int32_t* vars;     // 1-based variable numbers (null when count is 0)
    int32_t* offsets;  // null unless asked for
};

// Variables first..last of the current dataset whose storage code is code;
// null when memory is refused.
dta_strl_list* dta_strl_list_new(uint16_t code, int32_t first, int32_t last, int with_offsets);
// The strL variables (32767) among the n variables of vars, in their order.
dta_strl_list* dta_strl_list_of(const int32_t* vars, int32_t n, int with_offsets);
void dta_strl_list_free(dta_strl_list* list);
// Owns a list and frees it on every way out.
struct dta_strl_list_deleter {
    void operator()(dta_strl_list* list) const { dta_strl_list_free(list); }
};
using dta_strl_list_ptr = std::unique_ptr<dta_strl_list, dta_strl_list_deleter>;

// ---- The (v,o) reference of a strL cell ------------------------------------------------

// Release 117 (and 116): v and o as 32-bit numbers; from 118: a 16-bit v
// and o in the next 6 bytes, of which the low 32 bits are used (the last two
// bytes are written as 0). The cell is in the machine's byte order.
void dta_cell_get_vo(const char* cell, int release, uint32_t* v, uint32_t* o);
void dta_cell_set_vo(char* cell, int release, uint32_t v, uint32_t o);

// ---- Byte order of records ------------------------------------------------------------

// How to put a record of the given storage codes into the machine's byte
// order: numbers have their width reversed, a strL cell its two parts
// (2 + 6 bytes from release 118, 4 + 4 below); strings stay.
struct dta_swapper {
    int32_t n = 0;
    int32_t* offset = nullptr;  // per item, its offset in the record
    uint8_t* kind = nullptr;    // 2, 4, 8: reverse that width; 44 / 26: strL parts
    ~dta_swapper();
};
// Builds the plan for K codes laid out in order; 909 when memory is
// refused. A plan with n = 0 needs no calls.
int32_t dta_swapper_build(dta_swapper* s, const dta_hdr* h, int32_t K, const uint16_t* codes);
void dta_swap_record(const dta_swapper* s, char* record);

// ---- Data section ----------------------------------------------------------------------

int32_t dta_write_data_open(io_bfile* f, dta_hdr* h);
int32_t dta_write_data_close(io_bfile* f, dta_hdr* h);
int32_t dta_read_data_open(io_bfile* f, dta_hdr* h);
int32_t dta_read_data_close(io_bfile* f, dta_hdr* h);

// Observations 1..h->N of the current dataset, each the first width bytes
// of its record, followed by the strL section: the save command's rule.
// The strL variables among 1..K are written by reference and their strings
// once each; K and width describe the variables saved. Release 116 keeps
// its strL section (empty: such files hold no strL) for after the value
// labels, where its readers look for it; the caller writes it there.
int32_t dta_write_data_strls(io_bfile* f, dta_hdr* h, int32_t K, int64_t width);

// Reads n records of width bytes (at most the dataset's record length) into
// observations o0 .. o0 + n - 1 of ds, straight from the file buffer or the
// file into the store's segments. Counts each record toward the event poll.
int32_t dta_read_records(io_bfile* f, dsadf* ds, uint32_t o0, uint32_t n, int64_t width);

// ---- StrL section --------------------------------------------------------------------

int32_t dta_write_strls_open(io_bfile* f, dta_hdr* h);
int32_t dta_write_strls_close(io_bfile* f, dta_hdr* h);
int32_t dta_write_strls_empty(io_bfile* f, dta_hdr* h);
// The block of the string the holder's share record has, under (v,o); no
// value counts as an empty text.
int32_t dta_write_gso(io_bfile* f, dta_hdr* h, uint32_t v, uint32_t o, const dsablobdf* holder);

// Release 116 reads "<blobs>" ... "</blobs>", later releases "<strls>"
// ... "</strls>" (checked against map entry 10); below 116 there is none.
int32_t dta_read_strls_open(io_bfile* f, dta_hdr* h);
int32_t dta_read_strls_close(io_bfile* f, dta_hdr* h);
int32_t dta_read_strls_empty(io_bfile* f, dta_hdr* h);

// One block header as read and validated.
struct dta_gso_block {
    uint32_t v;
    uint32_t o;
    uint8_t t;    // 129 binary, 130 text
    int64_t len;  // bytes of contents (a text counts its NUL)
};
// Bytes of a block header: 16 (release 117) or 20 (118).
int dta_gso_header_size(const dta_hdr* h);
// Reads a block header (with_marker: "GSO" first) and validates it: (v,o)
// within the dataset (612 "GSO header invalid."), a length that is not
// negative and fits in the rest of the file, a valid type (688).
int32_t dta_read_gso_header(io_bfile* f, dta_hdr* h, dta_gso_block* block, int with_marker);
// 0 with a block header read, 1 when the closing marker came instead, or
// minus a return code.
int32_t dta_read_gso_header_or_end(io_bfile* f, dta_hdr* h, dta_gso_block* block);
// The contents of the block whose header was just read, as a new value
// (null for an empty text).
int32_t dta_read_gso_data(io_bfile* f, const dta_gso_block* block, strl_gso** value);
// The next block, which must be (v,o), into cell (v,o) of the current
// dataset (a cell of code 32768).
int32_t dta_read_gso_into_cell(io_bfile* f, dta_hdr* h, uint32_t v, uint32_t o);
// Reads the opening marker and moves over every block to the closing one.
int32_t dta_skip_strls(io_bfile* f, dta_hdr* h);

// ---- Filtered reader (use with if or in) ----------------------------------------------

struct dta_ds2;
// sel: the file variable numbers loaded, in order (null: all K); the strL
// lists are of code 32768, of the file and of the loaded variables; first..
// last the file observations wanted; width the file's record width. Leaves
// f at the record of observation first. Null with the code in *rc.
dta_ds2* dta_ds2_open(io_bfile* f, dta_hdr* h, const int32_t* sel, int32_t nsel, const dta_strl_list* file_strls,
                      const dta_strl_list* loaded_strls, int32_t first, int32_t last, int64_t width, int32_t* rc);
// File observation i was just read into observation j of the current
// dataset (its strL variables already of code 32767): fills its strL cells.
int32_t dta_ds2_load_obs(dta_ds2* r, int32_t i, int32_t j);
// The observation of the last dta_ds2_load_obs was not kept.
void dta_ds2_forget_obs(dta_ds2* r);
// Skips the records after last, reads "</data>" and the strL section, and
// releases the reader (also on failure). With f null it only releases it.
int32_t dta_ds2_finish(io_bfile* f, dta_ds2* r);
void dta_ds2_release(dta_ds2* r);

// ---- Random-access reader (merge and append) ------------------------------------------

struct dta_sdsr {
    io_bfile* f2 = nullptr;
    dta_hdr h{};
    dsadf* index = nullptr;    // "strl1".. and "filepos", N observations
    int32_t* k_of = nullptr;   // per file variable (1-based) its strL number, 0 for others
    int32_t nk = 0;
    uint64_t start = 0;        // just after the opening marker
    uint8_t empty = 0;         // the section holds no block
    uint64_t cur_off = 0;      // the cursor: a block's offset, observation and variable
    uint32_t cur_obs = 0, cur_var = 0;
    uint8_t active = 0;
};
// Prepares the reader on the file of f (whose header is h); nothing is
// done when the list is empty or N is 0.
int32_t dta_sdsr_open(dta_sdsr* r, const dta_strl_list* file_strls, io_bfile* f, dta_hdr* h);
// The string of file cell (v,o) as a new holder of the current dataset's
// strL store (null for v = 0). Once the caller has put it into cell (d,e),
// it records that with dta_sdsr_note so that a later fetch of the same
// (v,o) shares it.
int32_t dta_sdsr_fetch(dsablobdf** holder, dta_sdsr* r, uint32_t v, uint32_t o);
void dta_sdsr_note(dta_sdsr* r, uint32_t v, uint32_t o, uint32_t d, uint32_t e);
void dta_sdsr_close(dta_sdsr* r);

// ---- Messages ----------------------------------------------------------------------------

// The corruption paragraph of the strL section with its kind: 1 marker
// missing, 2 negative length, 3 unexpected obs/var, 4 invalid type, 5
// forward reference, 6 cross-linked to a non-strL variable, 7 cross-linked
// to a strL containing null. Returns 688.
int32_t dta_msg_strl_corrupt(int kind);
int32_t dta_msg_strl_not_found(uint32_t v, uint32_t o);
int32_t dta_msg_gso_header_invalid();
