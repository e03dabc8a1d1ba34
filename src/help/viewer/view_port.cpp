/*
 * Passes the Viewer's window requests on to the textwin_port that textwin_port_get returns. The
 * port is asked for again in each call that needs it and may be null; such a call then does
 * nothing or returns a neutral value, so callers need no test of their own. Drawing, status and
 * cursor calls also wait for w->view, which vp_view_make sets.
 */
#include "help/viewer/view_port.h"

#include <vector>

#include "core/events.h"

// Null at the start, so it has to be tested before it is called.
bool (*view_opener_hook)(const char* url_or_path, const char* destination) = nullptr;

bool vp_console() { return win_console_mode(); }

// Null buttons are left out, so one label gives a list of one. Without a port nothing is asked and
// the answer is 0.
int vp_alert(int type, wininfodf* w, const char* message, const char* informative, const char* button1,
             const char* button2)
{
    textwin_port* p = textwin_port_get();
    if (!p) return 0;
    std::vector<const char*> buttons;
    if (button1) buttons.push_back(button1);
    if (button2) buttons.push_back(button2);
    return p->msgbox(type, w, message, informative, buttons);
}

bool vp_view_make(wininfodf* w, bool new_window)
{
    textwin_port* p = textwin_port_get();
    if (!p) return false;
    textwin_view* v = p->viewer_open(w, new_window ? 1 : 0);
    // A null result does not clear a view that w already had, and the function then still returns
    // true.
    if (v) w->view = v;
    return w->view != nullptr;
}

void vp_view_destroy(wininfodf* w)
{
    if (textwin_port* p = textwin_port_get()) p->viewer_destroy(w);
}

void vp_command_field(wininfodf* w, const char* text)
{
    if (textwin_port* p = textwin_port_get()) p->set_command_field(w, text);
}

void vp_label(wininfodf* w, const char* label)
{
    if (textwin_port* p = textwin_port_get()) p->set_label(w, label);
}

// A null title removes the entry; a title renames the existing entry or adds one.
void vp_menu_item(wininfodf* w, const char* title)
{
    textwin_port* p = textwin_port_get();
    if (!p) return;
    if (!title) {
        if (w->menuitem) p->window_menu_remove(w, w->menuitem);
        // Cleared so that a later title adds a new entry instead of renaming the removed one.
        w->menuitem = nullptr;
    } else if (w->menuitem) {
        p->set_menu_title(w, w->menuitem, title);
    } else {
        w->menuitem = p->window_menu_add(w, title);
    }
}

void vp_toolbar(wininfodf* w, int tag, bool on)
{
    if (textwin_port* p = textwin_port_get()) p->set_toolbar_item(w, tag, on ? 1 : 0);
}

void vp_redraw(wininfodf* w)
{
    if (textwin_port* p = textwin_port_get(); p && w->view) p->redraw(w);
}

void vp_redraw_rect(wininfodf* w, win_rect r)
{
    if (textwin_port* p = textwin_port_get(); p && w->view) p->redraw_rect(w, r);
}

void vp_needs_refresh(wininfodf* w, bool on)
{
    if (textwin_port* p = textwin_port_get(); p && w->view) p->set_needs_refresh(w, on ? 1 : 0);
}

void vp_setup_scroll(wininfodf* w) { win_setup_scroll(w); }

void vp_busy(wininfodf* w, bool busy)
{
    if (textwin_port* p = textwin_port_get(); p && w->view) p->set_processing(w, busy ? 1 : 0);
}

void vp_status(wininfodf* w, const char* text, int pos)
{
    if (textwin_port* p = textwin_port_get(); p && w->view) p->set_status_text(w, text, pos);
}

// Reports the arrow when there is no port or view, so win_is_busy_cursor does not hold up the
// mouse code then.
int vp_cursor(wininfodf* w)
{
    textwin_port* p = textwin_port_get();
    return p && w->view ? p->current_cursor(w) : WIN_CURSOR_ARROW;
}

void vp_set_cursor(wininfodf* w, int cursor)
{
    if (textwin_port* p = textwin_port_get(); p && w->view) p->set_cursor(w, cursor);
}

// Unlike the other wrappers this has a fallback: without a port the command goes to
// win_type_command and is not lost.
void vp_submit_command(const char* text)
{
    if (textwin_port* p = textwin_port_get()) p->submit_command(text);
    else win_type_command(text);
}

void vp_show(wininfodf* w, bool only_if_hidden)
{
    if (textwin_port* p = textwin_port_get()) p->show_window(w, only_if_hidden);
}

bool vp_modal_up()
{
    textwin_port* p = textwin_port_get();
    return p && p->modal_window_up();
}

bool vp_measuring_view(wininfodf* w)
{
    textwin_port* p = textwin_port_get();
    return p && p->attach_measuring_view(w);
}

void vp_preferences(int index)
{
    if (textwin_port* p = textwin_port_get()) p->open_preferences(index);
}

// False without a port, and buf is then left as it was, so read it only after true.
bool vp_lookup_panel(const char* title, const char* label, bool path_control, char* buf, int cap)
{
    textwin_port* p = textwin_port_get();
    return p && p->lookup_panel(title, label, path_control, buf, cap);
}

bool vp_search_panel(const char* title, const char* label, int* scope, char* buf, int cap)
{
    textwin_port* p = textwin_port_get();
    return p && p->search_panel(title, label, scope, buf, cap);
}

void vp_pump() { util_pump_events(); }

// A missing port gives false, the same default that is passed along for the key.
bool vp_default_bool(const char* key)
{
    textwin_port* p = textwin_port_get();
    return p ? p->user_default_bool(key, false) : false;
}

// Without a port the value is dropped, so a later vp_default_bool still returns false.
void vp_set_default_bool(const char* key, bool value)
{
    if (textwin_port* p = textwin_port_get()) p->user_default_put_bool(key, value);
}

int vp_gui_state()
{
    return gui_state;
}
