// The graph editor's event messages: what the window reports of the user's
// actions, as command texts that call member programs of the graph object
// (".name.LeftClick x y w h ..."), queued as typed input or run at once;
// the busy protocol between the editor programs and the window; and the
// window's small services (saved file name, edited mark, dialogs).
#pragma once
#include <cstdint>
#include <string>

struct ginfodf;

constexpr int GR_ED_MSG_BYTES = 5300;  // a message with its NUL

// Whether the window's messages echo (debug level above 2).
int gr_ed_echo();
// Each does nothing when the graph has no name.
uint8_t gr_ed_send_open_editor(ginfodf* c, int echo);
// at_once: run now (dropped when the engine is busy); else queued.
void gr_ed_send_left_click(ginfodf* c, int x, int y, int w, int h, int alt, int at_once, int echo);
void gr_ed_send_double_click(ginfodf* c, int echo);
void gr_ed_send_button_up(ginfodf* c, int x, int y, int w, int h, int at_once, int echo);
void gr_ed_send_menu_choice(ginfodf* c, const char* obj, int echo);
void gr_ed_send_right_click(ginfodf* c, int x, int y, int w, int h, int echo);
void gr_ed_send_set_right_menu(ginfodf* c, int echo);
void gr_ed_send_mode_change(ginfodf* c, int echo);
void gr_ed_send_browser_open(ginfodf* c, int echo);
// The browser's root "." is sent as an empty name.
void gr_ed_send_browser_select(ginfodf* c, const char* obj, int echo);
void gr_ed_send_clear_selection(ginfodf* c, int echo);
// "gr_ed_db obj": sent even when the graph has no name.
void gr_ed_send_object_dialog(const char* obj, int echo);

// The editor programs are working (1) or done (0): the window ignores the
// mouse and the watchdog runs while busy.
void gr_ed_set_busy(ginfodf* c, int flag);
// A second of the window's watchdog: counts idle seconds while busy and
// clears busy, with an internal-error alert, at the fourth.
void gr_ed_busy_tick(ginfodf* c, int engine_executing);
int32_t gr_ed_open_dialog(ginfodf* c, const char* dialog, const char* args);
// The More button: the toolbar object's dialog, with its index when it has one.
void gr_ed_more_action(ginfodf* c);
void gr_ed_sync_edited(ginfodf* c);
std::string gr_ed_saved_filename(const ginfodf* c);
