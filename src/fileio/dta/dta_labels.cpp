// The characteristics and value-label sections of a .dta file.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "core/object_store.h"
#include "core/output.h"
#include "data/chars.h"
#include "data/dataset.h"
#include "data/label_lang.h"
#include "data/varnames.h"
#include "data/vlabels.h"
#include "fileio/dta/dta.h"
#include "fileio/dta/dta_internal.h"

using namespace dta_detail;

namespace {

constexpr int32_t CHAR_BUF_WRITE = 68051;
constexpr int32_t CHAR_BUF_OLD = 67802;  // releases 105 to 109
constexpr int32_t CHAR_BUF = 68042;
constexpr int32_t VL_TEXT_MAX = 32000;   // longest label text loaded
constexpr int32_t OLD_VL_MAX_ENTRIES = 502;

struct buffer {
    std::unique_ptr<char[]> p;
    explicit buffer(size_t n) : p(new (std::nothrow) char[n]()) {}
    char* get() const { return p.get(); }
    explicit operator bool() const { return p != nullptr; }
};

int32_t chars_length_msg(bool too_long)
{
    out_level_scope lvl(OUT_ERROR);
    error_head(too_long ? "characteristics too long" : "characteristics too short");
    return 688;
}

// Stores one characteristic read from a file as the call asks.
int32_t store_char(const char* owner, const char* name, const char* contents, int subset, int merge)
{
    if (merge) {
        // During merge and append the using file's characteristics wait in
        // the store's stash, which decides what to keep when the merge ends.
        return dm_char_stash(owner, name, contents, 1);
    }
    if (subset) {
        // Only the dataset's own and those of a variable loaded (a name
        // that breaks the rule owns none).
        const bool loaded = ds_name_ok(owner) && ds_name_index(owner, ds_nam, static_cast<int32_t>(ds_K)) > 0;
        if (strcmp(owner, "_dta") != 0 && !loaded) return 0;
        if (dm_char_find(owner, name, nullptr)) return 0;
    }
    return dm_char_set(owner, name, contents);
}

// A characteristic record's owner, name and contents, each ended inside
// its field; L is the record's length after its header.
int32_t split_and_store(char* rec, int32_t L, int field, int subset, int merge)
{
    char* owner = rec;
    char* name = rec + field;
    char* contents = rec + 2 * field;
    owner[field - 1] = 0;
    name[field - 1] = 0;
    rec[L - 1] = 0;
    return store_char(owner, name, contents, subset, merge);
}

// A set that no variable uses may still be named by a label language.
bool vlabel_in_use(const char* name) { return dta_vlabel_in_use_by_var(name) || dm_lang_vl_in_use(name); }

int32_t msg_damaged_set(const char* name, const char* what)
{
    return error_paragraph(".dta file corrupt",
                           {"Value label {bf}" + dta_shown_text(name) + "{rm}\n", what, "\n",
                            "The file was written incorrectly or has become damaged.\n"},
                           688);
}

void msg_not_loaded(const char* name)
{
    out_level_scope lvl(OUT_ERROR);
    out_sync_class();
    out_text("above message refers to value label ");
    out_text(name);
    out_text("; ");
    out_text("value label not loaded\n");
}

void msg_already_defined(const char* name)
{
    out_level_scope lvl(OUT_TEXT);
    out_sync_class();
    out_text("(label ");
    out_text(name);
    out_text(" already defined)\n");
}

// Whether a set read from a file is to be kept: not with none, not when
// used_only and no variable uses it, not when a set of the name exists
// (then with a note).
bool wanted(const char* name, int used_only, int none)
{
    if (none) return false;
    if (used_only && !dta_vlabel_in_use_by_var(name)) return false;
    if (vl_find(name)) {
        msg_already_defined(name);
        return false;
    }
    return true;
}

// Loads one table of L bytes (releases from 106) into a new set of the
// name. c counts the sets dropped for labels that are too long. The table
// is checked before anything uses it; a damaged one is freed and refused.
int32_t load_table(io_bfile* f, const dta_hdr* h, const char* name, int32_t L, int32_t* c, vl_set** loaded)
{
    // The file must hold the whole table before memory is taken for it.
    if (int32_t rc = dta_check_room(f, L, 1)) return rc;
    if (L < 8) return msg_damaged_set(name, "has a table too short to hold its counts.");
    auto* set = static_cast<vl_set*>(obj_new(name, OBJ_VALUE_LABEL, 0, L));
    if (!set) {
        msg_not_loaded(name);
        return dta_skip_items(f, L, 1);
    }
    if (int32_t rc = dta_read(f, set, L)) {
        obj_free(set);
        return rc;
    }
    // Counts first, in the file's order, so that reversing the arrays never
    // walks past the table.
    const int32_t n = get_i32(&set->n, h->byteorder);
    const int32_t tb = get_i32(&set->textbytes, h->byteorder);
    if (n < 0 || n > VL_MAX_ENTRIES || tb < 0 || 8 + 8 * static_cast<int64_t>(n) + tb != L) {
        obj_free(set);
        return msg_damaged_set(name, "has a length that does not match its entries.");
    }
    if (dta_swapped(h)) vl_swap_bytes(set);
    if (vl_table_check(set, L)) {
        obj_free(set);
        return msg_damaged_set(name, "has offsets, values or texts outside its table.");
    }
    if (vl_max_textlen(set) > VL_TEXT_MAX) {
        ++*c;
        out_level_scope lvl(OUT_TEXT);
        out_sync_class();
        out_ovtx("{p 0 13}\n");
        out_ovtx("value label\n");
        out_ovtx((markup_safe(name) + "\n").c_str());
        out_ovtx("contains labels longer than 32000 characters\n");
        out_ovtx("{p_end}\n");
        obj_free(set);
        return 0;
    }
    if (loaded) *loaded = set;
    return 0;
}

// A set must be named by the rule of names: no variable could use it
// otherwise, and saving would write the name back.
int32_t check_set_name(const char* name, int release)
{
    if (!name[0]) return msg_damaged_set("(unnamed)", "has no name.");
    if (!dta_name_ok(name, release)) return msg_damaged_set(name, "has an invalid name.");
    return 0;
}

// One set of releases from 106 after its length and name: load or skip.
int32_t read_one_set(io_bfile* f, const dta_hdr* h, char* name, int32_t L, int used_only, int none, int32_t* c,
                     vl_set** loaded = nullptr)
{
    if (none) return dta_skip_items(f, L, 1);
    if (int32_t rc = check_set_name(name, h->release)) return rc;
    if (!wanted(name, used_only, none)) return dta_skip_items(f, L, 1);
    return load_table(f, h, name, L, c, loaded);
}

// Sets of releases up to 105: a 12-byte header (16-bit count, 10-byte
// name), the 16-bit values and the 8-byte texts.
int32_t read_vlabels_oldest(io_bfile* f, const dta_hdr* h, int used_only)
{
    for (;;) {
        unsigned char hdr[12];
        if (dta_read_quiet(f, hdr, 12) != 12) return 0;
        const int32_t n = get_i16(hdr, h->byteorder);
        char name[11];
        field_to_text(name, reinterpret_cast<const char*>(hdr + 2), 11);
        if (n < 0 || n > OLD_VL_MAX_ENTRIES)
            return msg_damaged_set(name, "holds more entries than its format allows.");
        int16_t values[OLD_VL_MAX_ENTRIES];
        char texts[8 * OLD_VL_MAX_ENTRIES];
        unsigned char raw[2 * OLD_VL_MAX_ENTRIES];
        if (int32_t rc = dta_read(f, raw, 2 * n)) return rc;
        if (int32_t rc = dta_read(f, texts, 8 * n)) return rc;
        for (int32_t k = 0; k < n; ++k) values[k] = get_i16(raw + 2 * k, h->byteorder);
        if (int32_t rc = check_set_name(name, h->release)) return rc;
        if (!wanted(name, used_only, 0)) continue;
        if (vl_from_int16(name, n, values, texts)) {
            vl_last_rc();
            msg_not_loaded(name);
        }
    }
}

}  // namespace

