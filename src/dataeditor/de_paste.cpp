/*
 * Writes clipboard content straight into the dataset, starting at the grid's current cell, from
 * either a parsed text table or the editor's own binary block. Both entry points work in the same
 * order: map clip columns to variables, refuse what passes a limit, ask about mixed types, add
 * variables and then observations, write the cells, and only then rename and label. The target
 * list built at the start carries that mapping through every step, with 0 marking a column whose
 * variable has still to be made. Refusals and questions come before the first new variable, so a
 * paste stopped there leaves the data as they were. After that point nothing is rolled back.
 */
#include "dataeditor/de_paste.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/fmt.h"
#include "core/key_ring.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/errors.h"
#include "core/settings.h"
#include "core/startup.h"
#include "core/strutil.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/dmprims.h"
#include "data/strl.h"
#include "data/vlabels.h"
#include "dataeditor/de_clipboard.h"
#include "dataeditor/de_edit.h"
#include "dataeditor/de_grid.h"
#include "fileio/text/varname.h"
#include "interp/exec/input.h"
#include "interp/syntax/names.h"

namespace {

constexpr const char* DEP_ABORTED = "DATA_EDITOR_MSGBOX_PASTE_OPERATION_ABORTED";
constexpr const char* DEP_SEE_RESULTS = "DATA_EDITOR_MSGBOX_SEE_RESULTS_WINDOW_FOR_DETAILS";
constexpr int DEP_HEADER_MAX = 320;

// A paste from the Data Editor runs while the engine waits at its prompt,
// already shown: what the paste says follows that prompt, and the prompt is
// shown again under it once the paste is over (input_note_scope).
void dep_say(const char* text) { out_text(text); }

// An error stands on a line of its own, not after the prompt as a note
// does (a note reads as a comment typed there).
void dep_say_error(const char* text)
{
    out_level_scope level(OUT_ERROR);
    input_note_apart(text);
    out_flush();
}

// Names lie in one array of fixed-size slots and variables count from 1, so variable 1 is at
// offset 0. Passing 0, the mark for a missing variable, would point before the array.
const char* dep_name(int32_t v) { return ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE; }

void dep_alert(deGrid* g, int type, const char* message, const char* informative)
{
    // Without an alert slot the message is dropped and the paste carries on or stops just the
    // same.
    if (g->ui.alert) g->ui.alert(g->ui.ctx, type, message, informative, nullptr);
}

void dep_refresh(const de_paste_ask& ask)
{
    if (ask.refresh) ask.refresh(ask.ctx);
}

bool dep_is_string(uint16_t t) { return ds_is_string(t); }

// Where the paste goes: the first target column and row, and for each
// clip column its variable (0 until a new one is made).
struct dep_targets {
    int64_t c0 = 1, r0 = 1;
    // The grid's column count when the paste began. It is not raised as variables are added, so
    // the gap loop can rely on it while it adds them.
    int64_t kgrid = 0;
    std::vector<int32_t> vars;
};

dep_targets dep_start(const deGrid* g, int64_t ncols)
{
    dep_targets t;
    // The cursor is clamped to 1 so that an unset position still gives a valid cell.
    t.c0 = std::max<int32_t>(1, g->cur.col);
    t.r0 = std::max<int32_t>(1, g->cur.row);
    t.kgrid = deg_ncols(g);
    t.vars.assign(static_cast<size_t>(ncols), 0);
    // With 5 grid columns, the cursor in column 4 and 3 clip columns, this gives the variables of
    // columns 4 and 5, then 0 for the one to be made.
    for (int64_t i = 0; i < ncols; ++i)
        if (t.c0 + i <= t.kgrid) t.vars[static_cast<size_t>(i)] = deg_col_to_var(g, t.c0 + i);
    return t;
}

// The variables a paste would reach past the dataset's limit.
bool dep_too_many(const dep_targets& t, int64_t ncols)
{
    // Counts the variables to be made, including those for empty columns skipped between the
    // grid's last column and the target. With 5 grid columns, a start in column 8 and 2 clip
    // columns, that is 2 for the clip and 8 - 5 - 1 = 2 for columns 6 and 7.
    int64_t fresh = 0;
    for (int32_t v : t.vars) fresh += v == 0;
    if (t.c0 > t.kgrid + 1) fresh += t.c0 - t.kgrid - 1;
    // The limit is on the dataset, so its own variable count is used here and not the grid's
    // column count. The sum is done in 64 bits.
    return static_cast<int64_t>(deg_dataset_var_count()) + fresh > static_cast<int64_t>(ds_maxvar) || ncols > ds_maxvar;
}

// A new variable of the type, named as the grid names an empty column,
// every observation empty; it becomes the grid's next column.
int32_t dep_new_var(deGrid* g, uint16_t type)
{
    const std::string name = deg_new_var_name(1);
    // A return of 0 is the failure signal for the callers, which is free for that use because
    // variables count from 1.
    if (syn_newvar(name.c_str(), type) != 0) return 0;
    // The new variable is the last one, so the count is also its index.
    const int32_t v = static_cast<int32_t>(ds_K);
    if (ds_is_str(ds_typ[v - 1]))
        for (uint32_t o = 1; o <= ds_N; ++o) ds_put_str(ds_current, static_cast<uint32_t>(v), o, "");
    else if (ds_is_numeric(ds_typ[v - 1]))
        for (uint32_t o = 1; o <= ds_N; ++o) ds_set_num(ds_current, static_cast<uint32_t>(v), o, MV_SYS);
    ds_note_var_change(static_cast<uint32_t>(v));
    detv_resync(g->tracked);
    return v;
}

bool dep_add_gap_vars(deGrid* g, dep_targets& t)
{
    // Fills the columns between the grid's end and the target, since a new variable can only
    // become the next column. A start at or before the first empty column runs no pass. With 5
    // columns and a start in column 8 it makes two variables, so that the clip's first new one
    // lands in column 8.
    for (int64_t c = t.kgrid + 1; c < t.c0; ++c)
        if (!dep_new_var(g, ST_BYTE)) {
            dep_alert(g, 3, "DATA_EDITOR_MSGBOX_ERROR_PASTING_NEW_VARIABLE", DEP_ABORTED);
            return false;
        }
    return true;
}

// Past the dataset's limit on observations no memory would help: the
// paste is refused before anything changes, saying how to raise it.
bool dep_past_obs_limit(deGrid* g, int64_t o)
{
    // The value tested is the observation number behind the last target row, not a count of pasted
    // rows. Under a filter it can be far above the row number.
    if (o <= ds_obs_limit(ds_current)) return false;
    dep_alert(g, 3, "DATA_EDITOR_MSGBOX_PASTE_TOO_MANY_OBS_1", "DATA_EDITOR_MSGBOX_PASTE_TOO_MANY_OBS_2");
    dep_say_error("Clipboard paste refused: the data would pass the limit on observations\n");
    return true;
}

bool dep_ensure_obs(deGrid* g, int64_t o)
{
    // A paste that stays within the existing observations adds none and leaves the grid's row
    // count alone.
    if (o <= static_cast<int64_t>(ds_N)) return true;
    // The old count is kept because adding observations changes ds_N, and the filtered branch
    // below needs the difference.
    const int64_t n0 = ds_N;
    if (o > ds_obs_limit(ds_current) || ds_add_obs(ds_current, o - n0, 1) != 0) {
        dep_alert(g, 3, "DATA_EDITOR_MSGBOX_NO_MEMORY_TO_ADD_OBS", DEP_ABORTED);
        dep_say_error("Clipboard paste aborted due to insufficient memory\n");
        return false;
    }
    ++ds_obs_change_count;
    // A filtered grid finds its observations through obs_map, so the new ones are appended there
    // or the rows about to be written would have no observation behind them. Going from 10 to 12
    // appends 11 and 12 and adds 2 rows. An unfiltered grid shows one row per observation and just
    // takes the new count.
    if (g->obs_filtered) {
        for (int64_t k = n0 + 1; k <= o; ++k) g->obs_map.push_back(static_cast<int32_t>(k));
        g->nrows += static_cast<int32_t>(o - n0);
        g->vscroll_range += static_cast<int32_t>(o - n0);
    } else {
        g->nrows = static_cast<int32_t>(ds_N);
    }
    return true;
}

void dep_note(int64_t nvars, int64_t nobs)
{
    char buf[160];
    // Counts below 2 take the singular, so a names row pasted alone over three columns reads "3
    // variables, 0 observation".
    snprintf(buf, sizeof buf, "*(%lld %s, %lld %s pasted into data editor)\n", static_cast<long long>(nvars),
             nvars < 2 ? "variable" : "variables", static_cast<long long>(nobs), nobs < 2 ? "observation" : "observations");
    out_level_scope level(OUT_TEXT);
    dep_say(buf);
}

void dep_mismatch_note(int32_t v, int64_t o)
{
    char buf[256];
    // Cells are written before variables are renamed, so this shows the name the variable had
    // before the paste gave it another.
    snprintf(buf, sizeof buf, "(data not changed due to type mismatch; variable: %s, obs: %lld)\n", dep_name(v),
             static_cast<long long>(o));
    out_level_scope level(OUT_TEXT);
    dep_say(buf);
}

void dep_exists_note(const char* name, int32_t v)
{
    std::string line = std::string("(variable named \"") + name + "\" already exists; using name \"" + dep_name(v) + "\")\n";
    dep_say(line.c_str());
}

// Widens a numeric variable so that it holds x; under `set type double` a
// fraction makes double rather than float.
void dep_store_number(int32_t v, double x)
{
    // Callers first test that x does not fit the present type. Without that test, a float variable
    // under `set type double` would be recast to double even for a value it already holds.
    const uint16_t t = ds_typ[v - 1];
    uint16_t want = dm_promote_numtype(t, x);
    if (want == ST_FLOAT && set_type == ST_DOUBLE) want = ST_DOUBLE;
    if (want != t) dm_recast_var(static_cast<uint32_t>(v), want, ds_N);
}

// Widens a str# variable to hold len bytes (strL from 2,046 on).
void dep_widen_str(int32_t v, int64_t len)
{
    const uint16_t t = ds_typ[v - 1];
    // For a str# variable the type number is its width in bytes, so it can be compared with len
    // directly. A str5 given 9 bytes becomes str9, one given 3 stays str5, and a strL returns here
    // because it has no width to outgrow.
    if (!ds_is_str(t) || len <= t) return;
    dm_recast_clamped(static_cast<uint32_t>(v), len > ST_STR_MAX ? ST_STRL : static_cast<uint16_t>(len), ds_N);
}

void dep_cut_sort(int32_t v)
{
    // New values can break the order the data are recorded as sorted in, so that record is cut at
    // this variable's place. A negative position means the variable is not a sort key.
    const int p = ds_sort_position(v);
    if (p >= 0) ds_sort_cut(p);
}

// Whether a name or a unique abbreviation of it is taken by a variable.
int32_t dep_lookup(const char* name)
{
    // An index found here wins over the prefix search below, so a full name is not called
    // ambiguous merely because longer names begin with it.
    if (const int32_t v = syn_var_index(name)) return v;
    const size_t n = strlen(name);
    int32_t found = 0;
    for (uint32_t v = 1; v <= ds_K; ++v)
        if (strncmp(dep_name(static_cast<int32_t>(v)), name, n) == 0) {
            // A second match makes the abbreviation ambiguous, and 0 then reads as "not taken".
            // With only price and priority in the data, "pric" gives price, while "pri" gives 0
            // and can be used as a new name.
            if (found) return 0;
            found = static_cast<int32_t>(v);
        }
    return found;
}

void dep_finish(const de_paste_ask& ask)
{
    // Reached only by a paste that ran to its end. Pastes that stop early do not count as a change
    // event here.
    ++ds_change_events;
    if (ask.finished) ask.finished(ask.ctx);
}

// The engine counts as computing while a paste writes, not as waiting for
// a key (a paste from the Data Editor runs while the engine waits at its
// prompt): the event pump then takes what is waiting and returns at once,
// instead of waiting out its interval at every poll of the loops below.
struct dep_busy {
    // These initialisers run before the constructor's body, so they save the flags as they were
    // before the body overwrites them.
    uint8_t was = engine_busy, was_keys = key_pumping;
    dep_busy()
    {
        engine_busy = 1;
        key_pumping = 0;
    }
    ~dep_busy()
    {
        engine_busy = was;
        key_pumping = was_keys;
    }
    // A copy would put the saved flags back a second time, possibly in the middle of a later
    // paste.
    dep_busy(const dep_busy&) = delete;
    dep_busy& operator=(const dep_busy&) = delete;
};

// The widest storage each target column of a text paste needs for all its
// cells, found before any cell is written, so that a column is recast at
// most once rather than at every cell that outgrows it: the type a numeric
// variable is promoted to for its values in turn, the longest text of a
// string one. The parser is left at the first data row.
void dep_widen_for_text(TC_Parser* p, const dep_targets& t, int64_t nrows, uint8_t names)
{
    const auto ncols = static_cast<int64_t>(t.vars.size());
    std::vector<uint16_t> type(t.vars.size());
    std::vector<int64_t> longest(t.vars.size(), 0);
    // The search starts from each variable's present type, so it can widen a column but not narrow
    // it.
    for (int64_t i = 0; i < ncols; ++i) type[static_cast<size_t>(i)] = ds_typ[t.vars[static_cast<size_t>(i)] - 1];
    std::string cell;
    double value = 0;
    int32_t length = 0;
    for (int64_t j = 0; j < nrows; ++j)
        for (int64_t i = 0; i < ncols; ++i) {
            tc_next_cell(p, &cell);
            const bool text = tc_classify_cell(p, &cell, &value, &length);
            // A reference, so each value is promoted from the type its predecessors already
            // forced. The result then holds all of the column's values, not just the last.
            uint16_t& ty = type[static_cast<size_t>(i)];
            if (dep_is_string(ty)) {
                // Lengths are in bytes, the unit of str# widths.
                longest[static_cast<size_t>(i)] = std::max<int64_t>(longest[static_cast<size_t>(i)], static_cast<int64_t>(cell.size()));
            } else if (!text && ds_is_numeric(ty)) {
                uint16_t want = dm_promote_numtype(ty, value);
                // The same rule as in dep_store_number. The extra test against ty leaves alone a
                // float column that already holds the value.
                if (want == ST_FLOAT && set_type == ST_DOUBLE && want != ty) want = ST_DOUBLE;
                ty = want;
            }
        }
    for (int64_t i = 0; i < ncols; ++i) {
        const int32_t v = t.vars[static_cast<size_t>(i)];
        const uint16_t now = ds_typ[v - 1];
        if (dep_is_string(now)) dep_widen_str(v, longest[static_cast<size_t>(i)]);
        else if (ds_is_numeric(now) && type[static_cast<size_t>(i)] != now) dm_recast_var(static_cast<uint32_t>(v), type[static_cast<size_t>(i)], ds_N);
    }
    // Rewinding goes back to the very first row. When that row holds names, one cell per column is
    // read and dropped, or the names would be written as the first observation.
    tc_rewind(p);
    if (names)
        for (int64_t i = 0; i < ncols; ++i) tc_next_cell(p, &cell);
}

struct ParserFree {
    void operator()(TC_Parser* p) const { tc_free(p); }
};

// The names row of a text paste: rename the targets, label them.
bool dep_text_names(TC_Parser* p, const dep_targets& t)
{
    // Becomes true when some header could not be used as a name, which is what makes the caller
    // show its renaming alert.
    bool noted = false;
    tc_rewind(p);
    std::string header;
    for (size_t i = 0; i < t.vars.size(); ++i) {
        tc_next_cell(p, &header);
        if (header.size() > DEP_HEADER_MAX) header.resize(DEP_HEADER_MAX);
        const int32_t v = t.vars[i];
        std::string cand = header;
        // The name is made inside the string's own buffer and may end sooner than before, so the
        // size is then cut to the new terminator. Otherwise the comparisons with cand below would
        // see leftover bytes.
        io_make_varname(cand.data(), false);
        cand.resize(strlen(cand.c_str()));
        // An unusable name leaves the variable with the name it has and, through the continue,
        // without a label from this header.
        if (!cand.empty() && (syn_check_name_sp(cand.c_str(), 0) != 0 || syn_is_reserved(cand.c_str()) != 0)) {
            const std::string line = "(invalid name \"" + header + "\"; naming new variable \"" + dep_name(v) + "\")\n";
            dep_say(line.c_str());
            noted = true;
            continue;
        }
        // An unambiguous abbreviation of an existing name counts as taken too. An empty candidate
        // looks up nothing, is not reported, and can still give a label.
        const int32_t holder = cand.empty() ? 0 : dep_lookup(cand.c_str());
        if (!cand.empty() && !holder) {
            dm_rename_var(static_cast<uint32_t>(v), cand.c_str());
        } else if (!cand.empty() && cand == dep_name(v)) {
            continue;
        } else if (!cand.empty()) {
            // The variable keeps its present name, but the header text still becomes its label
            // below.
            dep_exists_note(cand.c_str(), v);
            noted = true;
        }
        std::string label = header;
        // At most one quote is removed from each end, so quotes inside the header stay in the
        // label.
        if (!label.empty() && label.front() == '"') label.erase(0, 1);
        if (!label.empty() && label.back() == '"') label.pop_back();
        // A label that merely repeats the name adds nothing, so one is set only where making the
        // name changed the header.
        if (label != cand) {
            bool cut = false;
            ds_set_varlabel(static_cast<uint32_t>(v), label.c_str(), &cut);
        }
    }
    return noted;
}

// The block's cells into their targets: 1 when a text met a numeric
// variable, -1 after a storage failure (reported), else 0.
int32_t dep_block_cells(deGrid* g, const deb_view& b, const dep_targets& t)
{
    int32_t mismatched = 0;
    std::string text;
    for (int32_t i = 0; i < b.ncols; ++i) {
        const int32_t v = t.vars[static_cast<size_t>(i)];
        const uint16_t g_type = deb_type(b, i);
        const char* fmt = deb_text(b, i, DEB_OFF_FORMAT);
        for (int32_t j = 0; j < b.nrows; ++j) {
            // The row goes through the grid's mapping each time, because under a filter
            // neighbouring rows need not be neighbouring observations.
            const uint32_t o = static_cast<uint32_t>(deg_row_to_obs(g, t.r0 + j));
            const unsigned char* cell = deb_cell(b, i, j);
            int kind = STRL_TEXT;
            text.clear();
            bool is_text = true;
            double value = MV_SYS;
            if (ds_is_str(g_type)) {
                const char* s = reinterpret_cast<const char*>(cell);
                // The cell is a field of g_type bytes, and a text that fills it has no terminator.
                // The bounded length stops at the field's end: "abc" in a str5 gives 3, a full
                // five-byte text gives 5.
                text.assign(s, strnlen(s, g_type));
            } else if (ds_is_strl(g_type)) {
                // A strL cell holds its kind in byte 0, its length in bytes 1 to 4 and its text's
                // offset from the start of the block in bytes 5 to 8. The two integers sit at odd
                // positions within the cell, hence memcpy rather than a pointer cast.
                int32_t n = 0, off = 0;
                memcpy(&n, cell + 1, 4);
                memcpy(&off, cell + 5, 4);
                kind = cell[0];
                text.assign(reinterpret_cast<const char*>(b.data) + off, static_cast<size_t>(n));
            } else {
                is_text = false;
                value = deg_decode_cell(g_type, cell);
            }
            if (dep_is_string(ds_typ[v - 1])) {
                // A number going into a string variable is written as its source column displayed
                // it, or with %9.0g when the block gives no format. The padding is trimmed off.
                if (!is_text) {
                    char buf[OUT_FMTBUF_SIZE];
                    fmt_to_str(buf, fmt[0] ? fmt : "%9.0g", value);
                    text = str_trim(buf);
                }
                // A strL source turns a str# target into strL whatever the text's length. The
                // target's type is read again below because either recast can have changed it.
                if (ds_is_strl(g_type) && ds_is_str(ds_typ[v - 1]))
                    dm_recast_clamped(static_cast<uint32_t>(v), ST_STRL, ds_N);
                else
                    dep_widen_str(v, static_cast<int64_t>(text.size()));
                // Binary content stays binary only in a strL target. In any other it is stored as
                // text and so ends at its first zero byte.
                const bool binary = kind == STRL_BINARY && ds_is_strl(ds_typ[v - 1]);
                const int32_t rc =
                    binary ? ds_set_str_bytes(ds_current, static_cast<uint32_t>(v), o, STRL_BINARY,
                                              static_cast<int64_t>(text.size()), text.data())
                           : ds_set_str_bytes(ds_current, static_cast<uint32_t>(v), o, STRL_TEXT,
                                              static_cast<int64_t>(strlen(text.c_str())) + 1, text.c_str());
                // The error is reported here, so the caller only has to return. Cells written
                // before it stay written.
                if (rc != 0) {
                    err_dsa_rc(rc);
                    return -1;
                }
                continue;
            }
            if (is_text) {
                double x = 0;
                int32_t len = 0;
                // A text that reads as a number is stored as one, so only real text counts as a
                // mismatch. One above the length bound is a mismatch without being parsed. The
                // target cell then keeps its old value.
                if (text.size() > 5299 || tc_classify_cell(nullptr, &text, &x, &len)) {
                    dep_mismatch_note(v, o);
                    mismatched = 1;
                    continue;
                }
                value = x;
            }
            // The type is read afresh for each cell because an earlier value in the column may
            // already have widened it.
            if (dm_promote_numtype(ds_typ[v - 1], value) != ds_typ[v - 1]) dep_store_number(v, value);
            ds_set_num(ds_current, static_cast<uint32_t>(v), o, value);
        }
        // Done once per column, after its last row, rather than at every cell.
        ds_note_var_change(static_cast<uint32_t>(v));
        dep_cut_sort(v);
    }

    return mismatched;
}

// The names, labels, formats and value-label names of the block's new
// variables; true when a name could not be used.
bool dep_block_names(const deb_view& b, const dep_targets& t, const std::vector<uint8_t>& fresh)
{
    bool renaming_problem = false;
    for (int32_t i = 0; i < b.ncols; ++i) {
        // Variables that were there before the paste keep their own name, label, format and
        // value-label name.
        if (!fresh[static_cast<size_t>(i)]) continue;
        const int32_t v = t.vars[static_cast<size_t>(i)];
        if (const char* label = deb_text(b, i, DEB_OFF_LABEL); label[0]) {
            bool cut = false;
            ds_set_varlabel(static_cast<uint32_t>(v), label, &cut);
        }
        if (const char* fmt = deb_text(b, i, DEB_OFF_FORMAT); fmt[0])
            snprintf(ds_fmt + static_cast<size_t>(v - 1) * DS_FMT_SIZE, DS_FMT_SIZE, "%s", fmt);
        // A value-label name means the same set only inside the process that
        // wrote it.
        if (const char* vl = deb_text(b, i, DEB_OFF_VLNAME); vl[0] && b.pid == static_cast<int64_t>(getpid()))
            snprintf(ds_lbl + static_cast<size_t>(v - 1) * DS_NAME_SIZE, DS_NAME_SIZE, "%s", vl);
        const std::string name = deb_text(b, i, DEB_OFF_NAME);
        // The variable keeps the name it was created with. Its label and format were set above and
        // are not affected.
        if (name.empty() || syn_check_name(name.c_str(), 0) != 0 || name.find(' ') != std::string::npos ||
            syn_is_reserved(name.c_str()) != 0) {
            renaming_problem = true;
            continue;
        }
        if (!dep_lookup(name.c_str())) {
            dm_rename_var(static_cast<uint32_t>(v), name.c_str());
            continue;
        }
        if (name == dep_name(v)) continue;
        std::string next = name;
        // Counts up until a name is free: if income and income_01 are taken, income_02 is tried
        // next. The count runs out after _99, where the empty result ends the loop.
        do next = deg_next_free_name(next);
        while (!next.empty() && dep_lookup(next.c_str()));
        if (!next.empty() && dm_rename_var(static_cast<uint32_t>(v), next.c_str()) == 0) continue;
        // Reached when no numbered name was left or the rename failed. A successful numbered name
        // gives no note.
        dep_exists_note(name.c_str(), v);
        renaming_problem = true;
    }
    return renaming_problem;
}

}  // namespace

