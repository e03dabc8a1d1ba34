/*
 * Routes requests from graph code to whatever window front end is installed, through hooks held in
 * the single shared table gw_window. The wrappers look up their hook at the moment of the call and
 * pass their arguments on unchanged. When a hook is empty, a request without a result does nothing
 * and one with a result gives a fixed fallback, so graph code can run without any windows.
 * Installing hooks therefore has to come before the first call that needs them.
 */
#include "graph/devices/gdev_window.h"

#include "graph/gr_ctx.h"

// Has static storage, and the wrappers read it afresh on each call, so a hook that is replaced
// takes effect from the next call.
gw_window_t gw_window;

// Judged by the graph_list hook alone. A true result does not promise that other hooks are set,
// which is why the wrappers still test their own.
bool gw_has_windows() { return gw_window.graph_list != nullptr; }

// A null context gives a null view without reaching the hook. Callers must be ready for null, as
// the text device is when it tests its view. Most other wrappers here hand the context on without
// testing it.
gw_view* gw_view_of(ginfodf* c) { return c && gw_window.view_of ? gw_window.view_of(c) : nullptr; }
void gw_view_invalidate(ginfodf* c, int flag)
{
    if (gw_window.view_invalidate) gw_window.view_invalidate(c, flag);
}
void gw_browser_append(ginfodf* c, const char* label, int32_t hidden, int32_t locked)
{
    if (gw_window.browser_append) gw_window.browser_append(c, label, hidden, locked);
}
void gw_browser_modify(ginfodf* c, const char* action, int32_t value)
{
    if (gw_window.browser_modify) gw_window.browser_modify(c, action, value);
}
void gw_browser_delete(ginfodf* c)
{
    if (gw_window.browser_delete) gw_window.browser_delete(c);
}
void gw_browser_select(ginfodf* c)
{
    if (gw_window.browser_select) gw_window.browser_select(c);
}
void gw_browser_reinit(ginfodf* c)
{
    if (gw_window.browser_reinit) gw_window.browser_reinit(c);
}
void gw_browser_refresh(ginfodf* c)
{
    if (gw_window.browser_refresh) gw_window.browser_refresh(c);
}
void gw_browser_fullname(ginfodf* c, const char* obj, char* buf, int cap)
{
    // Emptied first, so the caller reads an empty string when there is no hook. With cap 0 or
    // less, buf is not touched at all.
    if (cap > 0) buf[0] = 0;
    if (gw_window.browser_fullname && cap > 0) gw_window.browser_fullname(c, obj, buf, cap);
}
void gw_overlay_refresh(ginfodf* c)
{
    if (gw_window.overlay_refresh) gw_window.overlay_refresh(c);
}
void gw_overlay_grid_pick(ginfodf* c, int32_t x, int32_t y)
{
    if (gw_window.overlay_grid_pick) gw_window.overlay_grid_pick(c, x, y);
}
void gw_overlay_grid_reset(ginfodf* c)
{
    if (gw_window.overlay_grid_reset) gw_window.overlay_grid_reset(c);
}
void gw_toolbar_validate(ginfodf* c)
{
    if (gw_window.toolbar_validate) gw_window.toolbar_validate(c);
}
void gw_toolbar_reload(ginfodf* c)
{
    if (gw_window.toolbar_reload) gw_window.toolbar_reload(c);
}
void gw_editor_start(ginfodf* c)
{
    if (gw_window.editor_start) gw_window.editor_start(c);
}
void gw_editor_stop(ginfodf* c)
{
    if (gw_window.editor_stop) gw_window.editor_stop(c);
}
void gw_clear_context_menu(ginfodf* c)
{
    if (gw_window.clear_context_menu) gw_window.clear_context_menu(c);
}
void gw_show_context_menu(ginfodf* c)
{
    if (gw_window.show_context_menu) gw_window.show_context_menu(c);
}
void gw_add_context_menu_item(ginfodf* c, int32_t index, const char* label, const char* action, const char* text)
{
    if (gw_window.add_context_menu_item) gw_window.add_context_menu_item(c, index, label, action, text);
}
void gw_set_undo_title(ginfodf* c, int enabled, const char* title)
{
    if (gw_window.set_undo_title) gw_window.set_undo_title(c, enabled, title);
}
void gw_set_redo_title(ginfodf* c, int enabled, const char* title)
{
    if (gw_window.set_redo_title) gw_window.set_redo_title(c, enabled, title);
}
void gw_set_edited(ginfodf* c, int flag)
{
    if (gw_window.set_edited) gw_window.set_edited(c, flag);
}
void gw_mouse_ignore(ginfodf* c, int flag)
{
    if (gw_window.mouse_ignore) gw_window.mouse_ignore(c, flag);
}
void gw_busy_timer_start(ginfodf* c)
{
    if (gw_window.busy_timer_start) gw_window.busy_timer_start(c);
}
void gw_busy_timer_stop(ginfodf* c)
{
    if (gw_window.busy_timer_stop) gw_window.busy_timer_stop(c);
}
void gw_set_busy_cursor(int flag)
{
    if (gw_window.set_busy_cursor) gw_window.set_busy_cursor(flag);
}
int gw_msgbox(ginfodf* c, int type, const char* message, const char* informative, const char* const* buttons)
{
    // Without a hook nothing is shown and the caller gets 1, whatever buttons were passed.
    return gw_window.msgbox ? gw_window.msgbox(c, type, message, informative, buttons) : 1;
}
int32_t gw_open_dialog(ginfodf* c, const char* dialog, const char* args)
{
    // The fallback here is 0, unlike the 1 of gw_msgbox, so the two results cannot be tested in
    // the same way.
    return gw_window.open_dialog ? gw_window.open_dialog(c, dialog, args) : 0;
}
void gw_set_cursor(ginfodf* c, int cursor)
{
    if (gw_window.set_cursor) gw_window.set_cursor(c, cursor);
}
void gw_shift_timer_start(ginfodf* c)
{
    if (gw_window.shift_timer_start) gw_window.shift_timer_start(c);
}
void gw_shift_timer_stop(ginfodf* c)
{
    if (gw_window.shift_timer_stop) gw_window.shift_timer_stop(c);
}
void gw_overlay_redisplay(ginfodf* c)
{
    if (gw_window.overlay_redisplay) gw_window.overlay_redisplay(c);
}
bool gw_mouse_position(ginfodf* c, int32_t* x, int32_t* y)
{
    // The hook is called only if it is set. Without one the result is false and x and y stay
    // unwritten, so read them only after true.
    return gw_window.mouse_position && gw_window.mouse_position(c, x, y);
}
const char* gw_cursor_name(int cursor)
{
    // Entries are indexed by the cursor constants, so their order must follow those values, and a
    // new cursor needs both an entry and a new upper bound in the test below. 3 gives "crosshair";
    // -1 gives "arrow". The strings are static and must not be freed.
    static const char* const names[] = {"arrow", "watch", "move", "crosshair", "ibeam"};
    return cursor >= 0 && cursor <= GW_CURSOR_IBEAM ? names[cursor] : "arrow";
}
void gw_sem_signal(const char* graph, const char* property, const char* value, const char* title)
{
    if (gw_window.sem_signal) gw_window.sem_signal(graph, property, value, title);
}
int32_t gw_sem_select_objects(ginfodf* c, const char* numbers)
{
    // With no hook, 0 is returned and numbers is not read.
    return gw_window.sem_select_objects ? gw_window.sem_select_objects(c, numbers) : 0;
}
// Defines a whole wrapper for a hook that takes just the context and returns nothing. Pasting adds
// the gw_ prefix: sem_update_groups yields gw_sem_update_groups, which tests and calls
// gw_window.sem_update_groups. The argument must therefore match the table's field name exactly.
// Hooks with more arguments or a result are written out by hand.
#define GW_SEM_CALL(name)                                   \
    void gw_##name(ginfodf* c)                              \
    {                                                       \
        if (gw_window.name) gw_window.name(c);              \
    }
