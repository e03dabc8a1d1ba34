/*
 * Prints the report on the dataset in memory and leaves its figures in r(). Variables are known by
 * their number from 1, which selects a slot in each of the parallel arrays of names, types,
 * formats and value labels. dm_describe_post_sizes has to run first, because it empties r() and
 * the numbered slots; dm_describe_data then corrects and adds to those results, and
 * dm_describe_post_changed fills the next slot. For the table, dm_describe_data fetches the text
 * of each variable and passes it to dm_describe_var, which builds one paragraph from padded
 * fields. Break is noticed through the shared break_flag.
 */
#include "data/describe.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/events.h"
#include "core/fmt.h"
#include "core/mem_alloc.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/results.h"
#include "core/settings.h"
#include "core/strutil.h"
#include "core/utf8.h"
#include "data/cells.h"
#include "data/chars.h"
#include "data/dataset.h"
#include "data/dmprims.h"
#include "data/hooks.h"
#include "data/segments.h"
#include "data/vlabels.h"

namespace {

// The category of the results kept for programs written for version 12.
constexpr int16_t RES_HISTORICAL_12 = 1200;

// Names lie in fixed slots of DS_NAME_SIZE bytes, and variable 1 is in slot 0. A v of 0 would
// point before the array.
const char* var_name(int32_t v) { return ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE; }

// Counts display columns, not bytes, so that names with multibyte or double-width characters still
// line up in the table.
int text_cols(const std::string& s) { return u8_display_width(s.data(), static_cast<long>(s.size())); }

// The text padded with blanks to cols display columns, kept together.
void bound_field(const char* text, int cols)
{
    std::string padded(text);
    const int w = text_cols(padded);
    // Text already wider than cols goes out uncut and unpadded, so the caller has to shorten it
    // first or accept a shifted row.
    if (w < cols) padded.append(static_cast<size_t>(cols - w), ' ');
    out_ovtx("{bind:");
    out_text_keepclass(padded.c_str());
    out_ovtx("}");
}

// A display format for a 10-column field; a longer one is shortened.
std::string short_format(const char* fmt)
{
    if (strlen(fmt) <= 10) return fmt;
    // Only the first three bytes of a date format are kept: "%tcDDmonCCYY" gives "%tc..", while
    // the left-justified "%-tdDDmonCCYY" gives "%-t..".
    if (strncmp(fmt, "%t", 2) == 0 || strncmp(fmt, "%-t", 3) == 0) return std::string(fmt, 3) + "..";
    if (strncmp(fmt, "%d", 2) == 0) return "%d..";
    // Eight bytes and two dots make exactly the 10 columns of the field.
    return std::string(fmt, 8) + "..";
}

// A name wider than fit columns stands whole and ends its paragraph; the
// line goes on in a new one after the blanks of resume (a space directive).
// A name that fits is padded to cols columns.
void name_field(const char* name, int fit, int cols, const char* resume)
{
    if (u8_display_width(name, static_cast<long>(strlen(name))) > fit) {
        out_text_keepclass(name);
        out_ovtx("{p_end}\n");
        out_ovtx("{p 0 48}");
        // resume must skip as many columns as the fields already printed, the name's own field
        // included, since the new paragraph starts at the left margin.
        out_ovtx(resume);
    } else {
        bound_field(name, cols);
    }
}

// The name in at most width columns, told apart from the other variables.
const char* abbreviated(const char* name, int32_t width)
{
    // Without the upcall the whole name comes back, and may then be wider than width.
    return ds_upcalls.name_abbrev ? ds_upcalls.name_abbrev(name, width) : name;
}

// The notes of a variable, or of the dataset under "_dta", are detected by the characteristic
// note0 alone; its value is not looked at.
bool has_notes(const char* owner) { return dm_char_find(owner, "note0", nullptr) != nullptr; }

// Names of the variables vars blank-separated, added while the list stays
// shorter than the longest line; the first name that does not fit ends it.
std::string name_list(const std::vector<int32_t>& vars)
{
    std::string list;
    for (int32_t v : vars) {
        const char* name = var_name(v);
        // Counts the separating blank only when a name is already there: "ab" followed by "cde"
        // gives 2 + 1 + 3 = 6.
        const size_t grown = list.size() + (list.empty() ? 0 : 1) + strlen(name);
        if (static_cast<int64_t>(grown) >= macrolen) break;
        if (!list.empty()) list += ' ';
        list += name;
    }
    return list;
}

// The variable number of the estimation-sample marker "(e)", or 0.
int32_t esample_var()
{
    for (uint32_t v = 1; v <= ds_K; ++v)
        if (strcmp(var_name(static_cast<int32_t>(v)), "(e)") == 0) return static_cast<int32_t>(v);
    // Numbers start at 1, so 0 can stand for absent and be tested as false.
    return 0;
}

uint64_t record_width() { return ds_current ? ds_get_lrec(ds_current) : 0; }

}  // namespace

