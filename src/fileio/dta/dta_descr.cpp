// The descriptor sections of a .dta file: storage types, variable names,
// sort list, display formats, value-label names and variable labels.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/fmt.h"
#include "core/hooks.h"
#include "core/output.h"
#include "core/settings.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/varnames.h"
#include "data/vlabels.h"
#include "fileio/dta/dta.h"
#include "fileio/dta/dta_internal.h"

using namespace dta_detail;

namespace {

// A zero-filled byte table that reports a refused allocation instead of
// throwing.
struct byte_table {
    std::unique_ptr<unsigned char[]> p;
    explicit byte_table(size_t n) : p(new (std::nothrow) unsigned char[n ? n : 1]()) {}
    unsigned char* get() const { return p.get(); }
    explicit operator bool() const { return p != nullptr; }
};

int32_t msg_invalid_codes(int64_t count, const char* sentence)
{
    out_level_scope lvl(OUT_ERROR);
    out_sync_class();
    out_ovtx("file not Orvel format\n");
    out_ovtx("{p 4 4 2}\n");
    out_ovtx(".dta file contains\n");
    out_ovtxf("%lld invalid storage-type code%s", static_cast<long long>(count), count > 1 ? "s" : "");
    out_ovtx(".\n");
    out_ovtx(sentence);
    out_ovtx("\n");
    out_ovtx("{p_end}\n");
    return 610;
}

// A table of K fields of width bytes from 129- or 57-byte slots, each text
// cut to width - 1 bytes and zero-padded.
int32_t write_slots(io_bfile* f, const char* slots, int slot_size, int32_t K, int width)
{
    if (K <= 0) return 0;
    byte_table t(static_cast<size_t>(K) * static_cast<size_t>(width));
    if (!t) return no_memory();
    for (int32_t k = 0; slots && k < K; ++k) {
        const char* s = slots + static_cast<size_t>(k) * static_cast<size_t>(slot_size);
        memcpy(t.get() + static_cast<size_t>(k) * static_cast<size_t>(width), s,
               strnlen(s, static_cast<size_t>(std::min(slot_size, width) - 1)));
    }
    return dta_write(f, t.get(), static_cast<int64_t>(K) * width);
}

// Reads K fields of width bytes into slots of slot_size bytes, each ended
// inside its field and its slot.
int32_t read_slots(io_bfile* f, char* slots, int slot_size, int32_t K, int width)
{
    if (K <= 0) return 0;
    byte_table t(static_cast<size_t>(K) * static_cast<size_t>(width));
    if (!t) return no_memory();
    if (int32_t rc = dta_read(f, t.get(), static_cast<int64_t>(K) * width)) return rc;
    const size_t keep = static_cast<size_t>(std::min(width, slot_size));
    for (int32_t k = 0; k < K; ++k) {
        char* s = slots + static_cast<size_t>(k) * static_cast<size_t>(slot_size);
        field_to_text(s, reinterpret_cast<const char*>(t.get()) + static_cast<size_t>(k) * static_cast<size_t>(width),
                      keep);
        s[slot_size - 1] = 0;
    }
    return 0;
}

bool name_taken(const char* names, int32_t K, int32_t except, const char* name)
{
    for (int32_t k = 0; k < K; ++k)
        if (k != except && strcmp(names + static_cast<size_t>(k) * DS_NAME_SIZE, name) == 0) return true;
    return false;
}

// Files of releases up to 116 may name a variable strL, now a reserved
// word: it becomes strl, or strl1, strl2 ... whichever is free.
void rename_strL(char* names, int32_t K)
{
    for (int32_t k = 0; k < K; ++k) {
        char* slot = names + static_cast<size_t>(k) * DS_NAME_SIZE;
        if (strcmp(slot, "strL") != 0) continue;
        char cand[DS_NAME_SIZE] = "strl";
        bool found = !name_taken(names, K, k, cand);
        for (int32_t i = 1; !found && i <= K; ++i) {
            snprintf(cand, sizeof cand, "strl%d", i);
            found = !name_taken(names, K, k, cand);
        }
        if (!found) continue;
        snprintf(slot, DS_NAME_SIZE, "%s", cand);
        out_level_scope lvl(OUT_TEXT);
        out_sync_class();
        out_ovtx("{p 4 4 2}\n");
        out_ovtx("dataset contained a variable ");
        out_ovtx("named \"");
        out_ovtx("strL");
        out_ovtx("\" which is now a reserved word.\n");
        out_ovtx("It has been renamed to \"");
        out_ovtx(cand);
        out_ovtx("\".\n");
        out_ovtx("{p_end}\n");
    }
}

}  // namespace