// ---- Characteristics -----------------------------------------------------------------------------

int32_t dta_write_chars(io_bfile* f, dta_hdr* h, int none)
{
    dta_trace("<characteristics>");
    buffer buf(CHAR_BUF_WRITE);
    if (!buf) return no_memory();
    const bool tagged = h->release >= 116;
    const int field = h->release >= 118 ? 129 : 33;
    if (tagged) {
        if (int32_t rc = dta_map_record(f, h, DTA_MAP_CHARS)) return rc;
        if (int32_t rc = dta_write_marker(f, "<characteristics>")) return rc;
    }
    if (!none) {
        char owner[DM_CHAR_NAME_SIZE], name[DM_CHAR_NAME_SIZE];
        const char* contents = nullptr;
        for (void* c = dm_char_next(nullptr, nullptr, owner, name, &contents); c;
             c = dm_char_next(c, nullptr, owner, name, &contents)) {
            if (!contents) contents = "";
            if (h->release < 118) {
                if (int32_t rc = dta_check_old_len(owner, 32, "characteristic varname")) return rc;
                if (int32_t rc = dta_check_old_len(name, 32, "characteristic name")) return rc;
            }
            const size_t clen = strlen(contents);
            const int64_t L = static_cast<int64_t>(clen) + 1 + 2 * field;
            if (L + 5 > CHAR_BUF_WRITE) return 9;  // the store never holds such contents
            char* p = buf.get();
            memset(p, 0, static_cast<size_t>(2 * field));
            memcpy(p, owner, strnlen(owner, static_cast<size_t>(field - 1)));
            memcpy(p + field, name, strnlen(name, static_cast<size_t>(field - 1)));
            memcpy(p + 2 * field, contents, clen + 1);
            if (tagged) {
                if (int32_t rc = dta_write_marker(f, "<ch>")) return rc;
            } else {
                const unsigned char type = 1;
                if (int32_t rc = dta_write(f, &type, 1)) return rc;
            }
            if (int32_t rc = write_u32(f, static_cast<uint32_t>(L))) return rc;
            if (int32_t rc = dta_write(f, p, L)) return rc;
            if (tagged) {
                if (int32_t rc = dta_write_marker(f, "</ch>")) return rc;
            }
        }
    }
    if (tagged) return dta_write_marker(f, "</characteristics>");
    const unsigned char end[5] = {0, 0, 0, 0, 0};
    return dta_write(f, end, 5);
}

