// The stand-in window. Its actions, each done while the engine is idle:
//   @press|@drag|@release x y [shift] [alt]  the mouse button, with the
//                                Shift and alternate keys
//   @move x y                    the mouse moves with the button up
//   @dblclick                    a double click (mode 1)
//   @browser select|menu|open obj  the object browser's selection, its
//                                right-click menu, its being built
//   @tool n                      a tool button: mode n, then ModeChange
//   @more                        the contextual toolbar's More button
//   @pick tag item               an item (from 0) of a toolbar pop-up or menu
//   @field tag text              a toolbar field committed with Return
//   @escape tag                  Escape in a toolbar field
//   @button tag                  a toolbar button
//   @check tag on|off            the toolbar's check box
//   @show toolbar                the toolbar's controls, one a line:
//                                tag kind width enabled selected text
//   @tick s                      s seconds of the busy watchdog
//   @answer k                    the button the next alerts answer with
//   @sem estmode|modechange|delete|add x0 y0 x1 y1 a b|composite x y|
//        area x0 y0 x1 y1|moved dx dy|bezier k x y|endpoint n angle
//                                an edit in the SEM builder's diagram; the
//                                curve a bezier edit moves runs from (100,
//                                100) through (150, 50) and (250, 50) to
//                                (300, 100) pixels
//   @show editor                 the editor state, one field a line
//   @show builder                the SEM builder's state
//   @show cursor                 the cursor
//   @show overlay                what the overlay drew when it last
//                                redisplayed (a long list shortened)
// Dialogs are recorded and give 0; alerts are printed and answered with
// the scripted button (1 unless @answer said otherwise).
#include "graph/devices/gdev_stub.h"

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
#include "graph/editor/ed_events.h"
#include "graph/editor/ed_overlay.h"
#include "graph/editor/ed_pointer.h"
#include "graph/editor/ed_toolbar.h"
#include "graph/editor/ed_sem.h"
#include "graph/editor/ed_state.h"
#include "graph/devices/gdev_view.h"
#include "graph/devices/gdev_window.h"
#include "interp/exec/dispatch.h"
#include "interp/exec/prefix.h"