// ---- Storage types ------------------------------------------------------------------------

uint8_t dta_stype_to_old(uint16_t code)
{
    if (code >= ST_DOUBLE) return static_cast<uint8_t>(255 - (code - ST_DOUBLE));
    if (code <= 255) return static_cast<uint8_t>(code);
    return 0;
}

uint16_t dta_old_to_stype(uint8_t byte)
{
    if (byte >= 246) return static_cast<uint16_t>(ST_DOUBLE + (255 - byte));
    return byte;
}

int dta_is_pre112(int release) { return release < 112; }

int64_t dta_types_size(const dta_hdr* h) { return h->release >= 116 ? 2 * static_cast<int64_t>(h->K) : h->K; }

int32_t dta_check_old_types(const dta_hdr* h, int32_t K, const uint16_t* codes)
{
    (void)h;
    bool bad = false;
    for (int32_t k = 0; k < K && !bad; ++k)
        bad = codes[k] == ST_STRL || codes[k] == ST_STRL_FILEREF || (codes[k] >= 245 && codes[k] <= ST_STR_MAX);
    if (!bad) return 0;
    return error_paragraph("data cannot be saved in old format",
                           {"Data contain strL or str#, #>244 and\n", "prior releases of Orvel would not know how\n",
                            "to process these variables.\n", "Either {bf:drop} the variables or use\n",
                            "{bf:recast} with the {bf:force} option\n", "to change them to {bf:str244}.\n"},
                           459);
}

int32_t dta_write_types(io_bfile* f, dta_hdr* h, int32_t K, uint16_t* codes)
{
    dta_trace("<variable_types>");
    if (K < 0) K = 0;
    if (h->release < 116) {
        if (int32_t rc = dta_check_old_types(h, K, codes)) return rc;
        byte_table t(static_cast<size_t>(K));
        if (!t) return no_memory();
        // Code 0 is str1 in memory; the file spells it 1.
        for (int32_t k = 0; k < K; ++k) t.get()[k] = dta_stype_to_old(codes[k] ? codes[k] : 1);
        return dta_write(f, t.get(), K);
    }
    if (int32_t rc = dta_map_record(f, h, DTA_MAP_TYPES)) return rc;
    if (int32_t rc = dta_write_marker(f, "<variable_types>")) return rc;
    byte_table t(2 * static_cast<size_t>(K));
    if (!t) return no_memory();
    // strL is 32768 in the file; the caller's table is not touched.
    for (int32_t k = 0; k < K; ++k) put_u16(t.get() + 2 * k, codes[k] == ST_STRL ? static_cast<uint16_t>(ST_STRL_FILEREF) : codes[k]);
    if (int32_t rc = dta_write(f, t.get(), 2 * static_cast<int64_t>(K))) return rc;
    return dta_write_marker(f, "</variable_types>");
}

