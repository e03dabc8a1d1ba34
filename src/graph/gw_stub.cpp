// The stand-in window. Its actions, each done while the engine is idle:
//   @dblclick                    a double click (mode 1)
//   @browser select|menu|open obj  the object browser's selection, its
//                                right-click menu, its being built
//   @tool n                      a tool button: mode n, then ModeChange
//   @more                        the contextual toolbar's More button
//   @tick s                      s seconds of the busy watchdog
//   @answer k                    the button the next alerts answer with
//   @show editor                 the editor state, one field a line
// Dialogs are recorded and give 0; alerts are printed and answered with
// the scripted button (1 unless @answer said otherwise).
#include "graph/gw_stub.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/events.h"
#include "core/hooks.h"
#include "core/output.h"
#include "core/tokenizer.h"
#include "graph/gr_ctx.h"
#include "graph/gr_edevents.h"
#include "graph/gr_editor.h"
#include "graph/gw_view.h"
#include "graph/gw_window.h"
#include "interp/dispatch.h"

namespace {

// State shared by the callbacks: @answer sets the answer and stub_msgbox reads it; stub_view_of
// hands out the view.
struct stub_state {
    gw_recording_view view;
    int answer = 1;
};
// Made on first use and kept until exit, so a view pointer given out by stub_view_of stays valid.
stub_state& stub()
{
    static stub_state s;
    return s;
}

// Every report passes through here with the "gw: " mark and is flushed at once, so it keeps its
// place among other output.
void stub_say(const std::string& text)
{
    out_text(("gw: " + text + "\n").c_str());
    out_flush();
}

std::string num(long v) { return std::to_string(v); }

// Only the built-in graph has a view; any other context gets null.
gw_view* stub_view_of(ginfodf* c) { return c == &gr_builtin_ctx ? &stub().view : nullptr; }
void stub_invalidate(ginfodf*, int flag) { stub_say("view_invalidate " + num(flag)); }
// The object is not an argument: this and the modify, delete and select reports print br_obj as it
// stands at the call, so it must be set beforehand.
void stub_browser_append(ginfodf* c, const char* label, int32_t hidden, int32_t locked)
{
    stub_say(std::string("browser_append ") + label + " " + c->ed.br_obj + " " + num(hidden) + " " + num(locked));
}
void stub_browser_modify(ginfodf* c, const char* action, int32_t value)
{
    stub_say(std::string("browser_modify ") + c->ed.br_obj + " " + action + " " + num(value));
}
void stub_browser_delete(ginfodf* c) { stub_say(std::string("browser_delete ") + c->ed.br_obj); }
void stub_browser_select(ginfodf* c) { stub_say(std::string("browser_select ") + c->ed.br_obj); }
void stub_browser_reinit(ginfodf*) { stub_say("browser_reinit"); }
void stub_browser_refresh(ginfodf*) { stub_say("browser_refresh"); }
// The object's own name serves as its full name, cut to cap - 1 bytes and closed with a zero.
void stub_browser_fullname(ginfodf*, const char* obj, char* buf, int cap)
{
    stub_say(std::string("browser_fullname ") + obj);
    snprintf(buf, static_cast<size_t>(cap), "%s", obj);
}
void stub_overlay_refresh(ginfodf*) { stub_say("overlay_refresh"); }
void stub_grid_pick(ginfodf*, int32_t x, int32_t y) { stub_say("overlay_grid_pick " + num(x) + " " + num(y)); }
void stub_grid_reset(ginfodf*) { stub_say("overlay_grid_reset"); }
void stub_toolbar_validate(ginfodf*) { stub_say("toolbar_validate"); }
void stub_editor_start(ginfodf* c)
{
    stub_say("editor_start");
    // While the editor is open the interface is in its graph-editor state,
    // in which the open request waits in the queue for the engine.
    const int32_t was = gui_state;
    // Set before the send, because the request is handled according to this state. When the send
    // gives 0 the old state comes back and editor_on is not touched, so a refused start leaves
    // both as they were.
    gui_state = 3;
    if (gr_ed_send_open_editor(c, gr_ed_echo())) c->editor_on = 1;
    else gui_state = was;
}
// Goes to state 0, not to the state that stub_editor_start found, which is kept only inside that
// call.
void stub_editor_stop(ginfodf* c)
{
    stub_say("editor_stop");
    c->editor_on = 0;
    gui_state = 0;
}
void stub_clear_menu(ginfodf*) { stub_say("clear_context_menu"); }
void stub_show_menu(ginfodf*) { stub_say("show_context_menu"); }
void stub_add_menu_item(ginfodf*, int32_t index, const char* label, const char* action, const char* text)
{
    stub_say("add_context_menu_item " + num(index) + " " + label + " " + action + " " + text);
}
void stub_undo_title(ginfodf*, int enabled, const char* title)
{
    stub_say("set_undo_title " + num(enabled) + " " + title);
}
void stub_redo_title(ginfodf*, int enabled, const char* title)
{
    stub_say("set_redo_title " + num(enabled) + " " + title);
}
void stub_set_edited(ginfodf*, int flag) { stub_say("set_edited " + num(flag)); }
void stub_mouse_ignore(ginfodf*, int flag) { stub_say("mouse_ignore " + num(flag)); }
// Only reports: no clock runs here, and the seconds come from @tick.
void stub_timer_start(ginfodf*) { stub_say("busy_timer_start"); }
void stub_timer_stop(ginfodf*) { stub_say("busy_timer_stop"); }
void stub_busy_cursor(int flag) { stub_say("set_busy_cursor " + num(flag)); }
// The answer is not used up: it serves each later alert until the next @answer. A null informative
// text prints as nothing, while message must be a real string; the last argument is ignored.
int stub_msgbox(ginfodf*, int type, const char* message, const char* informative, const char* const*)
{
    stub_say("msgbox " + num(type) + " " + message + " | " + (informative ? informative : "") + " -> " +
             num(stub().answer));
    return stub().answer;
}
int32_t stub_open_dialog(ginfodf*, const char* dialog, const char* args)
{
    stub_say(std::string("open_dialog ") + dialog + " " + args);
    return 0;
}

// Has no "gw: " mark and does not flush; show_editor flushes once after its last line.
void show_line(const char* name, const std::string& v) { out_text((std::string(name) + " " + v + "\n").c_str()); }
std::string dbl(double v)
{
    char b[64];
    snprintf(b, sizeof b, "%.17g", v);
    return b;
}

// Only reads the state, so @show editor can stand between other actions without changing what they
// do.
void show_editor(const ginfodf* c)
{
    const gedidf& e = c->ed;
    show_line("mode", num(e.mode));
    show_line("sel_x0", num(e.sel_x0));
    show_line("sel_y0", num(e.sel_y0));
    show_line("sel_x1", num(e.sel_x1));
    show_line("sel_y1", num(e.sel_y1));
    show_line("dragable", num(e.dragable));
    show_line("keyed", num(e.keyed));
    show_line("keyed2", num(e.keyed2));
    show_line("key_obj", e.key_obj);
    show_line("tb_index", num(e.tb_index));
    show_line("tb_type", e.tb_type);
    show_line("sel_type", e.sel_type);
    show_line("tb_kind", num(e.tb_kind));
    show_line("sel_kind", num(e.sel_kind));
    show_line("tb_obj", e.tb_obj);
    show_line("sel_obj", e.sel_obj);
    show_line("br_obj", e.br_obj);
    show_line("pl_serset", num(e.pl_serset));
    show_line("pl_obs", num(e.pl_obs));
    show_line("pl_var", num(e.pl_var[0]) + " " + num(e.pl_var[1]) + " " + num(e.pl_var[2]) + " " + num(e.pl_var[3]));
    show_line("pl_xalpha", dbl(e.pl_xalpha));
    show_line("pl_xbeta", dbl(e.pl_xbeta));
    show_line("pl_yalpha", dbl(e.pl_yalpha));
    show_line("pl_ybeta", dbl(e.pl_ybeta));
    show_line("pl_msize", dbl(e.pl_msize));
    show_line("ml_dx", dbl(e.ml_dx));
    show_line("ml_dy", dbl(e.ml_dy));
    show_line("ml_posvar", num(e.ml_posvar));
    // Each number is added with a space before it and substr(1) drops the first: " 1 3" prints as
    // "1 3". An empty list prints "none", so the line still has a value.
    std::string rows, cols;
    for (int32_t v : e.grid_rows) rows += " " + num(v);
    for (int32_t v : e.grid_cols) cols += " " + num(v);
    show_line("grid_rows", rows.empty() ? "none" : rows.substr(1));
    show_line("grid_cols", cols.empty() ? "none" : cols.substr(1));
    show_line("grid_nrows", num(e.grid_nrows));
    show_line("grid_ncols", num(e.grid_ncols));
    show_line("selected", num(e.selected));
    show_line("dragging", num(e.dragging));
    show_line("recording", num(e.recording));
    show_line("paused", num(e.paused));
    show_line("busy", num(e.busy));
    show_line("pending", num(e.pending));
    show_line("xtransform", num(e.xtransform));
    show_line("ytransform", num(e.ytransform));
    show_line("can_redo", num(e.can_redo));
    show_line("can_undo", num(e.can_undo));
    // The one field here that belongs to the context itself and not to its editor part.
    show_line("editor_on", num(c->editor_on));
    out_flush();
}

}  // namespace