// No semicolons follow these lines, because each expands to a complete function definition.
GW_SEM_CALL(sem_ctx_toolbar_update)
GW_SEM_CALL(sem_validate_toolbar)
GW_SEM_CALL(sem_clear_properties)
GW_SEM_CALL(sem_reset_properties)
GW_SEM_CALL(sem_reload_properties)
GW_SEM_CALL(sem_set_doc_edited)
GW_SEM_CALL(sem_update_groups)
GW_SEM_CALL(sem_update_status_estimates)
GW_SEM_CALL(sem_update_estmode)
GW_SEM_CALL(sem_update_toolbar_mode)
#undef GW_SEM_CALL
void gw_sem_set_properties(ginfodf* c, const char* group, const char* property, const char* value, const char* help)
{
    if (gw_window.sem_set_properties) gw_window.sem_set_properties(c, group, property, value, help);
}
void gw_sem_run_text_dialog(ginfodf* c, int edit, int32_t x, int32_t y)
{
    if (gw_window.sem_run_text_dialog) gw_window.sem_run_text_dialog(c, edit, x, y);
}
int32_t gw_window_stopbox(ginfodf* c, const char* text)
{
    // Without a window the stop box cannot be shown.
    return gw_window.window_stopbox ? gw_window.window_stopbox(c, text) : 8002;
}

int gw_save_graph_as(ginfodf* c, int ask)
{
    // A null context skips the save, so callers may pass on a graph lookup that found nothing. The
    // result is 1 either way and does not tell whether a save took place.
    if (c && gw_window.graph_save_as) gw_window.graph_save_as(c, ask);
    return 1;
}

// Always passes 1 for ask; a null current graph is handled by the test in gw_save_graph_as.
int gw_save_current_graph() { return gw_save_graph_as(gr_cur_graph(1), 1); }