namespace {

// The characteristics section; store false only passes over it.
int32_t read_chars(io_bfile* f, dta_hdr* h, int subset, int merge, bool store)
{
    dta_trace("<characteristics>");
    const int rel = h->release;
    if (rel < 105) return 0;
    buffer buf(rel <= 109 ? CHAR_BUF_OLD : CHAR_BUF);
    if (!buf) return no_memory();
    char* rec = buf.get();

    if (rel <= 115) {
        // Untagged records: a type byte (0 ends the list, 1 is a
        // characteristic) and a length, 16 bits wide up to release 109 and
        // 32 after, before each.
        const bool narrow = rel <= 109;
        const int head = narrow ? 3 : 5;
        const int old_field = narrow ? 9 : 33;
        const int64_t old_lo = narrow ? 19 : 67, old_hi = narrow ? 0xFFFF : 67850;
        for (;;) {
            unsigned char hd[5];
            if (int32_t rc = dta_read(f, hd, head)) return rc;
            if (hd[0] == 0) return 0;
            const int64_t L = narrow ? get_u16(hd + 1, h->byteorder) : get_i32(hd + 1, h->byteorder);
            if (L < old_lo || L > old_hi) return chars_length_msg(L > old_hi);
            if (int32_t rc = dta_read(f, rec, L)) return rc;
            if (hd[0] == 1 && store) {
                if (int32_t rc = split_and_store(rec, static_cast<int32_t>(L), old_field, subset, merge)) return rc;
            }
        }
    }
    const int field = rel >= 118 ? 129 : 33;
    const int64_t lo = 2 * field + 1, hi = rel >= 118 ? 68042 : 67850;
    if (int32_t rc = dta_map_check(f, h, DTA_MAP_CHARS, "<characteristics>")) return rc;
    if (int32_t rc = dta_expect_marker(f, "<characteristics>")) return rc;
    for (;;) {
        const int32_t which = dta_expect_either(f, "<ch>", "</characteristics>");
        if (which < 0) return -which;
        if (which == 2) return 0;
        unsigned char lb[4];
        if (int32_t rc = dta_read(f, lb, 4)) return rc;
        const int64_t L = get_i32(lb, h->byteorder);
        if (L < lo || L > hi) return chars_length_msg(L > hi);
        if (int32_t rc = dta_read(f, rec, L)) return rc;
        if (int32_t rc = dta_expect_marker(f, "</ch>")) return rc;
        if (store)
            if (int32_t rc = split_and_store(rec, static_cast<int32_t>(L), field, subset, merge)) return rc;
    }
}

}  // namespace