int32_t dta_read_old_types(const dta_hdr* h, int32_t K, const uint8_t* bytes, int convert_old, uint16_t* codes)
{
    const int rel = h->release;
    const bool modern = rel == 111 || (rel >= 113 && rel <= 115);
    int64_t z = 0, x = 0;
    for (int32_t k = 0; k < K; ++k) {
        const uint8_t b = bytes[k];
        if (modern) {
            z += b == 0;
            x += b >= 245 && b <= 250;
        } else {
            z += b == 127;
            x += b < 128 && b != 98 && b != 100 && b != 102 && b != 105 && b != 108 && b != 127;
        }
    }
    if (z + x) {
        const char* sentence = z && x ? "File uses code 0 and other invalid codes."
                               : z    ? "File uses code 0."
                                      : "File uses invalid codes other than code 0.";
        return msg_invalid_codes(z + x, sentence);
    }
    for (int32_t k = 0; k < K; ++k) {
        uint8_t b = bytes[k];
        if (!modern) {
            switch (b) {
            case 98: b = 251; break;
            case 105: b = 252; break;
            case 108: b = 253; break;
            case 102: b = 254; break;
            case 100: b = 255; break;
            default: b = static_cast<uint8_t>(b - 127); break;
            }
        }
        if (convert_old && rel <= 111 && b >= 251) b = static_cast<uint8_t>(b - 5);
        codes[k] = b < 246 ? b : dta_old_to_stype(b);
    }
    return 0;
}

int32_t dta_check_types(int32_t K, uint16_t* codes)
{
    int64_t c = 0;
    for (int32_t k = 0; k < K; ++k) {
        const uint16_t t = codes[k];
        c += !(t <= ST_STR_MAX || t == ST_STRL_FILEREF || (t >= ST_DOUBLE && t <= ST_BYTE));
    }
    if (c) return msg_invalid_codes(c, "File uses invalid codes other than code 0.");
    return 0;
}

int32_t dta_read_types(io_bfile* f, dta_hdr* h, int convert_old, uint16_t* codes, int64_t* width)
{
    dta_trace("<variable_types>");
    const int32_t K = h->K;
    if (width) *width = 0;
    if (h->release < 116) {
        if (K <= 0) return 0;
        byte_table t(static_cast<size_t>(K));
        if (!t) return no_memory();
        if (int32_t rc = dta_read(f, t.get(), K)) return rc;
        if (int32_t rc = dta_read_old_types(h, K, t.get(), convert_old, codes)) return rc;
    } else {
        if (int32_t rc = dta_map_check(f, h, DTA_MAP_TYPES, "<variable_types>")) return rc;
        if (int32_t rc = dta_expect_marker(f, "<variable_types>")) return rc;
        byte_table t(2 * static_cast<size_t>(K));
        if (!t) return no_memory();
        if (int32_t rc = dta_read(f, t.get(), 2 * static_cast<int64_t>(K))) return rc;
        if (int32_t rc = dta_expect_marker(f, "</variable_types>")) return rc;
        for (int32_t k = 0; k < K; ++k) codes[k] = get_u16(t.get() + 2 * k, h->byteorder);
        if (int32_t rc = dta_check_types(K, codes)) return rc;
    }
    if (width) {
        int64_t w = 0;
        for (int32_t k = 0; k < K; ++k) w += ds_type_width(codes[k]);
        *width = w;
    }
    return 0;
}

int32_t dta_add_vars(int32_t K, const uint16_t* codes)
{
    if (!ds_current) return 0;
    for (int32_t k = 0; k < K; ++k) {
        if (int32_t rc = ds_add_var(ds_current, codes[k], "", "")) {
            ds_trunc_vars(ds_current, 0, 1);
            return rc;
        }
    }
    return 0;
}

int32_t dta_read_types_add_vars(io_bfile* f, dta_hdr* h, int64_t* width)
{
    const int32_t K = h->K;
    std::unique_ptr<uint16_t[]> codes(new (std::nothrow) uint16_t[K > 0 ? K : 1]());
    if (!codes) return no_memory();
    if (int32_t rc = dta_read_types(f, h, 1, codes.get(), width)) return rc;
    return dta_add_vars(K, codes.get());
}

// ---- Widths ---------------------------------------------------------------------------------

int dta_varname_width(const dta_hdr* h) { return h->release >= 118 ? 129 : h->release >= 110 ? 33 : 9; }

