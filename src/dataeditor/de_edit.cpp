/*
 * Turns the text typed for the grid's current cell into command lines and runs them through the
 * engine. A key commit enters at deg_commit_and_move, which calls deg_edit_to_command; that
 * compares the typed text with what deg_cell_edit_text gives for the cell, classifies and quotes
 * it, and gathers the lines before running them in order. The outcome decides whether the cursor
 * moves or editing goes on over the same cell. Cells, types, names and formats are read from the
 * current dataset's ds_ globals, while the cursor, selection and editing state live in the deGrid.
 */
#include "dataeditor/de_edit.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/fmt.h"
#include "core/missing.h"
#include "core/numparse.h"
#include "core/output.h"
#include "core/strutil.h"
#include "data/bcal.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/strl.h"
#include "dataeditor/de_filter.h"
#include "dataeditor/de_grid.h"
#include "interp/text/literal.h"
#include "interp/exec/dispatch.h"
#include "interp/expr/expr_strings.h"
#include "interp/syntax/names.h"
#include "unicode/utf8text.h"

namespace {

constexpr long DEE_EDIT_CHARS = 2500;  // characters of a strL offered for editing

// Variables count from 1 and names lie in slots of fixed size, so variable 1 starts at offset 0. A
// v of 0 would point before the table; callers rule it out first.
const char* dee_name(int32_t v) { return ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE; }
const char* dee_format(int32_t v) { return ds_fmt + static_cast<size_t>(v - 1) * DS_FMT_SIZE; }

// The plain format of a date or time kind, "" for other kinds.
std::string dee_date_format(const char* fmt)
{
    // The display details of the variable's own format are dropped. Only a business calendar's
    // name is kept, since %tb needs it to read the value.
    switch (syn_fmt_kind(fmt)) {
    case FMT_KIND_TC_LEAP: return "%tC";
    case FMT_KIND_TC: return "%tc";
    case FMT_KIND_TD: return "%td";
    case FMT_KIND_TW: return "%tw";
    case FMT_KIND_TM: return "%tm";
    case FMT_KIND_TQ: return "%tq";
    case FMT_KIND_TH: return "%th";
    case FMT_KIND_TY: return "%ty";
    case FMT_KIND_TB: {
        char name[64] = {};
        return std::string("%tb") + (bcal_name_of(name, fmt) ? name : "");
    }
    default: return {};
    }
}

std::string dee_strl_edit_text(int32_t v, int64_t o)
{
    const dsablobdf* h = ds_strl_blob(ds_current, static_cast<uint32_t>(v), static_cast<uint32_t>(o));
    if (!h || !h->igso) return {};
    const strl_gso* s = strl_igso_gso(h->igso);
    if (!s || strl_is_status(s)) return {};
    int64_t len = 0;
    const char* p = strl_gso_text(s, &len);
    if (s->type == STRL_BINARY) return deg_binary_strl_text(s);
    // The first 2,500 characters, never cutting one.
    long chars = 0;
    int64_t i = 0;
    while (i < len && chars < DEE_EDIT_CHARS) {
        const unsigned char c = static_cast<unsigned char>(p[i]);
        // The lead byte gives the character's length, so 0xE2 steps over 3 bytes. A stray
        // continuation byte counts as one character.
        int64_t step = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        // The min keeps a sequence broken off at the end of the text from stepping past len.
        i += std::min(step, len - i);
        ++chars;
    }
    return std::string(p, static_cast<size_t>(i));
}

std::string dee_obs_text(int64_t o)
{
    char buf[24];
    snprintf(buf, sizeof buf, "%lld", static_cast<long long>(o));
    return buf;
}

// Whether any of observations 1 to N of a numeric variable holds a value.
bool dee_has_values(int32_t v)
{
    // Missing values lie at MV_SYS and above, so a variable holding nothing but missings counts as
    // empty. The scan stops at the first value but reads all N observations when there is none.
    for (uint32_t o = 1; o <= ds_N; ++o)
        if (!(ds_get_num(ds_current, static_cast<uint32_t>(v), o) >= MV_SYS)) return true;
    return false;
}

// The commands of one edit, submitted together once all are built.
struct dee_commands {
    // Nothing runs while lines are being gathered, so a refusal halfway leaves the dataset
    // untouched.
    std::vector<std::string> lines;
    void add(std::string line) { lines.push_back(std::move(line)); }
};

// Relies on the date kinds being numbered without a gap from FMT_KIND_TC_LEAP to FMT_KIND_TB.
bool dee_is_datetime_kind(int kind) { return kind >= FMT_KIND_TC_LEAP && kind <= FMT_KIND_TB; }

// A business date takes the default "date"; deg_edit_to_command then wraps the result in bofd()
// with the calendar.
const char* dee_date_function(int kind)
{
    switch (kind) {
    case FMT_KIND_TC_LEAP: return "Clock";
    case FMT_KIND_TC: return "clock";
    case FMT_KIND_TD: return "date";
    case FMT_KIND_TW: return "weekly";
    case FMT_KIND_TM: return "monthly";
    case FMT_KIND_TQ: return "quarterly";
    case FMT_KIND_TH: return "halfyearly";
    case FMT_KIND_TY: return "yearly";
    default: return "date";
    }
}

}  // namespace

