// The record of one ds3 run and what its setup and its loops share: the
// messages, the record stream and the setup that prepares a run.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "fileio/ds3/ds3.h"
#include "fileio/dta/dta.h"
#include "fileio/dta/dta_data.h"

namespace ds3_detail {

constexpr int64_t DS3_BUFSIZE = 65536;
constexpr int32_t DS3_GROW = 50;

// How a using cell reaches a master cell.
enum : uint8_t {
    X_BYTES = 0,    // same storage type: the cell's bytes
    X_NUM = 1,      // numeric through a double
    X_STR = 2,      // str# into a wider str# or a strL
    X_MISSING = 3,  // forced numeric/string mismatch: missing or empty
    X_STRL = 4,     // a strL of the file, fetched by its (v,o) reference
};

struct xfer {
    int32_t uoff;
    uint16_t utype;
    uint32_t mv;
    uint16_t mtype;  // after widening
    uint8_t kind;
};

struct key {
    uint32_t mv;
    int32_t uoff;
    uint16_t mtype, utype;
    bool str;
};

// One logged change to a cell of an observation the master had at entry.
struct cell_undo {
    uint32_t v, o;
    double num;
    std::string text;
};

struct label_undo {
    uint32_t v;
    std::string vlname;
    std::string varlabel;
};

struct ds3_rec {
    const ds3_opts* o = nullptr;
    dsadf* ds = nullptr;
    uint32_t K0 = 0, N0 = 0, last = 0;
    std::vector<int16_t> srt0;  // the master's sort list at entry
    // using file
    io_bfile* f = nullptr;
    dta_hdr h{};
    int64_t width = 0;   // of a record slot: the file's record, its texts in UTF-8
    int64_t rwidth = 0;  // of a record in the file
    int32_t uK = 0, uN = 0;
    std::vector<uint16_t> utypes;  // str# widened to hold the texts in UTF-8
    // A file of a release below 118 holds single-byte texts: each record is
    // read into raw and its str# cells converted into the slot.
    bool old_text = false;
    std::vector<uint16_t> rtypes;
    std::vector<int32_t> roffs, offs;
    std::vector<char> raw;
    std::vector<char> unames, ufmts, uvlnames;
    std::vector<int16_t> usrt;
    dta_swapper sw;
    // the file's strL variables and the reader that fetches their strings
    std::vector<int32_t> strl_vars;
    dta_strl_list strl_list{0, nullptr, nullptr};
    dta_sdsr sdsr;
    std::vector<char> slots;  // two records
    int cur = 0;              // slot of the current record
    int64_t nread = 0;        // records read
    int64_t cur_recno = 0;    // record number of the current record
    bool have_cur = false, have_la = false, data_closed = false;
    // classification
    std::vector<uint8_t> flag;    // per using variable (0-based): 0, 2, 3
    std::vector<uint32_t> mvar;   // master variable of each using variable
    std::vector<xfer> common, fresh;
    std::vector<key> keys;
    std::vector<uint32_t> mstrl;  // master strL variables among the first K0
    std::vector<char> tmpl;       // a whole master record of missing values
    uint32_t new_first_off = 0, new_len = 0;
    std::vector<char> saved;      // the saved master record (update)
    uint32_t saved_obs = 0;       // the observation it was saved from
    uint32_t merge_v = 0;
    int64_t counts[5] = {};
    bool warned_using = false;
    // undo
    int state = 0;
    std::vector<std::pair<uint32_t, uint16_t>> recasts;
    std::vector<cell_undo> cells;
    std::vector<label_undo> labels;
};

std::string key_names(const ds3_rec& r);
int32_t dup_error(const ds3_rec& r, bool master);
void dup_warning(const ds3_rec& r, bool master, const char* path);
int32_t not_sorted(const char* which);
const char* uname(const ds3_rec& r, int32_t j);
const char* mname(uint32_t v);

// The lookahead becomes current and the next record is read into the other
// slot. 0, 1 when there is no current record any more, or a return code.
int32_t ds3_next(ds3_rec& r);

// Opens the file, reads its descriptors, classifies, checks and widens the
// variables, adds the new ones and primes the record stream.
int32_t ds3_setup(ds3_rec& r, const char* path);

}  // namespace ds3_detail
