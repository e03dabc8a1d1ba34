// The recording port of the text-window tests.
#include "help/text_port_record.h"

#include <cstdio>
#include <cstring>

namespace {

std::string rec_rgb(win_rgb c) { return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b); }

// Driven by len, not by a terminator, so a zero byte inside the text shows as \x00 and the bytes
// need no ending null. Escaping the quote and the backslash keeps the closing quote unambiguous; a
// len of 0 gives an empty pair of quotes.
std::string rec_quoted(const char* bytes, int len)
{
    std::string s = "\"";
    for (int i = 0; i < len; ++i) {
        // Unsigned, so that bytes from 128 up, such as UTF-8 sequences, don't count as below 32
        // where char is signed; they are copied unchanged.
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c == '"' || c == '\\') {
            s += '\\';
            s += static_cast<char>(c);
        } else if (c == '\n') {
            s += "\\n";
        } else if (c == '\t') {
            s += "\\t";
        } else if (c == '\r') {
            s += "\\r";
        } else if (c < 32) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            s += buf;
        } else {
            s += static_cast<char>(c);
        }
    }
    return s + "\"";
}

// A null pointer gives the bare word null, which stays distinct from the text "null" in its
// quotes.
std::string rec_quoted(const char* text) { return text ? rec_quoted(text, static_cast<int>(std::strlen(text))) : "null"; }

// Gives two corners, left,top-right,bottom, where the fill lines give a corner and a size.
std::string rec_rect(win_rect r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

}  // namespace

// The one place where calls grows. Turning recording off drops only the line: the state a caller
// changes itself, such as the cursor or the current face, still changes.
void textwin_recording_port::note(std::string line)
{
    if (recording) calls.push_back(std::move(line));
}

// Swapping with an empty vector hands the lines over without copying them and leaves calls empty
// for the next step of a test.
std::vector<std::string> textwin_recording_port::take()
{
    std::vector<std::string> out;
    out.swap(calls);
    return out;
}

// Leaves calls as it is, unlike take. The prefix is plain text: "redraw" also finds the
// "redraw-all" lines, while "redraw " with its space finds only the rectangles. An empty prefix
// finds every line.
std::vector<std::string> textwin_recording_port::with_prefix(const std::string& prefix) const
{
    std::vector<std::string> out;
    for (const std::string& c : calls)
        if (c.compare(0, prefix.size(), prefix) == 0) out.push_back(c);
    return out;
}

void textwin_recording_port::save_gstate(wininfodf*) { note("save"); }
void textwin_recording_port::restore_gstate(wininfodf*) { note("restore"); }
void textwin_recording_port::set_fg_color(wininfodf*, win_rgb c) { note("fg " + rec_rgb(c)); }

// Remembers the face so that a caller can put the old one back: starting from 0, a call with 1
// returns 0 and a following call with 0 returns 1. save_gstate and restore_gstate don't touch it.
int textwin_recording_port::set_style(wininfodf*, int face)
{
    note("style " + std::to_string(face));
    const int was = current_face;
    current_face = face;
    return was;
}

void textwin_recording_port::fill_rect(wininfodf*, int x, int y, int w, int h, win_rgb c)
{
    note("fill " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(w) + "x" + std::to_string(h) +
         " " + rec_rgb(c));
}

void textwin_recording_port::draw_text(wininfodf*, int x, int y, const char* bytes, int len, bool antialias)
{
    note("text " + std::to_string(x) + "," + std::to_string(y) + (antialias ? " aa " : " ") + rec_quoted(bytes, len));
}

void textwin_recording_port::stroke(wininfodf*, int x0, int y0, int x1, int y1)
{
    note("stroke " + std::to_string(x0) + "," + std::to_string(y0) + "-" + std::to_string(x1) + "," +
         std::to_string(y1));
}

void textwin_recording_port::setup_scroll(wininfodf*) { note("setup-scroll"); }

// The font text is only recorded; the metrics come from the scripted fields. The record's linegap
// is read here, so it must be set before the call: height 12 with a gap of 2 gives a lineheight of
// 14.
void textwin_recording_port::reset_font(wininfodf* w, const char* font)
{
    note("font " + rec_quoted(font));
    w->charwidth = font_charwidth;
    w->fontheight = font_height;
    w->lineheight = font_height + w->linegap;
    w->yadjust = font_yadjust;
}

