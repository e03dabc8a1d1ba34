/*
 * Keeps the graph contexts and carries out whole-context work for them: start-up, lookup, draw
 * begin and end, window calls, output settings and colour conversion. With no window layer,
 * lookups settle on gr_builtin_ctx; otherwise ctx_owned holds the contexts made here, while
 * searches walk the list the windows supply. A context is initialised before use, and
 * gr_ctx_begin_draw and gr_ctx_end_draw bracket each drawing through the complete flag. The later
 * functions turn registers, schemes and fonts into values that devices and exports draw with,
 * either in a context's own out or in a separate gipendf.
 */
#include "graph/gr_ctx.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "core/startup.h"
#include "core/strutil.h"
#include "graph/devices/gdev_view.h"
#include "graph/devices/gdev_window.h"
#include "graph/record/rec_layer.h"
#include "graph/gr_settings.h"
#include "unicode/loc_tables.h"

ginfodf gr_builtin_ctx;

namespace {

// Kind last asked of gr_ctx_new while there are no windows; gr_find_graph matches against this
// rather than the built-in context's gkind.
int ctx_builtin_kind = 2;

// With graph windows, every context but the built-in one: made by
// gr_ctx_new, freed by gr_ctx_free when its window lets it go. The record
// files of those still open when the program ends go with the session's
// other temporary files, before its lock (temp_session_lock_drop).
struct ctx_deleter {
    // Runs both when gr_ctx_free erases an entry and when ctx_owned itself is destroyed, so the
    // stream is closed on either path.
    void operator()(ginfodf* c) const
    {
        gr_rec_close(&c->stream);
        delete c;
    }
};
// Holding pointers rather than contexts keeps each address fixed while the vector grows. That
// matters because screendata points back at its own context and the windows deal in raw pointers.
std::vector<std::unique_ptr<ginfodf, ctx_deleter>> ctx_owned;

// The contexts of the windows' views, the most recently selected first.
std::vector<ginfodf*> ctx_views()
{
    std::vector<ginfodf*> v(64);
    // graph_list returns the full count, which may exceed the capacity it was given. With 70 views
    // the first call returns 70 against 64 slots, the vector grows to 70 and the list is asked for
    // again.
    for (;;) {
        const int n = gw_window.graph_list(v.data(), static_cast<int>(v.size()));
        if (n <= static_cast<int>(v.size())) {
            // A negative count is taken as an empty list, since converting it to size_t would ask
            // for a huge vector.
            v.resize(static_cast<size_t>(std::max(n, 0)));
            return v;
        }
        v.resize(static_cast<size_t>(n));
    }
}

// The Symbol font's codes 0x20 to 0xFF in Unicode, as the font's standard
// encoding maps them; 0 where a code has no character. Where that encoding
// allows two characters (0x44, 0x57, 0x6D) the Greek letter is taken. The
// serif forms 0xD2 to 0xD4 take the ordinary registered, copyright and trade
// mark signs, which every face has and which the {&reg}, {&copy} and
// {&trade} entities write as these codes; the sans forms 0xE2 to 0xE4 keep
// their own private-use characters.
constexpr std::array<uint16_t, 224> ctx_symbol_std = {
    0x0020, 0x0021, 0x2200, 0x0023, 0x2203, 0x0025, 0x0026, 0x220B, 0x0028, 0x0029, 0x2217, 0x002B, 0x002C,
    0x2212, 0x002E, 0x002F, 0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039,
    0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    // 0x40
    0x2245, 0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393, 0x0397, 0x0399, 0x03D1, 0x039A, 0x039B,
    0x039C, 0x039D, 0x039F, 0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9, 0x039E, 0x03A8,
    0x0396, 0x005B, 0x2234, 0x005D, 0x22A5, 0x005F,
    // 0x60
    0xF8E5, 0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3, 0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB,
    0x03BC, 0x03BD, 0x03BF, 0x03C0, 0x03B8, 0x03C1, 0x03C3, 0x03C4, 0x03C5, 0x03D6, 0x03C9, 0x03BE, 0x03C8,
    0x03B6, 0x007B, 0x007C, 0x007D, 0x223C, 0,
    // 0x80 to 0x9F: no characters
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 0xA0
    0x20AC, 0x03D2, 0x2032, 0x2264, 0x2044, 0x221E, 0x0192, 0x2663, 0x2666, 0x2665, 0x2660, 0x2194, 0x2190,
    0x2191, 0x2192, 0x2193, 0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022, 0x00F7, 0x2260,
    0x2261, 0x2248, 0x2026, 0xF8E6, 0xF8E7, 0x21B5,
    // 0xC0
    0x2135, 0x2111, 0x211C, 0x2118, 0x2297, 0x2295, 0x2205, 0x2229, 0x222A, 0x2283, 0x2287, 0x2284, 0x2282,
    0x2286, 0x2208, 0x2209, 0x2220, 0x2207, 0x00AE, 0x00A9, 0x2122, 0x220F, 0x221A, 0x22C5, 0x00AC, 0x2227,
    0x2228, 0x21D4, 0x21D0, 0x21D1, 0x21D2, 0x21D3,
    // 0xE0 (0xF0 has no character)
    0x25CA, 0x2329, 0xF8E8, 0xF8E9, 0xF8EA, 0x2211, 0xF8EB, 0xF8EC, 0xF8ED, 0xF8EE, 0xF8EF, 0xF8F0, 0xF8F1,
    0xF8F2, 0xF8F3, 0xF8F4, 0, 0x232A, 0x222B, 0x2320, 0xF8F5, 0x2321, 0xF8F6, 0xF8F7, 0xF8F8, 0xF8F9,
    0xF8FA, 0xF8FB, 0xF8FC, 0xF8FD, 0xF8FE, 0,
};

// The Mac OS Symbol character set differs from the standard encoding at
// these codes: its own choices for the contains sign, the lozenge and the
// angle brackets, the bracket pieces Unicode now has, and the Apple logo at
// 0xF0. Its 0xE2 to 0xE4 are two-character sequences, which one code unit
// cannot hold: those codes stand for themselves, as undefined codes do.
struct ctx_symbol_diff {
    uint8_t code;
    uint16_t u;
};
constexpr ctx_symbol_diff ctx_symbol_mac_diff[] = {
    {0x27, 0x220D}, {0xBE, 0x23AF}, {0xE0, 0x22C4}, {0xE1, 0x3008}, {0xE2, 0}, {0xE3, 0}, {0xE4, 0},
    {0xE6, 0x239B}, {0xE7, 0x239C}, {0xE8, 0x239D}, {0xE9, 0x23A1}, {0xEA, 0x23A2}, {0xEB, 0x23A3},
    {0xEC, 0x23A7}, {0xED, 0x23A8}, {0xEE, 0x23A9}, {0xEF, 0x23AA}, {0xF0, 0xF8FF}, {0xF1, 0x3009},
    {0xF4, 0x23AE}, {0xF6, 0x239E}, {0xF7, 0x239F}, {0xF8, 0x23A0}, {0xF9, 0x23A4}, {0xFA, 0x23A5},
    {0xFB, 0x23A6}, {0xFC, 0x23AB}, {0xFD, 0x23AC}, {0xFE, 0x23AD},
};

// Applies the differences at compile time. Each code must be 0x20 or more, because the table
// starts there: 0x27 lands in slot 7. A smaller code would index outside the array and fail to
// compile.
constexpr std::array<uint16_t, 224> ctx_symbol_mac_make()
{
    std::array<uint16_t, 224> t = ctx_symbol_std;
    for (const ctx_symbol_diff& d : ctx_symbol_mac_diff) t[d.code - 0x20] = d.u;
    return t;
}
constexpr std::array<uint16_t, 224> ctx_symbol_mac = ctx_symbol_mac_make();

// Copies a face name cut to PATH_MAX_ORVEL - 1 bytes and always terminated; dst must hold
// PATH_MAX_ORVEL bytes.
void ctx_copy_face(char* dst, const char* src)
{
    const size_t n = strnlen(src, PATH_MAX_ORVEL - 1);
    memcpy(dst, src, n);
    dst[n] = 0;
}

}  // namespace