// Fills the window table with the callbacks above and takes over the engine's ui_action hook,
// after which action lines arrive at gw_stub_action.
void gw_stub_install()
{
    // Left and top stay 0, so the view measures 640 by 480 instead of the recording view's own 600
    // by 400.
    stub().view.r = 640;
    stub().view.b = 480;
    // A reference to the global table, so each assignment takes effect at once.
    gw_window_t& w = gw_window;
    w.view_of = stub_view_of;
    w.view_invalidate = stub_invalidate;
    w.browser_append = stub_browser_append;
    w.browser_modify = stub_browser_modify;
    w.browser_delete = stub_browser_delete;
    w.browser_select = stub_browser_select;
    w.browser_reinit = stub_browser_reinit;
    w.browser_refresh = stub_browser_refresh;
    w.browser_fullname = stub_browser_fullname;
    w.overlay_refresh = stub_overlay_refresh;
    w.overlay_grid_pick = stub_grid_pick;
    w.overlay_grid_reset = stub_grid_reset;
    w.toolbar_validate = stub_toolbar_validate;
    w.editor_start = stub_editor_start;
    w.editor_stop = stub_editor_stop;
    w.clear_context_menu = stub_clear_menu;
    w.show_context_menu = stub_show_menu;
    w.add_context_menu_item = stub_add_menu_item;
    w.set_undo_title = stub_undo_title;
    w.set_redo_title = stub_redo_title;
    w.set_edited = stub_set_edited;
    w.mouse_ignore = stub_mouse_ignore;
    w.busy_timer_start = stub_timer_start;
    w.busy_timer_stop = stub_timer_stop;
    w.set_busy_cursor = stub_busy_cursor;
    w.msgbox = stub_msgbox;
    w.open_dialog = stub_open_dialog;
    engine_hooks.ui_action = gw_stub_action;
}