std::string deg_binary_strl_text(const strl_gso* value)
{
    strl_gso* copy = nullptr;
    expr_str_display_trunc(&copy, value, static_cast<int>(DEE_EDIT_CHARS), 1, 0);
    int64_t len = 0;
    const char* p = copy ? strl_gso_text(copy, &len) : "";
    std::string out(p, static_cast<size_t>(std::min<int64_t>(len, DEE_EDIT_CHARS - 1)));
    while (!out.empty() && out.back() == 0) out.pop_back();
    for (char& c : out)
        if (c == '\n' || c == '\v' || c == '\r') c = ' ';
    // The copy is owned here and must be freed, except for strl_empty.
    if (copy && copy != strl_empty) strl_gso_free(copy);
    return out;
}

std::string deg_cell_edit_text(const deGrid* g, int64_t col, int64_t row)
{
    const int32_t v = deg_col_to_var(g, col);
    const int64_t o = deg_row_to_obs(g, row);
    // A cell beyond the last variable or observation reads as empty, so committing an empty text
    // there counts as unchanged and creates nothing.
    if (!v || o < 1 || o > static_cast<int64_t>(ds_N)) return {};
    const uint16_t t = ds_typ[v - 1];
    if (ds_is_str(t)) {
        char buf[ST_STR_MAX + 1];
        return ds_get_str(ds_current, static_cast<uint32_t>(v), static_cast<uint32_t>(o), buf);
    }
    if (ds_is_strl(t)) return dee_strl_edit_text(v, o);
    std::string fmt = dee_date_format(dee_format(v));
    if (fmt.empty()) fmt = ds_base_type(t) == ST_DOUBLE || ds_base_type(t) == ST_LONG ? "%15.0g" : "%10.0g";
    char buf[OUT_FMTBUF_SIZE + 1];
    fmt_to_str(buf, fmt.c_str(), ds_get_num(ds_current, static_cast<uint32_t>(v), static_cast<uint32_t>(o)));
    // The format pads to its width; the leading blanks are skipped so that the text compares equal
    // to what a user would type.
    return str_skip_blanks(buf);
}

bool deg_classify_text(std::string* text, double* value)
{
    *value = MV_SYS;
    // The test works on a trimmed copy, so a number's text is left as typed. Only blanks are
    // trimmed, not tabs.
    std::string trimmed = text->substr(0, std::min<size_t>(text->size(), DE_EDIT_MAX));
    trimmed.erase(0, trimmed.find_first_not_of(' ') == std::string::npos ? trimmed.size() : trimmed.find_first_not_of(' '));
    while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
    double x = MV_SYS;
    if (!trimmed.empty() && syn_str_to_num(trimmed.c_str(), &x, 1) == 0) {
        *value = x;
        return true;
    }
    if (trimmed.empty() || trimmed == ".") return true;
    // Quotes go from the full text, not the trimmed copy: ab"c becomes abc, and outer blanks stay.
    text->erase(std::remove(text->begin(), text->end(), '"'), text->end());
    return false;
}