// ---- Registry -----------------------------------------------------------------------------

namespace {
bool ctx_has_view(ginfodf* c)
{
    for (ginfodf* v : ctx_views())
        if (v == c) return true;
    return false;
}
}  // namespace

// Resets state but leaves regs, opt, out and the stream as they stand, so the colours cached here
// come from whatever the registers hold at the call. The kind goes back to 2, which is why
// gr_ctx_new sets its own kind afterwards.
void gr_ctx_init(ginfodf* c)
{
    c->gkind = 2;
    c->complete = 0;
    c->gtype = 0;
    c->nofocus = c->fixed_size = c->noinval = c->creating = 0;
    c->down_pt[0] = c->down_pt[1] = -1;
    c->grab_pt[0] = c->grab_pt[1] = -1;
    c->gdi_text[0] = 0;
    gr_ctx_set_colors(c);
    c->name[0] = 0;
    c->screendev = gr_screen_device;
    // The context is its own device data, so a ginfodf copied by value would still draw on the one
    // it was copied from.
    c->screendata = c;
    c->device = {};
    c->winno = -1;
    gr_ed_reset(c);
    gr_sem_reset(&c->sem);
    c->editor_on = 0;
    c->busy_timer = 0;
    c->busy_ticks = 0;
    c->shift_timer = c->click_pending = c->mouse_down = c->shift_tick = 0;
    c->grid_drag = 0;
    for (double& v : c->drag_rect) v = 0;
    for (int16_t& v : c->grid_cell) v = -1;
    c->last_pt[0] = c->last_pt[1] = 0;
}