int dta_format_width(const dta_hdr* h)
{
    if (h->release >= 118) return 57;
    if (h->release >= 114) return 49;
    if (h->release >= 105) return 12;
    return 7;
}

int dta_vlname_width(const dta_hdr* h) { return dta_varname_width(h); }

int dta_varlabel_width(const dta_hdr* h) { return h->release >= 118 ? 321 : h->release >= 107 ? 81 : 32; }

// ---- Variable names ------------------------------------------------------------------------------

int64_t dta_varnames_size(const dta_hdr* h) { return static_cast<int64_t>(dta_varname_width(h)) * h->K; }

int32_t dta_write_varnames(io_bfile* f, dta_hdr* h, const char* names, int32_t K)
{
    if (int32_t rc = section_write_open(f, h, "<varnames>", DTA_MAP_VARNAMES)) return rc;
    const int w = dta_varname_width(h);
    if (h->release < 118) {
        for (int32_t k = 0; k < K; ++k) {
            const char* name = names + static_cast<size_t>(k) * DS_NAME_SIZE;
            // An old name is plain ASCII: nothing to note.
            if (int32_t rc = dta_check_old_name(name, 32, "variable name")) return rc;
            if (int32_t rc = write_field(f, name, w)) return rc;
        }
    } else if (int32_t rc = write_slots(f, names, DS_NAME_SIZE, K, w)) {
        return rc;
    }
    return section_write_close(f, h, "</varnames>");
}

int32_t dta_read_varnames(io_bfile* f, dta_hdr* h, char* names)
{
    if (int32_t rc = section_read_open(f, h, "<varnames>", DTA_MAP_VARNAMES)) return rc;
    if (int32_t rc = read_slots(f, names, DS_NAME_SIZE, h->K, dta_varname_width(h))) return rc;
    if (int32_t rc = section_read_close(f, h, "</varnames>")) return rc;
    if (h->release <= 116) rename_strL(names, h->K);
    return 0;
}

// ---- Sort list ---------------------------------------------------------------------------------------

int64_t dta_sortlist_size(const dta_hdr* h) { return 2 * static_cast<int64_t>(h->K) + 2; }

int32_t dta_write_sortlist(io_bfile* f, dta_hdr* h, const int16_t* sortlist, int32_t K)
{
    if (int32_t rc = section_write_open(f, h, "<sortlist>", DTA_MAP_SORTLIST)) return rc;
    byte_table t(2 * static_cast<size_t>(K) + 2);
    if (!t) return no_memory();
    if (sortlist)
        for (int32_t k = 0; k < K && sortlist[k]; ++k) put_u16(t.get() + 2 * k, static_cast<uint16_t>(sortlist[k]));
    if (int32_t rc = dta_write(f, t.get(), 2 * static_cast<int64_t>(K) + 2)) return rc;
    return section_write_close(f, h, "</sortlist>");
}

int32_t dta_read_sortlist(io_bfile* f, dta_hdr* h, int16_t* sortlist)
{
    if (int32_t rc = section_read_open(f, h, "<sortlist>", DTA_MAP_SORTLIST)) return rc;
    const int32_t K = h->K;
    byte_table t(2 * static_cast<size_t>(K) + 2);
    if (!t) return no_memory();
    if (int32_t rc = dta_read(f, t.get(), 2 * static_cast<int64_t>(K) + 2)) return rc;
    for (int32_t k = 0; k < K; ++k) sortlist[k] = get_i16(t.get() + 2 * k, h->byteorder);
    sortlist[K] = 0;
    // The order ends at the first entry that is no variable or repeats
    // one: the rest of the engine relies on the list naming distinct
    // variables, and a lost sort order costs nothing but a sort.
    std::vector<bool> seen(static_cast<size_t>(K) + 1, false);
    for (int32_t k = 0; k < K; ++k) {
        const int16_t v = sortlist[k];
        if (v == 0) break;
        if (v < 1 || v > K || seen[static_cast<size_t>(v)]) {
            for (int32_t j = k; j < K; ++j) sortlist[j] = 0;
            break;
        }
        seen[static_cast<size_t>(v)] = true;
    }
    return section_read_close(f, h, "</sortlist>");
}

