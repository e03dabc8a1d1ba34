#include "fileio/dta/describe_using.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/files.h"
#include "core/fmt.h"
#include "core/memory.h"
#include "core/output.h"
#include "core/results.h"
#include "core/strutil.h"
#include "core/utf8.h"
#include "data/dataset.h"
#include "data/dmprims.h"
#include "unicode/utf8edit.h"

namespace {

// Column where the heading's data label and the obs line's date begin, and
// where the further lines of a long label begin.
constexpr int LABEL_COL = 46;
constexpr int LABEL_MORE_COL = 48;
constexpr int LABEL_WRAP = 31;

// The lines of text wrapped at width display columns at blanks; a word
// wider than width is cut at a character boundary.
std::vector<std::string> wrap_lines(const char* text, int width)
{
    std::vector<std::string> lines;
    std::string cur;
    int cur_cols = 0;
    const char* p = text;
    while (*p) {
        while (*p == ' ') ++p;
        if (!*p) break;
        const char* end = p;
        while (*end && *end != ' ') ++end;
        std::string word(p, end);
        p = end;
        int cols = u8_display_width(word.data(), static_cast<long>(word.size()));
        if (!cur.empty() && cur_cols + 1 + cols <= width) {
            cur += ' ';
            cur += word;
            cur_cols += 1 + cols;
            continue;
        }
        if (!cur.empty()) lines.push_back(cur);
        cur.clear();
        cur_cols = 0;
        while (cols > width) {
            long cut = u8_cols_to_bytes(word.data(), static_cast<long>(word.size()), width, 0);
            if (cut <= 0) cut = 1;
            lines.push_back(word.substr(0, static_cast<size_t>(cut)));
            word.erase(0, static_cast<size_t>(cut));
            cols = u8_display_width(word.data(), static_cast<long>(word.size()));
        }
        cur = word;
        cur_cols = cols;
    }
    if (!cur.empty()) lines.push_back(cur);
    return lines;
}

// One line of the heading block: the label, the number right-justified in 14
// columns, and a note (a date) in the date column.
void describe_line(const char* label, uint64_t value, const char* note)
{
    char num[100];
    out_set_level(OUT_TEXT);
    out_text(label);
    out_set_level(OUT_RESULT);
    out_text(fmt_ulong_sep(num, static_cast<unsigned long>(value), 14));
    if (note && *note) {
        if (note[0] == '*') {
            out_set_level(OUT_TEXT);
            out_spaces(24);
        } else {
            out_spaces(26);
        }
        out_text(note);
    }
    out_text("\n");
}

void describe_size_strl(const char* label, uint64_t value)
{
    char num[100];
    out_set_level(OUT_TEXT);
    out_text(label);
    out_set_level(OUT_RESULT);
    out_text(fmt_ulong_sep(num, static_cast<unsigned long>(value), 14));
    out_set_level(OUT_TEXT);
    out_text(" + strLs\n");
}

void describe_header()
{
    out_set_level(OUT_TEXT);
    out_spaces(14);
    out_text("storage   display    value\n");
    out_text("variable name   ");
    out_text("type    format     label      variable label\n");
    out_ovtx("{hline}\n");
}

// Text padded with blanks to cols display columns, kept together.
void bound_field(const char* text, int cols)
{
    char padded[DS_NAME_SIZE + 64];
    if (u8_pad_cols(text, static_cast<long>(strlen(text)), cols, padded, sizeof padded, 0) != 0)
        snprintf(padded, sizeof padded, "%-*s", cols, text);
    out_ovtx("{bind:");
    out_text_keepclass(padded);
    out_ovtx("}");
}

// A display format in a 10-column field; a longer one is shortened.
std::string short_format(const char* fmt)
{
    if (strlen(fmt) <= 10) return fmt;
    if (strncmp(fmt, "%t", 2) == 0 || strncmp(fmt, "%-t", 3) == 0) return std::string(fmt, 3) + "..";
    if (strncmp(fmt, "%d", 2) == 0) return "%d..";
    return std::string(fmt, 8) + "..";
}

// A name of a row in a field of cols columns; one wider than fit columns
// stands whole and ends its line, and the row goes on on the next line
// after the blanks of resume (an ovtx space directive).
void name_field(const char* name, int fit, int cols, const char* resume)
{
    if (u8_display_width(name, static_cast<long>(strlen(name))) > fit) {
        out_text_keepclass(name);
        out_ovtx("{p_end}\n");
        out_ovtx("{p 0 48}");
        out_ovtx(resume);
    } else {
        bound_field(name, cols);
    }
}

// One row of the variable table, names in full: a paragraph whose label
// wraps under column 48.
void describe_row(const char* name, uint16_t type, const char* fmt, const char* vlname, const char* label)
{
    out_set_level(OUT_TEXT);
    out_ovtx("{p 0 48}");
    out_set_level(OUT_RESULT);
    name_field(name, 15, 15, "{space 15}");
    out_set_level(OUT_TEXT);
    out_ovtxf("{bind: %-7s }", dm_stype_name(type));
    bound_field(short_format(fmt).c_str(), 10);
    out_ovtx("{space 1}");
    name_field(vlname, 8, 9, "{space 44}");
    out_ovtx("{bind:  }");
    out_set_level(OUT_RESULT);
    out_text_keepclass(label);
    out_ovtx("{p_end}\n");
}

// Posts the names of the variables vars (from 1) as r(macro), blank
// separated; 103 when the list would reach the macro length.
int32_t post_names(const char* macro, const std::vector<int32_t>& vars, const char* names)
{
    std::string list;
    for (int32_t v : vars) {
        const char* name = names + static_cast<size_t>(v - 1) * DS_NAME_SIZE;
        if (static_cast<int64_t>(list.size() + strlen(name)) + (list.empty() ? 0 : 1) >= macrolen) {
            out_set_level(OUT_ERROR);
            out_text("too many variables\n");
            return 103;
        }
        if (!list.empty()) list += ' ';
        list += name;
    }
    res_r_post_macro(macro, list.c_str(), RES_ORDINARY);
    return 0;
}

// The file, closed on every way out; a failure silences it first.
struct open_file {
    io_bfile* f = nullptr;
    bool failed = true;
    ~open_file()
    {
        if (!f) return;
        if (failed) f->noisy = 0;
        io_bf_close(f);
    }
};

// The heading block up to the vars line.
void print_heading(const dta_hdr& h)
{
    out_set_level(OUT_TEXT);
    out_text("\n");
    out_text("Contains ");
    out_text("data");
    out_spaces(LABEL_COL - 13);
    out_set_level(OUT_RESULT);
    if (strlen(h.label) <= 32) {
        out_text(h.label);
    } else {
        const std::vector<std::string> lines = wrap_lines(h.label, LABEL_WRAP);
        for (size_t i = 0; i < lines.size(); ++i) {
            if (i > 0) {
                out_text("\n");
                out_spaces(LABEL_MORE_COL);
            }
            out_text(lines[i].c_str());
        }
    }
    out_text("\n");
    describe_line("  obs:", static_cast<uint64_t>(h.N), str_skip_blanks(h.timestamp));
    describe_line(" vars:", static_cast<uint64_t>(h.K), "");
}

}  // namespace