namespace {

// Stands in for a real window by printing what the editor asks of it and by acting out scripted
// user input. gw_stub_install must run first: it fills the gw_window table with the stub_
// functions and points the engine's ui_action hook at gw_stub_action. That function parses one
// action line and calls the editor, SEM or toolbar entry points on gr_builtin_ctx; calls made back
// through gw_window come out as lines beginning "gw: ". Both directions share the one stub_state,
// which holds the recorded drawing, the mouse, the cursor and the scripted answer. The show_
// functions print state for a script to read.
struct stub_state {
    gw_recording_view view;
    gw_recording_view overlay;
    // Not used up by an alert: stub_msgbox gives the same answer each time until @answer sets
    // another.
    int answer = 1;
    int cursor = GW_CURSOR_ARROW;
    // Set by stub_mouse_ignore and tested by gw_stub_action before it passes a mouse event to the
    // editor.
    bool ignore_mouse = false;
    int32_t mx = -1, my = -1;  // the mouse, -1 before it came over the view
};
// The state is built at the first call, so it does not depend on the order in which static objects
// of other sources are built. Later calls give the same object.
stub_state& stub()
{
    static stub_state s;
    return s;
}

// Flushes after each line, so that what the window was asked so far is already out when the work
// that follows prints or stops.
void stub_say(const std::string& text)
{
    out_text(("gw: " + text + "\n").c_str());
    out_flush();
}

std::string num(long v) { return std::to_string(v); }

// Only the built-in context has a view here; for any other context the caller gets null.
gw_view* stub_view_of(ginfodf* c) { return c == &gr_builtin_ctx ? &stub().view : nullptr; }
void stub_invalidate(ginfodf*, int flag) { stub_say("view_invalidate " + num(flag)); }
// The object's name is not an argument but is read from c->ed.br_obj, as in the modify, delete and
// select hooks below. The caller must therefore set br_obj before it calls.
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
// The name given is handed back as the full name. cap is the whole size of buf with its
// terminator, so a longer name is cut to cap - 1 characters: with cap 4, "plot" becomes "plo".
void stub_browser_fullname(ginfodf*, const char* obj, char* buf, int cap)
{
    stub_say(std::string("browser_fullname ") + obj);
    snprintf(buf, static_cast<size_t>(cap), "%s", obj);
}
// The line is printed before the editor is called, so lines that the refresh itself causes come
// after it. The other hooks that call on into the editor keep the same order.
void stub_overlay_refresh(ginfodf* c)
{
    stub_say("overlay_refresh");
    gr_ed_refresh_overlay(c);
}
void stub_grid_pick(ginfodf* c, int32_t x, int32_t y)
{
    stub_say("overlay_grid_pick " + num(x) + " " + num(y));
    gr_ed_grab_end(c, x, y);
}
void stub_grid_reset(ginfodf* c)
{
    stub_say("overlay_grid_reset");
    gr_ed_load_grid(c);
}
void stub_set_cursor(ginfodf*, int cursor)
{
    stub_say(std::string("set_cursor ") + gw_cursor_name(cursor));
    // Kept so that @show cursor can name the cursor set last, whenever it is asked.
    stub().cursor = cursor;
}
void stub_shift_start(ginfodf*) { stub_say("shift_timer_start"); }
void stub_shift_stop(ginfodf*) { stub_say("shift_timer_stop"); }
void stub_overlay_redisplay(ginfodf* c)
{
    stub_say("overlay_redisplay");
    // The recorder is emptied before the overlay is painted into it. Without this, show_overlay
    // would list the calls of earlier paints along with those of the last one.
    stub().overlay.calls.clear();
    gr_ed_paint_overlay(c, &stub().overlay);
}

void show_overlay()
{
    const std::vector<std::string>& calls = stub().overlay.calls;
    const size_t n = calls.size();
    out_text(("overlay " + std::to_string(n) + " calls\n").c_str());
    for (size_t i = 0; i < n; ++i) {
        // Up to 40 calls are listed whole. Beyond that the first 20 and the last 5 are: with 41
        // calls, 0 to 19 are printed, then the dots, then i jumps to 36 and the line below the
        // test prints 36 to 40. The heading still gives the full count.
        if (n > 40 && i == 20) {
            out_text("...\n");
            i = n - 5;
        }
        out_text((calls[i] + "\n").c_str());
    }
    out_flush();
}
// Gives false and leaves x and y untouched while no position is known. Testing mx alone is enough
// because gw_stub_action sets both coordinates together; a scripted x below 0 also counts as no
// position.
bool stub_mouse_position(ginfodf*, int32_t* x, int32_t* y)
{
    if (stub().mx < 0) return false;
    *x = stub().mx;
    *y = stub().my;
    return true;
}
void stub_toolbar_validate(ginfodf*) { stub_say("toolbar_validate"); }
void stub_editor_start(ginfodf* c)
{
    stub_say("editor_start");
    // While the editor is open the interface is in its graph-editor state,
    // in which the open request waits in the queue for the engine.
    const int32_t was = gui_state;
    gui_state = 3;
    // editor_on becomes 1 only when the open request is accepted. When it is refused, gui_state
    // goes back to what it was, so the interface is not left in the editor state with no editor
    // open.
    if (gr_ed_send_open_editor(c, gr_ed_echo())) c->editor_on = 1;
    else gui_state = was;
}
// Sends nothing to the engine: it clears editor_on and sets gui_state to 0, whatever state the
// interface was in before stub_editor_start.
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
void stub_mouse_ignore(ginfodf*, int flag)
{
    stub_say("mouse_ignore " + num(flag));
    stub().ignore_mouse = flag != 0;
}
void stub_timer_start(ginfodf*) { stub_say("busy_timer_start"); }
void stub_timer_stop(ginfodf*) { stub_say("busy_timer_stop"); }
void stub_busy_cursor(int flag) { stub_say("set_busy_cursor " + num(flag)); }
// Returns at once with the scripted answer, and the line ends with it, as in "-> 1". The button
// labels are not recorded. informative may be null and is then printed as empty text; message must
// be a string.
int stub_msgbox(ginfodf*, int type, const char* message, const char* informative, const char* const*)
{
    stub_say("msgbox " + num(type) + " " + message + " | " + (informative ? informative : "") + " -> " +
             num(stub().answer));
    return stub().answer;
}
// Gives 0 whatever the dialog, so the caller goes on as after that result. The arguments are seen
// only in the printed line.
int32_t stub_open_dialog(ginfodf*, const char* dialog, const char* args)
{
    stub_say(std::string("open_dialog ") + dialog + " " + args);
    return 0;
}

// Does not flush; the functions that print a whole state flush once after their last line.
void show_line(const char* name, const std::string& v) { out_text((std::string(name) + " " + v + "\n").c_str()); }
// 17 significant digits are enough for any double to read back as the same value, so two dumps
// differ whenever the numbers do. The price is longer text: 0.1 prints as 0.10000000000000001.
std::string dbl(double v)
{
    char b[64];
    snprintf(b, sizeof b, "%.17g", v);
    return b;
}

// Prints the fields in a fixed order, one to a line, and changes nothing, so it can be asked for
// between any two actions and the dumps compared line by line.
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
    // Each number is added with a blank before it, so rows 2 and 5 give " 2 5", and the first
    // blank is taken off when the line is printed.
    std::string rows, cols;
    for (int32_t v : e.grid_rows) rows += " " + num(v);
    for (int32_t v : e.grid_cols) cols += " " + num(v);
    // The test for empty is needed as well as helpful: substr(1) on an empty string throws
    // out_of_range.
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
    show_line("editor_on", num(c->editor_on));
    show_line("shift_timer", num(c->shift_timer));
    show_line("drag_rect", dbl(c->drag_rect[0]) + " " + dbl(c->drag_rect[1]) + " " + dbl(c->drag_rect[2]) + " " +
                               dbl(c->drag_rect[3]));
    show_line("click_pending", num(c->click_pending));
    show_line("grid_drag", num(c->grid_drag));
    show_line("grid_cell", num(c->grid_cell[0]) + " " + num(c->grid_cell[1]) + " " + num(c->grid_cell[2]) + " " +
                               num(c->grid_cell[3]));
    show_line("mouse_down", num(c->mouse_down));
    show_line("shift_tick", num(c->shift_tick));
    show_line("down_pt", num(c->down_pt[0]) + " " + num(c->down_pt[1]));
    show_line("last_pt", num(c->last_pt[0]) + " " + num(c->last_pt[1]));
    show_line("grab_pt", num(c->grab_pt[0]) + " " + num(c->grab_pt[1]));
    out_flush();
}