// ---- Lines shared with the description of a file ----------------------------------

void dm_describe_summary(const char* label, uint64_t n, const char* extra)
{
    char num[100];
    out_set_level(OUT_TEXT);
    out_text(label);
    out_set_level(OUT_RESULT);
    // The number takes 14 columns whatever its size, which keeps the figures of successive heading
    // lines right-aligned when their labels are equally long.
    out_text(fmt_ulong_sep(num, static_cast<unsigned long>(n), 14));
    if (extra && *extra) {
        if (extra[0] == '*') {
            out_set_level(OUT_TEXT);
            // Two blanks fewer leave room for a "*" and the blank after it, so the words behind
            // them start in the same column as an extra without a star.
            out_spaces(24);
        } else {
            out_spaces(26);
        }
        out_text(extra);
    }
    out_text("\n");
}

void dm_describe_summary_strl(const char* label, uint64_t n)
{
    char num[100];
    out_set_level(OUT_TEXT);
    out_text(label);
    out_set_level(OUT_RESULT);
    out_text(fmt_ulong_sep(num, static_cast<unsigned long>(n), 14));
    out_set_level(OUT_TEXT);
    out_text(" + strLs\n");
}

void dm_describe_header(bool numbers)
{
    out_set_level(OUT_TEXT);
    if (numbers) {
        out_spaces(4);
        out_text("variable  ");
        out_text("storage   display    value\n");
        out_spaces(6);
        out_text("name");
        out_spaces(6);
        out_text("type    format     label      variable label\n");
    } else {
        out_spaces(14);
        out_text("storage   display    value\n");
        out_text("variable name   ");
        out_text("type    format     label      variable label\n");
    }
    // The rule is sent as a directive through out_ovtx, unlike the literal words above it.
    out_ovtx("{hline}\n");
}

void dm_describe_var(int mode, int32_t number, const char* name, uint16_t type, const char* format,
                     const char* vlname, const char* label, bool notes)
{
    out_set_level(OUT_TEXT);
    // The first line starts at the margin and later lines at column 48, so only a long variable
    // label is expected to wrap. The fields before it are bound to keep their padding blanks from
    // being merged or broken.
    out_ovtx("{p 0 48}");
    if (mode == DM_DESCRIBE_NUMBERS) {
        out_ovtxf("{bind:%5d. }", number);
        out_set_level(OUT_RESULT);
        // The name is cut to 8 columns but padded to 9, which leaves at least one blank after it.
        bound_field(abbreviated(name, 8), 9);
    } else if (mode == DM_DESCRIBE_FULLNAMES) {
        out_set_level(OUT_RESULT);
        // A name of up to 15 columns stays on the row. A longer one ends its paragraph, and the
        // row resumes after 15 blanks, where the storage type is due.
        name_field(name, 15, 15, "{space 15}");
    } else {
        out_set_level(OUT_RESULT);
        bound_field(abbreviated(name, 15), 15);
    }
    out_set_level(OUT_TEXT);
    out_ovtxf("{bind: %-7s }", dm_stype_name(type));
    // The temporary string lives until the end of the full expression, so its c_str() stays valid
    // during the call.
    bound_field(short_format(format).c_str(), 10);
    out_ovtx("{space 1}");
    // The 44 blanks are the sum of the fields up to here in the default layout: name 15, type 9,
    // format 10, gap 1 and value label 9. A change to one of those widths has to be carried over
    // to this number.
    name_field(vlname, 8, 9, "{space 44}");
    out_ovtx(notes ? "{bind:* }" : "{bind:  }");
    out_set_level(OUT_RESULT);
    out_text_keepclass(label);
    out_ovtx("{p_end}\n");
}

