// The graph window's entry points, as the graph engine calls them: one hook
// table that a window layer fills at start-up. In batch use nothing fills
// it and every call does nothing or gives the neutral value; the headless
// stand-in (gdev_stub) fills it for tests, the desktop windows later.
#pragma once
#include <cstdint>

struct ginfodf;
struct gw_view;

struct gw_window_t {
    // The view that shows a context, null when it has none.
    gw_view* (*view_of)(ginfodf* c) = nullptr;
    void (*view_invalidate)(ginfodf* c, int flag) = nullptr;
    // The object browser; the object is the context's br_obj.
    void (*browser_append)(ginfodf* c, const char* label, int32_t hidden, int32_t locked) = nullptr;
    void (*browser_modify)(ginfodf* c, const char* action, int32_t value) = nullptr;
    void (*browser_delete)(ginfodf* c) = nullptr;
    void (*browser_select)(ginfodf* c) = nullptr;
    void (*browser_reinit)(ginfodf* c) = nullptr;
    void (*browser_refresh)(ginfodf* c) = nullptr;
    // The full browser path of an object into buf (cap bytes).
    void (*browser_fullname)(ginfodf* c, const char* obj, char* buf, int cap) = nullptr;
    void (*overlay_refresh)(ginfodf* c) = nullptr;
    void (*overlay_grid_pick)(ginfodf* c, int32_t x, int32_t y) = nullptr;
    void (*overlay_grid_reset)(ginfodf* c) = nullptr;
    void (*toolbar_validate)(ginfodf* c) = nullptr;
    // The contextual toolbar's row was built again (the window shows it).
    void (*toolbar_reload)(ginfodf* c) = nullptr;
    void (*editor_start)(ginfodf* c) = nullptr;
    void (*editor_stop)(ginfodf* c) = nullptr;
    void (*clear_context_menu)(ginfodf* c) = nullptr;
    void (*show_context_menu)(ginfodf* c) = nullptr;
    void (*add_context_menu_item)(ginfodf* c, int32_t index, const char* label, const char* action,
                                  const char* text) = nullptr;
    void (*set_undo_title)(ginfodf* c, int enabled, const char* title) = nullptr;
    void (*set_redo_title)(ginfodf* c, int enabled, const char* title) = nullptr;
    // The window's edited mark.
    void (*set_edited)(ginfodf* c, int flag) = nullptr;
    // The window ignores (1) or takes (0) mouse events.
    void (*mouse_ignore)(ginfodf* c, int flag) = nullptr;
    // Starts the repeating 1-second busy watchdog of the overlay; stops it.
    void (*busy_timer_start)(ginfodf* c) = nullptr;
    void (*busy_timer_stop)(ginfodf* c) = nullptr;
    // The editor overlay's cursor.
    void (*set_cursor)(ginfodf* c, int cursor) = nullptr;
    // The overlay's 0.1-second shift timer; the overlay redisplays; the
    // mouse position in the overlay (false when unknown).
    void (*shift_timer_start)(ginfodf* c) = nullptr;
    void (*shift_timer_stop)(ginfodf* c) = nullptr;
    void (*overlay_redisplay)(ginfodf* c) = nullptr;
    bool (*mouse_position)(ginfodf* c, int32_t* x, int32_t* y) = nullptr;
    // The watch cursor (1) or the arrow (0).
    void (*set_busy_cursor)(int flag) = nullptr;
    // A modal alert (type 1 information, 2 warning, 3 critical) with the
    // buttons given (null-ended, none for the default OK): the index of the
    // button pressed, from 1.
    int (*msgbox)(ginfodf* c, int type, const char* message, const char* informative,
                  const char* const* buttons) = nullptr;
    // Opens a dialog with its argument text as a child of the graph's
    // window: the dialog runtime's return code.
    int32_t (*open_dialog)(ginfodf* c, const char* dialog, const char* args) = nullptr;
    // The SEM builder window.
    // Queues the builder statement of a signal (gr_sem_statement).
    void (*sem_signal)(const char* graph, const char* property, const char* value, const char* title) = nullptr;
    // Selects the objects numbered in the text (none: clears); 125 for a
    // number outside the objects.
    int32_t (*sem_select_objects)(ginfodf* c, const char* numbers) = nullptr;
    void (*sem_ctx_toolbar_update)(ginfodf* c) = nullptr;
    void (*sem_validate_toolbar)(ginfodf* c) = nullptr;
    void (*sem_set_properties)(ginfodf* c, const char* group, const char* property, const char* value,
                               const char* help) = nullptr;
    void (*sem_clear_properties)(ginfodf* c) = nullptr;
    void (*sem_reset_properties)(ginfodf* c) = nullptr;
    void (*sem_reload_properties)(ginfodf* c) = nullptr;
    void (*sem_set_doc_edited)(ginfodf* c) = nullptr;
    void (*sem_update_groups)(ginfodf* c) = nullptr;
    void (*sem_update_status_estimates)(ginfodf* c) = nullptr;
    void (*sem_update_estmode)(ginfodf* c) = nullptr;
    void (*sem_run_text_dialog)(ginfodf* c, int edit, int32_t x, int32_t y) = nullptr;
    void (*sem_update_toolbar_mode)(ginfodf* c) = nullptr;
    // The window stop box (kind and lines in text): its return code.
    int32_t (*window_stopbox)(ginfodf* c, const char* text) = nullptr;