void gr_init()
{
    gr_ctx_init(&gr_builtin_ctx);
    gr_ctx_set_name(&gr_builtin_ctx, "Graph");
}

ginfodf* gr_ctx_new(int kind)
{
    // Without windows no context is made: every new graph reuses the built-in one, which is not
    // reset here.
    if (!gw_has_windows()) {
        ctx_builtin_kind = kind;
        return &gr_builtin_ctx;
    }
    std::unique_ptr<ginfodf, ctx_deleter> owned(new ginfodf);
    ginfodf* c = owned.get();
    gr_ctx_init(c);
    c->gkind = static_cast<uint8_t>(kind);
    // One above every context alive, so that no two windows' record files
    // share a name.
    int32_t top = 0;
    for (const auto& o : ctx_owned) top = std::max(top, o->winno);
    // With contexts 1 and 3 alive the new one gets 4; the gap at 2 is not filled. With none alive
    // it gets 1, and the built-in context keeps -1.
    c->winno = top + 1;
    ctx_owned.push_back(std::move(owned));
    return c;
}

// With windows the count may be larger than cap, so a caller compares the two before reading out.
// Without windows the count is 1 even when cap is 0 and nothing was written.
int gr_ctx_list(ginfodf** out, int cap)
{
    if (!gw_has_windows()) {
        if (cap > 0) out[0] = &gr_builtin_ctx;
        return 1;
    }
    return gw_window.graph_list(out, cap);
}

ginfodf* gr_cur_graph(int kind)
{
    // The kind is ignored here, unlike in gr_find_graph, which can fail on the kind even without
    // windows.
    if (!gw_has_windows()) return &gr_builtin_ctx;
    for (ginfodf* c : ctx_views())
        if (kind == 1 || c->gkind == kind) return c;
    return nullptr;
}

// Never returns null: when no view has the kind, the built-in context stands in, even with
// windows.
ginfodf* gr_rec_current(int kind)
{
    ginfodf* c = gr_cur_graph(kind);
    return c ? c : &gr_builtin_ctx;
}

ginfodf* gr_find_graph(const char* name, int kind)
{
    // A null name is searched as the empty name and so matches an unnamed graph. Of several
    // matches the most recently selected wins, by the order of ctx_views.
    const char* n = name ? name : "";
    if (!gw_has_windows()) {
        if ((kind == 1 || kind == ctx_builtin_kind) && strcmp(gr_builtin_ctx.name, n) == 0) return &gr_builtin_ctx;
        return nullptr;
    }
    for (ginfodf* c : ctx_views())
        if ((kind == 1 || c->gkind == kind) && strcmp(c->name, n) == 0) return c;
    return nullptr;
}

void gr_rename_graph(const char* oldname, const char* newname, int kind)
{
    ginfodf* c = gr_find_graph(oldname, kind);
    if (!c) return;
    gr_ctx_set_name(c, newname);
    char title[PATH_MAX_ORVEL];
    gr_ctx_set_title(c, gr_window_title(c, title, c->name));
}

