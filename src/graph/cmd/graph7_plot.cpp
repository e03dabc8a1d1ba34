// plot: a scatter plot of one to three y variables against x drawn in
// characters in the Results, and the range routines the twoway plot shares.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/fmt.h"
#include "core/missing.h"
#include "core/output.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/vlabels.h"
#include "graph/cmd/graph7_cmd.h"
#include "graph/gr_ctx.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/expr/iftest.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"
#include "interp/syntax/tsops.h"

// Makes a range that can be divided by. A minimum still at MV_SYS means no value was seen and
// gives -1..1; a single value is widened by one each way, so 5..5 becomes 4..6.
void gr7_range_fix(double* lo, double* hi)
{
    if (*lo >= MV_SYS) {
        *lo = -1;
        *hi = 1;
    } else if (*lo == *hi) {
        *lo -= 1;
        *hi += 1;
    }
}

// Gives all n variables the widest common range. A variable without values still has its reversed
// start limits, which cannot win either comparison, so it does not disturb the others.
void gr7_range_pool(double* ylo, double* yhi, int n)
{
    double lo = MV_SYS, hi = -MV_SYS;
    for (int i = 0; i < n; ++i) {
        if (ylo[i] < lo) lo = ylo[i];
        if (yhi[i] > hi) hi = yhi[i];
    }
    for (int i = 0; i < n; ++i) {
        ylo[i] = lo;
        yhi[i] = hi;
        gr7_range_fix(&ylo[i], &yhi[i]);
    }
}

void gr7_range_fix_all(double* ylo, double* yhi, int n)
{
    for (int i = 0; i < n; ++i) gr7_range_fix(&ylo[i], &yhi[i]);
}

// Finds the raw ranges in one pass. The x range is already fixed on return, but the y ranges are
// not: a variable without values keeps MV_SYS and -MV_SYS, and the caller must follow with
// gr7_range_pool or gr7_range_fix_all.
int32_t gr7_range_scan(const syn_block* sb, int64_t first, int64_t last, const int32_t* yv, int ny, int32_t xv,
                       double* ylo, double* yhi, double* xlo, double* xhi)
{
    for (int i = 0; i < ny; ++i) {
        ylo[i] = MV_SYS;
        yhi[i] = -MV_SYS;
    }
    *xlo = MV_SYS;
    *xhi = -MV_SYS;
    util_poll_tick();
    if (break_flag) return break_flag;
    const uint32_t X = static_cast<uint32_t>(xv);
    for (int64_t o = first; o <= last; ++o) {
        const double x = ds_get_num(ds_current, X, static_cast<uint32_t>(o));
        if (x >= MV_SYS) continue;
        // The if condition is evaluated only once x is known to be present, which spares the
        // costlier test.
        if (sb->has_if && !util_if_true_in(sb, o)) continue;
        bool any = false;
        for (int i = 0; i < ny; ++i) {
            const double y = ds_get_num(ds_current, static_cast<uint32_t>(yv[i]), static_cast<uint32_t>(o));
            if (y >= MV_SYS) continue;
            any = true;
            if (y < ylo[i]) ylo[i] = y;
            if (y > yhi[i]) yhi[i] = y;
        }
        // An x counts only when some y goes with it; otherwise the axis would stretch to points
        // that are not drawn.
        if (!any) continue;
        if (x < *xlo) *xlo = x;
        if (x > *xhi) *xhi = x;
    }
    gr7_range_fix(xlo, xhi);
    return 0;
}

std::string gr7_var_label(int32_t v, int width)
{
    char buf[DS_VARLABEL_BYTES + 1];
    ds_get_varlabel_n(static_cast<uint32_t>(v), buf, sizeof buf);
    // An unlabelled variable shows its name instead. Names lie in slots of DS_NAME_SIZE bytes and
    // v counts from one, hence v - 1.
    std::string t = buf[0] ? buf : ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE;
    if (static_cast<int>(t.size()) > width) t.resize(static_cast<size_t>(width));
    return t;
}

