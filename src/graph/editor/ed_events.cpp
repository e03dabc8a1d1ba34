/*
 * Turns the user's actions in a graph window into command texts such as ".g.ButtonUp 10 20 400
 * 300" and passes them to the interpreter. The senders build the text with ev_format, then either
 * queue it as typed input or try to run it at once, in which case it is lost when the engine
 * refuses it. The rest keeps the busy state, where c->ed.busy, the watchdog timer and its tick
 * count change together, and serves small requests of the window.
 */
#include "graph/editor/ed_events.h"

#include <cstdarg>
#include <cstdio>

#include "core/events.h"
#include "graph/gr_ctx.h"
#include "graph/editor/ed_state.h"
#include "graph/devices/gdev_window.h"
#include "interp/class/class_node.h"
#include "interp/class/class_path.h"
#include "interp/exec/prefix.h"
#include "unicode/loc_tables.h"

namespace {

// The text is cut at GR_ED_MSG_BYTES - 1 characters, since vsnprintf never writes past buf and
// still ends it with a NUL.
std::string ev_format(const char* fmt, ...)
{
    char buf[GR_ED_MSG_BYTES];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    return buf;
}

void ev_queue(const std::string& text, int echo) { exec_type_in(text.c_str(), echo); }

// Run now when the engine can take it; otherwise the message is dropped.
bool ev_now(const std::string& text, int echo)
{
    int32_t rc = 0;
    return exec_from_gui(text.c_str(), &rc, echo);
}

void ev_send(const std::string& text, int at_once, int echo)
{
    if (at_once) ev_now(text, echo);
    else ev_queue(text, echo);
}

}  // namespace

int gr_ed_echo() { return gr_ed_debug > 2; }

uint8_t gr_ed_send_open_editor(ginfodf* c, int echo)
{
    if (!c->name[0]) return 1;
    const std::string text = ev_format(".%s.OpenEditor", c->name);
    // In these two cases the message is queued, and the 1 means that it was handed over, not that
    // the editor has opened.
    if (gui_state == 3 || gr_ed_debug != 0) {
        ev_queue(text, echo);
        return 1;
    }
    gw_set_busy_cursor(1);
    if (ev_now(text, echo)) {
        gw_set_busy_cursor(0);
        return 1;
    }
    gw_msgbox(nullptr, 3, loc_ui_ex(0, "GRAPH_MSGBOX_GRAPH_EDITOR_CANNOT_BE_STARTED_ORVEL_BUSY"),
              loc_ui_ex(1, "PDIALOG_MSGBOX_WAIT_UNTIL_ORVEL_NOT_BUSY"), nullptr);
    gw_set_busy_cursor(0);
    return 0;
}

void gr_ed_send_left_click(ginfodf* c, int x, int y, int w, int h, int alt, int at_once, int echo)
{
    if (!c->name[0]) return;
    // Without alt the text ends in a blank after the four numbers, and no fifth word follows.
    ev_send(ev_format(".%s.LeftClick %d %d %d %d %s", c->name, x, y, w, h, alt ? "AltLeftClick" : ""), at_once,
            echo);
}

void gr_ed_send_double_click(ginfodf* c, int echo)
{
    if (c->name[0]) ev_queue(ev_format(".%s.DoubleClick", c->name), echo);
}

void gr_ed_send_button_up(ginfodf* c, int x, int y, int w, int h, int at_once, int echo)
{
    if (c->name[0]) ev_send(ev_format(".%s.ButtonUp %d %d %d %d", c->name, x, y, w, h), at_once, echo);
}

void gr_ed_send_menu_choice(ginfodf* c, const char* obj, int echo)
{
    if (c->name[0]) ev_queue(ev_format(".%s.RightClick %s", c->name, obj), echo);
}

void gr_ed_send_right_click(ginfodf* c, int x, int y, int w, int h, int echo)
{
    if (c->name[0]) ev_now(ev_format(".%s.RightClick %d %d %d %d", c->name, x, y, w, h), echo);
}

void gr_ed_send_set_right_menu(ginfodf* c, int echo)
{
    if (c->name[0]) ev_now(ev_format(".%s.SetRightMenu", c->name), echo);
}

void gr_ed_send_mode_change(ginfodf* c, int echo)
{
    if (c->name[0]) ev_queue(ev_format(".%s.ModeChange", c->name), echo);
}

void gr_ed_send_browser_open(ginfodf* c, int echo)
{
    if (c->name[0]) ev_queue(ev_format(".%s.BrowserOpen", c->name), echo);
}

void gr_ed_send_browser_select(ginfodf* c, const char* obj, int echo)
{
    if (!c->name[0]) return;
    // Just the single character "." is emptied; a longer name that starts with a period goes out
    // unchanged.
    if (obj[0] == '.' && !obj[1]) obj = "";
    ev_queue(ev_format(".%s.BrowserSelect %s", c->name, obj), echo);
}

void gr_ed_send_clear_selection(ginfodf* c, int echo)
{
    if (c->name[0]) ev_queue(ev_format(".%s.ClearSelection", c->name), echo);
}

void gr_ed_send_object_dialog(const char* obj, int echo) { ev_queue(ev_format("gr_ed_db %s", obj), echo); }

void gr_ed_set_busy(ginfodf* c, int flag)
{
    c->ed.busy = flag ? 1 : 0;
    // A running timer is stopped before another can start, so setting busy twice leaves one timer
    // and a tick count of 0.
    if (c->busy_timer) gw_busy_timer_stop(c);
    c->busy_timer = 0;
    c->busy_ticks = 0;
    gw_mouse_ignore(c, c->ed.busy);
    if (c->ed.busy) {
        gw_busy_timer_start(c);
        c->busy_timer = 1;
    }
    gw_set_busy_cursor(c->ed.busy);
}

void gr_ed_busy_tick(ginfodf* c, int engine_executing)
{
    if (!c->ed.busy || engine_executing) {
        c->busy_ticks = 0;
        return;
    }
    // Ticks 1 to 3 only count; the fourth idle one in a row acts, because engine activity puts the
    // count back to 0. Busy is cleared before the modal alert, so the timer has stopped and the
    // mouse works again by then.
    if (++c->busy_ticks < 4) return;
    gr_ed_set_busy(c, 0);
    gw_msgbox(c, 3, loc_ui_ex(2, "GRAPH_MSGBOX_GRAPH_EDITOR_INTERNAL_ERROR"), "", nullptr);
}

int32_t gr_ed_open_dialog(ginfodf* c, const char* dialog, const char* args)
{
    return c ? gw_open_dialog(c, dialog, args) : 0;
}

void gr_ed_more_action(ginfodf* c)
{
    // A negative tb_index means that there is no index; index 2 of object x sends "gr_ed_db x 2".
    if (c->ed.tb_index >= 0) gr_ed_send_object_dialog(ev_format("%s %d", c->ed.tb_obj, c->ed.tb_index).c_str(),
                                                      gr_ed_echo());
    else gr_ed_send_object_dialog(c->ed.tb_obj, gr_ed_echo());
}

void gr_ed_sync_edited(ginfodf* c)
{
    if (c) gw_set_edited(c, gr_ed_is_dirty(c));
}

std::string gr_ed_saved_filename(const ginfodf* c)
{
    if (!c || !c->name[0]) return "";
    cls_key k = cls_find((std::string(".") + c->name + ".filename").c_str());
    if (k == CLS_NULL) return "";
    const char* s = cls_get_string(k);
    return s ? s : "";
}
