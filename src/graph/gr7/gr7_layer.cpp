/*
 * Draws old-style plots by turning row and column calls into calls on the current graph context,
 * which take the column as x first. An optional gr7_saving_begin stages an output file,
 * gr7_begin_plot opens the page and sets its scales, the drawing calls follow, and gr7_end_plot
 * closes the page and commits or abandons the file. S7 carries the open flag, current pen and
 * staged file between these calls. The saving descriptor and failure flag are also shared with the
 * recording code through globals.
 */
#include "graph/gr7/gr7_layer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "core/events.h"
#include "core/file_door.h"
#include "core/file_stage.h"
#include "core/output.h"
#include "graph/text/text_stroke.h"
#include "graph/record/rec_layer.h"
#include "graph/devices/gdev_linesty.h"
#include "graph/record/rec_prim.h"
#include "graph/record/rec_record.h"

namespace {

struct gr7_state {
    bool open = false;
    int32_t pen = 0;
    // Copy of the descriptor owned by saving, -1 when nothing is being saved; it is set and
    // cleared together with gr_saving_fd.
    int fd = -1;
    file_stage saving;  // the saving() file, in place once complete
    std::string path;
};
gr7_state S7;

const uint8_t GR7_FILL[5] = {0, 1, 2, 8, 9};

void gr7_fill(ginfodf* c, int32_t shading)
{
    // Shading 3 selects pattern 8; a value outside 0 to 4 keeps the pattern already set.
    if (shading >= 0 && shading <= 4) gr_set_shadepattern(c, GR7_FILL[shading]);
    gr_shadechange(c);
}

void gr7_saving_drop()
{
    S7.saving.abandon();
    S7.fd = -1;
    gr_saving_fd = -1;
    gr_saving_failed = 0;
}

}  // namespace

bool gr7_plot_is_open() { return S7.open; }
bool gr7_saving_active() { return S7.fd >= 0; }

int32_t gr7_saving_begin(const std::string& path, bool replace)
{
    // Comes before the checks, so even a refused request discards a save left unfinished.
    gr7_saving_drop();
    const std::string file = file_local_name(path);
    struct stat st;
    if (!replace && stat(file.c_str(), &st) == 0) {
        out_set_level(OUT_ERROR);
        out_textf("file %s already exists\n", path.c_str());
        return 602;
    }
    file_dest dest;
    const int found = file_dest_find(file.c_str(), &dest);
    if (found == 0 && dest.is_dir) {
        out_set_level(OUT_ERROR);
        out_textf("file %s is a directory\n", path.c_str());
        return 603;
    }
    // The open is tried only once the destination was resolved. errno is read straight after,
    // before the message calls can change it.
    if (found != 0 || S7.saving.open(dest) != 0) {
        // A Break while the open waited (a FIFO without a reader).
        if (errno == EINTR && break_flag) return 1;
        out_set_level(OUT_ERROR);
        out_textf("file %s could not be opened\n", path.c_str());
        return 603;
    }
    const int fd = S7.saving.fd();
    S7.fd = fd;
    S7.path = path;
    gr_saving_fd = fd;
    gr_saving_failed = 0;
    return 0;
}

int32_t gr7_begin_plot(int* was_open, double xsize, double ysize)
{
    if (was_open) *was_open = S7.open ? 1 : 0;
    // A nested call leaves the page, pen and character size of the open plot alone.
    if (S7.open) return 0;
    // The pens are those of the settings the graph is about to be drawn
    // with: loaded first, so that the background is pen 0's.
    gr_dev_setup(&gr_builtin_ctx, GR_TARGET_SCREEN);
    const winpendf& p0 = gr_builtin_ctx.out.pens[0];
    if (int32_t rc = gr_open_graph(static_cast<int32_t>(p0.r), static_cast<int32_t>(p0.g), static_cast<int32_t>(p0.b),
                                   1, 0, xsize, ysize, ""))
        return rc;
    ginfodf* c = gr_cur_ctx;
    // The scales leave margins: columns map to 320g up to 32320g out of 32640g, about 1% on each
    // side. l is negative, so row 23063 lands at 0 and row 0 near the top.
    const double g = c->regs.xmetric / (1.02 * 32000), l = -c->regs.ymetric / (1.01 * 23063);
    gr_set_xbeta(c, g);
    gr_set_xalpha(c, 320 * g);
    gr_set_ybeta(c, l);
    gr_set_yalpha(c, -23063 * l);
    gr_set_shadelevel(c, 100);
    gr_shadechange(c);
    gr7_char_h = 570;
    gr7_char_w = 290;
    S7.open = true;
    gr7_pen(1);
    return 0;
}

int32_t gr7_end_plot(int keep, int failed)
{
    if (keep) return 0;
    // The graph is closed before the failure flag is read, so a write failure recorded during
    // closing still counts.
    if (S7.open) gr_close_current();
    S7.open = false;
    // Reached even if the page never opened, so a staged file is still dealt with when
    // gr7_begin_plot failed.
    if (S7.fd < 0) return 0;
    const bool write_failed = gr_saving_failed != 0;
    const bool broken = gr_saving_failed == 2;
    const bool closed = S7.saving.close_fd() == 0;
    S7.fd = -1;
    gr_saving_fd = -1;
    gr_saving_failed = 0;
    int32_t rc = 0;
    // The tests run in order and commit comes last, so a failed plot, write or close never
    // replaces the destination.
    if (failed || write_failed || !closed || S7.saving.commit(file_user_mode(0)) != 0) {
        S7.saving.abandon();
        // A caller that reported failure gets 0 back; otherwise a flag of 2 gives 1 and other
        // failures give 693.
        if (!failed) rc = broken ? 1 : 693;
    }
    return rc;
}

