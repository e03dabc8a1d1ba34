// What the Viewer code asks of the interface, in its own words. Drawing,
// cursors, alerts, toolbar and menu items go to the text-window port
// (text_port.h); the few requests that only Viewer windows make (their
// labels and command field, the lookup panels, the preferences, opening
// URLs and files with the desktop) go to the Viewer shell port below.
// Without a port (the console) each call does nothing and answers as a
// window that was not there would.
#pragma once
#include <cstdint>

#include "help/text_port.h"

class viewer_shell_port {
public:
    virtual ~viewer_shell_port() = default;
    // The tab's label and, while its tab is selected, the window title.
    virtual void set_label(wininfodf*, const char* /*label*/) {}
    // The page's command in the window's command field (made first responder).
    virtual void set_command_field(wininfodf*, const char* /*text*/) {}
    // A new title for a Window-menu item.
    virtual void set_menu_title(wininfodf*, void* /*item*/, const char* /*title*/) {}
    // The record's window made key and put in front; with only_if_hidden,
    // only ordered to the front when it is not visible.
    virtual void show_window(wininfodf*, bool /*only_if_hidden*/) {}
    // Whether a modal window is up.
    virtual bool modal_window_up() { return false; }
    // Attaches a view without a window to the record (for measuring it);
    // false when none can be made.
    virtual bool attach_measuring_view(wininfodf*) { return false; }
    virtual void open_preferences(int /*index*/) {}
    // The lookup panel: true on OK with the field's text in buf (cap bytes).
    virtual bool lookup_panel(const char* /*title*/, const char* /*label*/, bool /*path_control*/, char* /*buf*/,
                              int /*cap*/)
    {
        return false;
    }
    // The keyword panel: true on OK with the keywords in buf and the scope
    // (5 local, 6 net, 7 both) in *scope.
    virtual bool search_panel(const char* /*title*/, const char* /*label*/, int* /*scope*/, char* /*buf*/, int /*cap*/)
    {
        return false;
    }
    // Puts the text into the command pane and submits it.
    virtual void submit_command(const char* /*text*/) {}
};

viewer_shell_port* viewer_shell_get();
viewer_shell_port* viewer_shell_set(viewer_shell_port* port);

// Opens a URL (destination null) or a file at a destination ("page=3",
// "nameddest=uintro" or empty) with the desktop's application; false when
// no application could open it. Empty: nothing can be opened.
extern bool (*view_opener_hook)(const char* url_or_path, const char* destination);

// ---- The calls the Viewer code makes ----------------------------------------------

bool vp_console();
viewer_shell_port& vp_shell();
// A modal alert attached to w (or none): its type, message, informative
// text (or none) and up to two button keys (none: OK alone); the index of
// the button pressed (1 the second). Texts are the interface's keys; a key
// whose text takes arguments is followed by them, each after a tab.
int vp_alert(int type, wininfodf* w, const char* message, const char* informative, const char* button1,
             const char* button2);
bool vp_view_make(wininfodf* w, bool new_window);
void vp_view_destroy(wininfodf* w);
void vp_command_field(wininfodf* w, const char* text);
void vp_label(wininfodf* w, const char* label);
// The Viewer's Window-menu item made or retitled (title), or removed (null).
void vp_menu_item(wininfodf* w, const char* title);
void vp_toolbar(wininfodf* w, int tag, bool on);
void vp_redraw(wininfodf* w);
void vp_redraw_rect(wininfodf* w, win_rect r);
void vp_needs_refresh(wininfodf* w, bool on);
void vp_setup_scroll(wininfodf* w);
void vp_busy(wininfodf* w, bool busy);
void vp_status(wininfodf* w, const char* text, int pos);
int vp_cursor(wininfodf* w);
void vp_set_cursor(wininfodf* w, int cursor);
void vp_submit_command(const char* text);
void vp_pump();
// 3 while the graph editor is active.
int vp_gui_state();
bool vp_default_bool(const char* key);
void vp_set_default_bool(const char* key, bool value);