std::vector<std::string> dm_describe_wrap(const char* text, int width)
{
    // A narrow line can make the caller's width zero or negative; at least one column is needed
    // for words to be cut.
    width = std::max(width, 1);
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
        int cols = text_cols(word);
        // The 1 is the joining blank. At width 10, "alpha" and "beta" share a line, as 5 + 1 + 4 =
        // 10. Runs of blanks in the text shrink to this single one.
        if (!cur.empty() && cur_cols + 1 + cols <= width) {
            cur += ' ';
            cur += word;
            cur_cols += 1 + cols;
            continue;
        }
        if (!cur.empty()) lines.push_back(cur);
        cur.clear();
        cur_cols = 0;
        // The pending line has been pushed already, so each full-width piece becomes a line of its
        // own. The rest of the word starts the next line and can still be joined by the word after
        // it.
        while (cols > width) {
            long cut = u8_cols_to_bytes(word.data(), static_cast<long>(word.size()), width, 0);
            // When the first character is wider than width no bytes fit; taking one byte anyway
            // keeps the loop from running forever.
            if (cut <= 0) cut = 1;
            lines.push_back(word.substr(0, static_cast<size_t>(cut)));
            word.erase(0, static_cast<size_t>(cut));
            cols = text_cols(word);
        }
        cur = word;
        cur_cols = cols;
    }
    if (!cur.empty()) lines.push_back(cur);
    return lines;
}

// ---- The data in memory ----------------------------------------------------------------

void dm_describe_post_sizes()
{
    // Clears everything posted before, so this has to come ahead of the other results of a
    // describe.
    res_r_clear();
    const dsadf* ds = ds_current;
    const double values[6] = {
        static_cast<double>(ds_N),
        static_cast<double>(ds_K),
        static_cast<double>(record_width()),
        static_cast<double>(dm_obs_limit()),
        ds ? static_cast<double>(ds->tune.dta.K_max) : 0.0,
        ds ? static_cast<double>(ds->tune.wid.width_max) : 0.0,
    };
    res_r_post_scalar("N", RES_ORDINARY, values[0]);
    res_r_post_scalar("k", RES_ORDINARY, values[1]);
    res_r_post_scalar("width", RES_ORDINARY, values[2]);
    res_r_post_scalar("N_max", RES_HISTORICAL_12, values[3]);
    res_r_post_scalar("k_max", RES_HISTORICAL_12, values[4]);
    res_r_post_scalar("widthmax", RES_HISTORICAL_12, values[5]);
    // Every numbered slot is made missing first, so none keeps a value of an earlier command; the
    // slot for r(changed) is among them and is filled later.
    for (double& slot : res_legacy_slots) slot = MV_SYS;
    for (int i = 0; i < 6; ++i) res_legacy_slots[i] = values[i];
}

void dm_describe_post_changed()
{
    const double changed = ds_change_count != 0 ? 1 : 0;
    res_r_post_scalar("changed", RES_ORDINARY, changed);
    res_legacy_slots[6] = changed;
}