// Unlike most of the hooks this one also acts: when gr_sem_statement can turn the signal into a
// statement, the text is handed to the engine as typed input. When it gives false, the printed
// line is the only effect.
void stub_sem_signal(const char* graph, const char* property, const char* value, const char* title)
{
    stub_say(std::string("signal ") + graph + " " + property + " [" + value + "] " + title);
    std::string text;
    if (gr_sem_statement(graph, property, value, title, &text)) exec_type_in(text.c_str(), gr_sem_debug > 2);
}
// The numbers are recorded but nothing is selected; the result is 0 for any list.
int32_t stub_sem_select(ginfodf*, const char* numbers)
{
    stub_say(std::string("select_objects ") + numbers);
    return 0;
}
// The four texts are set apart by bars because a value or title may itself hold blanks.
void stub_sem_set_properties(ginfodf*, const char* g, const char* p, const char* v, const char* h)
{
    stub_say(std::string("set_properties ") + g + " | " + p + " | " + v + " | " + h);
}
void stub_sem_text_dialog(ginfodf*, int edit, int32_t x, int32_t y)
{
    stub_say("run_text_dialog " + num(edit) + " " + num(x) + " " + num(y));
}
int32_t stub_stopbox(ginfodf*, const char* text)
{
    stub_say(std::string("window_stopbox ") + text);
    return 0;
}
// Makes a hook that takes the context, prints its fixed text and does nothing else. It suits only
// table entries of the type void(ginfodf*); a hook with more arguments or a result needs a
// function of its own.
#define STUB_SAY_CALL(fn, text) \
    void fn(ginfodf*) { stub_say(text); }
