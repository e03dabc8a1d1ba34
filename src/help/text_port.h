// The one door between the text-window back end and the windows that show
// it: every drawing, timer, cursor, pasteboard, printing, alert, panel,
// toolbar, menu and Viewer-window request goes through the port installed
// here. The desktop fills it with
// its views; the tests install a recording port. With no port installed
// the program is in console mode: nothing is drawn, pauses never wait and
// requests that need a window are refused.
#pragma once
#include <cstdint>
#include <span>

#include "help/text_window.h"

struct win_rgb {
    uint8_t r = 0, g = 0, b = 0;
};

// Cursors the back end asks for.
enum : int { WIN_CURSOR_ARROW = 0, WIN_CURSOR_HAND = 1, WIN_CURSOR_IBEAM = 2, WIN_CURSOR_WAIT = 3 };

// Message-box types.
enum : int { WIN_MSG_PLAIN = 0, WIN_MSG_INFO = 1, WIN_MSG_WARNING = 2, WIN_MSG_CRITICAL = 3 };

// Copy modes: the bytes handed to the pasteboard.
enum : int { WIN_COPY_TEXT = 0, WIN_COPY_TABLE = 1, WIN_COPY_TABLE_HTML = 2, WIN_COPY_HTML = 3 };

class textwin_port {
public:
    virtual ~textwin_port() = default;

    // ---- Drawing into a record's view (during a redraw) ----
    virtual void save_gstate(wininfodf*) {}
    virtual void restore_gstate(wininfodf*) {}
    virtual void set_fg_color(wininfodf*, win_rgb) {}
    // Sets the face (bold 1 + italic 2 + underline 4); the previous face.
    virtual int set_style(wininfodf*, int face) { return face; }
    virtual void fill_rect(wininfodf*, int /*x*/, int /*y*/, int /*w*/, int /*h*/, win_rgb) {}
    // Bytes at a pixel position in the view's fixed-width font.
    virtual void draw_text(wininfodf*, int /*x*/, int /*y*/, const char* /*bytes*/, int /*len*/, bool /*antialias*/) {}
    // A 1-pixel stroke in the foreground colour, not antialiased.
    virtual void stroke(wininfodf*, int /*x0*/, int /*y0*/, int /*x1*/, int /*y1*/) {}
    // The system's selected-text colours.
    virtual win_rgb selected_text_fg() { return {255, 255, 255}; }
    virtual win_rgb selected_text_bg() { return {0, 0, 128}; }

    // ---- View geometry and refresh ----
    virtual void setup_scroll(wininfodf*) {}
    // Hands the stored font (the interface's own archived form, maybe
    // empty) to the view, which sets fontheight, charwidth and lineheight.
    virtual void reset_font(wininfodf*, const char* /*font*/) {}
    virtual win_rect view_bounds(wininfodf*) { return {}; }
    virtual void redraw_rect(wininfodf*, win_rect) {}
    virtual void redraw(wininfodf*) {}
    virtual void set_needs_refresh(wininfodf*, int) {}
    // The pointer's position in view coordinates; false when unknown.
    virtual bool mouse_position(wininfodf*, int* /*x*/, int* /*y*/) { return false; }

    // ---- Timers ----
    // A one-shot timer whose action is the view's scroll check (it calls
    // win_scroll_check); its handle, or null.
    virtual void* schedule_scroll_check(wininfodf*, double /*seconds*/) { return nullptr; }
    virtual void cancel_timer(wininfodf*, void* /*timer*/) {}

    // ---- Status, find panel ----
    virtual void set_status_text(wininfodf*, const char* /*text*/, int /*pos*/) {}
    virtual void find_status(wininfodf*, const char* /*text*/) {}
    // The find field's text colour: 0 the normal text colour, 1 red.
    virtual void find_field_color(wininfodf*, int /*red*/) {}
    virtual bool find_panel_shown(wininfodf*) { return false; }

    // ---- Pasteboard, printing ----
    virtual void copy_bytes(wininfodf*, const char* /*bytes*/, int /*len*/, int /*mode*/) {}
    virtual int print(wininfodf*, wiprinterdf*, int /*bypass*/) { return 0; }
    // The same job printed to an open file descriptor (raw: no page
    // decoration); 0, or the job's error.
    virtual int print_fd(wininfodf*, wiprinterdf*, int /*fd*/, int /*raw*/) { return 0; }

    // ---- Cursors, busy state ----
    virtual int current_cursor(wininfodf*) { return WIN_CURSOR_ARROW; }
    virtual void set_cursor(wininfodf*, int /*cursor*/) {}
    virtual void set_processing(wininfodf*, int /*busy*/) {}

    // ---- Viewer windows, toolbar, Window menu ----
    // Makes (or finds) a view for the record, in a new window or a tab.
    virtual textwin_view* viewer_open(wininfodf*, int /*new_window*/) { return nullptr; }
    virtual void viewer_destroy(wininfodf*) {}
    virtual void set_toolbar_item(wininfodf*, int /*tag*/, int /*enabled*/) {}
    virtual void* window_menu_add(wininfodf*, const char* /*title*/) { return nullptr; }
    virtual void window_menu_remove(wininfodf*, void* /*item*/) {}
    // A new title for a Window-menu item.
    virtual void set_menu_title(wininfodf*, void* /*item*/, const char* /*title*/) {}
    // The tab's label and, while its tab is selected, the window title.
    virtual void set_label(wininfodf*, const char* /*label*/) {}
    // The page's command in the window's command field (made first responder).
    virtual void set_command_field(wininfodf*, const char* /*text*/) {}
    // The record's window made key and put in front; with only_if_hidden,
    // only ordered to the front when it is not visible.
    virtual void show_window(wininfodf*, bool /*only_if_hidden*/) {}
    // Attaches a view without a window to the record (for measuring it);
    // false when none can be made.
    virtual bool attach_measuring_view(wininfodf*) { return false; }

    // ---- The application shell ----
    // A modal alert; the index of the button pressed (1 for the second).
    virtual int msgbox(int /*type*/, wininfodf* /*parent*/, const char* /*message*/, const char* /*informative*/,
                       std::span<const char* const> /*buttons*/) { return 0; }
    // The program waits at --more-- (on) or goes on (off).
    virtual void set_more_state(int /*on*/) {}
    virtual void refresh_title(int /*force*/) {}
    virtual bool command_pane_has_text() { return false; }
    // Puts the text into the command pane and submits it; without a pane of
    // its own the port types it where the user types (win_type_command).
    virtual void submit_command(const char* text);
    // Whether a modal window is up.
    virtual bool modal_window_up() { return false; }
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
    // The interface's user defaults (fonts, highlight and match-case
    // switches, tabbed Viewers).
    virtual bool user_default_bool(const char* /*key*/, bool dflt) { return dflt; }
    virtual void user_default_put_bool(const char* /*key*/, bool /*value*/) {}
    // The stored text of key into dst (size bytes); false when absent.
    virtual bool user_default_text(const char* /*key*/, char* /*dst*/, int /*size*/) { return false; }
};

// The installed port, or null in console mode.
textwin_port* textwin_port_get();
// Installs a port (null: console mode); the port previously installed.
textwin_port* textwin_port_set(textwin_port* port);
inline bool win_console_mode() { return textwin_port_get() == nullptr; }
// Puts text where the user types commands and submits it, through the
// interface's hooks (the terminal's input line).
void win_type_command(const char* text);