// ---- Display formats -------------------------------------------------------------------------------------

int64_t dta_formats_size(const dta_hdr* h) { return static_cast<int64_t>(dta_format_width(h)) * h->K; }

int32_t dta_write_formats_open(io_bfile* f, dta_hdr* h)
{
    return section_write_open(f, h, "<formats>", DTA_MAP_FORMATS);
}

int32_t dta_write_formats_close(io_bfile* f, dta_hdr* h) { return section_write_close(f, h, "</formats>"); }

int32_t dta_write_format(io_bfile* f, dta_hdr* h, const char* format)
{
    const int w = dta_format_width(h);
    if (h->release >= 118) return write_field(f, format, w);
    if (int32_t rc = old_text_check(format, w - 1, "%fmt")) return rc;
    if (h->release < 116) {
        syn_fmt rec;
        if (syn_fmt_parse(format, FMT_ALLOW_ANY, &rec) == 0 && rec.base == 's' && rec.width >= 245)
            return write_field(f, "%244s", w);
    }
    return write_field(f, format, w);
}

int32_t dta_write_formats(io_bfile* f, dta_hdr* h, const char* formats, int32_t K)
{
    if (int32_t rc = dta_write_formats_open(f, h)) return rc;
    if (h->release >= 118) {
        if (int32_t rc = write_slots(f, formats, DS_FMT_SIZE, K, 57)) return rc;
    } else {
        for (int32_t k = 0; k < K; ++k)
            if (int32_t rc = dta_write_format(f, h, formats + static_cast<size_t>(k) * DS_FMT_SIZE)) return rc;
    }
    return dta_write_formats_close(f, h);
}

int32_t dta_read_formats_open(io_bfile* f, dta_hdr* h) { return section_read_open(f, h, "<formats>", DTA_MAP_FORMATS); }

int32_t dta_read_formats_close(io_bfile* f, dta_hdr* h) { return section_read_close(f, h, "</formats>"); }

int32_t dta_read_format(io_bfile* f, dta_hdr* h, char* dst)
{
    return read_slots(f, dst, DS_FMT_SIZE, 1, dta_format_width(h));
}

int32_t dta_read_formats(io_bfile* f, dta_hdr* h, int32_t K, char* formats)
{
    if (int32_t rc = dta_read_formats_open(f, h)) return rc;
    if (int32_t rc = read_slots(f, formats, DS_FMT_SIZE, K, dta_format_width(h))) return rc;
    return dta_read_formats_close(f, h);
}

int32_t dta_skip_formats(io_bfile* f, dta_hdr* h, int64_t n) { return dta_skip_items(f, n, dta_format_width(h)); }

// ---- Value-label names ---------------------------------------------------------------------------------------

int64_t dta_vlnames_size(const dta_hdr* h) { return static_cast<int64_t>(dta_vlname_width(h)) * h->K; }

int32_t dta_write_vlnames_open(io_bfile* f, dta_hdr* h)
{
    return section_write_open(f, h, "<value_label_names>", DTA_MAP_VLNAMES);
}

int32_t dta_write_vlnames_close(io_bfile* f, dta_hdr* h) { return section_write_close(f, h, "</value_label_names>"); }

int32_t dta_write_vlnames(io_bfile* f, dta_hdr* h, const char* names, int32_t K)
{
    if (int32_t rc = dta_write_vlnames_open(f, h)) return rc;
    const int w = dta_vlname_width(h);
    if (h->release < 118 && names) {
        for (int32_t k = 0; k < K; ++k) {
            const char* name = names + static_cast<size_t>(k) * DS_NAME_SIZE;
            if (int32_t rc = old_text_check(name, 32, "value-label name")) return rc;
            if (int32_t rc = write_field(f, name, w)) return rc;
        }
    } else if (int32_t rc = write_slots(f, names, DS_NAME_SIZE, K, w)) {
        return rc;
    }
    return dta_write_vlnames_close(f, h);
}