// Plain queries like this one answer from the scripted fields and leave no line in calls.
win_rect textwin_recording_port::view_bounds(wininfodf*) { return bounds; }

void textwin_recording_port::redraw_rect(wininfodf*, win_rect r)
{
    // Counted and stored outside note, so both stay current while recording is off.
    ++redraw_rects;
    last_redraw = r;
    note("redraw " + rec_rect(r));
}

void textwin_recording_port::redraw(wininfodf*) { note("redraw-all"); }
void textwin_recording_port::set_needs_refresh(wininfodf*, int on) { note("refresh " + std::to_string(on)); }

bool textwin_recording_port::mouse_position(wininfodf*, int* x, int* y)
{
    // One negative coordinate is enough to make the position unknown, and *x and *y are then left
    // untouched; 0,0 is a valid position.
    if (mouse_x < 0 || mouse_y < 0) return false;
    *x = mouse_x;
    *y = mouse_y;
    return true;
}

// Nothing is scheduled, so a test that wants the scroll check to run must call it itself. The
// handle is a running number from 1, hence non-null and different for each timer; it must not be
// dereferenced.
void* textwin_recording_port::schedule_scroll_check(wininfodf*, double seconds)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "timer %g", seconds);
    note(buf);
    return reinterpret_cast<void*>(static_cast<intptr_t>(next_timer++));
}

void textwin_recording_port::cancel_timer(wininfodf*, void*) { note("cancel-timer"); }

void textwin_recording_port::set_status_text(wininfodf*, const char* text, int pos)
{
    note("status " + rec_quoted(text) + " " + std::to_string(pos));
}

void textwin_recording_port::find_status(wininfodf*, const char* text) { note("find-status " + rec_quoted(text)); }
void textwin_recording_port::find_field_color(wininfodf*, int red) { note(red ? "find-field red" : "find-field normal"); }
bool textwin_recording_port::find_panel_shown(wininfodf*) { return find_panel; }

void textwin_recording_port::copy_bytes(wininfodf*, const char* bytes, int len, int mode)
{
    note("copy " + std::to_string(mode) + " " + rec_quoted(bytes, len));
}

int textwin_recording_port::print(wininfodf*, wiprinterdf*, int bypass)
{
    note("print " + std::to_string(bypass));
    return 0;
}

// Nothing is written to the descriptor; the job counts as done without error.
int textwin_recording_port::print_fd(wininfodf*, wiprinterdf*, int fd, int raw)
{
    note("print-fd " + std::to_string(fd) + " " + std::to_string(raw));
    return 0;
}

int textwin_recording_port::current_cursor(wininfodf*) { return cursor; }

// Kept so that current_cursor reports the cursor set last.
void textwin_recording_port::set_cursor(wininfodf*, int c)
{
    cursor = c;
    note("cursor " + std::to_string(c));
}

void textwin_recording_port::set_processing(wininfodf*, int busy) { note("processing " + std::to_string(busy)); }

textwin_view* textwin_recording_port::viewer_open(wininfodf* w, int new_window)
{
    note("viewer-open " + std::to_string(w->number) + " " + std::to_string(new_window));
    // Any non-null handle marks the record as shown.
    return reinterpret_cast<textwin_view*>(w);
}

void textwin_recording_port::viewer_destroy(wininfodf* w) { note("viewer-destroy " + std::to_string(w->number)); }

void textwin_recording_port::set_toolbar_item(wininfodf*, int tag, int enabled)
{
    note("toolbar " + std::to_string(tag) + " " + std::to_string(enabled));
}

// The record's own address serves as the menu item handle.
void* textwin_recording_port::window_menu_add(wininfodf* w, const char* title)
{
    note("menu-add " + rec_quoted(title));
    return w;
}

void textwin_recording_port::window_menu_remove(wininfodf*, void*) { note("menu-remove"); }

void textwin_recording_port::set_menu_title(wininfodf*, void*, const char* title)
{
    note("menu-title " + rec_quoted(title));
}