void gr_close_graph(const char* name, int kind)
{
    // Without windows there is nothing to close: the built-in context lives
    // on.
    if (!gw_has_windows() || !gw_window.graph_close) return;
    if (!name || strcmp(name, "_all") == 0) {
        // Each close takes the view out of the list; a graph whose window
        // keeps it (still drawing) ends the walk rather than spinning on it.
        ginfodf* last = nullptr;
        while (ginfodf* c = gr_cur_graph(kind)) {
            if (c == last) break;
            // Only the address is kept for the comparison; the context may be gone after
            // graph_close, so last must not be dereferenced.
            last = c;
            gw_window.graph_close(c);
        }
        return;
    }
    // An empty name means the current graph of the kind, whereas a null name was already handled
    // above as all graphs.
    ginfodf* c = *name ? gr_find_graph(name, kind) : gr_cur_graph(kind);
    if (c) gw_window.graph_close(c);
}

// Releases a context in a fixed order: record stream, window side, the current-context pointer,
// then the memory. The built-in context goes through the first steps but is never deleted, and c
// must not be used afterwards if it came from gr_ctx_new.
void gr_ctx_free(ginfodf* c)
{
    if (!c) return;
    gr_rec_close(&c->stream);
    if (gw_has_windows() && gw_window.graph_destroy) gw_window.graph_destroy(c);
    c->gkind = 2;
    // Cleared before the erase below, which would otherwise leave gr_cur_ctx pointing at freed
    // memory.
    if (gr_cur_ctx == c) gr_cur_ctx = nullptr;
    if (c == &gr_builtin_ctx) return;
    for (auto it = ctx_owned.begin(); it != ctx_owned.end(); ++it)
        if (it->get() == c) {
            ctx_owned.erase(it);
            // The erase invalidates the iterator, so the loop must stop here.
            break;
        }
}

int gr_sem_open() { return 0; }
int gr_ctx_has_name(const ginfodf* c) { return c->name[0] != 0; }

void gr_ctx_set_name(ginfodf* c, const char* name)
{
    strncpy(c->name, name ? name : "", GR_NAME_BYTES - 1);
    // strncpy writes no terminator when it cuts, so the last byte is set by hand: a 200-byte name
    // keeps its first 128 bytes.
    c->name[GR_NAME_BYTES - 1] = 0;
}

char* gr_window_title(const ginfodf* c, char* buf, const char* name)
{
    const char* key = c->gkind == 3 ? "LBL_WINDOW_SEM_BUILDER" : "LBL_WINDOW_GRAPH";
    const char* label = loc_ui_ex(0, key);
    // A lookup that gives back the key itself counts as untranslated, and the English label is
    // used instead.
    if (!label || strcmp(label, key) == 0) label = c->gkind == 3 ? "SEM Builder" : "Graph";
    snprintf(buf, PATH_MAX_ORVEL, "%s", label);
    if (name && *name) {
        strcat(buf, " \xe2\x80\x94 ");
        strncat(buf, name, GR_NAME_BYTES - 1);
    }
    return buf;
}

// Marks the context incomplete and sets its device rectangle, first to the whole metric area, then
// to the view's bounds if it has a view. The window must be shown before the bounds are read,
// since showing it may create the view.
void gr_ctx_begin_draw(ginfodf* c)
{
    c->complete = 0;
    c->unshown = 0;
    c->devrect = {0, 0, static_cast<int16_t>(c->regs.ymetric), static_cast<int16_t>(c->regs.xmetric)};
    if (!gw_has_windows() || c == &gr_builtin_ctx) return;
    // The graph's size heads the screen caches: the view keeps its aspect.
    c->cache.width = c->opt.xsize > 0 ? c->opt.xsize : c->regs.xsize;
    // A size in the operands takes precedence over the registers' size; zero or less there means
    // the registers decide.
    c->cache.height = c->opt.ysize > 0 ? c->opt.ysize : c->regs.ysize;
    gr_ctx_show_window(c, true);
    gw_set_busy_cursor(1);
    if (gw_view* v = gw_view_of(c)) {
        double l, t, r, b;
        v->bounds(&l, &t, &r, &b);
        // bounds gives left, top, right, bottom, but gr_rect is stored top, left, bottom, right,
        // hence the changed order.
        c->devrect = {static_cast<int16_t>(t), static_cast<int16_t>(l), static_cast<int16_t>(b), static_cast<int16_t>(r)};
    }
}

