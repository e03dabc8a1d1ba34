/*
 * Runs the serset command: cmd_serset reads the first word and hands the cursor, placed after it,
 * to one handler. The handlers share one current serset, kept by the store among SERSET_SLOTS
 * numbered slots; its id is negative when there is none, and handlers that need one test that
 * first. The two ways to create a serset are from the dataset, which is checked in full before
 * building starts, and from a Trelm matrix, where the current serset is released at the very
 * start. Handlers return 0 or an error code, and those that create or select a serset post r()
 * only once that has succeeded.
 */
#include "graph/cmd/serset_cmd.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/results.h"
#include "core/tokenizer.h"
#include "data/dataset.h"
#include "data/dmprims.h"
#include "graph/serset/serset_build.h"
#include "graph/cmd/serset_curves_cmd.h"
#include "graph/serset/serset_store.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/syntax/names.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"
#include "trelm/vm/tlv_eltype.h"
#include "trelm/vm/tlv_value.h"
#include "trelm/vm/tlv_view.h"

namespace {

// The tokenizer's standard delimiters less '~', so that "L.x" stays one token.
const char* var_delims()
{
    // Built on the first call and never changed afterwards, so the pointer returned stays valid
    // for the life of the program.
    static std::string d = [] {
        std::string s;
        for (const char* p = tok_delims_std; *p; ++p)
            if (*p != '~') s += *p;
        return s;
    }();
    return d.c_str();
}

// Skips blanks on the cursor but takes no token, so it can be asked at any point between two
// reads.
bool at_end(tok_cursor* cur) { return *tok_skip_blanks(cur) == 0; }

// A whole integer token, or false.
bool parse_int(const char* text, long* out)
{
    // strtol() on an empty text stops at once on the closing zero, which the test below would
    // accept as the number 0.
    if (!text || !*text) return false;
    char* end = nullptr;
    errno = 0;
    const long v = strtol(text, &end, 10);
    // A character left over refuses "12x". An overflow uses up all the digits and shows only in
    // errno, which strtol() does not clear itself; hence the reset above. On failure *out is
    // untouched.
    if (*end || errno) return false;
    *out = v;
    return true;
}

// Reads a serset variable at the cursor: its index, or minus a code.
int32_t read_var(tok_cursor* cur)
{
    const char* t = tok_next(cur, var_delims());
    // Index 0 is a valid variable, so errors have to be negative. Callers test for i < 0 and
    // return -i.
    if (!t || !*t) return -err_rc(198);
    return serset_var_lookup(t, 1);
}

// The omit option; 198 after the paragraph when two are given.
int32_t read_omit(syn_block* b, serset_omit* out)
{
    // With none of the four given, the rule is the same as with omitdupmiss.
    const int any = syn_opt_onoff(b, "omitanymiss", 8, 0);
    const int all = syn_opt_onoff(b, "omitallmiss", 8, 0);
    const int dup = syn_opt_onoff(b, "omitdupmiss", 8, 0);
    const int none = syn_opt_onoff(b, "omitnothing", 5, 0);
    if (any + all + dup + none > 1) {
        out_set_level(OUT_ERROR);
        out_ovtx("{p}\nmay only specify one of options omitanymiss, omitallmiss, omitdupmiss, and omitnothing\n{p_end}\n");
        return 198;
    }
    *out = any ? SERSET_OMIT_ANY : all ? SERSET_OMIT_ALL : none ? SERSET_OMIT_NOTHING : SERSET_OMIT_DUP;
    return 0;
}

int32_t no_serset()
{
    out_error("no serset in use\n");
    return 198;
}

// Takes column names, then a comma and the options. The old serset is released and the header
// cleared first, the columns are added once all names have passed, and the matrix rows are then
// appended one by one under the omit rule.
int32_t sub_createtrelm(cmd_ctx& ctx)
{
    tok_cursor* cur = &ctx.cur;
    res_r_clear();
    if (int32_t rc = serset_release()) return err_rc(rc);
    serset_header_clear();
    std::vector<std::string> names;
    for (;;) {
        const char c = *tok_skip_blanks(cur);
        // The comma is left on the cursor, because syn_parse_as() reads the options from there.
        if (!c || c == ',') break;
        const char* t = tok_next(cur, tok_delims_std);
        if (int32_t rc = syn_check_name(t, 1)) return rc;
        // Tested before the name is added, so exactly SERSET_MAXVAR names are accepted and the
        // next one gives 103.
        if (names.size() == SERSET_MAXVAR) return err_rc(103);
        names.emplace_back(t);
    }
    for (const auto& n : names) serset_add_var(n.c_str(), "%9.0g", ST_DOUBLE);
    if (int32_t rc = serset_new()) return rc;
    static constexpr syn_cmd_spec spec{.range = SYN_REFUSED, .cond = SYN_REFUSED, .varlist = SYN_REFUSED,
                                       .weights = SYN_REFUSED, .using_file = SYN_REFUSED, .exp = SYN_REFUSED,
                                       .options = SYN_OPTIONAL};
    syn_block* b = &ctx.syn;
    if (int32_t rc = syn_parse_as(cur, b, spec)) return rc;
    serset_omit rule;
    // Cleared so that an empty name means the option was not given. That is reported only after
    // the omit rule and leftover options have been checked, so their errors come first.
    char mname[200] = {};
    syn_opt_string(b, "trelmmatrix", 11, mname, sizeof mname);
    const bool given = mname[0] != 0;
    if (int32_t rc = read_omit(b, &rule)) return rc;
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    if (!given) {
        out_error("trelmmatrix() required\n");
        return 198;
    }
    // From here to the end of the row loop errors leave through fail, which drops the serset
    // opened above, so that no partly filled one stays current.
    auto fail = [](int32_t rc) {
        serset_drop_current();
        return rc;
    };
    if (int32_t rc = syn_check_name(mname, 1)) return fail(rc);
    const tl_matrix* m = tl_find_external(mname);
    if (!m) {
        out_textf("");
        char buf[300];
        snprintf(buf, sizeof buf, "Trelm matrix %s not found\n", mname);
        out_error(buf);
        return fail(198);
    }
    // The type has to be known before the data is read as doubles below.
    if (m->cu2 != TL_REAL) {
        char buf[300];
        snprintf(buf, sizeof buf, "matrix %s is not type real\n", mname);
        out_error(buf);
        return fail(198);
    }
    const int32_t k = static_cast<int32_t>(names.size());
    // Besides matching names to columns, this keeps the column index of the row loop, which runs
    // to k, inside the matrix.
    if (m->u2 != k) {
        out_set_level(OUT_ERROR);
        std::string t = "{p}\nnumber of column names specified is not the, same as the number of columns in ";
        t += mname;
        t += "\n{p_end}\n";
        out_ovtx(t.c_str());
        return fail(198);
    }
    // Declared outside the loop, so one rule object sees the rows in their order.
    serset_omit_rule omit{rule};
    const auto* data = static_cast<const double*>(m->data);
    for (int32_t i = 0; i < m->u1; ++i) {
        // Polled for each row, so that a break can stop a long matrix. It drops the new serset
        // like any other error.
        util_poll_tick();
        if (break_flag) return fail(break_flag);
        // A matrix with cu3 set is read through the view function; otherwise the data lies row
        // after row. With 3 columns, row 2 and column 1 (from 0) are at 2 * 3 + 1 = 7. The cast
        // comes before the product so that it cannot overflow 32 bits.
        auto at = [&](int32_t j) {
            return m->cu3 ? tl_view_get_real(m, i, j) : data[static_cast<int64_t>(i) * m->u2 + j];
        };
        int n_miss = 0;
        // Missing values are the largest doubles, from MV_SYS upwards, so one comparison catches
        // all of them.
        for (int32_t j = 0; j < k; ++j) n_miss += at(j) >= MV_SYS;
        if (!omit.keep(k, n_miss)) continue;
        uint8_t* row = serset_append_row();
        // No row means that the store could not take one. The loop ends here and the store's own
        // error status is looked at just below.
        if (!row) break;
        for (int32_t j = 0; j < k; ++j) serset_put_num(row, j, at(j));
    }
    if (serset_io_rc()) return serset_io_fail();
    // Done after the last row, so that the ranges cover all rows kept, and before the results are
    // posted.
    serset_finish_minmax();
    serset_post_r();
    return 0;
}

// Checks the variables, the sort list, the omit rule and leftover options before it builds, so a
// syntax error is returned before anything here touches the current serset.
int32_t sub_create(cmd_ctx& ctx)
{
    res_r_clear();
    syn_block* b = &ctx.syn;
    static constexpr syn_cmd_spec spec{.tsops = SYN_OPTIONAL, .varlist = SYN_REQUIRED, .weights = SYN_REFUSED, .using_file = SYN_REFUSED,
                                       .exp = SYN_REFUSED, .options = SYN_OPTIONAL};
    if (int32_t rc = syn_parse_as(&ctx.cur, b, spec)) return rc;
    if (b->vl_n > SERSET_MAXVAR) return err_rc(103);
    int32_t sort_vars[12];
    // The limit passed is 11, one more than the ten accepted, so that a list that is too long can
    // be told from a full one.
    const int n_sort = syn_opt_varlist(b, "sort", 4, sort_vars, 11);
    if (n_sort > 10) return err_rc(103);
    serset_omit rule;
    if (int32_t rc = read_omit(b, &rule)) return rc;
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    return serset_create_from_data(b, rule, sort_vars, n_sort);
}

// Without arguments it drops the current serset, with _all every one, and otherwise those in a
// number list.
int32_t sub_drop(tok_cursor* cur)
{
    if (at_end(cur)) {
        if (serset_current_id() < 0) return no_serset();
        serset_drop_current();
        return 0;
    }
    tok_state s;
    // The token read to look for _all may be the start of a number list, so the cursor is put back
    // for the list parser.
    tok_state_save(cur, &s);
    const char* t = tok_next(cur, tok_delims_std);
    if (t && strcmp(t, "_all") == 0 && at_end(cur)) {
        serset_drop_all();
        return 0;
    }
    tok_state_restore(cur, &s);
    double ids[SERSET_SLOTS];
    const int32_t n = syn_numlist_cursor(cur, ids, 1, SERSET_SLOTS, 0, 0, 0, SERSET_SLOTS - 1);
    if (n < 0 || !at_end(cur)) return err_rc(198);
    for (int32_t i = 0; i < n; ++i) {
        // Each id is checked just before it is dropped, so for 1 2.5 serset 1 is dropped before
        // the 2.5 returns 198.
        if (ids[i] != std::floor(ids[i])) return err_rc(198);
        serset_drop(static_cast<int32_t>(ids[i]));
    }
    return 0;
}

int32_t sub_dump()
{
    // Flushes after every line and returns the break flag. The loops test it, so a break ends the
    // listing at a whole line.
    auto line = [](const char* text) {
        out_text(text);
        out_flush();
        return break_flag;
    };
    char buf[600];
    line("\n");
    line("toc:\n");
    for (int32_t i = 0; i < SERSET_SLOTS; ++i)
        if (serset_slot_used(i)) {
            snprintf(buf, sizeof buf, "%d.  %u %d\n", i, serset_slot_fileno(i), serset_slot_created(i));
            if (int32_t rc = line(buf)) return rc;
        }
    line("\n");
    const int32_t id = serset_current_id();
    snprintf(buf, sizeof buf, "ser_inuse = %d\n", id >= 0);
    line(buf);
    // Without a current serset there is no header or data to show, so the dump ends after the slot
    // table.
    if (id < 0) return 0;
    const serset_hdr& h = serset_header();
    line("Header:\n");
    snprintf(buf, sizeof buf, "nv=%d  no=%d  dirty=%d\n", h.k, h.N, h.changed);
    line(buf);
    static const char* numnames[] = {"double", "float", "long", "int", "byte"};
    for (int i = 0; i < h.k; ++i) {
        std::string t;
        snprintf(buf, sizeof buf, "%02d.  |%s| type=", i, h.name[i]);
        t = buf;
        // For strings the type code is the width itself, so 12 prints as str12. Higher codes index
        // numnames from ST_DOUBLE, so ST_DOUBLE + 2 prints as long; the table must stay in the
        // order of the type constants.
        if (h.type[i] <= ST_STR_MAX) {
            snprintf(buf, sizeof buf, "str%d", h.type[i]);
        } else {
            snprintf(buf, sizeof buf, "%s", h.type[i] >= ST_DOUBLE && h.type[i] <= ST_BYTE ? numnames[h.type[i] - ST_DOUBLE] : "?");
        }
        t += buf;
        const auto num = [](double x) {
            char s[40];
            if (x >= MV_SYS) snprintf(s, sizeof s, "%9s", ".");
            else snprintf(s, sizeof s, "%9.0g", x);
            return std::string(s);
        };
        t += " min=" + num(h.minimum[i]) + " max=" + num(h.maximum[i]) + "\n";
        if (int32_t rc = line(t.c_str())) return rc;
    }
    line("Stat:\n");
    snprintf(buf, sizeof buf, "tocidx=%d fobs=%lld lrecl=%d dirty=%d\n", id, static_cast<long long>(serset_window_first()),
             serset_row_width(), serset_window_changed());
    line(buf);
    snprintf(buf, sizeof buf, "fd=%d fn=|%s|\n", serset_fd(), serset_path());
    line(buf);
    std::string t = "offsets =";
    for (int i = 0; i < h.k; ++i) t += " " + std::to_string(serset_col_offset(i));
    line((t + "\n").c_str());
    line("Data:\n");
    char s[260];
    for (int32_t r = 0; r < h.N; ++r) {
        t.clear();
        for (int i = 0; i < h.k; ++i) {
            t += "  ";
            if (h.type[i] <= ST_STR_MAX) {
                t += serset_get_str(i, r, s);
            } else {
                const double x = serset_get_num(i, r);
                if (x >= MV_SYS) snprintf(s, sizeof s, "%9s", ".");
                else snprintf(s, sizeof s, "%9.0g", x);
                t += s;
            }
        }
        if (int32_t rc = line((t + "\n").c_str())) return rc;
    }
    // The reads in the row loop return values and not codes, so the store's status is asked for
    // once at the end.
    return serset_io_fail();
}

int32_t sub_dir()
{
    // A header can be read only for the current serset, so the loop selects each one in turn. The
    // id in use before is kept and selected again at the end.
    const int32_t was = serset_current_id();
    int32_t rc = 0;
    char buf[200];
    for (int32_t id = 0; id < SERSET_SLOTS && !rc; ++id) {
        if (!serset_slot_used(id) || serset_select(id)) continue;
        const serset_hdr& h = serset_header();
        out_text("\n");
        out_set_level(OUT_TEXT);
        // The indents differ so that the text starts in the same column: 2 plus the 4 characters
        // of "9.  " and 1 plus the 5 of "10.  " both give 6, the indent of the lines that follow.
        out_ovtx(id < 10 ? "{p 2 6}\n" : "{p 1 6}\n");
        out_set_level(OUT_RESULT);
        snprintf(buf, sizeof buf, "%d.  ", id);
        out_ovtx(buf);
        out_set_level(OUT_TEXT);
        snprintf(buf, sizeof buf, "%d observation%s on %d variable%s", h.N, h.N == 1 ? "" : "s", h.k, h.k == 1 ? "" : "s");
        out_ovtx(buf);
        if (h.k) {
            out_ovtx("{break}\n");
            for (int i = 0; i < h.k; ++i) {
                out_text(h.name[i]);
                out_ovtx("\n");
            }
        }
        rc = out_ovtx("{p_end}\n");
        // A break ends the loop through rc and not by a return, so the earlier serset is still
        // restored below.
        if (break_flag) rc = break_flag;
    }
    if (was >= 0) serset_select(was);
    else serset_release();
    return rc;
}

int32_t sub_use(cmd_ctx& ctx)
{
    res_r_clear();
    syn_block* b = &ctx.syn;
    static constexpr syn_cmd_spec spec{.range = SYN_REFUSED, .cond = SYN_REFUSED, .varlist = SYN_REFUSED,
                                       .weights = SYN_REFUSED, .using_file = SYN_REFUSED, .exp = SYN_REFUSED,
                                       .options = SYN_OPTIONAL};
    if (int32_t rc = syn_parse_as(&ctx.cur, b, spec)) return rc;
    const bool clear = syn_opt_onoff(b, "clear", 5, 0) == 1;
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    if (serset_current_id() < 0) return no_serset();
    // Changed data is not replaced unless clear was given; the command returns 4 and the dataset
    // stays as it is.
    if (!clear && ds_change_count != 0) return err_rc(4);
    const int32_t rc = serset_load_data();
    // Set from the variable count after the load, whether or not the load succeeded.
    ctx.var_mark = static_cast<int32_t>(ds_K);
    return rc;
}

int32_t sub_sort(tok_cursor* cur)
{
    if (serset_current_id() < 0) return no_serset();
    int32_t vars[10];
    int32_t n = 0;
    while (!at_end(cur)) {
        const int32_t i = read_var(cur);
        if (i < 0) return -i;
        // Checked before the store, which keeps an eleventh variable out of the array. Its name
        // has been looked up by then, so an unknown eleventh name gives the lookup's error and not
        // 103.
        if (n == 10) return err_rc(103);
        vars[n++] = i;
    }
    return serset_sort_rows(vars, n);
}

int32_t sub_summarize(cmd_ctx& ctx)
{
    if (serset_current_id() < 0) return no_serset();
    // The variable is taken off the cursor first, because the syntax below refuses a varlist and
    // has to find only the options.
    const int32_t i = read_var(&ctx.cur);
    if (i < 0) return -i;
    syn_block* b = &ctx.syn;
    static constexpr syn_cmd_spec spec{.range = SYN_REFUSED, .cond = SYN_REFUSED, .varlist = SYN_REFUSED,
                                       .weights = SYN_REFUSED, .using_file = SYN_REFUSED, .exp = SYN_REFUSED,
                                       .options = SYN_OPTIONAL};
    if (int32_t rc = syn_parse_as(&ctx.cur, b, spec)) return rc;
    const bool detail = syn_opt_onoff(b, "detail", 1, 0) == 1;
    if (int32_t rc = syn_opts_leftover(b)) return rc;
    return serset_summarize(i, detail);
}

int32_t sub_reset_id(tok_cursor* cur)
{
    if (serset_current_id() < 0) return no_serset();
    long id;
    if (!parse_int(tok_next(cur, tok_delims_value), &id)) return err_rc(198);
    // Has to come before the test for a used slot, since the current serset occupies its own slot
    // and would be reported as in use.
    if (id == serset_current_id()) return 0;
    char buf[80];
    // The range is tested on the long, so the casts to 32 bits below cannot change the value.
    if (id < 0 || id >= SERSET_SLOTS) {
        snprintf(buf, sizeof buf, "series %ld out of range\n", id);
        out_error(buf);
        return 111;
    }
    if (serset_slot_used(static_cast<int32_t>(id))) {
        snprintf(buf, sizeof buf, "series %ld in use\n", id);
        out_error(buf);
        return 111;
    }
    serset_move_current(static_cast<int32_t>(id));
    return 0;
}

// Serves both "serset set 3" and plain "serset 3". r() is cleared once the syntax is right, and
// filled again only if the serset could be selected.
int32_t sub_set(const char* text, tok_cursor* cur)
{
    long id;
    if (!parse_int(text, &id) || !at_end(cur)) return err_rc(198);
    res_r_clear();
    // The limits are tested before the cast: where long has 64 bits, 4294967296 would otherwise
    // become 0 and select serset 0.
    if (id < INT32_MIN || id > INT32_MAX || serset_select(static_cast<int32_t>(id))) {
        char buf[80];
        snprintf(buf, sizeof buf, "series %ld not found\n", id);
        out_error(buf);
        return 111;
    }
    serset_post_r();
    return 0;
}

}  // namespace