int32_t dta_read_vlnames_open(io_bfile* f, dta_hdr* h)
{
    return section_read_open(f, h, "<value_label_names>", DTA_MAP_VLNAMES);
}

int32_t dta_read_vlnames_close(io_bfile* f, dta_hdr* h) { return section_read_close(f, h, "</value_label_names>"); }

int32_t dta_read_vlname(io_bfile* f, dta_hdr* h, char* dst)
{
    return read_slots(f, dst, DS_NAME_SIZE, 1, dta_vlname_width(h));
}

int32_t dta_read_vlnames(io_bfile* f, dta_hdr* h, char* names)
{
    if (int32_t rc = dta_read_vlnames_open(f, h)) return rc;
    if (int32_t rc = read_slots(f, names, DS_NAME_SIZE, h->K, dta_vlname_width(h))) return rc;
    return dta_read_vlnames_close(f, h);
}

int32_t dta_skip_vlnames(io_bfile* f, dta_hdr* h, int64_t n) { return dta_skip_items(f, n, dta_vlname_width(h)); }

// ---- Variable labels ----------------------------------------------------------------------------------------------

int64_t dta_varlabels_size(const dta_hdr* h) { return static_cast<int64_t>(dta_varlabel_width(h)) * h->K; }

int32_t dta_write_varlabels_open(io_bfile* f, dta_hdr* h)
{
    return section_write_open(f, h, "<variable_labels>", DTA_MAP_VARLABELS);
}

int32_t dta_write_varlabels_close(io_bfile* f, dta_hdr* h) { return section_write_close(f, h, "</variable_labels>"); }

int32_t dta_write_varlabels(io_bfile* f, dta_hdr* h, int32_t K, int empty)
{
    if (int32_t rc = dta_write_varlabels_open(f, h)) return rc;
    const int w = dta_varlabel_width(h);
    char label[DTA_VARLABEL_BUF] = {0};
    for (int32_t k = 1; k <= K; ++k) {
        if (!empty) ds_get_varlabel(static_cast<uint32_t>(k), label);
        if (h->release < 118)
            if (int32_t rc = old_text_check(label, 80, "variable label")) return rc;
        if (int32_t rc = write_field(f, label, w)) return rc;
    }
    return dta_write_varlabels_close(f, h);
}

int32_t dta_read_varlabels_open(io_bfile* f, dta_hdr* h)
{
    return section_read_open(f, h, "<variable_labels>", DTA_MAP_VARLABELS);
}

int32_t dta_read_varlabels_close(io_bfile* f, dta_hdr* h) { return section_read_close(f, h, "</variable_labels>"); }

int32_t dta_read_varlabel(io_bfile* f, dta_hdr* h, char* dst)
{
    const int w = dta_varlabel_width(h);
    if (int32_t rc = dta_read(f, dst, w)) return rc;
    dst[w - 1] = 0;
    return 0;
}

int32_t dta_read_varlabels(io_bfile* f, dta_hdr* h)
{
    if (int32_t rc = dta_read_varlabels_open(f, h)) return rc;
    char label[DTA_VARLABEL_BUF];
    for (int32_t k = 1; k <= h->K; ++k) {
        if (int32_t rc = dta_read_varlabel(f, h, label)) return rc;
        ds_set_varlabel(static_cast<uint32_t>(k), label, nullptr);
    }
    return dta_read_varlabels_close(f, h);
}

int32_t dta_skip_varlabels(io_bfile* f, dta_hdr* h, int64_t n) { return dta_skip_items(f, n, dta_varlabel_width(h)); }

// ---- Random access ---------------------------------------------------------------------------------------------------

namespace {
int32_t seek_entry(io_bfile* f, const dta_hdr* h, const dta_section_index* index, int sec, int32_t i, int width)
{
    if (!index || i < 1 || i > h->K) return dta_seek(f, -1, 0);  // the "not where expected" failure
    return dta_seek(f, index->contents[sec] + static_cast<int64_t>(i - 1) * width, 0);
}
}  // namespace