    // The graph windows. A window layer that shows graphs fills graph_list,
    // and every graph then has a context of its own, found through it; in
    // batch use the one built-in context serves every graph.
    // The contexts of the views, the most recently selected first: at most
    // cap of them into out, and their count.
    int (*graph_list)(ginfodf** out, int cap) = nullptr;
    // Makes the view of a context that has none (a new window, or a tab of
    // the front one, as the user prefers); false when none could be made.
    bool (*graph_show)(ginfodf* c, const char* title) = nullptr;
    // The context is being freed: its view, tab and (last tab) window go.
    void (*graph_destroy)(ginfodf* c) = nullptr;
    // Closes the graph as its tab's close would (which frees the context).
    void (*graph_close)(ginfodf* c) = nullptr;
    // The tab, the window (when the tab is selected) and the Window menu
    // item take the title; the tab and the item are labelled by label.
    void (*graph_title)(ginfodf* c, const char* title, const char* label) = nullptr;
    // A graph begins drawing in its view: the view takes the graph's
    // aspect (cache width over height) in its tab when it differs.
    void (*graph_fit)(ginfodf* c) = nullptr;
    // Brings the graph's window forward and selects its tab.
    void (*graph_focus)(ginfodf* c) = nullptr;
    // A graph drawn again under its name in the view it has: its window
    // shows again where the user minimised it, else stays where it is; the
    // keys stay where they are.
    void (*graph_redrawn)(ginfodf* c) = nullptr;
    // Puts the graph on the clipboard; prints it (0, or a return code).
    void (*graph_copy)(ginfodf* c) = nullptr;
    int32_t (*graph_print)(ginfodf* c, int no_dialog) = nullptr;
    // The graph's view saves it (ask: through the save panel); filled by
    // the graph windows' saving.
    void (*graph_save_as)(ginfodf* c, int ask) = nullptr;
};
extern gw_window_t gw_window;

enum gw_cursor : int { GW_CURSOR_ARROW = 0, GW_CURSOR_WATCH, GW_CURSOR_MOVE, GW_CURSOR_CROSSHAIR, GW_CURSOR_IBEAM };
const char* gw_cursor_name(int cursor);

// The calls, each doing nothing (or giving 0) when its slot is empty.
gw_view* gw_view_of(ginfodf* c);
void gw_view_invalidate(ginfodf* c, int flag);
void gw_browser_append(ginfodf* c, const char* label, int32_t hidden, int32_t locked);
void gw_browser_modify(ginfodf* c, const char* action, int32_t value);
void gw_browser_delete(ginfodf* c);
void gw_browser_select(ginfodf* c);
void gw_browser_reinit(ginfodf* c);
void gw_browser_refresh(ginfodf* c);
void gw_browser_fullname(ginfodf* c, const char* obj, char* buf, int cap);
void gw_overlay_refresh(ginfodf* c);
void gw_overlay_grid_pick(ginfodf* c, int32_t x, int32_t y);
void gw_overlay_grid_reset(ginfodf* c);
void gw_toolbar_validate(ginfodf* c);
void gw_toolbar_reload(ginfodf* c);
void gw_editor_start(ginfodf* c);
void gw_editor_stop(ginfodf* c);
void gw_clear_context_menu(ginfodf* c);
void gw_show_context_menu(ginfodf* c);
void gw_add_context_menu_item(ginfodf* c, int32_t index, const char* label, const char* action, const char* text);
void gw_set_undo_title(ginfodf* c, int enabled, const char* title);
void gw_set_redo_title(ginfodf* c, int enabled, const char* title);
void gw_set_edited(ginfodf* c, int flag);
void gw_mouse_ignore(ginfodf* c, int flag);
void gw_busy_timer_start(ginfodf* c);
void gw_busy_timer_stop(ginfodf* c);
void gw_set_busy_cursor(int flag);
void gw_set_cursor(ginfodf* c, int cursor);
void gw_shift_timer_start(ginfodf* c);
void gw_shift_timer_stop(ginfodf* c);
void gw_overlay_redisplay(ginfodf* c);
bool gw_mouse_position(ginfodf* c, int32_t* x, int32_t* y);
int gw_msgbox(ginfodf* c, int type, const char* message, const char* informative, const char* const* buttons);
int32_t gw_open_dialog(ginfodf* c, const char* dialog, const char* args);
void gw_sem_signal(const char* graph, const char* property, const char* value, const char* title);
int32_t gw_sem_select_objects(ginfodf* c, const char* numbers);
void gw_sem_ctx_toolbar_update(ginfodf* c);
void gw_sem_validate_toolbar(ginfodf* c);
void gw_sem_set_properties(ginfodf* c, const char* group, const char* property, const char* value, const char* help);
void gw_sem_clear_properties(ginfodf* c);
void gw_sem_reset_properties(ginfodf* c);
void gw_sem_reload_properties(ginfodf* c);
void gw_sem_set_doc_edited(ginfodf* c);
void gw_sem_update_groups(ginfodf* c);
void gw_sem_update_status_estimates(ginfodf* c);
void gw_sem_update_estmode(ginfodf* c);
void gw_sem_run_text_dialog(ginfodf* c, int edit, int32_t x, int32_t y);
void gw_sem_update_toolbar_mode(ginfodf* c);
int32_t gw_window_stopbox(ginfodf* c, const char* text);
// Asks the view of c to save itself (ask: through the save panel): always 1.
int gw_save_graph_as(ginfodf* c, int ask);
// The same for the current graph of any kind, through the panel (savegr).
int gw_save_current_graph();
// Whether a window layer shows the graphs (one context per graph).
bool gw_has_windows();