// The label is appended unquoted and must not be null, unlike the texts that go through
// rec_quoted.
void textwin_recording_port::set_label(wininfodf*, const char* label) { note(std::string("label ") + label); }

void textwin_recording_port::set_command_field(wininfodf*, const char* text)
{
    note(std::string("command-field ") + text);
}

void textwin_recording_port::show_window(wininfodf* w, bool only_if_hidden)
{
    note("show " + std::to_string(w->number) + (only_if_hidden ? " 1" : " 0"));
}

bool textwin_recording_port::attach_measuring_view(wininfodf* w)
{
    if (!measuring_views) return false;
    // Incremented before use, so the first handle is 1 and not null, and view_serial equals the
    // handle just given. On failure the record's view stays as it was.
    w->view = reinterpret_cast<textwin_view*>(++view_serial);
    return true;
}

// The line is noted before the answer is chosen, so the alert is recorded even when no answer is
// scripted. Answers are used in the order they were queued, one per alert.
int textwin_recording_port::msgbox(int type, wininfodf*, const char* message, const char* informative,
                                   std::span<const char* const> buttons)
{
    std::string line = "msgbox " + std::to_string(type) + " " + rec_quoted(message) + " " + rec_quoted(informative) + " [";
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (i) line += ",";
        // A null button title becomes empty text but keeps its comma, so positions in the list
        // still match button indexes.
        line += buttons[i] ? buttons[i] : "";
    }
    note(line + "]");
    if (msgbox_answers.empty()) return 0;
    const int a = msgbox_answers.front();
    msgbox_answers.pop_front();
    return a;
}

void textwin_recording_port::set_more_state(int on) { note("more " + std::to_string(on)); }
void textwin_recording_port::refresh_title(int force) { note("title " + std::to_string(force)); }
bool textwin_recording_port::command_pane_has_text() { return pane_has_text; }
void textwin_recording_port::submit_command(const char* text) { note(std::string("submit ") + text); }
bool textwin_recording_port::modal_window_up() { return modal_up; }
void textwin_recording_port::open_preferences(int index) { note("preferences " + std::to_string(index)); }

// Shared by both panels, which therefore draw on one queue in the order they are opened. A
// cancelled answer is consumed too, but leaves buf unchanged. Longer text is cut to fit: "abcdef"
// with a cap of 4 stores "abc".
bool textwin_recording_port::panel_answer(char* buf, int cap)
{
    if (panel_answers.empty()) return false;
    // Copies the pair, so text stays valid after the pop.
    auto [ok, text] = panel_answers.front();
    panel_answers.pop_front();
    if (ok) std::snprintf(buf, static_cast<size_t>(cap), "%s", text.c_str());
    return ok;
}

// The field's initial text is recorded before the answer overwrites it, so buf must hold a
// terminated string on entry.
bool textwin_recording_port::lookup_panel(const char* title, const char*, bool, char* buf, int cap)
{
    note(std::string("lookup ") + title + " [" + buf + "]");
    return panel_answer(buf, cap);
}

// The scope is read for the line but never changed, so the caller gets back the one it passed in.
bool textwin_recording_port::search_panel(const char* title, const char*, int* scope, char* buf, int cap)
{
    note(std::string("search-panel ") + title + " " + std::to_string(*scope));
    return panel_answer(buf, cap);
}

bool textwin_recording_port::user_default_bool(const char* key, bool dflt)
{
    // Looked up with find because operator[] would insert false for an absent key and hide dflt
    // from later queries.
    auto it = defaults_bool.find(key);
    return it == defaults_bool.end() ? dflt : it->second;
}

void textwin_recording_port::user_default_put_bool(const char* key, bool value) { defaults_bool[key] = value; }

bool textwin_recording_port::user_default_text(const char* key, char* dst, int size)
{
    auto it = defaults_text.find(key);
    // A size of 0 or less is refused before the cast, which would turn a negative one into a huge
    // length. dst is untouched when false is returned; otherwise the text is cut to size - 1
    // characters.
    if (it == defaults_text.end() || size <= 0) return false;
    std::snprintf(dst, static_cast<size_t>(size), "%s", it->second.c_str());
    return true;
}