int32_t dta_index_sections(io_bfile* f, dta_hdr* h, dta_section_index* index)
{
    if (int32_t rc = dta_seek(f, 0, 0)) return rc;
    dta_hdr_init_read(h);
    if (int32_t rc = dta_read_header(f, h)) return rc;
    const bool tagged = h->release >= 116;
    const struct {
        int map;
        const char* open;
        const char* close;
        int64_t size;
    } sections[] = {
        {DTA_MAP_TYPES, "<variable_types>", "</variable_types>", dta_types_size(h)},
        {DTA_MAP_VARNAMES, "<varnames>", "</varnames>", dta_varnames_size(h)},
        {DTA_MAP_SORTLIST, "<sortlist>", "</sortlist>", dta_sortlist_size(h)},
        {DTA_MAP_FORMATS, "<formats>", "</formats>", dta_formats_size(h)},
        {DTA_MAP_VLNAMES, "<value_label_names>", "</value_label_names>", dta_vlnames_size(h)},
        {DTA_MAP_VARLABELS, "<variable_labels>", "</variable_labels>", dta_varlabels_size(h)},
        {DTA_MAP_CHARS, "<characteristics>", nullptr, 0},
    };
    static_assert(sizeof sections / sizeof sections[0] == DTA_SECTIONS);
    for (int s = 0; s < DTA_SECTIONS; ++s) {
        uint64_t at;
        if (int32_t rc = dtatell(f, &at)) return rc;
        index->begin[s] = static_cast<int64_t>(at);
        if (tagged) {
            if (int32_t rc = dta_map_check(f, h, sections[s].map, sections[s].open)) return rc;
            if (int32_t rc = dta_expect_marker(f, sections[s].open)) return rc;
        }
        if (int32_t rc = dtatell(f, &at)) return rc;
        index->contents[s] = static_cast<int64_t>(at);
        if (!sections[s].close) break;
        if (int32_t rc = dta_seek(f, sections[s].size, 1)) return rc;
        if (tagged)
            if (int32_t rc = dta_expect_marker(f, sections[s].close)) return rc;
    }
    return 0;
}

