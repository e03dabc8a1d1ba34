/*
 * Prints a description of a .dta file from its header and descriptor sections, posting results in
 * r() along the way. dta_describe drives it: a forward pass takes header, types, names and sort
 * list, then dta_index_sections walks the file again and records offsets, which the reads for each
 * variable shown use to find their entries. The forward reads share one file position, so their
 * order has to follow the file's layout. Error codes are passed up unchanged, and output already
 * printed or posted stays when a later step fails.
 */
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
#include "data/dataset.h"
#include "data/describe.h"
#include "data/dmprims.h"
#include "fileio/dta/dta_old_text.h"

namespace {

// Column where the heading's data label and the obs line's date begin, and
// where the further lines of a long label begin.
constexpr int LABEL_COL = 46;
constexpr int LABEL_MORE_COL = 48;
constexpr int LABEL_WRAP = 31;

// Posts the names of the variables vars (from 1) as r(macro), blank
// separated; 103 when the list would reach the macro length.
int32_t post_names(const char* macro, const std::vector<int32_t>& vars, const char* names)
{
    // The list is built whole before it is posted, so a list that is too long leaves r(macro)
    // unset rather than cut short.
    std::string list;
    for (int32_t v : vars) {
        // Variable numbers start at 1 and names sit in fixed slots, so variable 3 begins at 2 *
        // DS_NAME_SIZE.
        const char* name = names + static_cast<size_t>(v - 1) * DS_NAME_SIZE;
        // The 1 counts the blank before every name but the first. With "mpg" in the list, adding
        // "price" gives 3 + 5 + 1 = 9, which is refused if macrolen is 9 and accepted if it is 10.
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
    // Starts out true so that each early return counts as a failure; only the success path at the
    // end of dta_describe clears it.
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
    // 13 is the length of "Contains " plus "data" (9 + 4), so 33 spaces bring the label to its
    // column.
    out_spaces(LABEL_COL - 13);
    out_set_level(OUT_RESULT);
    // The length is in bytes. A label of 32 bytes still goes out on one line, while one of 33 is
    // wrapped at LABEL_WRAP.
    if (strlen(h.label) <= 32) {
        out_text(h.label);
    } else {
        const std::vector<std::string> lines = dm_describe_wrap(h.label, LABEL_WRAP);
        for (size_t i = 0; i < lines.size(); ++i) {
            if (i > 0) {
                out_text("\n");
                out_spaces(LABEL_MORE_COL);
            }
            out_text(lines[i].c_str());
        }
    }
    out_text("\n");
    dm_describe_summary("  obs:", static_cast<uint64_t>(h.N), str_skip_blanks(h.timestamp));
    dm_describe_summary(" vars:", static_cast<uint64_t>(h.K), "");
}

}  // namespace

// Expects a seekable file and leaves it at the contents of the characteristics. The section sizes
// are computed from h, so the header must be read before the table is built.
int32_t dta_index_sections(io_bfile* f, dta_hdr* h, dta_section_index* index)
{
    if (int32_t rc = dta_seek(f, 0, 0)) return rc;
    dta_hdr_init_read(h);
    if (int32_t rc = dta_read_header(f, h)) return rc;
    const bool tagged = h->release >= 116;
    // Rows stand in file order, and index is filled by row number, not by the map constant. The
    // null close marks the last row, whose start is recorded but whose contents are not walked.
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
        // Older releases have no markers, so there begin and contents come out equal.
        if (tagged) {
            if (int32_t rc = dta_map_check(f, h, sections[s].map, sections[s].open)) return rc;
            if (int32_t rc = dta_expect_marker(f, sections[s].open)) return rc;
        }
        if (int32_t rc = dtatell(f, &at)) return rc;
        index->contents[s] = static_cast<int64_t>(at);
        if (!sections[s].close) break;
        // A seek relative to the current position, which is the start of the contents just
        // recorded.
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
    if ((rc = dta_check_seekable(f))) return rc;

    dta_hdr h;
    dta_hdr_init_read(&h);
    if ((rc = dta_read_header(f, &h))) return rc;
    uint64_t after_header = 0;
    if ((rc = dtatell(f, &after_header))) return rc;
    // Blanked before the heading is printed, so the obs line shows no date.
    if (!o.date) h.timestamp[0] = 0;
    // Texts as use would show them once loaded.
    const bool old_text = h.release < 118;
    if (old_text) dta_old_label_to_utf8(h.label, sizeof h.label);
    res_r_post_scalar("N", RES_ORDINARY, h.N);
    res_r_post_scalar("k", RES_ORDINARY, h.K);
    if (!listed) print_heading(h);

    const int32_t K = h.K;
    const size_t nk = static_cast<size_t>(K);
    // Allocation failure comes back as null here and becomes 909 instead of an exception. sel is
    // zeroed by its trailing (), so variables start unselected.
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
        // Folded into one code before the chooser and the table see it, so later code tests only
        // ST_STRL.
        if (codes[v] == ST_STRL_FILEREF) codes[v] = ST_STRL;
        if (codes[v] == ST_STRL) has_strl = true;
    }
    if (!listed) {
        if (o.detail) dm_describe_summary("width:", static_cast<uint64_t>(width), "");
        // Each observation counts as width + 4 bytes: width 20 with 100 observations gives 2400.
        const uint64_t size = static_cast<uint64_t>(width + 4) * static_cast<uint64_t>(h.N);
        if (has_strl)
            dm_describe_summary_strl(" size:", size);
        else
            dm_describe_summary(" size:", size, "");
    }