STUB_SAY_CALL(stub_sem_ctx_toolbar, "ctx_toolbar_update")
STUB_SAY_CALL(stub_sem_validate, "validate_toolbar")
STUB_SAY_CALL(stub_sem_clear_props, "clear_properties")
STUB_SAY_CALL(stub_sem_reset_props, "reset_properties")
STUB_SAY_CALL(stub_sem_reload_props, "reload_properties")
STUB_SAY_CALL(stub_sem_doc_edited, "set_doc_edited")
STUB_SAY_CALL(stub_sem_groups, "update_groups")
STUB_SAY_CALL(stub_sem_estimates, "update_status_estimates")
STUB_SAY_CALL(stub_sem_estmode, "update_estmode")
STUB_SAY_CALL(stub_sem_toolbar_mode, "update_toolbar_mode")
#undef STUB_SAY_CALL

void show_builder(const ginfodf* c)
{
    // Reads c->sem, not c->ed. The labels tb_kind and busy also occur in show_editor's output,
    // where they stand for the fields of the other structure.
    const sedidf& s = c->sem;
    show_line("estmode", num(s.estmode));
    show_line("tool", num(s.tool));
    show_line("tb_kind", num(s.tb_kind));
    show_line("tb_class", s.tb_class);
    show_line("busy", num(s.busy));
    show_line("position", num(s.position));
    show_line("latent_w", dbl(s.latent_w));
    show_line("latent_h", dbl(s.latent_h));
    show_line("observed_w", dbl(s.observed_w));
    show_line("observed_h", dbl(s.observed_h));
    show_line("can_redo", num(s.can_redo));
    show_line("redo_title", s.redo_title);
    show_line("can_undo", num(s.can_undo));
    show_line("undo_title", s.undo_title);
    show_line("dirty", num(s.dirty));
    show_line("est_stale", num(s.est_stale));
    show_line("estimates", num(s.estimates));
    show_line("group", num(s.group));
    show_line("stdized", num(s.stdized));
    show_line("busy_timer", num(s.busy_timer));
    show_line("busy_ticks", num(s.busy_ticks));
    show_line("resize", num(s.resize));
    out_flush();
}

void show_toolbar(ginfodf* c)
{
    // Indexed by k.kind, so the names must stay in the order of the TBT_ constants, and a new kind
    // needs its name added here.
    static const char* const kinds[] = {"label", "popup", "pulldown", "field", "button", "check"};
    for (const gr_tbt_control& k : gr_tbt_of(c).controls) {
        std::string text = k.text;
        // A pop-up shows the item chosen in place of its own text, and nothing when selected is
        // negative. A selected value of 0 or more must be an index within items.
        if (k.kind == TBT_POPUP) text = k.selected >= 0 ? k.items[static_cast<size_t>(k.selected)] : "";
        // The state is added to the text, so a box labelled "Grid" prints as "Grid [on]" or "Grid
        // [off]".
        if (k.kind == TBT_CHECK) text += k.on ? " [on]" : " [off]";
        // The cast drops any fraction of the width, so 63.9 prints as 63. The text comes last
        // because it may hold blanks, while the fields before it do not.
        out_text((num(k.tag) + " " + kinds[k.kind] + " " + num(static_cast<long>(k.w)) + " " + num(k.enabled) +
                  " " + num(k.selected) + " " + text + "\n")
                     .c_str());
    }
    out_flush();
}

}  // namespace

void gw_stub_install()
{
    // The view and its overlay get the same right and bottom edges, so a point means the same in
    // both. gw_stub_action works out the width and height it sends with mouse events from the
    // view's bounds.
    stub().view.r = stub().overlay.r = 640;
    stub().view.b = stub().overlay.b = 480;
    // A reference, so the assignments below change the global table itself. Entries not assigned
    // here keep the value they had.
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
    w.set_cursor = stub_set_cursor;
    w.shift_timer_start = stub_shift_start;
    w.shift_timer_stop = stub_shift_stop;
    w.overlay_redisplay = stub_overlay_redisplay;
    w.mouse_position = stub_mouse_position;
    w.msgbox = stub_msgbox;
    w.open_dialog = stub_open_dialog;
    w.sem_signal = stub_sem_signal;
    w.sem_select_objects = stub_sem_select;
    w.sem_ctx_toolbar_update = stub_sem_ctx_toolbar;
    w.sem_validate_toolbar = stub_sem_validate;
    w.sem_set_properties = stub_sem_set_properties;
    w.sem_clear_properties = stub_sem_clear_props;
    w.sem_reset_properties = stub_sem_reset_props;
    w.sem_reload_properties = stub_sem_reload_props;
    w.sem_set_doc_edited = stub_sem_doc_edited;
    w.sem_update_groups = stub_sem_groups;
    w.sem_update_status_estimates = stub_sem_estimates;
    w.sem_update_estmode = stub_sem_estmode;
    w.sem_run_text_dialog = stub_sem_text_dialog;
    w.sem_update_toolbar_mode = stub_sem_toolbar_mode;
    w.window_stopbox = stub_stopbox;
    // From here on the engine's action lines come to gw_stub_action. It is set last, when the
    // table its actions may call back into is complete.
    engine_hooks.ui_action = gw_stub_action;
}