int32_t dta_read_format_at(io_bfile* f, dta_hdr* h, const dta_section_index* index, int32_t i, char* dst)
{
    if (int32_t rc = seek_entry(f, h, index, DTA_SEC_FORMATS, i, dta_format_width(h))) return rc;
    return dta_read_format(f, h, dst);
}

int32_t dta_read_vlname_at(io_bfile* f, dta_hdr* h, const dta_section_index* index, int32_t i, char* dst)
{
    if (int32_t rc = seek_entry(f, h, index, DTA_SEC_VLNAMES, i, dta_vlname_width(h))) return rc;
    return dta_read_vlname(f, h, dst);
}

int32_t dta_read_varlabel_at(io_bfile* f, dta_hdr* h, const dta_section_index* index, int32_t i, char* dst)
{
    if (int32_t rc = seek_entry(f, h, index, DTA_SEC_VARLABELS, i, dta_varlabel_width(h))) return rc;
    return dta_read_varlabel(f, h, dst);
}

// ---- Checks before anything is loaded ---------------------------------------------------------------

bool dta_name_ok(const char* name, int release)
{
    if (!name[0]) return false;
    // A name is one word: no blank or control byte (the rule of names
    // presumes a token).
    for (const char* p = name; *p; ++p)
        if (static_cast<unsigned char>(*p) <= 32 || *p == 127) return false;
    if (release >= 107 || !strchr(name, '.')) return ds_name_ok(name);
    // Old releases allowed the full stop, which loading replaces.
    std::string undotted = name;
    for (char& c : undotted)
        if (c == '.') c = '_';
    return ds_name_ok(undotted.c_str());
}

std::string dta_shown_text(const char* text)
{
    std::string shown;
    for (const char* p = text; *p; ++p) shown += static_cast<unsigned char>(*p) < 32 ? '?' : *p;
    return markup_safe(shown.c_str());
}

int32_t dta_msg_bad_descriptor(const std::string& what)
{
    return error_paragraph(".dta file corrupt",
                           {what, "Either the file was written incorrectly or\n",
                            "it became corrupted since it was written.\n"},
                           688);
}

namespace {

// The debug setting's section trace is for the reading itself, not for
// the look ahead.
struct trace_off {
    uint8_t saved = set_debug;
    trace_off() { set_debug = 0; }
    ~trace_off() { set_debug = saved; }
};

std::string var_ref(int32_t v) { return "Variable " + std::to_string(v) + " "; }

int32_t check_names(const dta_hdr* h, const char* names)
{
    std::unordered_map<std::string_view, int32_t> seen;
    for (int32_t v = 1; v <= h->K; ++v) {
        const char* name = names + static_cast<size_t>(v - 1) * DS_NAME_SIZE;
        if (!name[0]) return dta_msg_bad_descriptor(var_ref(v) + "has no name.\n");
        // "(e)" is the hidden estimation-sample marker, which save with all
        // (and so preserve) writes and restore must read back.
        if (strcmp(name, "(e)") != 0 && !dta_name_ok(name, h->release))
            return dta_msg_bad_descriptor(var_ref(v) + "has the invalid name\n{bf}" + dta_shown_text(name) +
                                          "{rm}.\n");
        const auto [it, fresh] = seen.emplace(std::string_view(name), v);
        if (!fresh)
            return dta_msg_bad_descriptor("Variables " + std::to_string(it->second) + " and " + std::to_string(v) +
                                          " are both named\n{bf}" + dta_shown_text(name) + "{rm}.\n");
    }
    return 0;
}

// Whether a numeric variable's format is a date format (%t..., the old
// %d..., either left-justified), which only the date layer can judge: while
// there is none, such a format is taken as it stands when its characters
// are printable.
bool date_format_unjudged(const char* fmt)
{
    if (fmt_date_hooks.parse) return false;
    const char* p = fmt;
    if (*p++ != '%') return false;
    if (*p == '-') ++p;
    if (*p != 't' && *p != 'd') return false;
    for (; *p; ++p)
        if (static_cast<unsigned char>(*p) < 33 || *p == '{' || *p == '}') return false;
    return true;
}

int32_t check_formats(const dta_hdr* h, const uint16_t* codes, const char* formats)
{
    for (int32_t v = 1; v <= h->K; ++v) {
        const char* fmt = formats + static_cast<size_t>(v - 1) * DS_FMT_SIZE;
        const bool numeric = ds_is_numeric(codes[v - 1]);
        if (numeric && date_format_unjudged(fmt)) continue;
        if (syn_fmt_parse(fmt, numeric ? FMT_ALLOW_NUMERIC : FMT_ALLOW_STRING, nullptr) != 0)
            return dta_msg_bad_descriptor(var_ref(v) + "has the invalid display format\n{bf}" + dta_shown_text(fmt) +
                                          "{rm}.\n");
    }
    return 0;
}

int32_t check_vlnames(const dta_hdr* h, const char* vlnames)
{
    for (int32_t v = 1; v <= h->K; ++v) {
        const char* name = vlnames + static_cast<size_t>(v - 1) * DS_NAME_SIZE;
        if (name[0] && !dta_name_ok(name, h->release))
            return dta_msg_bad_descriptor(var_ref(v) + "has the invalid value-label name\n{bf}" +
                                          dta_shown_text(name) + "{rm}.\n");
    }
    return 0;
}

}  // namespace