int32_t dta_describe(const char* path, const dta_describe_opts& o, const dta_var_choice* vars)
{
    const bool listed = vars != nullptr;
    res_r_clear();
    open_file file;
    int32_t rc = 0;
    file.f = io_bf_open(path, FO_READ, IO_BUFSIZE_DATA, 1, &rc);
    if (!file.f) return rc;
    io_bfile* f = file.f;

    dta_hdr h;
    dta_hdr_init_read(&h);
    if ((rc = dta_read_header(f, &h))) return rc;
    uint64_t after_header = 0;
    if ((rc = dtatell(f, &after_header))) return rc;
    if (!o.date) h.timestamp[0] = 0;
    res_r_post_scalar("N", RES_ORDINARY, h.N);
    res_r_post_scalar("k", RES_ORDINARY, h.K);
    if (!listed) print_heading(h);

    const int32_t K = h.K;
    const size_t nk = static_cast<size_t>(K);
    std::unique_ptr<uint16_t[]> codes(new (std::nothrow) uint16_t[nk + 1]);
    std::unique_ptr<int16_t[]> sortlist(new (std::nothrow) int16_t[nk + 1]);
    std::unique_ptr<char[]> names(new (std::nothrow) char[(nk + 1) * DS_NAME_SIZE]);
    std::unique_ptr<uint8_t[]> sel(new (std::nothrow) uint8_t[nk + 1]());
    if (!codes || !sortlist || !names || !sel) return err_rc(909);

    int64_t width = 0;
    if ((rc = dta_read_types(f, &h, 0, codes.get(), &width))) return rc;
    res_r_post_scalar("width", RES_ORDINARY, static_cast<double>(width));
    bool has_strl = false;
    for (int32_t v = 0; v < K; ++v) {
        if (codes[v] == ST_STRL_FILEREF) codes[v] = ST_STRL;
        if (codes[v] == ST_STRL) has_strl = true;
    }
    if (!listed) {
        if (o.detail) describe_line("width:", static_cast<uint64_t>(width), "");
        const uint64_t size = static_cast<uint64_t>(width + 4) * static_cast<uint64_t>(h.N);
        if (has_strl)
            describe_size_strl(" size:", size);
        else
            describe_line(" size:", size, "");
    }

    if ((rc = dta_read_varnames(f, &h, names.get()))) return rc;
    auto name_of = [&](int32_t v) { return names.get() + static_cast<size_t>(v - 1) * DS_NAME_SIZE; };
    if (listed) {
        std::vector<int32_t> chosen;
        if ((rc = vars->choose(vars->arg, names.get(), codes.get(), K, &chosen))) return rc;
        for (int32_t v : chosen)
            if (v >= 1 && v <= K) sel[v - 1] = 1;
    } else {
        memset(sel.get(), 1, nk);
    }
    if ((rc = dta_read_sortlist(f, &h, sortlist.get()))) return rc;
    // The reader ends the list at its first entry that is no variable.
    std::vector<int32_t> sorted;
    for (int32_t i = 0; i < K && sortlist[i] > 0; ++i) sorted.push_back(sortlist[i]);
    dta_section_index index;
    if ((rc = dta_index_sections(f, &h, &index))) return rc;
    // Names, formats and value-label names as use would accept them.
    if ((rc = dta_seek(f, static_cast<int64_t>(after_header), 0))) return rc;
    if ((rc = dta_check_descriptors(f, &h, 0))) return rc;

    if (listed) {
        out_set_level(OUT_TEXT);
        out_text("\n");
    } else if (!o.is_short) {
        out_set_level(OUT_TEXT);
        out_ovtx("{hline 79}\n");
    }
    if (!o.is_short) {
        describe_header();
        char fmt[DS_FMT_SIZE];
        char vlname[DS_NAME_SIZE];
        char label[DTA_VARLABEL_BUF];
        for (int32_t v = 1; v <= K; ++v) {
            if (!sel[v - 1]) continue;
            if ((rc = dta_read_format_at(f, &h, &index, v, fmt))) return rc;
            if ((rc = dta_read_vlname_at(f, &h, &index, v, vlname))) return rc;
            if ((rc = dta_read_varlabel_at(f, &h, &index, v, label))) return rc;
            describe_row(name_of(v), codes[v - 1], fmt, vlname, label);
            if (break_flag) return break_flag;
        }
    }
    if (!listed) {
        if (!o.is_short) {
            out_set_level(OUT_TEXT);
            out_ovtx("{hline 79}\n");
        }
        out_set_level(OUT_TEXT);
        out_text("Sorted by: ");
        out_set_level(OUT_RESULT);
        for (int32_t v : sorted) {
            out_text(name_of(v));
            out_text("  ");
        }
        out_text("\n");
    }

    if (o.varlist) {
        std::vector<int32_t> all(static_cast<size_t>(K));
        for (int32_t v = 1; v <= K; ++v) all[static_cast<size_t>(v - 1)] = v;
        if ((rc = post_names("varlist", all, names.get()))) return rc;
        if ((rc = post_names("sortlist", sorted, names.get()))) return rc;
    }
    file.failed = false;
    return 0;
}