// With K = 3 and var4 already taken, j = 1 gives var5 and j = 2 gives var6. j must be at least 1,
// or no name ever matches.
std::string deg_new_var_name(int32_t j)
{
    int32_t found = 0;
    for (int64_t k = static_cast<int64_t>(ds_K) + 1;; ++k) {
        const std::string name = "var" + std::to_string(k);
        if (syn_var_index(name.c_str())) continue;
        if (++found == j) return name;
    }
}

std::string deg_column_name(const deGrid* g, int64_t col)
{
    if (const int32_t v = deg_col_to_var(g, col)) return dee_name(v);
    const int64_t j = col - deg_ncols(g);
    return j >= 1 ? deg_new_var_name(static_cast<int32_t>(j)) : std::string();
}

bool deg_quoted(const std::string& text, std::string* out) { return literal_quote(text, true, out); }

bool deg_edit_to_command(deGrid* g, const std::string& typed, bool* refused)
{
    if (refused) *refused = false;
    if (!g->editable) return false;
    if (typed == deg_cell_edit_text(g, g->cur.col, g->cur.row)) return false;
    // A command line holds at most cmd_line_max bytes with its terminator.
    const size_t cap = cmd_line_max > 1 ? static_cast<size_t>(cmd_line_max - 1) : typed.size();
    std::string text = typed.substr(0, cap);
    const int64_t o = deg_row_to_obs(g, g->cur.row);
    if (o < 1) return false;
    const std::string in = " in " + dee_obs_text(o);
    const std::string set_obs = "set obs " + dee_obs_text(o);
    const bool grows = o > static_cast<int64_t>(ds_N);
    const int32_t ncols = deg_ncols(g);
    dee_commands cmds;
    std::string quoted;
    auto refuse = [g, refused] {
        if (refused) *refused = true;
        if (g->ui.beep) g->ui.beep(g->ui.ctx);
        return false;
    };

    if (g->cur.col > ncols) {
        // Typing past the first free column also creates the columns between. Names are counted
        // against the dataset as it stands, so all are built before any line runs: with var1 and
        // var2 present, column 5 gives var3, var4 and var5, while running var3 first would shift
        // the count for the next.
        for (int64_t c = ncols + 1; c < g->cur.col; ++c) cmds.add("generate " + deg_column_name(g, c) + " = .");
        double x;
        const bool number = deg_classify_text(&text, &x);
        if (!number && !deg_quoted(text, &quoted)) return refuse();
        // The observation must exist before a line ending in "in" its number can run.
        if (grows) cmds.add(set_obs);
        const std::string name = deg_column_name(g, g->cur.col);
        // An empty number is the missing value: "generate v =  in 1" would not parse.
        const bool blank = text.find_first_not_of(' ') == std::string::npos;
        if (number) cmds.add("generate " + name + " = " + (blank ? std::string(".") : text) + in);
        else cmds.add("generate str " + name + " = " + quoted + in);
    } else {
        const int32_t v = deg_col_to_var(g, g->cur.col);
        if (!v) return false;
        const std::string name = dee_name(v);
        const uint16_t t = ds_typ[v - 1];
        const int kind = syn_fmt_kind(dee_format(v));
        if (ds_is_string(t)) {
            // A string variable skips the number test, so 12 stays text and typed double quotes
            // are kept.
            if (!deg_quoted(text, &quoted)) return refuse();
            if (grows) cmds.add(set_obs);
            cmds.add("replace " + name + " = " + quoted + in);
        } else if (dee_is_datetime_kind(kind) && !g->date_mask.empty()) {
            std::string mask;
            if (!deg_quoted(text, &quoted) || !deg_quoted(g->date_mask, &mask)) return refuse();
            if (grows) cmds.add(set_obs);
            // For a %td variable x at observation 4, the text 5mar2020 with the mask DMY gives:
            // replace x = date("5mar2020","DMY") in 4. Without a mask, a date variable is edited
            // as a plain number.
            const std::string date = std::string(dee_date_function(kind)) + "(" + quoted + "," + mask + ")";
            if (kind == FMT_KIND_TB) {
                char cal[64] = {};
                std::string calq;
                deg_quoted(bcal_name_of(cal, dee_format(v)) ? cal : "", &calq);
                cmds.add("replace " + name + " =  bofd(" + calq + "," + date + ")" + in);
            } else {
                cmds.add("replace " + name + " = " + date + in);
            }
        } else {
            double x;
            const bool number = deg_classify_text(&text, &x);
            bool now_string = false;
            if (!number) {
                // The scan over the observations is made only for text that is no number. A
                // variable with no values yet can become a string without losing data.
                if (dee_has_values(v)) {
                    if (g->ui.alert)
                        g->ui.alert(g->ui.ctx, 3, "DATA_EDITOR_MSGBOX_TYPE_MISMATCH_NUMERIC",
                                    "DATA_EDITOR_MSGBOX_TYPE_MISMATCH_NUMERIC_FMT", name.c_str());
                    if (refused) *refused = true;
                    return false;
                }
                if (!deg_quoted(text, &quoted)) return refuse();
                cmds.add("tostring " + name + ", replace");
                // tostring writes a missing value as ".", which is cleared here so that the other
                // cells come out empty. This must follow the tostring, as the comparison needs a
                // string variable.
                cmds.add("replace " + name + " = \"\" if " + name + " == \".\"");
                now_string = true;
            }
            if (grows) cmds.add(set_obs);
            std::string trimmed = text;
            // For a text of blanks alone the search gives npos, and the min turns that into
            // erasing everything; the cell then gets the missing value.
            trimmed.erase(0, std::min(trimmed.size(), trimmed.find_first_not_of(' ')));
            if (now_string) cmds.add("replace " + name + " = " + quoted + in);
            else if (trimmed.empty()) cmds.add("replace " + name + " = ." + in);
            else cmds.add("replace " + name + " = " + text + in);
        }
    }
    // The result true means that the lines were handed over, not that each succeeded.
    for (const std::string& line : cmds.lines) deg_run_command(g, line.c_str());
    g->edit_text.clear();
    return true;
}