int32_t dm_describe_data(const dm_describe_opts& o, const std::vector<int32_t>& vars, bool typed, const char* fn,
                         const char* fndate)
{
    out_set_level(OUT_TEXT);
    out_text("\n");

    const int32_t e = esample_var();
    // The marker is hidden only if it exists and the caller did not ask for all.
    const int32_t hidden = e && !o.all ? 1 : 0;
    // The marker takes one byte per observation, so hiding it lowers the record width by 1 and the
    // variable count by 1.
    const uint64_t width = record_width() - static_cast<uint64_t>(hidden);
    const int32_t shown_k = static_cast<int32_t>(ds_K) - hidden;
    if (hidden) {
        // dm_describe_post_sizes counted the marker too; r(k) and r(width) are replaced to agree
        // with the printed figures.
        res_r_reset_scalar("k", RES_ORDINARY, static_cast<double>(shown_k));
        res_r_reset_scalar("width", RES_ORDINARY, static_cast<double>(width));
    }

    if (!typed) {
        out_set_level(OUT_TEXT);
        out_text("Contains ");
        out_text("data");
        if (fn && *fn) {
            out_set_level(OUT_RESULT);
            out_text(" from ");
            out_text(fn);
        }
        out_text("\n");
        const char* notes_extra = !o.is_short && has_notes("_dta") ? "(_dta has notes)" : "";
        const char* date = o.date && fndate ? str_skip_blanks(fndate) : "";

        char label[DS_DATALABEL_BYTES + 1];
        ds_get_datalabel(label);
        // Label "  obs:", number and gap take 6 + 14 + 26 = 46 columns. On an 80-column line a
        // label of up to 33 bytes goes out as it is, and a longer one is wrapped at 32 columns.
        if (static_cast<int64_t>(strlen(label)) < set_linesize - 46) {
            dm_describe_summary("  obs:", ds_N, label);
        } else {
            const std::vector<std::string> lines = dm_describe_wrap(label, set_linesize - 48);
            dm_describe_summary("  obs:", ds_N, lines.empty() ? "" : lines[0].c_str());
            out_set_level(OUT_RESULT);
            for (size_t i = 1; i < lines.size(); ++i) {
                out_spaces(48);
                out_text(lines[i].c_str());
                out_text("\n");
            }
        }
        dm_describe_summary(" vars:", static_cast<uint64_t>(shown_k), date);
        if (o.detail) dm_describe_summary("width:", width, "");
        // Text of strLs is stored outside the fixed-width records, so its memory is added to width
        // times observations.
        dm_describe_summary(" size:", width * ds_N + dsa_strl_mem(), notes_extra);
        if (!o.is_short && shown_k > 0) {
            out_set_level(OUT_TEXT);
            out_ovtx("{hline}\n");
        }
    }
    if (break_flag) return break_flag;

    if ((!o.is_short && shown_k > 0) || (o.is_short && (typed || o.varlist))) {
        // False only for a short, untyped describe that asks for r(varlist): then the block is
        // entered just to post the names, and no header or row is printed.
        const bool lines = !o.is_short || typed;
        if (lines) dm_describe_header(o.numbers);
        const int mode = o.numbers ? DM_DESCRIBE_NUMBERS : o.fullnames ? DM_DESCRIBE_FULLNAMES : DM_DESCRIBE_DEFAULT;
        bool any_notes = false;
        char label[DS_VARLABEL_BYTES + 1];
        for (int32_t v : vars) {
            if (!lines || (v == e && !o.all)) continue;
            const char* name = var_name(v);
            const bool notes = has_notes(name);
            any_notes = any_notes || notes;
            // Variables behind a hidden marker move up by one: with the marker as variable 3,
            // variable 5 is shown as 4, so the numbering has no gap.
            const int32_t number = v - (hidden && e < v ? 1 : 0);
            ds_get_varlabel(static_cast<uint32_t>(v), label);
            dm_describe_var(mode, number, name, ds_typ[v - 1], ds_fmt + static_cast<size_t>(v - 1) * DS_FMT_SIZE,
                            ds_lbl + static_cast<size_t>(v - 1) * DS_NAME_SIZE, label, notes);
            // A Break here leaves at once, so r(varlist) and r(sortlist) are not posted and the
            // footer is not printed.
            if (break_flag) return break_flag;
        }
        if (o.varlist) res_r_post_macro("varlist", name_list(vars).c_str(), RES_ORDINARY);
        if (any_notes && !typed) {
            out_set_level(OUT_TEXT);
            out_spaces(44);
            out_text("* indicated variables have notes\n");
        }
    }

    std::vector<int32_t> sorted;
    // The sort list is a row of variable numbers ended by 0, main key first; a null pointer or a
    // leading 0 gives an empty list.
    for (const int16_t* s = ds_srt; s && *s; ++s) sorted.push_back(*s);
    if (o.varlist) res_r_post_macro("sortlist", name_list(sorted).c_str(), RES_ORDINARY);

    if (!typed) {
        if (!o.is_short && shown_k > 0) {
            out_set_level(OUT_TEXT);
            out_ovtx("{hline}\n");
        }
        out_set_level(OUT_TEXT);
        out_text("Sorted by: ");
        out_set_level(OUT_RESULT);
        for (size_t i = 0; i < sorted.size(); ++i) {
            if (i) out_text("  ");
            out_text(var_name(sorted[i]));
        }
        out_text("\n");
        if (ds_change_count != 0) out_text("     Note: Dataset has changed since last saved.\n");
    }
    return break_flag;
}
