// A port that writes down every request as a line of text and answers from
// a script: what the tests of the text windows install in place of the
// desktop's views. Each call appends one line to calls, for example
//   fg 0,0,255            text 3,26 aa "abc"      stroke 3,31-13,31
//   fill 3,26 10x13 255,255,0   style 1           redraw 0,0-13,800
//   status "text"         find-status "FIND_LBL_NOT_FOUND"   copy 1 "a\tb"
//   msgbox 1 "message" "informative" [OK,Cancel]   timer 0.05   more 1
//   label help regress    command-field help regress##syntax   show 2 0
//   lookup TITLE [field]  search-panel TITLE 5   submit display 1
//   preferences 3         menu-title "Viewer (help regress)"   print-fd 7 1
// (text: x,y, "aa" when antialiased, the bytes with C escapes; label,
// command-field, lookup and submit carry their text as it is). With
// recording off only the counters move, so that a benchmark measures the
// back end and not the notebook.
#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "help/text_port.h"

class textwin_recording_port : public textwin_port {
public:
    // ---- What was asked ----
    std::vector<std::string> calls;
    bool recording = true;
    int64_t redraw_rects = 0;  // redraw_rect calls, recorded or not
    win_rect last_redraw;      // the rectangle of the last one

    // ---- Scripted answers ----
    std::deque<int> msgbox_answers;  // popped per alert; 0 when empty
    bool find_panel = false;
    bool pane_has_text = false;
    win_rect bounds{0, 0, 600, 800}; // view_bounds
    int mouse_x = -1, mouse_y = -1;  // mouse_position (unknown when negative)
    // What reset_font sets.
    int font_charwidth = 7, font_height = 12, font_yadjust = 0;
    std::map<std::string, bool> defaults_bool;
    std::map<std::string, std::string> defaults_text;
    int cursor = WIN_CURSOR_ARROW;
    int next_timer = 1;              // handles handed out by schedule_scroll_check
    int current_face = 0;            // what set_style answers as the previous face
    // The lookup and keyword panels' answers, popped per panel (OK?, the
    // field's text); Cancel when empty.
    std::deque<std::pair<bool, std::string>> panel_answers;
    // attach_measuring_view gives each record a new handle (else it fails).
    bool measuring_views = false;
    intptr_t view_serial = 0;        // the last handle it gave
    bool modal_up = false;           // modal_window_up

    // The recorded lines since the last take, and forgets them.
    std::vector<std::string> take();
    // The recorded lines that begin with prefix.
    std::vector<std::string> with_prefix(const std::string& prefix) const;

    void save_gstate(wininfodf*) override;
    void restore_gstate(wininfodf*) override;
    void set_fg_color(wininfodf*, win_rgb) override;
    int set_style(wininfodf*, int face) override;
    void fill_rect(wininfodf*, int x, int y, int w, int h, win_rgb) override;
    void draw_text(wininfodf*, int x, int y, const char* bytes, int len, bool antialias) override;
    void stroke(wininfodf*, int x0, int y0, int x1, int y1) override;
    void setup_scroll(wininfodf*) override;
    void reset_font(wininfodf*, const char* font) override;
    win_rect view_bounds(wininfodf*) override;
    void redraw_rect(wininfodf*, win_rect) override;
    void redraw(wininfodf*) override;
    void set_needs_refresh(wininfodf*, int) override;
    bool mouse_position(wininfodf*, int* x, int* y) override;
    void* schedule_scroll_check(wininfodf*, double seconds) override;
    void cancel_timer(wininfodf*, void* timer) override;
    void set_status_text(wininfodf*, const char* text, int pos) override;
    void find_status(wininfodf*, const char* text) override;
    void find_field_color(wininfodf*, int red) override;
    bool find_panel_shown(wininfodf*) override;
    void copy_bytes(wininfodf*, const char* bytes, int len, int mode) override;
    int print(wininfodf*, wiprinterdf*, int bypass) override;
    int print_fd(wininfodf*, wiprinterdf*, int fd, int raw) override;
    int current_cursor(wininfodf*) override;
    void set_cursor(wininfodf*, int cursor) override;
    void set_processing(wininfodf*, int busy) override;
    textwin_view* viewer_open(wininfodf*, int new_window) override;
    void viewer_destroy(wininfodf*) override;
    void set_toolbar_item(wininfodf*, int tag, int enabled) override;
    void* window_menu_add(wininfodf*, const char* title) override;
    void window_menu_remove(wininfodf*, void* item) override;
    void set_menu_title(wininfodf*, void* item, const char* title) override;
    void set_label(wininfodf*, const char* label) override;
    void set_command_field(wininfodf*, const char* text) override;
    void show_window(wininfodf*, bool only_if_hidden) override;
    bool attach_measuring_view(wininfodf*) override;
    int msgbox(int type, wininfodf* parent, const char* message, const char* informative,
               std::span<const char* const> buttons) override;
    void set_more_state(int on) override;
    void refresh_title(int force) override;
    bool command_pane_has_text() override;
    void submit_command(const char* text) override;
    bool modal_window_up() override;
    void open_preferences(int index) override;
    bool lookup_panel(const char* title, const char* label, bool path_control, char* buf, int cap) override;
    bool search_panel(const char* title, const char* label, int* scope, char* buf, int cap) override;
    bool user_default_bool(const char* key, bool dflt) override;
    void user_default_put_bool(const char* key, bool value) override;
    bool user_default_text(const char* key, char* dst, int size) override;

private:
    void note(std::string line);
    bool panel_answer(char* buf, int cap);
};

// Installs a recording port for the life of the guard and puts the previous
// port back after it.
class textwin_port_guard {
public:
    explicit textwin_port_guard(textwin_port* port) : previous_(textwin_port_set(port)) {}
    ~textwin_port_guard() { textwin_port_set(previous_); }
    textwin_port_guard(const textwin_port_guard&) = delete;
    textwin_port_guard& operator=(const textwin_port_guard&) = delete;

private:
    textwin_port* previous_;
};