// Gives 1 when the action is known and 0 when it or its sub-command is not. A 1 does not mean that
// the editor did anything: a drag with no press before it also gives 1.
int gw_stub_action(const char* line)
{
    tok_cursor cur;
    // Skips the first character, the @, without looking at it, so line must hold at least that one
    // character.
    tok_init(&cur, line + 1);
    const std::string what = tok_next(&cur, tok_delims_std);
    auto word = [&] { return std::string(tok_next(&cur, tok_delims_word)); };
    // Each call moves the shared cursor on, so arguments must be read in the order they are
    // written. Text that is not a number reads as 0, with no error.
    auto integer = [&] { return atoi(tok_next(&cur, tok_delims_value)); };
    ginfodf* c = &gr_builtin_ctx;
    const int echo = gr_ed_echo();
    if (what == "press" || what == "drag" || what == "release" || what == "move") {
        const int32_t x = integer(), y = integer();
        bool shift = false, alt = false;
        // The key names may come in either order, and other words are passed over. The empty word
        // at the end of the line stops the loop.
        for (std::string w = word(); !w.empty(); w = word()) {
            if (w == "shift") shift = true;
            else if (w == "alt") alt = true;
        }
        // Stored before the test for an ignored mouse, so stub_mouse_position gives the true place
        // even while the editor takes no events.
        stub().mx = x;
        stub().my = y;
        // A busy editor's window takes no mouse; drags and releases count
        // only after a press it saw.
        if (stub().ignore_mouse) return 1;
        int32_t l = 0, t = 0, r = 0, b = 0;
        {
            double L, T, R, B;
            // The bounds come as doubles and are cut to whole pixels for the editor. With the left
            // and top edges at 0, the size set at installation gives w = 640 and h = 480.
            stub().view.bounds(&L, &T, &R, &B);
            l = static_cast<int32_t>(L), t = static_cast<int32_t>(T), r = static_cast<int32_t>(R);
            b = static_cast<int32_t>(B);
        }
        const int32_t w = r - l, h = b - t;
        if (what == "press") {
            // The press counts as seen only when gr_ed_mouse_down accepts it; otherwise mouse_down
            // is not set by it. Shift and the alternate key are merged into one flag here, while
            // moves and releases pass them separately.
            if (gr_ed_mouse_down(c, x, y, w, h, 1, shift || alt)) c->mouse_down = 1;
        } else if (what == "move") {
            // Needs no press before it. It makes the same call as a drag except for the button
            // argument, 0 here and 1 there.
            gr_ed_mouse_moved(c, x, y, w, h, alt, shift, 0, 7);
        } else if (c->mouse_down && what == "drag") {
            gr_ed_mouse_moved(c, x, y, w, h, alt, shift, 1, 7);
        } else if (c->mouse_down) {
            // Cleared before the editor is told, so that whatever runs inside gr_ed_mouse_up
            // already finds the button up.
            c->mouse_down = 0;
            gr_ed_mouse_up(c, x, y, w, h, alt, shift);
        }
    } else if (what == "show") {
        const std::string w = word();
        if (w == "editor") show_editor(c);
        else if (w == "overlay") show_overlay();
        else if (w == "toolbar") show_toolbar(c);
        else if (w == "builder") show_builder(c);
        else if (w == "cursor") out_text((std::string(gw_cursor_name(stub().cursor)) + "\n").c_str());
        else return 0;
    } else if (what == "tick") {
        const int s = integer();
        // Each scripted second is one tick, and busy_timer is tested anew each time because a tick
        // may stop the timer. If it stops during the third of "@tick 5", the last two passes do
        // nothing. A count of 0 or less gives no ticks.
        for (int i = 0; i < s; ++i)
            if (c->busy_timer) gr_ed_busy_tick(c, 0);
    } else if (what == "answer") {
        stub().answer = integer();
    } else if (what == "dblclick") {
        // In any other mode the double click is accepted as an action but nothing is sent.
        if (c->ed.mode == 1) gr_ed_send_double_click(c, echo);
    } else if (what == "tool") {
        // The mode must be stored before the message is sent, since gr_ed_send_mode_change is not
        // given it as an argument and has only the context to find it in.
        c->ed.mode = integer();
        gr_ed_send_mode_change(c, echo);
    } else if (what == "sem") {
        const std::string w = word();
        auto real = [&] { return atof(tok_next(&cur, tok_delims_value)); };
        if (w == "estmode") gr_sem_send_estmode(c);
        else if (w == "modechange") gr_sem_send_mode_change(c);
        else if (w == "delete") gr_sem_send_delete(c);
        else if (w == "add") {
            // All numbers but the last are read into variables first. C++ does not fix the order
            // in which the arguments of a call are evaluated, so two calls of integer() in one
            // list could swap their values. The edits below follow the same rule.
            const int32_t x0 = integer(), y0 = integer(), x1 = integer(), y1 = integer(), a = integer();
            gr_sem_send_add_object(c, x0, y0, x1, y1, a, integer());
        } else if (w == "composite") {
            const int32_t x = integer();
            gr_sem_send_add_composite(c, x, integer());
        } else if (w == "area") {
            const int32_t x0 = integer(), y0 = integer(), x1 = integer();
            gr_sem_send_add_area(c, x0, y0, x1, integer());
        } else if (w == "moved") {
            // dx is read on its own line so that it is sure to be taken before dy, which is read
            // inside the call.
            const double dx = real();
            gr_sem_send_moved_by(c, dx, real());
        } else if (w == "bezier") {
            // Four points as x, y pairs. Each bezier edit starts from this same curve, so the
            // result of one edit does not carry over into the next.
            static const double curve[8] = {100, 100, 150, 50, 250, 50, 300, 100};
            const int k = integer();
            const int32_t x = integer();
            gr_sem_send_edit_bezier(c, k, curve, x, integer());
        } else if (w == "endpoint") {
            const int n = integer();
            gr_sem_send_move_endpoint(c, n, real());
        } else {
            return 0;
        }
    } else if (what == "pick") {
        const int32_t tag = integer();
        gr_tbt_pick(c, tag, integer());
    } else if (what == "field") {
        const int32_t tag = integer();
        // Takes the rest of the line after the tag as it stands, so the text may hold blanks:
        // "@field 5 my title" commits "my title" to field 5. With nothing after the tag, a null
        // here becomes empty text, which is committed too.
        const char* rest = tok_skip_blanks(&cur);
        gr_tbt_commit_field(c, tag, rest ? rest : "");
    } else if (what == "escape") {
        // Calls the refresh of the field's text and not gr_tbt_commit_field, so nothing typed is
        // committed.
        gr_tbt_refresh_text(c, integer());
    } else if (what == "button") {
        gr_tbt_press(c, integer());
    } else if (what == "check") {
        const int32_t tag = integer();
        // Only the exact word "on" checks the box; any other word, or none, clears it.
        gr_tbt_check(c, tag, word() == "on");
    } else if (what == "more") {
        gr_ed_more_action(c);
    } else if (what == "browser") {
        // Both words are read before the choice is made. "open" makes no use of the object's name,
        // and for the other two a missing name is passed on as an empty string.
        const std::string w = word(), obj = word();
        if (w == "select") gr_ed_send_browser_select(c, obj.c_str(), echo);
        else if (w == "menu") gr_ed_send_menu_choice(c, obj.c_str(), echo);
        else if (w == "open") gr_ed_send_browser_open(c, echo);
        else return 0;
    } else {
        // Tells the caller that the word after the @ is no action known here; apart from reading
        // the line, nothing has been done.
        return 0;
    }
    return 1;
}