int32_t dta_read_chars(io_bfile* f, dta_hdr* h, int subset, int merge) { return read_chars(f, h, subset, merge, true); }

int32_t dta_skip_chars(io_bfile* f, dta_hdr* h) { return read_chars(f, h, 0, 0, false); }

// ---- Value labels -------------------------------------------------------------------------------------------

bool dta_vlabel_in_use_by_var(const char* name)
{
    if (!name || !*name || !ds_lbl) return false;
    for (uint32_t v = 0; v < ds_K; ++v)
        if (strcmp(ds_lbl + static_cast<size_t>(v) * DS_NAME_SIZE, name) == 0) return true;
    return false;
}

void dta_msg_vlabels_not_loaded(int32_t count)
{
    if (count == 0) return;
    out_level_scope lvl(OUT_TEXT);
    out_sync_class();
    out_ovtx("{p 4 4 2}\n");
    out_ovtx("The maximum length of labels in this version of Orvel is 32000.\n");
    out_ovtxf("The value label%s mentioned %s not loaded.\n", count > 1 ? "s" : "", count > 1 ? "were" : "was");
    out_ovtx("{p_end}\n");
}

int32_t dta_write_vlabels_open(io_bfile* f, dta_hdr* h)
{
    return section_write_open(f, h, "<value_labels>", DTA_MAP_VLABELS);
}

int32_t dta_write_vlabels_close(io_bfile* f, dta_hdr* h) { return section_write_close(f, h, "</value_labels>"); }

int32_t dta_read_vlabels_open(io_bfile* f, dta_hdr* h)
{
    return section_read_open(f, h, "<value_labels>", DTA_MAP_VLABELS);
}

int32_t dta_write_vlabels(io_bfile* f, dta_hdr* h, int orphans, int none)
{
    if (int32_t rc = dta_write_vlabels_open(f, h)) return rc;
    const bool tagged = h->release >= 116;
    const bool swap = dta_native_byteorder() != 2;
    if (!none) {
        char name[OBJ_NAME_MAX + 1];
        for (void* p = obj_next(nullptr, name, OBJ_VALUE_LABEL, nullptr); p;
             p = obj_next(p, name, OBJ_VALUE_LABEL, nullptr)) {
            const auto* set = static_cast<const vl_set*>(p);
            if (!orphans && !vlabel_in_use(name)) continue;
            const int64_t L = vl_bytes(set);
            if (h->release < 118)
                if (int32_t rc = old_text_check(name, 32, "value label name")) return rc;
            if (tagged) {
                if (int32_t rc = dta_write_marker(f, "<lbl>")) return rc;
            }
            if (int32_t rc = write_u32(f, static_cast<uint32_t>(L))) return rc;
            if (int32_t rc = write_field(f, name, h->release >= 118 ? 132 : 36)) return rc;
            if (swap) {
                // Files are little-endian; the table goes out in that order.
                buffer copy(static_cast<size_t>(L));
                if (!copy) return no_memory();
                memcpy(copy.get(), set, static_cast<size_t>(L));
                // Counts are read before they are reversed.
                const int64_t words = 2 + 2 * static_cast<int64_t>(set->n);
                for (int64_t k = 0; k < words; ++k) dta_swap_bytes(copy.get() + 4 * k, 4);
                if (int32_t rc = dta_write(f, copy.get(), L)) return rc;
            } else if (int32_t rc = dta_write(f, set, L)) {
                return rc;
            }
            if (tagged) {
                if (int32_t rc = dta_write_marker(f, "</lbl>")) return rc;
            }
        }
    }
    return dta_write_vlabels_close(f, h);
}