std::string deg_next_free_name(const std::string& name)
{
    const size_t n = name.size();
    // Fewer than four characters cannot hold a stem and a "_nn" ending, and the test also keeps
    // the indexing below from going before the start. "ab" gives "ab_01".
    if (n < 4) return name + "_01";
    if (name[n - 3] == '_' && isdigit(static_cast<unsigned char>(name[n - 2])) &&
        isdigit(static_cast<unsigned char>(name[n - 1]))) {
        // inc_09 gives 9 + 1 = 10 and so inc_10, while inc_99 gives 100 and returns the empty
        // name.
        const int next = (name[n - 2] - '0') * 10 + (name[n - 1] - '0') + 1;
        if (next >= 100) return {};
        char digits[8];
        snprintf(digits, sizeof digits, "%02d", next);
        return name.substr(0, n - 2) + digits;
    }
    return (n >= 127 ? name.substr(0, n - 3) : name) + "_01";
}

int32_t deg_paste_text(deGrid* g, const tc_source& source, const de_paste_opts* opts, const de_paste_ask& ask)
{
    const input_note_scope notes;
    // Owned by a smart pointer because the function has many early returns, each of which must
    // free the parser.
    std::unique_ptr<TC_Parser, ParserFree> parser(tc_new());
    TC_Parser* p = parser.get();
    if (!p) return 1;
    tc_set_source(p, source);
    if (opts) {
        tc_set_delimiter(p, opts->delimiter);
        tc_set_bind_quotes(p, opts->bind_quotes);
        tc_set_strip_quotes(p, opts->strip_quotes);
    } else {
        tc_set_delimiter(p, TC_Delimiter{'\t', 0, 1, 0});
    }
    if (tc_analyse(p) != TC_OK) return 1;
    if (p->text.empty()) return 1;  // nothing to paste, nothing to ask
    uint8_t names = 0;
    if (opts) {
        names = opts->names;
    } else if (tc_first_row_is_names(p)) {
        // One cell onto an existing string variable is that variable's
        // text, committed below as if it were typed: a word that could be a
        // name is no question there (elsewhere it may name the variable).
        if (tc_set_use_names(p, 0) != TC_OK) return 1;
        // The first row was just set to count as data, so a lone cell shows up as one row here.
        // Past the grid's last column dep_start gives 0, and the question is then still asked.
        const int32_t v = tc_column_count(p) == 1 && tc_row_count(p) == 1 ? dep_start(g, 1).vars[0] : 0;
        if (!(v && dep_is_string(ds_typ[v - 1]))) {
            const int32_t answer = ask.names_or_data ? ask.names_or_data(ask.ctx) : DE_ASK_DATA;
            if (answer == DE_ASK_CANCEL) return 1;
            names = answer == DE_ASK_NAMES;
        }
    }
    // Set again with the final answer, because the row count and the column types taken from here
    // on depend on whether the first row is data.
    if (tc_set_use_names(p, names) != TC_OK) return 1;
    const int64_t ncols = tc_column_count(p), nrows = tc_row_count(p);
    // A names row alone still names (and labels) its columns' variables.
    if (ncols < 1 || (nrows < 1 && !names)) {
        dep_refresh(ask);
        return 1;
    }

    // A cell longer than TC_CLASSIFY_MAX is not committed as an edit but takes the direct route
    // below.
    if (ncols == 1 && nrows == 1 && !names && tc_next_cell_length(p) <= TC_CLASSIFY_MAX) {
        std::string cell;
        tc_next_cell(p, &cell);
        deg_edit_to_command(g, cell);
        return 0;
    }

    dep_targets t = dep_start(g, ncols);
    if (dep_too_many(t, ncols)) {
        dep_alert(g, 3, "DATA_EDITOR_MSGBOX_PASTE_TOO_MANY_VARS_1", "DATA_EDITOR_MSGBOX_PASTE_TOO_MANY_VARS_2");
        dep_refresh(ask);
        return 1;
    }
    // The last target row is r0 + nrows - 1: a start in row 3 with 4 rows ends in row 6. A names
    // row alone has no such row and skips the test.
    if (nrows > 0 && dep_past_obs_limit(g, deg_row_to_obs(g, t.r0 + nrows - 1))) {
        dep_refresh(ask);
        return 1;
    }
    bool mismatch = false;
    for (int64_t i = 0; i < ncols && !mismatch; ++i) {
        const int32_t v = t.vars[static_cast<size_t>(i)];
        // A variable still to be made takes its type from the clip column, so it cannot clash.
        if (!v) continue;
        const bool text = tc_column_is_text(p, i);
        mismatch = dep_is_string(ds_typ[v - 1]) ? !text : text;
        // With a names row and at most one row of data the question is not asked. Text that meets
        // a numeric variable is then only noted, cell by cell.
        if (names && nrows <= 1) mismatch = false;
    }
    if (mismatch && ask.mismatch && !ask.mismatch(ask.ctx)) {
        dep_refresh(ask);
        return 1;
    }
    if (!dep_add_gap_vars(g, t)) {
        dep_refresh(ask);
        return 1;
    }
    for (int64_t i = 0; i < ncols; ++i) {
        int32_t& v = t.vars[static_cast<size_t>(i)];
        if (v) continue;
        // A text column starts as str1 and a numeric one as byte, the narrowest of each.
        // dep_widen_for_text then brings them to the size the cells need.
        v = dep_new_var(g, tc_column_is_text(p, i) ? uint16_t{1} : uint16_t{ST_BYTE});
        if (!v) {
            dep_alert(g, 3, "DATA_EDITOR_MSGBOX_NO_MEMORY_TO_ADD_VAR", DEP_ABORTED);
            dep_refresh(ask);
            return 1;
        }
    }
    // Said before any cell is written, so the mismatch notes appear beneath it.
    dep_note(ncols, nrows);

    bool mismatched = false;
    std::string cell;
    double value = 0;
    int32_t length = 0;
    if (nrows > 0 && !dep_ensure_obs(g, deg_row_to_obs(g, t.r0 + nrows - 1))) {
        dep_refresh(ask);
        return 1;
    }
    // Held in an optional so that it can end before the alerts and callbacks below, while an early
    // return still puts the flags back.
    std::optional<dep_busy> busy(std::in_place);
    dep_widen_for_text(p, t, nrows, names);
    for (int64_t j = 0; j < nrows; ++j) {
        const int64_t o = deg_row_to_obs(g, t.r0 + j);
        for (int64_t i = 0; i < ncols; ++i) {
            const int32_t v = t.vars[static_cast<size_t>(i)];
            // The parser hands out cells in reading order, so one must be taken for every column,
            // even where it will not be stored. Skipping one would shift all later cells.
            tc_next_cell(p, &cell);
            const bool text = tc_classify_cell(p, &cell, &value, &length);
            const uint16_t type = ds_typ[v - 1];
            if (dep_is_string(type)) {
                // The first pass has already sized the column, so as a rule this and the numeric
                // promotion below change nothing.
                dep_widen_str(v, static_cast<int64_t>(cell.size()));
                const int32_t rc = ds_set_str_bytes(ds_current, static_cast<uint32_t>(v), static_cast<uint32_t>(o), STRL_TEXT,
                                                    static_cast<int64_t>(cell.size()) + 1, cell.c_str());
                if (rc != 0) {
                    busy.reset();
                    dep_alert(g, 3, "DATA_EDITOR_MSGBOX_ERROR_PASTING_DATA", DEP_SEE_RESULTS);
                    err_dsa_rc(rc);
                    return 1;
                }
            } else if (text) {
                dep_mismatch_note(v, o);
                mismatched = true;
                continue;
            } else {
                if (ds_is_numeric(type) && dm_promote_numtype(type, value) != type) dep_store_number(v, value);
                ds_set_num(ds_current, static_cast<uint32_t>(v), static_cast<uint32_t>(o), value);
            }
        }
    }
    for (int32_t v : t.vars) {
        ds_note_var_change(static_cast<uint32_t>(v));
        dep_cut_sort(v);
    }
    busy.reset();
    // Names come last because reading them rewinds the parser, which would lose its place among
    // the data rows.
    const bool renamed = names && dep_text_names(p, t);
    if (mismatched) dep_alert(g, 2, "DATA_EDITOR_MSGBOX_PASTING_STRING_INTO_NUMERIC_VARS", DEP_SEE_RESULTS);
    if (renamed) dep_alert(g, 2, "DATA_EDITOR_MSGBOX_PASTE_PROBLEM_RENAMING_VARS", DEP_SEE_RESULTS);
    detv_resync_names(g->tracked);
    dep_finish(ask);
    return 0;
}