    if ((rc = dta_read_varnames(f, &h, names.get()))) return rc;
    auto name_of = [&](int32_t v) { return names.get() + static_cast<size_t>(v - 1) * DS_NAME_SIZE; };
    if (listed) {
        std::vector<int32_t> chosen;
        if ((rc = vars->choose(vars->arg, names.get(), codes.get(), K, &chosen))) return rc;
        // Numbers outside 1..K are dropped and duplicates collapse: a choice of 3, 1, 3 shows
        // variables 1 and 3 once each.
        for (int32_t v : chosen)
            if (v >= 1 && v <= K) sel[v - 1] = 1;
    } else {
        memset(sel.get(), 1, nk);
    }
    if ((rc = dta_read_sortlist(f, &h, sortlist.get()))) return rc;
    // The reader ends the list at its first entry that is no variable.
    std::vector<int32_t> sorted;
    // With K = 3 and entries 2, 1, 0, sorted becomes 2, 1. The i < K bound ends the loop when
    // every variable is a sort key.
    for (int32_t i = 0; i < K && sortlist[i] > 0; ++i) sorted.push_back(sortlist[i]);
    dta_section_index index;
    // This reads the header into h afresh, undoing the label conversion and the blanked time
    // stamp, so the heading has to be printed before this point.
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
        dm_describe_header(false);
        char fmt[DS_FMT_SIZE];
        char vlname[DS_NAME_SIZE];
        char label[DTA_VARLABEL_BUF];
        for (int32_t v = 1; v <= K; ++v) {
            if (!sel[v - 1]) continue;
            if ((rc = dta_read_format_at(f, &h, &index, v, fmt))) return rc;
            if ((rc = dta_read_vlname_at(f, &h, &index, v, vlname))) return rc;
            if ((rc = dta_read_varlabel_at(f, &h, &index, v, label))) return rc;
            if (old_text) dta_old_label_to_utf8(label, sizeof label);
            dm_describe_var(DM_DESCRIBE_FULLNAMES, v, name_of(v), codes[v - 1], fmt, vlname, label, false);
            // A break leaves through the failure path, so the file is closed silently.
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
        // Covers all K variables, whatever the caller chose to show.
        std::vector<int32_t> all(static_cast<size_t>(K));
        for (int32_t v = 1; v <= K; ++v) all[static_cast<size_t>(v - 1)] = v;
        if ((rc = post_names("varlist", all, names.get()))) return rc;
        if ((rc = post_names("sortlist", sorted, names.get()))) return rc;
    }
    file.failed = false;
    return 0;
}