int32_t cmd_serset(cmd_ctx& ctx)
{
    tok_cursor* cur = &ctx.cur;
    // Without a subcommand the current state is posted to r() and nothing else happens.
    if (at_end(cur)) {
        res_r_clear();
        serset_post_r();
        return 0;
    }
    const std::string w = tok_next(cur, tok_delims_std);
    // Used only for the words that may be shortened: "cr" means create, "su" summarize and "reset"
    // reset_id. The others are compared whole, so "dr" does not drop anything.
    auto is = [&](const char* name, int min) { return tok_abbrev_match(w.c_str(), name, min); };
    auto rest_empty = [&]() { return at_end(cur) ? 0 : err_rc(198); };
    if (w == "createtrelm") return sub_createtrelm(ctx);
    if (is("create", 2)) return sub_create(ctx);
    if (w == "drop") return sub_drop(cur);
    if (w == "dump") return sub_dump();
    if (w == "discard") {
        if (int32_t rc = serset_release()) return err_rc(rc);
        return 0;
    }
    if (w == "dir") {
        if (int32_t rc = rest_empty()) return rc;
        return sub_dir();
    }
    if (w == "use") return sub_use(ctx);
    if (w == "sort") return sub_sort(cur);
    if (w == "clear") {
        if (int32_t rc = rest_empty()) return rc;
        serset_drop_all();
        return 0;
    }
    if (is("summarize", 2)) return sub_summarize(ctx);
    if (is("reset_id", 5)) return sub_reset_id(cur);
    if (w == "create_xmedians") return serset_cmd_xmedians(ctx);
    if (w == "create_cspline") return serset_cmd_cspline(ctx);
    if (w == "set") return sub_set(tok_next(cur, tok_delims_value), cur);
    long id;
    // Tried after all the words, so that a bare number selects a serset.
    if (parse_int(w.c_str(), &id)) return sub_set(w.c_str(), cur);
    out_error("serset subcommand ");
    out_error(w.c_str());
    out_error(" not recognized\n");
    return 199;
}