void gr_ctx_end_draw(ginfodf* c)
{
    // A second end without a new begin does nothing, so the busy cursor is released once for each
    // drawing.
    if (c->complete) return;
    gr_ctx_reset_pen(c);
    c->complete = 1;
    if (!gw_has_windows() || c == &gr_builtin_ctx) return;
    // A view that was not drawn on live (noinval clear), or was drawn on
    // only in part (records played from a file), is drawn again in full;
    // one that was only shows what it holds.
    const bool redraw = !c->noinval || c->unshown;
    c->unshown = 0;
    gw_view_invalidate(c, redraw ? 1 : 0);
    gw_set_busy_cursor(0);
}

bool gr_ctx_being_drawn(const ginfodf* c) { return c && !c->complete && engine_busy; }

void gr_ctx_show_window(ginfodf* c, bool resize)
{
    if (!c || !gw_has_windows() || !gw_window.graph_show) return;
    char title[PATH_MAX_ORVEL];
    // Creation needs both tests to fail: no view attached to the context and no entry in the
    // windows' list.
    if (resize && !gw_view_of(c) && !ctx_has_view(c)) {
        c->creating = 1;
        // noinval stays clear for gtype 1 and for SEM diagrams, which makes gr_ctx_end_draw ask
        // for a full redraw; other graphs are redrawn in full only when unshown is set.
        c->noinval = (c->gtype == 1 || c->gkind == 3) ? 0 : 1;
        gr_window_title(c, title, c->name);
        const bool made = gw_window.graph_show(c, title);
        if (made) gr_ctx_set_title(c, title);
        // Cleared before the failure return too, so a window that could not be made does not leave
        // the context marked as being created.
        c->creating = 0;
        if (!made) return;
    }
    if (resize && gw_window.graph_fit) gw_window.graph_fit(c);
    if (resize) {
        // Only an unnamed graph without nofocus takes the focus; any other is just reported as
        // redrawn. nofocus is then cleared, so it holds for one showing.
        if (!c->nofocus && !gr_ctx_has_name(c)) gr_ctx_focus(c);
        else if (gw_window.graph_redrawn) gw_window.graph_redrawn(c);
        c->nofocus = 0;
    }
}

void gr_ctx_focus(ginfodf* c)
{
    if (c && gw_window.graph_focus) gw_window.graph_focus(c);
}

void gr_ctx_set_title(ginfodf* c, const char* title)
{
    // An unnamed graph passes a null name rather than an empty string.
    if (c && gw_window.graph_title) gw_window.graph_title(c, title, c->name[0] ? c->name : nullptr);
}

void gr_ctx_copy(ginfodf* c)
{
    if (c && gw_window.graph_copy) gw_window.graph_copy(c);
}

int32_t gr_ctx_print(ginfodf* c, int no_dialog)
{
    // No print hook gives 0, the same result as a successful print.
    if (!c || !gw_window.graph_print) return 0;
    gw_set_busy_cursor(1);
    const int32_t rc = gw_window.graph_print(c, no_dialog);
    gw_set_busy_cursor(0);
    return rc;
}

// A pattern of 0 means none cached; the cached colours and the pen width are kept.
void gr_ctx_reset_pen(ginfodf* c)
{
    c->cache.shade_pattern = 0;
    c->cache.back_pattern = 0;
}

// ---- Colours, faces, output settings -------------------------------------------------------

RGBColor gr_rgb8_to_16(int32_t r, int32_t g, int32_t b)
{
    // Multiplying by 257 repeats the byte in both halves, so the full range is reached: 255
    // becomes 65535 and 128 becomes 32896. Inputs must lie in 0 to 255 to fit 16 bits.
    return {static_cast<uint16_t>(r * 257), static_cast<uint16_t>(g * 257), static_cast<uint16_t>(b * 257)};
}

void gr_ctx_set_colors(ginfodf* c)
{
    const regdf& r = c->regs;
    c->cache.shade = gr_rgb8_to_16(r.curshade.r, r.curshade.g, r.curshade.b);
    c->cache.pen = gr_rgb8_to_16(r.curpen.r, r.curpen.g, r.curpen.b);
    c->cache.pen_width = 1.0;
    c->cache.pen_dashes = 0;
    c->cache.text = gr_rgb8_to_16(r.curtext.r, r.curtext.g, r.curtext.b);
    c->cache.back = gr_rgb8_to_16(r.background.r, r.background.g, r.background.b);
    c->cache.shade_pattern = c->cache.back_pattern = 0;
    c->cache.shade_level = 1.0;
}

