// gph: the old-style graphics command. A do-file or program opens a plot,
// draws items in rows (0 top to 23063) and columns (0 to 32000) and closes
// it; any failing subcommand ends the plot. With saving() the plot's
// records are copied into a .gph file as they are written.
#include "graph/cmd/gph_cmd.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <string>

#include "core/errors.h"
#include "core/numparse.h"
#include "core/output.h"
#include "core/results.h"
#include "core/strutil.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "core/tokenizer.h"
#include "graph/text/text_stroke.h"
#include "graph/gr7/gr7_box.h"
#include "graph/gr7/gr7_layer.h"
#include "graph/record/rec_layer.h"
#include "graph/record/rec_prim.h"
#include "graph/record/rec_record.h"
#include "stats/stats_common.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/exec/exec_ctx.h"
#include "interp/expr/iftest.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"

namespace {

// Routes one word of an old-style plot to its drawing code. cmd_gph handles open and close itself
// and sends the rest to gph_draw, which tries the subcommands with literal operands and passes the
// observation-driven ones to gph_vdraw, where gph_by_obs runs the loop. Drawing goes to the
// current graph context, which must exist by then. Operands come as row then column, but the gc_
// calls take the column first, hence the swapped indexes throughout. The table gives the shade
// pattern for fills 0 to 4.
const uint8_t GPH_FILL[5] = {0, 1, 2, 8, 9};

// Returns a bare 1 on failure so that each caller can give its own code. Missing values are
// refused, and fractions are dropped toward zero, so 12.9 is 12 and -0.5 becomes 0. On failure v
// is only partly filled; callers put this call first in an || chain so the unread entries are not
// tested.
int32_t gph_nums(cmd_ctx& ctx, int32_t* v, int n)
{
    for (int i = 0; i < n; ++i) {
        const char* t = tok_next(&ctx.cur, tok_delims_value);
        double d;
        if (!t || !*t || syn_str_to_num(t, &d, 0) != 0) return 1;
        v[i] = static_cast<int32_t>(d);
    }
    return 0;
}

// Both ends are allowed, and the same bound serves rows and columns.
bool gph_coord(int32_t v) { return v >= 0 && v <= 32000; }

int32_t gph_open(cmd_ctx& ctx)
{
    syn_block& sb = ctx.syn;
    static constexpr syn_cmd_spec spec{.range = SYN_REFUSED, .cond = SYN_REFUSED, .varlist = SYN_REFUSED,
                                       .weights = SYN_REFUSED, .using_file = SYN_REFUSED, .exp = SYN_REFUSED,
                                       .options = SYN_OPTIONAL};
    if (int32_t rc = syn_parse_as(&ctx.cur, &sb, spec)) return err_rc(rc);
    double xs, ys;
    if (gr7_size_opts(&sb, &xs, &ys)) return err_rc(198);
    static char saving[PATH_MAX_ORVEL];
    // The buffer is static and keeps the last call's path, so it must be emptied before the option
    // is read.
    saving[0] = 0;
    const int sv = syn_opt_saving(&sb, 3, saving, 1);
    if (int32_t rc = syn_opts_leftover(&sb)) return err_rc(rc);
    // Typed directly, outside any program or do-file, open is refused.
    if (!ctx.in_program && exec_depth == 0) return err_rc(198);
    // With a plot already open no new file is begun; gr7_begin_plot below still runs and decides
    // the result.
    if (sv && !gr7_plot_is_open()) {
        std::string path = saving;
        const size_t slash = path.rfind('/');
        // The search for a dot starts at the last slash, so a dot in a directory name does not
        // count as an extension: "out.d/fig" becomes "out.d/fig.gph", while "out.d/fig.x" is kept.
        if (path.find('.', slash == std::string::npos ? 0 : slash) == std::string::npos) path += ".gph";
        if (int32_t rc = gr7_saving_begin(path, sv == 2)) return err_rc(rc);
    }
    if (int32_t rc = gr7_begin_plot(nullptr, xs, ys)) {
        gr7_end_plot(0, 1);  // the saving() file begun for it goes too
        return rc;           // already told
    }
    return 0;
}

void gph_text_at(ginfodf* c, const char* text, int32_t r, int32_t col, int vertical, int align)
{
    gr_set_textvalign(c, 2);
    // Maps -1, 0 and 1 to alignment codes 0, 1 and 2. Any other value leaves the current
    // alignment, and a vertical other than 0 or 1 likewise leaves angle and size.
    if (align == 1) gr_set_texthalign(c, 2);
    else if (align == 0) gr_set_texthalign(c, 1);
    else if (align == -1) gr_set_texthalign(c, 0);
    if (vertical == 1 || vertical == 0) {
        gr_set_textangle(c, vertical ? 900 : 0);
        // Scales a character measure from the 23063 row units to the plot's height. With
        // gr7_char_h 1000 and ysize 4 the size is 1000 * 1.2 * 4 * 72 / 23063, about 15. Vertical
        // text uses the character width instead.
        gr_set_textsize(c, (vertical ? gr7_char_w : gr7_char_h) * 1.2 * c->regs.ysize * 72 / 23063);
    }
    // Comes after the setters and before the text, so that the text is drawn with the values just
    // set.
    gr_textchange(c);
    gc_text(text, col, r);
}

int32_t gph_text(cmd_ctx& ctx)
{
    int32_t v[4];
    // Only the row and column are checked; gph_text_at ignores orientation and alignment values it
    // does not know.
    if (gph_nums(ctx, v, 4) || !gph_coord(v[0]) || !gph_coord(v[1])) return 805;
    const char* p = ctx.cur.pos ? ctx.cur.pos : "";
    // Only one blank separates the operands from the text; further leading blanks are part of it.
    if (*p == ' ') ++p;
    std::string t(p);
    if (t.size() > 79) t.resize(79);
    while (*ctx.cur.pos) ++ctx.cur.pos;
    if (ginfodf* c = gr_cur_ctx) gph_text_at(c, t.c_str(), v[0], v[1], v[2], v[3]);
    return 0;
}

void gph_fill(ginfodf* c, int32_t fill)
{
    // A fill outside 0 to 4 keeps the pattern in force. This matters for arc, which does not check
    // its fill; box does. Fill 3 selects pattern 8.
    if (fill >= 0 && fill <= 4) gr_set_shadepattern(c, GPH_FILL[fill]);
    gr_shadechange(c);
}


// A value as an old-style coordinate: the nearest integer, -1 for a missing
// value or one outside 0 to 2147483647.
int32_t gph_var_int(int32_t var, int64_t obs)
{
    const double v = ds_get_num(ds_current, static_cast<uint32_t>(var), static_cast<uint32_t>(obs));
    // The form !(v >= 0) also catches a NaN. The test comes before rounding, so -0.2 gives -1, not
    // 0, while 2.5 gives 3. The -1 then fails every range check made by the callers.
    if (v >= MV_SYS || !(v >= 0) || v > 2147483647.0) return -1;
    return static_cast<int32_t>(std::floor(v + 0.5));
}

// Narrower than gph_coord: 0 and 32000 are refused here, so a point on the very edge is dropped.
bool gph_var_coord(int32_t v) { return v >= 1 && v <= 31999; }

// The observation-driven subcommands: a varlist (its count checked by
// nvars_ok), if and in; body(obs, vars) draws one observation's items and
// gives how many. r(N) and the range's ends are posted.
template <class Ok, class Body>
int32_t gph_by_obs(cmd_ctx& ctx, int32_t code, Ok nvars_ok, bool options, Body body)
{
    syn_block& sb = ctx.syn;
    static constexpr syn_cmd_spec with_opts{.weights = SYN_REFUSED, .using_file = SYN_REFUSED, .exp = SYN_REFUSED,
                                            .options = SYN_OPTIONAL};
    static constexpr syn_cmd_spec no_opts{.weights = SYN_REFUSED, .using_file = SYN_REFUSED, .exp = SYN_REFUSED,
                                          .options = SYN_REFUSED};
    // The parser's own code is replaced by the subcommand's.
    if (syn_parse_as(&ctx.cur, &sb, options ? with_opts : no_opts)) return code;
    // Runs after parsing, so vpoint's check can also read its options from the parsed line.
    // Nothing has been drawn or cleared yet, and a refusal leaves the earlier r() results alone.
    if (!nvars_ok(sb.vl_n)) return code;
    stat_clear_rresults();
    int64_t items = 0;
    for (int64_t o = sb.in_first; o <= sb.in_last; ++o) {
        if (sb.has_if && !util_if_true_in(&sb, o)) continue;
        // Sums what was drawn, not the observations visited: vline over three good points adds 0,
        // 1 and 1, so r(N) is 2.
        items += body(o, sb.vl_vr);
    }
    // These are the first and last observation numbers of the range, not counts. The same three
    // results also go to legacy slots 1 to 3.
    res_r_post_scalar("parinfo.nobs1", RES_ORDINARY, static_cast<double>(sb.in_first));
    res_r_post_scalar("parinfo.nobs2", RES_ORDINARY, static_cast<double>(sb.in_last));
    res_r_post_scalar("N", RES_ORDINARY, static_cast<double>(items));
    res_legacy_slots[1] = static_cast<double>(sb.in_first);
    res_legacy_slots[2] = static_cast<double>(sb.in_last);
    res_legacy_slots[3] = static_cast<double>(items);
    return 0;
}

// Returns 1 when the word belongs here, with the outcome in *rc, so the caller can tell a
// successful draw from a word that is not handled.
int32_t gph_vdraw(cmd_ctx& ctx, const std::string& w, int32_t* rc)
{
    ginfodf* c = gr_cur_ctx;
    *rc = 0;
    if (tok_abbrev_match(w.c_str(), "vtext", 5)) {
        *rc = gph_by_obs(ctx, 806, [](int n) { return n == 3; }, false, [&](int64_t o, const int32_t* v) {
            const int32_t r = gph_var_int(v[0], o), col = gph_var_int(v[1], o);
            // A numeric third variable is not an error; its observations just draw nothing.
            // Variable numbers start at 1, hence the - 1 into ds_typ.
            if (!gph_var_coord(r) || !gph_var_coord(col) || ds_is_numeric(ds_typ[v[2] - 1])) return 0;
            char buf[2100];
            ds_get_str_n(ds_current, static_cast<uint32_t>(v[2]), static_cast<uint32_t>(o), buf, sizeof buf - 1);
            gph_text_at(c, buf, r, col, 0, 0);
            return 1;
        });
        return 1;
    }
    if (tok_abbrev_match(w.c_str(), "vline", 5)) {
        // Kept outside the body so that the line carries on from one observation to the next. A
        // bad point does not reset them: with the second of three points missing, one line joins
        // the first to the third.
        bool have = false;
        int32_t pr = 0, pc = 0;
        *rc = gph_by_obs(ctx, 808, [](int n) { return n == 2; }, false, [&](int64_t o, const int32_t* v) {
            const int32_t r = gph_var_int(v[0], o), col = gph_var_int(v[1], o);
            if (!gph_var_coord(r) || !gph_var_coord(col)) return 0;
            int drawn = 0;
            if (have) {
                gc_line(pc, pr, col, r);
                drawn = 1;
            }
            have = true;
            pr = r;
            pc = col;
            return drawn;
        });
        return 1;
    }
    if (tok_abbrev_match(w.c_str(), "vpoly", 5)) {
        *rc = gph_by_obs(ctx, 809, [](int n) { return n >= 2 && n % 2 == 0; }, false, [&](int64_t o, const int32_t* v) {
            // Declared inside the body, so each observation starts its own path. The path is not
            // closed: 8 variables give 4 points and 3 lines, and a bad pair is bridged.
            int drawn = 0;
            bool have = false;
            int32_t pr = 0, pc = 0;
            for (int i = 0; i < ctx.syn.vl_n; i += 2) {
                const int32_t r = gph_var_int(v[i], o), col = gph_var_int(v[i + 1], o);
                if (!gph_var_coord(r) || !gph_var_coord(col)) continue;
                if (have) {
                    gc_line(pc, pr, col, r);
                    ++drawn;
                }
                have = true;
                pr = r;
                pc = col;
            }
            return drawn;
        });
        return 1;
    }
    if (tok_abbrev_match(w.c_str(), "vseg", 4)) {
        *rc = gph_by_obs(ctx, 810, [](int n) { return n == 4; }, false, [&](int64_t o, const int32_t* v) {
            int32_t q[4];
            // One bad coordinate drops the whole segment.
            for (int i = 0; i < 4; ++i)
                if (!gph_var_coord(q[i] = gph_var_int(v[i], o))) return 0;
            gc_line(q[1], q[0], q[3], q[2]);
            return 1;
        });
        return 1;
    }
    if (tok_abbrev_match(w.c_str(), "vpoint", 6)) {
        int32_t symbol = 1, size = 100;
        bool bad = false;
        *rc = gph_by_obs(ctx, 813, [&](int n) {
            if (n < 2 || n > 4) return false;
            syn_block& sb = ctx.syn;
            // An option is read only when no variable supplies its value. With three variables
            // size() is therefore not consumed, and the leftover check below refuses it.
            if (n <= 3) symbol = syn_opt_int(&sb, "symbol", 2, 1);
            if (n == 2) size = syn_opt_int(&sb, "size", 2, 100);
            bad = syn_opts_leftover(&sb) != 0 || symbol < 0 || symbol > 7 || size < 0 || size > 32000;
            return !bad;
        }, true, [&](int64_t o, const int32_t* v) {
            const int n = ctx.syn.vl_n;
            const int32_t r = gph_var_int(v[0], o), col = gph_var_int(v[1], o);
            if (!gph_var_coord(r) || !gph_var_coord(col)) return 0;
            const int32_t sz = n >= 3 ? gph_var_int(v[2], o) : size;
            const int32_t sym = n == 4 ? gph_var_int(v[3], o) : symbol;
            // A missing size or symbol arrives as -1 and skips the observation, whereas a bad
            // option value refuses the whole subcommand.
            if (sz < 0 || sz > 32000 || sym < 0 || sym > 7) return 0;
            gr_set_shadepattern(c, 99);
            gr_shadechange(c);
            gr_set_symbol(c, static_cast<uint8_t>(sym));
            gc_symbolsize(sz);
            gc_point(col, r);
            return 1;
        });
        return 1;
    }
    return 0;
}

// The subcommand of a plot that is open: 0 or its code.
int32_t gph_draw(cmd_ctx& ctx, const std::string& w)
{
    ginfodf* c = gr_cur_ctx;
    int32_t v[6];
    if (tok_abbrev_match(w.c_str(), "clear", 5)) {
        // The second corner may equal the first but not lie above or left of it; box makes no such
        // demand.
        if (gph_nums(ctx, v, 4) || v[2] < v[0] || v[3] < v[1]) return 803;
        for (int i = 0; i < 4; ++i)
            if (!gph_coord(v[i])) return 803;
        gr_set_shadepattern(c, 100);
        gr_shadechange(c);
        // The area is drawn with pen 0, so the pen in use is saved and put back for the items that
        // follow.
        const int32_t keep = gr7_cur_pen();
        gr7_pen(0);
        gc_area(v[1], v[0], v[3], v[2]);
        gr7_pen(keep);
        return 0;
    }
    if (tok_abbrev_match(w.c_str(), "pen", 3)) {
        if (gph_nums(ctx, v, 1) || v[0] < 0 || v[0] > 9) return 804;
        gr7_pen(v[0]);
        return 0;
    }
    if (tok_abbrev_match(w.c_str(), "text", 4)) return gph_text(ctx);
    if (tok_abbrev_match(w.c_str(), "line", 4)) {
        if (gph_nums(ctx, v, 4)) return 807;
        for (int i = 0; i < 4; ++i)
            if (!gph_coord(v[i])) return 807;
        gc_line(v[1], v[0], v[3], v[2]);
        return 0;
    }
    if (tok_abbrev_match(w.c_str(), "box", 3)) {
        if (gph_nums(ctx, v, 5) || v[4] < 0 || v[4] > 4) return 811;
        for (int i = 0; i < 4; ++i)
            if (!gph_coord(v[i])) return 811;
        gph_fill(c, v[4]);
        gc_area(v[1], v[0], v[3], v[2]);
        return 0;
    }
    if (tok_abbrev_match(w.c_str(), "point", 5)) {
        // Operands are row, column, size and symbol; the size shares the 0 to 32000 coordinate
        // limit.
        if (gph_nums(ctx, v, 4) || !gph_coord(v[0]) || !gph_coord(v[1]) || !gph_coord(v[2]) || v[3] < 0 || v[3] > 7)
            return 812;
        gr_set_shadepattern(c, 99);
        gr_shadechange(c);
        gr_set_symbol(c, static_cast<uint8_t>(v[3]));
        gc_symbolsize(v[2]);
        gc_point(v[1], v[0]);
        return 0;
    }
    if (tok_abbrev_match(w.c_str(), "arc", 3)) {
        if (gph_nums(ctx, v, 6) || (v[4] < v[3] && v[4] > 32767) || !gph_coord(v[0]) || !gph_coord(v[1])) return 814;
        gph_fill(c, v[5]);
        // A full turn is 32767 units, and a larger operand gives a smaller angle, so the end
        // operand is passed first. From 0 to 8192 the slice runs from about 360 to 450 degrees.
        gc_pieslice(v[1], v[0], v[2], 90 + 360.0 * (32767 - v[4]) / 32767, 90 + 360.0 * (32767 - v[3]) / 32767);
        return 0;
    }
    int32_t vrc;
    if (gph_vdraw(ctx, w, &vrc)) return vrc;
    if (tok_abbrev_match(w.c_str(), "font", 4)) {
        if (gph_nums(ctx, v, 2)) return 815;
        gr7_text_size(v[0], v[1]);
        return 0;
    }
    // An unknown word is a failure like any other, so cmd_gph ends the plot for it.
    return 198;
}

}  // namespace

int32_t cmd_gph(cmd_ctx& ctx)
{
    const std::string w = tok_next(&ctx.cur, tok_delims_std);
    // Tested before the check for an open plot, as it is the one subcommand that may run without
    // one.
    if (tok_abbrev_match(w.c_str(), "open", 4)) return gph_open(ctx);
    if (!gr7_plot_is_open() || !gr_cur_ctx) return 801;
    if (tok_abbrev_match(w.c_str(), "close", 5)) return gr7_end_plot(0);
    const int32_t rc = gph_draw(ctx, w);
    // A successful draw still counts as failed if the saving copy could not be written.
    if (rc == 0 && gr_saving_failed == 0 && !gr_mirror_failed(gr_mirror_active)) return 0;
    // A failing subcommand ends the plot; so does a saving copy that could
    // not be written, which is then removed.
    const int32_t end = gr7_end_plot(0);
    // The subcommand's own code wins; the code from ending the plot is returned only when the
    // drawing itself succeeded.
    return rc ? rc : end;
}