namespace {

// The character of a cell is itself the counter. One point is *, two to nine are digits, ten is 0,
// eleven is A and thirty-six is Z, where it stays for any further points.
char plot_next_count(char c)
{
    if (c == ' ') return '*';
    if (c == '*') return '2';
    if (c >= '2' && c <= '8') return static_cast<char>(c + 1);
    if (c == '9') return '0';
    if (c == '0') return 'A';
    if (c >= 'A' && c < 'Z') return static_cast<char>(c + 1);
    return c;
}

std::string plot_num(double v)
{
    char buf[64];
    fmt_to_str_n(buf, sizeof buf, "%8.0g", v);
    return buf;
}

void plot_line(std::string s)
{
    while (!s.empty() && s.back() == ' ') s.pop_back();
    s += '\n';
    out_text(s.c_str());
}

}  // namespace

// The plot is built in a character grid and then printed from the top. Points go in first, guide
// lines fill only blank cells, and text is written last, so a break while reading the data leaves
// no half plot.
int32_t gr7_char_plot(cmd_ctx& ctx)
{
    syn_block& sb = ctx.syn;
    static constexpr syn_cmd_spec spec{.tsops = 0, .factor_vars = 3, .varlist = SYN_REQUIRED, .weights = SYN_REFUSED,
                                       .using_file = SYN_REFUSED, .exp = SYN_REFUSED, .options = SYN_OPTIONAL};
    if (int32_t rc = syn_parse_as(&ctx.cur, &sb, spec)) return rc;
    for (int i = 0; i < sb.vl_n; ++i) {
        const syn_tsop* op = syn_var_tsop(&sb, i);
        if (op && !syn_tsop_empty(op)) {
            out_set_level(OUT_ERROR);
            out_text("time-series operators not allowed\n");
            return 101;
        }
    }
    out_text("\n");
    // The last variable is x; the ones before it are the y variables.
    const int ny = sb.vl_n - 1;
    if (ny < 1) return err_rc(102);
    if (ny > 3) return err_rc(103);
    const int32_t columns = syn_opt_int(&sb, "columns", 1, 75);
    if (int32_t rc = syn_check_range("columns", columns, 30, 133)) return rc;
    const int32_t lines = syn_opt_int(&sb, "lines", 1, 23);
    if (int32_t rc = syn_check_range("lines", lines, 13, 83)) return rc;
    const int32_t vlines = syn_opt_int(&sb, "vlines", 2, 0);
    if (int32_t rc = syn_check_range("vlines", vlines, 0, columns)) return rc;
    const int32_t hlines = syn_opt_int(&sb, "hlines", 2, 0);
    if (int32_t rc = syn_check_range("hlines", hlines, 0, lines - 3)) return rc;
    const bool rescale = syn_opt_onoff(&sb, "rescale", 1, 0) == 1;
    const bool encode = syn_opt_onoff(&sb, "encode", 1, 0) == 1;
    if (int32_t rc = syn_opts_leftover(&sb)) return rc;

    const int32_t* yv = sb.vl_vr;
    const int32_t xv = sb.vl_vr[ny];
    double ylo[3], yhi[3], xlo, xhi;
    if (int32_t rc = gr7_range_scan(&sb, sb.in_first, sb.in_last, yv, ny, xv, ylo, yhi, &xlo, &xhi)) return rc;
    // A common scale is used unless rescale is given; only then can the margin show one pair of
    // limits for all the y variables.
    const bool shared = ny == 1 || !rescale;
    if (shared) gr7_range_pool(ylo, yhi, ny);
    else gr7_range_fix_all(ylo, yhi, ny);

    // Eleven columns go to the left margin. The defaults of 75 columns and 23 lines give 21 rows,
    // g = 64 and a row width of 76.
    const int rows = lines - 2, g = columns - 11, width = columns + 1;
    std::vector<char> grid(static_cast<size_t>(rows) * static_cast<size_t>(width), ' ');
    auto cell = [&](int r, int c) -> char& { return grid[static_cast<size_t>(r) * static_cast<size_t>(width) + static_cast<size_t>(c)]; };
    double ay[3], by[3], ax, bx;
    // Row 0 is the bottom. Values are mapped to 0..lines - 4, so with 23 lines they use rows 0 to
    // 19 and row 20 stays free at the top.
    for (int i = 0; i < ny; ++i) gr_linmap(ylo[i], yhi[i], 0, lines - 4, &ay[i], &by[i]);
    gr_linmap(xlo, xhi, 0, g, &ax, &bx);

    const uint32_t X = static_cast<uint32_t>(xv);
    for (int64_t o = sb.in_first; o <= sb.in_last; ++o) {
        if (++poll_counter >= poll_every_fast) util_poll_events();
        if (break_flag) return break_flag;
        const double x = ds_get_num(ds_current, X, static_cast<uint32_t>(o));
        if (x >= MV_SYS) continue;
        if (sb.has_if && !util_if_true_in(&sb, o)) continue;
        const int c = static_cast<int>(ax * x + bx);
        for (int i = 0; i < ny; ++i) {
            const double y = ds_get_num(ds_current, static_cast<uint32_t>(yv[i]), static_cast<uint32_t>(o));
            if (y >= MV_SYS) continue;
            const int r = static_cast<int>(ay[i] * y + by[i]);
            // Values of y outside the scale of another variable cannot
            // occur: every scale covers its own variable's values.
            if (r < 0 || r >= rows || c < 0 || c > g) continue;
            char& ch = cell(r, c);
            if (ny > 1) {
                const char letter = static_cast<char>('A' + i);
                // A cell keeps its letter while one variable alone falls on it. A second variable
                // turns it into *, and it then stays *, since that is neither blank nor a letter.
                ch = ch == ' ' || ch == letter ? letter : '*';
            } else if (encode) {
                ch = plot_next_count(ch);
            } else {
                ch = '*';
            }
        }
    }
    // Lines fall on every hlines-th row counted from the bottom: with 5 and 23 lines, rows 4, 9,
    // 14 and 19. Only blank cells are changed, so points stay visible.
    if (hlines > 0)
        for (int r = hlines - 1; r <= lines - 3; r += hlines)
            for (int c = 0; c < g; ++c)
                if (cell(r, c) == ' ') cell(r, c) = '-';
    // This must come after the horizontal lines. No point is drawn as a hyphen, so one found here
    // is a horizontal line and the crossing becomes +.
    if (vlines > 0)
        for (int c = vlines; c <= g; c += vlines)
            for (int r = 0; r < rows; ++r) {
                char& ch = cell(r, c);
                if (ch == '-') ch = '+';
                else if (ch == ' ') ch = '|';
            }

    std::string title;
    int skip = 0;
    if (ny == 1) {
        title = gr7_var_label(yv[0], lines - 4);
        // The y title runs down the margin, one character a row, in the rows between the top and
        // bottom ones. With 19 such rows and 9 characters, it starts after 5.
        skip = (lines - 4 - static_cast<int>(title.size())) / 2;
    }
    int side = 0;  // rows of the left margin written so far
    for (int r = rows - 1; r >= 0; --r) {
        if (break_flag) return break_flag;
        std::string s;
        if (r == rows - 1 || r == 0) {
            // With separate scales no single number fits the margin, so it is left blank at the
            // same width.
            s = shared ? plot_num(r == 0 ? ylo[0] : yhi[0]) + " " : std::string(9, ' ');
            s += "+ ";
        } else {
            // The position counts inner rows from the top; outside the title it is negative or
            // past the end, and the margin is blank.
            const int k = side++ - skip;
            if (k >= 0 && k < static_cast<int>(title.size())) {
                s = "    ";
                s += title[static_cast<size_t>(k)];
                s += "    ";
            } else {
                s = std::string(9, ' ');
            }
            s += "| ";
        }
        s.append(&cell(r, 0), static_cast<size_t>(width));
        plot_line(s);
    }
    // The ten blanks and the first + take up the eleven margin columns, so the dashes start under
    // grid column 0 and the closing + stands under column g.
    plot_line(std::string(10, ' ') + "+" + std::string(static_cast<size_t>(g), '-') + "+");
    std::string xt = gr7_var_label(xv, 40);
    // When the label leaves no room between the two limits, the name replaces it: 60 columns and a
    // label of 40 leave -6.
    if (columns - static_cast<int>(xt.size()) - 26 <= 1) xt = ds_nam + static_cast<size_t>(xv - 1) * DS_NAME_SIZE;
    // Space left over is split evenly around the title: 75 columns and 30 characters leave 19, so
    // 9 blanks go on each side.
    const int t = columns - static_cast<int>(xt.size()) - 26;
    const std::string pad(static_cast<size_t>(t > 0 ? t / 2 : 0), ' ');
    plot_line(std::string(9, ' ') + plot_num(xlo) + pad + xt + pad + plot_num(xhi));
    out_text("\n");
    return 0;
}
