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
#include "core/tokenizer.h"
#include "graph/gr7_box.h"
#include "graph/gr_layer.h"
#include "graph/gr_prim.h"
#include "graph/gr_record.h"
#include "interp/cmd_ctx.h"
#include "interp/exec_ctx.h"
#include "interp/options.h"
#include "interp/syn_cmd_spec.h"
#include "interp/syntax.h"

namespace {

struct gph_state {
    bool open = false;
    int32_t pen = 0;
    double hsize = 570, vsize = 290;
    int fd = -1;
    std::string path;
};
gph_state G;

const uint8_t GPH_FILL[5] = {0, 1, 2, 8, 9};

void gr7_select_pen(int32_t n)
{
    ginfodf* c = gr_cur_ctx;
    G.pen = n;
    if (!c) return;
    gr_set_pen(c, n);
    const winpendf& p = gr_builtin_ctx.out.pens[n];
    const int32_t r = static_cast<int32_t>(p.r), g = static_cast<int32_t>(p.g), b = static_cast<int32_t>(p.b);
    gr_set_linergb(c, r, g, b);
    gr_penchange(c);
    gr_set_shadergb(c, r, g, b);
    gr_shadechange(c);
    gr_set_textrgb(c, r, g, b);
    gr_textchange(c);
}

int32_t gr7_open_plot(double xsize, double ysize)
{
    if (G.open) return 0;
    const winpendf& p0 = gr_builtin_ctx.out.pens[0];
    if (int32_t rc = gr_open_graph(static_cast<int32_t>(p0.r), static_cast<int32_t>(p0.g), static_cast<int32_t>(p0.b),
                                   1, 0, xsize, ysize, ""))
        return rc;
    ginfodf* c = gr_cur_ctx;
    const double g = c->regs.xmetric / (1.02 * 32000), l = -c->regs.ymetric / (1.01 * 23063);
    gr_set_xbeta(c, g);
    gr_set_xalpha(c, 320 * g);
    gr_set_ybeta(c, l);
    gr_set_yalpha(c, -23063 * l);
    gr_set_shadelevel(c, 100);
    gr_shadechange(c);
    G.open = true;
    return 0;
}

// Ends the plot; 693 when its saving copy could not be written (the file is
// then removed).
int32_t gr7_end_plot()
{
    gr_close_current();
    G.open = false;
    int32_t rc = 0;
    if (G.fd >= 0) {
        const bool failed = gr_saving_failed != 0;
        const bool closed = close(G.fd) == 0;
        if (failed || !closed) {
            unlink(G.path.c_str());
            rc = 693;
        }
        G.fd = -1;
        gr_saving_fd = -1;
        gr_saving_failed = 0;
    }
    return rc;
}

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
    static char saving[SYN_USING_MAX];
    saving[0] = 0;
    const int sv = syn_opt_saving(&sb, 3, saving, 1);
    if (int32_t rc = syn_opts_leftover(&sb)) return err_rc(rc);
    if (!ctx.in_program && exec_depth == 0) return err_rc(198);
    if (sv && !G.open) {
        std::string path = saving;
        const size_t slash = path.rfind('/');
        if (path.find('.', slash == std::string::npos ? 0 : slash) == std::string::npos) path += ".gph";
        int flags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;
        if (sv != 2) flags |= O_EXCL;
        const int fd = open(path.c_str(), flags, 0666);
        if (fd < 0) {
            out_set_level(OUT_ERROR);
            if (errno == EEXIST) out_textf("file %s already exists\n", path.c_str());
            else out_textf("file %s could not be opened\n", path.c_str());
            return err_rc(errno == EEXIST ? 602 : 603);
        }
        G.fd = fd;
        G.path = path;
        gr_saving_fd = fd;
        gr_saving_failed = 0;
    }
    if (int32_t rc = gr7_open_plot(xs, ys)) return err_rc(rc);
    gr7_select_pen(1);
    return 0;
}

int32_t gph_text(cmd_ctx& ctx)
{
    int32_t v[4];
    if (gph_nums(ctx, v, 4) || !gph_coord(v[0]) || !gph_coord(v[1])) return 805;
    const char* p = ctx.cur.pos ? ctx.cur.pos : "";
    if (*p == ' ') ++p;
    std::string t(p);
    if (t.size() > 79) t.resize(79);
    while (*ctx.cur.pos) ++ctx.cur.pos;
    ginfodf* c = gr_cur_ctx;
    if (!c) return 0;
    gr_set_textvalign(c, 2);
    if (v[3] == 1) gr_set_texthalign(c, 2);
    else if (v[3] == 0) gr_set_texthalign(c, 1);
    else if (v[3] == -1) gr_set_texthalign(c, 0);
    if (v[2] == 1 || v[2] == 0) {
        gr_set_textangle(c, v[2] ? 900 : 0);
        gr_set_textsize(c, (v[2] ? G.vsize : G.hsize) * 1.2 * c->regs.ysize * 72 / 23063);
    }
    gr_textchange(c);
    gc_text(t.c_str(), v[1], v[0]);
    return 0;
}

void gph_fill(ginfodf* c, int32_t fill)
{
    if (fill >= 0 && fill <= 4) gr_set_shadepattern(c, GPH_FILL[fill]);
    gr_shadechange(c);
}

// The subcommand of a plot that is open: 0 or its code.
int32_t gph_draw(cmd_ctx& ctx, const std::string& w)
{
    ginfodf* c = gr_cur_ctx;
    int32_t v[6];
    if (tok_abbrev_match(w.c_str(), "clear", 5)) {
        if (gph_nums(ctx, v, 4) || v[2] < v[0] || v[3] < v[1]) return 803;
        for (int i = 0; i < 4; ++i)
            if (!gph_coord(v[i])) return 803;
        gr_set_shadepattern(c, 100);
        gr_shadechange(c);
        const int32_t keep = G.pen;
        gr7_select_pen(0);
        gc_area(v[1], v[0], v[3], v[2]);
        gr7_select_pen(keep);
        return 0;
    }
    if (tok_abbrev_match(w.c_str(), "pen", 3)) {
        if (gph_nums(ctx, v, 1) || v[0] < 0 || v[0] > 9) return 804;
        gr7_select_pen(v[0]);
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
        gc_pieslice(v[1], v[0], v[2], 90 + 360.0 * (32767 - v[4]) / 32767, 90 + 360.0 * (32767 - v[3]) / 32767);
        return 0;
    }
    if (tok_abbrev_match(w.c_str(), "font", 4)) {
        if (gph_nums(ctx, v, 2)) return 815;
        G.hsize = v[0];
        G.vsize = v[1];
        return 0;
    }
    return 198;
}

}  // namespace

int32_t cmd_gph(cmd_ctx& ctx)
{
    const std::string w = tok_next(&ctx.cur, tok_delims_std);
    if (tok_abbrev_match(w.c_str(), "open", 4)) return gph_open(ctx);
    if (!G.open || !gr_cur_ctx) return 801;
    if (tok_abbrev_match(w.c_str(), "close", 5)) return gr7_end_plot();
    const int32_t rc = gph_draw(ctx, w);
    if (rc == 0 && gr_saving_failed == 0 && !gr_mirror_failed(gr_mirror_active)) return 0;
    // A failing subcommand ends the plot; so does a saving copy that could
    // not be written, which is then removed.
    const int32_t end = gr7_end_plot();
    return rc ? rc : end;
}