// Returns either face itself or a pointer from the face settings, never a new copy, so the caller
// frees nothing.
const char* gr_font_resolve(const char* face, const gr_faces* f)
{
    if (!f) f = &gr_screen.f;
    if (strcmp(face, "ovSans") == 0) return f->sans;
    if (strcmp(face, "ovSerif") == 0) return f->serif;
    if (strcmp(face, "ovMono") == 0) return f->mono;
    if (strcmp(face, "ovSymbol") == 0) return f->symbol;
    return face;
}

uint16_t gr_symbol_char(uint8_t b)
{
    return b >= 0x20 ? ctx_symbol_std[b - 0x20] : 0;
}

void gr_symbol_to_unicode(uint16_t* out, const char* text)
{
    size_t i = 0;
    for (; text[i]; ++i) {
        // Without the cast a byte above 0x7F could be negative where char is signed, and would
        // miss the table. Byte 0xE1 gives 0x3008 here but 0x2329 through gr_symbol_char; 0xE2 has
        // a 0 entry and stays 0x00E2.
        const auto b = static_cast<uint8_t>(text[i]);
        const uint16_t u = b >= 0x20 ? ctx_symbol_mac[b - 0x20] : 0;
        out[i] = u ? u : b;
    }
    out[i] = 0;
}

void gr_dev_setup(ginfodf* c, gr_target target) { gr_dev_setup(c, target, &c->out); }

// Reads only the kind from c, so out may be c's own settings. The target picks sizes, resolution
// and scheme; faces come from the screen settings for every target.
void gr_dev_setup(const ginfodf* c, gr_target target, gipendf* out)
{
    gipendf& o = *out;
    const gr_screenset& s = gr_screen;
    int32_t scheme = s.scheme;
    // Only the print branch sets these, so clearing them first keeps a gipendf last used for
    // printing from carrying margins or page options over to another target.
    o.lmargin = o.tmargin = 0;
    o.prlogo = o.preview = o.fittopage = 0;
    if (target == GR_TARGET_PRINT) {
        const gr_outset& p = gr_printer;
        scheme = p.scheme;
        o.xsize = p.xsize;
        o.ysize = p.ysize;
        o.usegphsize = p.usegphsize;
        o.lmargin = p.lmargin;
        o.tmargin = p.tmargin;
        o.resx = o.resy = 300;
        o.mag = p.mag;
        o.xmag = p.xmag;
        o.ymag = p.ymag;
        o.prlogo = p.prlogo;
        o.preview = p.preview;
        o.fittopage = p.fittopage;
        o.thickpens = 1;
        o.vfont = p.orvelfonts;
    } else if (target == GR_TARGET_EXPORT || target == GR_TARGET_BITMAP) {
        const gr_pctset& p = gr_gpct;
        scheme = p.scheme;
        o.xsize = p.xsize;
        o.ysize = p.ysize;
        o.resx = p.resx;
        o.resy = p.resy;
        o.usegphsize = p.usegphsize;
        o.mag = p.mag;
        o.xmag = p.xmag;
        o.ymag = p.ymag;
        o.thickpens = 1;
        o.vfont = p.orvelfonts;
    } else {
        o.xsize = s.xsize;
        o.ysize = s.ysize;
        o.usegphsize = s.usegphsize;
        o.resx = o.resy = c->gkind == 3 ? 72 : 300;
        o.mag = o.xmag = o.ymag = 100;
        o.thickpens = s.displaythick;
        o.vfont = s.orvelfonts;
    }
    ctx_copy_face(o.faces[0], s.f.face);
    ctx_copy_face(o.faces[1], s.f.sans);
    ctx_copy_face(o.faces[2], s.f.serif);
    ctx_copy_face(o.faces[3], s.f.mono);
    ctx_copy_face(o.faces[4], s.f.symbol);
    const gr_scheme* sch = gr_scheme_get(scheme);
    for (int i = 0; i < 10; ++i) {
        winpendf& p = o.pens[i];
        p.r = sch->pens[i].r;
        p.g = sch->pens[i].g;
        p.b = sch->pens[i].b;
        // Without thick pens every pen is 1 wide, whatever the scheme says.
        p.width = o.thickpens ? sch->pens[i].thick : 1;
        p.color = gr_rgb8_to_16(static_cast<int32_t>(p.r), static_cast<int32_t>(p.g), static_cast<int32_t>(p.b));
    }
    o.symmag[0] = sch->symmag[0];
    // Both factors are percentages, so the product is divided by 100 and rounded to nearest: an
    // overall 150 with 85 for a symbol gives 127.5, stored as 128. Entry 0 keeps the overall
    // factor alone.
    for (int i = 1; i < 8; ++i) o.symmag[i] = static_cast<int32_t>(std::floor(sch->symmag[0] * sch->symmag[i] / 100.0 + 0.5));
    o.schemepens = sch->usepens;
}