de_commit deg_commit_and_move(deGrid* g, const std::string& text, int32_t direction)
{
    bool refused = false;
    const bool submitted = deg_edit_to_command(g, text, &refused);
    // Set on every commit, so an accepted edit clears the mark of an earlier refusal.
    g->edit_refused = refused ? 1 : 0;
    if (g->sel.kind != DE_SEL_CELL || g->sel.c1 != g->sel.c2 || g->sel.r1 != g->sel.r2)
        g->sel = de_sel{DE_SEL_CELL, g->cur.col, g->cur.row, g->cur.col, g->cur.row};
    if (refused) {
        // The user's text stays in the cell's editor for the retype.
        g->editing = 1;
        g->edit_text = text;
        return DE_COMMIT_REFUSED;
    }
    // An unchanged text still moves the cursor; the flag tells the queue whether commands were
    // submitted.
    deg_queue_move(g, direction, submitted);
    return submitted ? DE_COMMIT_SUBMITTED : DE_COMMIT_NONE;
}

bool deg_set_edit_mode(deGrid* g, bool editable, bool force, bool warn)
{
    // Asking for the mode already in force succeeds without a redraw and leaves an edit in
    // progress alone.
    if (g->editable == (editable ? 1 : 0)) return true;
    if (editable && !force && warn) return false;
    g->editable = editable ? 1 : 0;
    if (!editable) {
        g->editing = 0;
        g->edit_keeps_text = 0;
        // Text typed but not committed is dropped here in favour of the stored value.
        g->edit_text = deg_cell_edit_text(g, g->cur.col, g->cur.row);
    }
    if (g->ui.redraw) g->ui.redraw(g->ui.ctx);
    return true;
}