int32_t deg_paste_block(deGrid* g, const unsigned char* data, size_t size, const de_paste_ask& ask)
{
    const input_note_scope notes;
    deb_view b;
    if (deb_check(data, size, &b) != 0) {
        dep_alert(g, 3, "DATA_EDITOR_MSGBOX_ERROR_PASTING_DATA", DEP_ABORTED);
        return 1;
    }
    if (b.ncols == 0 || b.nrows == 0) {
        dep_refresh(ask);
        return 1;
    }
    dep_targets t = dep_start(g, b.ncols);
    if (dep_too_many(t, b.ncols)) {
        dep_alert(g, 3, "DATA_EDITOR_MSGBOX_PASTE_TOO_MANY_VARS_1", "DATA_EDITOR_MSGBOX_PASTE_TOO_MANY_VARS_2");
        dep_refresh(ask);
        return 1;
    }
    if (dep_past_obs_limit(g, deg_row_to_obs(g, t.r0 + b.nrows - 1))) {
        dep_refresh(ask);
        return 1;
    }
    // Types are compared as string against numeric only. A difference in width or numeric type is
    // settled by widening, without a question.
    bool mismatch = false;
    for (int32_t i = 0; i < b.ncols; ++i)
        if (const int32_t v = t.vars[static_cast<size_t>(i)])
            mismatch |= dep_is_string(deb_type(b, i)) != dep_is_string(ds_typ[v - 1]);
    if (mismatch && ask.mismatch && !ask.mismatch(ask.ctx)) {
        dep_refresh(ask);
        return 1;
    }
    if (!dep_add_gap_vars(g, t)) {
        dep_refresh(ask);
        return 1;
    }
    // Marks the columns whose variable this paste creates. Once the indexes are filled in, they no
    // longer tell new variables from old ones.
    std::vector<uint8_t> fresh(static_cast<size_t>(b.ncols), 0);
    for (int32_t i = 0; i < b.ncols; ++i) {
        int32_t& v = t.vars[static_cast<size_t>(i)];
        if (v) continue;
        // A new variable takes the block's own type, so its cells normally fit without a recast.
        v = dep_new_var(g, deb_type(b, i));
        if (!v) {
            dep_alert(g, 3, "DATA_EDITOR_MSGBOX_NO_MEMORY_TO_ADD_VAR", DEP_ABORTED);
            dep_refresh(ask);
            return 1;
        }
        fresh[static_cast<size_t>(i)] = 1;
    }
    dep_note(b.ncols, b.nrows);
    if (!dep_ensure_obs(g, deg_row_to_obs(g, t.r0 + b.nrows - 1))) {
        dep_refresh(ask);
        return 1;
    }

    std::optional<dep_busy> busy(std::in_place);
    const int32_t cells = dep_block_cells(g, b, t);
    busy.reset();
    // The failure was reported where it happened, so no alert is added. Names are not applied and
    // the finishing callback does not run.
    if (cells < 0) return 1;
    const bool mismatched = cells > 0;
    const bool renaming_problem = dep_block_names(b, t, fresh);
    if (mismatched) dep_alert(g, 2, "DATA_EDITOR_MSGBOX_PASTING_STRING_INTO_NUMERIC_VARS", DEP_SEE_RESULTS);
    if (renaming_problem) dep_alert(g, 2, "DATA_EDITOR_MSGBOX_PASTE_PROBLEM_RENAMING_VARS", DEP_SEE_RESULTS);
    detv_resync_names(g->tracked);
    dep_finish(ask);
    return 0;
}