// ---- Graph values to device units ----------------------------------------------------------

double gr_units_to_pts(const ginfodf* c, double v) { return v * 72 * c->regs.ysize / c->regs.ymetric; }

void gdev_print_color(const ginfodf* c, int32_t* r, int32_t* g, int32_t* b, int32_t mode)
{
    // An undetermined background (0) is treated like a white one; only 2 causes inversion.
    const bool not_white = c->regs.naturally_white == 2;
    double v;
    switch (mode) {
    case 1: return;
    case 0:
        if (!not_white) return;
        // Automatic mode greys and inverts only on a background that is not white: yellow (255,
        // 255, 0) averages 170 and becomes 85.
        v = 255 - (*r + *g + *b) / 3.0;
        *r = *g = *b = static_cast<int32_t>(v);
        return;
    // Weighted luminance, so pure red gives 76, while the plain average of mode 2 gives 85 and the
    // maximum of mode 4 gives 255.
    case 3: v = std::min(255.0, 0.299 * *r + 0.587 * *g + 0.114 * *b); break;
    case 4: v = std::max(*r, std::max(*g, *b)); break;
    default: v = (*r + *g + *b) / 3.0; break;
    }
    int32_t grey = static_cast<int32_t>(v);
    // Inverted so that light ink meant for a dark background prints dark: 76 becomes 179.
    if (not_white) grey = 255 - grey;
    *r = *g = *b = grey;
}

// Solves the line through (p, a) and (q, b): 0 to 100 and 10 to 300 give slope 20 and offset 100.
// The equality test avoids a division by zero.
void gr_linmap(double p, double q, double a, double b, double* slope, double* offset)
{
    *slope = p == q ? 0 : (a - b) / (p - q);
    *offset = a - *slope * p;
}

// r, g and b are also inputs: without usepens the colour they hold on entry is converted in place,
// so the caller must fill them first. With usepens they are overwritten and the print mode is not
// applied.
void gr_export_pen_color(const ginfodf* c, const winpendf* pens, int32_t pen, int32_t* r, int32_t* g, int32_t* b)
{
    if (c->regs.usepens) {
        const winpendf& p = pens[(pen >= 0 && pen < 10) ? pen : 0];
        *r = static_cast<int32_t>(p.r);
        *g = static_cast<int32_t>(p.g);
        *b = static_cast<int32_t>(p.b);
        return;
    }
    gdev_print_color(c, r, g, b, c->out.printcolor);
}

double gr_export_fill_factor(int32_t kind, uint8_t* fill_on)
{
    if (kind >= 0 && kind <= 8) {
        *fill_on = 1;
        // Kind 0 gives 0.1 and kind 8 gives 0.9, leaving the full factor 1 to kind 9.
        return 0.1 * (kind + 1);
    }
    if (kind == 9) *fill_on = 1;
    else if (kind == 99) *fill_on = 0;
    else if (kind == 100) {
        *fill_on = 1;
        return 0;
    }
    // Reached by kinds 9 and 99 and by unlisted kinds; the last do not touch fill_on, so the
    // caller must set it beforehand.
    return 1;
}

double gr_export_fill_channel(int32_t c, double factor, double level)
{
    // Works on the distance from white, so 255 stays 1 at any factor or level. Channel 0 with
    // factor 0.5 at level 80 gives 1 - 0.4 = 0.6.
    return 1 - (1 - c / 255.0) * factor * level / 100;
}