void gr7_pen(int32_t n)
{
    ginfodf* c = gr_cur_ctx;
    if (n < 0 || n > 9) n = 1;
    // Recorded before the context test, so gr7_cur_pen answers even with no graph current.
    S7.pen = n;
    if (!c) return;
    gr_set_pen(c, n);
    // Old-style plots draw with their context's pens.
    const winpendf& p = c->out.pens[n];
    // Lines, fills and text all take the pen's colour, each followed by its own change call.
    const int32_t r = static_cast<int32_t>(p.r), g = static_cast<int32_t>(p.g), b = static_cast<int32_t>(p.b);
    gr_set_linergb(c, r, g, b);
    gr_penchange(c);
    gr_set_shadergb(c, r, g, b);
    gr_shadechange(c);
    gr_set_textrgb(c, r, g, b);
    gr_textchange(c);
}

int32_t gr7_cur_pen() { return S7.pen; }

void gr7_line(int32_t r1, int32_t c1, int32_t r2, int32_t c2) { gc_line(c1, r1, c2, r2); }

void gr7_box_fill(int32_t r1, int32_t c1, int32_t r2, int32_t c2, int32_t shading)
{
    ginfodf* c = gr_cur_ctx;
    if (!c) return;
    gr7_fill(c, shading);
    gc_area(c1, r1, c2, r2);
}

void gr7_clear_box(int32_t r1, int32_t c1, int32_t r2, int32_t c2)
{
    ginfodf* c = gr_cur_ctx;
    if (!c) return;
    gr_set_shadepattern(c, 100);
    gr_shadechange(c);
    // Clearing means filling in pen 0's colour. The caller's pen is saved first because gr7_pen
    // overwrites S7.pen; the fill pattern stays at 100 afterwards.
    const int32_t keep = S7.pen;
    gr7_pen(0);
    gc_area(c1, r1, c2, r2);
    gr7_pen(keep);
}

void gr7_marker(int32_t r, int32_t col, int32_t size, int32_t symbol)
{
    ginfodf* c = gr_cur_ctx;
    // The range test also protects the cast below, where 256 would wrap to symbol 0.
    if (!c || symbol < 0 || symbol > 7) return;
    gr_set_shadepattern(c, 99);
    gr_shadechange(c);
    gr_set_symbol(c, static_cast<uint8_t>(symbol));
    gc_symbolsize(size);
    gc_point(col, r);
}

void gr7_text_size(int32_t height, int32_t width)
{
    // Zero and negative sizes become 1, so the text size computed in gr7_text stays above zero for
    // a page of positive height.
    gr7_char_h = height > 0 ? height : 1;
    gr7_char_w = width > 0 ? width : 1;
}

void gr7_text(const char* text, int32_t r, int32_t col, int rotation, int alignment)
{
    ginfodf* c = gr_cur_ctx;
    if (!c) return;
    if (!rotation) {
        // The baseline sits 0.215 of the text height above a slot's bottom,
        // less than the descenders of the usual faces take (up to a quarter
        // of the font size, 1.212 text heights in rows): a text on the
        // page's bottom row is raised so that its descenders stay inside.
        const int32_t low = 23063 - static_cast<int32_t>(gr7_char_h * 0.315 + 0.5);
        if (r > low) r = low;
    }
    gr_set_textvalign(c, 2);
    // Maps right, centre and left (1, 0, -1) to 2, 1 and 0.
    gr_set_texthalign(c, alignment == 1 ? 2 : alignment == 0 ? 1 : 0);
    gr_set_textangle(c, rotation ? 900 : 0);
    // Converts rows to points: height 570 on a page 4 inches high gives 570 * 1.2 * 4 * 72 /
    // 23063, about 8.5.
    gr_set_textsize(c, (rotation ? gr7_char_w : gr7_char_h) * 1.2 * c->regs.ysize * 72 / 23063);
    gr_textchange(c);
    gc_text(text, col, r);
}

void gr7_pie_slice(int32_t r, int32_t col, int32_t radius, int32_t start, int32_t end, int32_t shading)
{
    ginfodf* c = gr_cur_ctx;
    if (!c) return;
    gr7_fill(c, shading);
    // Clockwise fractions from the top become counterclockwise degrees, so start and end swap
    // places. A slice from 0 to 8192 runs from about 360 to 450 degrees, the upper right quarter.
    gc_pieslice(col, r, radius, 90 + 360.0 * (32767 - end) / 32767, 90 + 360.0 * (32767 - start) / 32767);
}

void gr7_polyline(const int32_t* rows, const int32_t* cols, int n, const char* pattern)
{
    if (n < 2 || !gr_cur_ctx) return;
    // A null, empty or "l" pattern takes the solid path, drawn as n - 1 separate segments.
    if (!pattern || !*pattern || strcmp(pattern, "l") == 0) {
        for (int i = 1; i < n; ++i) gc_line(cols[i - 1], rows[i - 1], cols[i], rows[i]);
        return;
    }
    lstrackdf t;
    gr_lstrack_init_gr7(&t, pattern);
    // The tracker takes row before column, unlike gc_line, and receives every point including the
    // first between its init and end calls.
    for (int i = 0; i < n; ++i) gr_lstrack_to(&t, rows[i], cols[i]);
    gr_lstrack_end(&t);
}