namespace {
// The head of the next set of a tagged value-label section: *more false at
// the section's end; else the table's length and the set's name, the
// file then standing at the table.
int32_t read_tagged_set_head(io_bfile* f, const dta_hdr* h, bool* more, int32_t* L, char* name)
{
    const int32_t which = dta_expect_either(f, "<lbl>", "</value_labels>");
    if (which < 0) return -which;
    *more = which == 1;
    if (!*more) return 0;
    unsigned char lb[4];
    if (int32_t rc = dta_read(f, lb, 4)) return rc;
    *L = get_i32(lb, h->byteorder);
    const int namew = h->release >= 118 ? 132 : 36;
    char field[132];
    if (int32_t rc = dta_read(f, field, namew)) return rc;
    field_to_text(name, field, static_cast<size_t>(namew - 3));
    if (*L <= 0) return msg_damaged_set(name[0] ? name : "(unnamed)", "has a table too short to hold its counts.");
    return 0;
}
}  // namespace

int32_t dta_check_vlabel_names(io_bfile* f, dta_hdr* h, bool* bad)
{
    if (!h->has_map) return 0;
    if (int32_t rc = dta_seek(f, static_cast<int64_t>(h->map[DTA_MAP_VLABELS]), 0)) return rc;
    if (int32_t rc = dta_expect_marker(f, "<value_labels>")) return rc;
    for (;;) {
        bool more = false;
        int32_t L = 0;
        char name[DS_NAME_SIZE];
        if (int32_t rc = read_tagged_set_head(f, h, &more, &L, name)) return rc;
        if (!more) return 0;
        if (int32_t rc = check_set_name(name, h->release)) {
            if (bad) *bad = true;
            return rc;
        }
        if (int32_t rc = dta_skip_items(f, L, 1)) return rc;
        if (int32_t rc = dta_expect_marker(f, "</lbl>")) return rc;
    }
}

namespace {

// The walk of a file without a map to its value labels: every message is
// held back, and a failure of the walk itself only ends it (the reading
// that follows meets the same failure and reports it).
struct quiet_walk {
    uint8_t old = out_threshold;
    quiet_walk() { out_threshold = 5; }
    ~quiet_walk() { out_threshold = old; }
};

// The name of the first set of the value-label section (the file standing
// at its start) that breaks the rule of names, into bad_name; false when
// there is none or the section cannot be walked.
bool find_bad_set_name_unmapped(io_bfile* f, const dta_hdr* h, std::string* bad_name)
{
    const int rel = h->release;
    const auto bad = [&](const char* name) {
        if (dta_name_ok(name, rel)) return false;
        *bad_name = name;
        return true;
    };
    if (rel >= 116) {
        if (dta_expect_marker(f, "<value_labels>")) return false;
        for (;;) {
            if (dta_expect_either(f, "<lbl>", "</value_labels>") != 1) return false;
            unsigned char lb[4];
            char field[36];
            if (dta_read(f, lb, 4) || dta_read(f, field, 36)) return false;
            const int32_t L = get_i32(lb, h->byteorder);
            char name[DS_NAME_SIZE];
            field_to_text(name, field, 33);
            if (L <= 0) return false;
            if (bad(name)) return true;
            if (dta_skip_items(f, L, 1) || dta_expect_marker(f, "</lbl>")) return false;
        }
    }
    if (rel <= 105) {
        for (;;) {
            unsigned char hdr[12];
            if (dta_read_quiet(f, hdr, 12) != 12) return false;
            const int32_t n = get_i16(hdr, h->byteorder);
            char name[11];
            field_to_text(name, reinterpret_cast<const char*>(hdr + 2), 11);
            if (n < 0 || n > OLD_VL_MAX_ENTRIES) return false;
            if (bad(name)) return true;
            if (dta_skip_items(f, 10 * static_cast<int64_t>(n), 1)) return false;
        }
    }
    const int namew = rel <= 109 ? 12 : 36;
    for (;;) {
        unsigned char lb[4];
        char field[36];
        if (dta_read_quiet(f, lb, 4) != 4) return false;
        const int32_t L = get_i32(lb, h->byteorder);
        if (L <= 0 || dta_read_quiet(f, field, namew) != namew) return false;
        char name[DS_NAME_SIZE];
        field_to_text(name, field, static_cast<size_t>(namew - 3));
        if (bad(name)) return true;
        if (dta_skip_items(f, L, 1)) return false;
    }
}

// Moves over the characteristics of a file without a map; false when they
// cannot be walked.
bool skip_chars_unmapped(io_bfile* f, const dta_hdr* h)
{
    const int rel = h->release;
    if (rel < 105) return true;
    if (rel >= 116) {
        if (dta_expect_marker(f, "<characteristics>")) return false;
        for (;;) {
            const int32_t which = dta_expect_either(f, "<ch>", "</characteristics>");
            if (which == 2) return true;
            unsigned char lb[4];
            if (which != 1 || dta_read(f, lb, 4)) return false;
            const int64_t L = get_i32(lb, h->byteorder);
            if (L < 0 || dta_skip_items(f, L, 1) || dta_expect_marker(f, "</ch>")) return false;
        }
    }
    const bool narrow = rel <= 109;
    for (;;) {
        unsigned char hd[5];
        if (dta_read(f, hd, narrow ? 3 : 5)) return false;
        if (hd[0] == 0) return true;
        const int64_t L = narrow ? get_u16(hd + 1, h->byteorder) : get_i32(hd + 1, h->byteorder);
        if (L < 0 || dta_skip_items(f, L, 1)) return false;
    }
}

}  // namespace