// Gives 1 for a known action and 0 for an unknown word. A 1 does not say that anything was sent:
// @dblclick outside mode 1 does nothing and still gives 1.
int gw_stub_action(const char* line)
{
    tok_cursor cur;
    // Steps over the leading "@", so line must hold at least that character.
    tok_init(&cur, line + 1);
    const std::string what = tok_next(&cur, tok_delims_std);
    // word and integer advance the same cursor, so they must be called in the order in which the
    // words stand on the line.
    auto word = [&] { return std::string(tok_next(&cur, tok_delims_word)); };
    // atoi gives 0 for text that is not a number, so "@tick x" runs no seconds.
    auto integer = [&] { return atoi(tok_next(&cur, tok_delims_value)); };
    ginfodf* c = &gr_builtin_ctx;
    const int echo = gr_ed_echo();
    if (what == "show") {
        const std::string w = word();
        if (w == "editor") show_editor(c);
        else return 0;
    } else if (what == "tick") {
        const int s = integer();
        // The timer is looked at again for each second, because a tick may stop it; the remaining
        // seconds then pass without a call.
        for (int i = 0; i < s; ++i)
            if (c->busy_timer) gr_ed_busy_tick(c, 0);
    } else if (what == "answer") {
        // Taken as given, without a check against the buttons an alert offers.
        stub().answer = integer();
    } else if (what == "dblclick") {
        if (c->ed.mode == 1) gr_ed_send_double_click(c, echo);
    } else if (what == "tool") {
        // The mode is stored first, so it is already in place when the change is sent.
        c->ed.mode = integer();
        gr_ed_send_mode_change(c, echo);
    } else if (what == "more") {
        gr_ed_more_action(c);
    } else if (what == "browser") {
        // The two are initialised from left to right, so w gets the first word and obj the second.
        // For "open" the object is read but not passed on.
        const std::string w = word(), obj = word();
        if (w == "select") gr_ed_send_browser_select(c, obj.c_str(), echo);
        else if (w == "menu") gr_ed_send_menu_choice(c, obj.c_str(), echo);
        else if (w == "open") gr_ed_send_browser_open(c, echo);
        else return 0;
    } else {
        return 0;
    }
    return 1;
}