int32_t dta_check_descriptors(io_bfile* f, dta_hdr* h, int with_vlabels, bool* bad)
{
    bool ignored = false;
    if (!bad) bad = &ignored;
    *bad = false;
    uint64_t start = 0;
    if (int32_t rc = dtatell(f, &start)) return rc;
    const trace_off quiet;
    const int32_t K = std::max<int32_t>(h->K, 0);
    std::vector<uint16_t> codes(static_cast<size_t>(K) + 1, 0);
    int64_t width = 0;
    if (int32_t rc = dta_read_types(f, h, 0, codes.data(), &width)) return rc;
    std::vector<char> slots(static_cast<size_t>(K) * DS_NAME_SIZE + 1, 0);
    // The names as the file has them: the renaming of old names happens
    // when they are read for good, and never makes a name invalid.
    if (int32_t rc = section_read_open(f, h, "<varnames>", DTA_MAP_VARNAMES)) return rc;
    if (int32_t rc = read_slots(f, slots.data(), DS_NAME_SIZE, K, dta_varname_width(h))) return rc;
    if (int32_t rc = section_read_close(f, h, "</varnames>")) return rc;
    if (int32_t rc = check_names(h, slots.data())) {
        *bad = true;
        return rc;
    }
    std::vector<int16_t> sortlist(static_cast<size_t>(K) + 1, 0);
    if (int32_t rc = dta_read_sortlist(f, h, sortlist.data())) return rc;
    std::vector<char> formats(static_cast<size_t>(K) * DS_FMT_SIZE + 1, 0);
    if (int32_t rc = dta_read_formats(f, h, K, formats.data())) return rc;
    if (int32_t rc = check_formats(h, codes.data(), formats.data())) {
        *bad = true;
        return rc;
    }
    if (int32_t rc = dta_read_vlnames(f, h, slots.data())) return rc;
    if (int32_t rc = check_vlnames(h, slots.data())) {
        *bad = true;
        return rc;
    }
    if (with_vlabels && h->has_map)
        if (int32_t rc = dta_check_vlabel_names(f, h, bad)) return rc;
    if (with_vlabels && !h->has_map) {
        if (int32_t rc = dta_read_varlabels_open(f, h)) return rc;
        if (int32_t rc = dta_check_vlabel_names_unmapped(f, h, width, bad)) return rc;
    }
    return dta_seek(f, static_cast<int64_t>(start), 0);
}