int32_t dta_check_vlabel_names_unmapped(io_bfile* f, dta_hdr* h, int64_t width, bool* bad)
{
    std::string name;
    bool found = false;
    {
        const quiet_walk quiet;
        const bool tagged = h->release >= 116;
        const int64_t N = std::max<int32_t>(h->N, 0);
        found = dta_skip_varlabels(f, h, h->K) == 0 && (!tagged || dta_expect_marker(f, "</variable_labels>") == 0) &&
                skip_chars_unmapped(f, h) && (!tagged || dta_expect_marker(f, "<data>") == 0) &&
                dta_skip_items(f, N, width) == 0 && (!tagged || dta_expect_marker(f, "</data>") == 0) &&
                find_bad_set_name_unmapped(f, h, &name);
    }
    if (!found) return 0;
    if (bad) *bad = true;
    return check_set_name(name.c_str(), h->release);
}

int32_t dta_read_vlabels(io_bfile* f, dta_hdr* h, int used_only, int none)
{
    const int rel = h->release;
    int32_t c = 0;
    if (rel >= 116) {
        if (int32_t rc = dta_read_vlabels_open(f, h)) return rc;
        for (;;) {
            bool more = false;
            int32_t L = 0;
            char name[DS_NAME_SIZE];
            if (int32_t rc = read_tagged_set_head(f, h, &more, &L, name)) return rc;
            if (!more) break;
            vl_set* loaded = nullptr;
            if (int32_t rc = read_one_set(f, h, name, L, used_only, none, &c, &loaded)) return rc;
            if (int32_t rc = dta_expect_marker(f, "</lbl>")) {
                // A set whose record does not end where it should is not trusted.
                obj_free(loaded);
                return rc;
            }
        }
        dta_msg_vlabels_not_loaded(c);
        return 0;
    }
    dta_trace("<value_labels>");
    if (none) return 0;
    if (rel <= 105) return read_vlabels_oldest(f, h, used_only);
    const int namew = rel <= 109 ? 12 : 36;
    for (;;) {
        unsigned char lb[4];
        if (dta_read_quiet(f, lb, 4) != 4) break;
        const int32_t L = get_i32(lb, h->byteorder);
        if (L <= 0) break;
        char field[36];
        if (dta_read_quiet(f, field, namew) != namew) break;
        char name[DS_NAME_SIZE];
        field_to_text(name, field, static_cast<size_t>(namew - 3));
        if (int32_t rc = read_one_set(f, h, name, L, used_only, 0, &c)) return rc;
    }
    dta_msg_vlabels_not_loaded(c);
    return 0;
}
