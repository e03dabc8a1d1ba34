/*
 * Holds the one instance of each hook table and loose hook pointer, and wraps many of the
 * interface's slots in plain functions. Each wrapper reads its slot anew on every call, so a slot
 * filled later takes effect from the next call. The other tables have no wrapper here, which
 * leaves the null test to the code that calls through them.
 */
#include "core/hooks.h"

// The members' null initializers are constants, so the slots are already empty before any
// constructor of a static object runs.
gui_hooks_t gui_hooks;
engine_hooks_t engine_hooks;
mem_owner_hooks_t mem_owner_hooks;
char* (*out_msg_text_hook)(char* dst, int n) = nullptr;
void (*out_capture_hook)(int restore) = nullptr;
char* (*out_cval_hook)(const char* name, char* dst, int32_t size) = nullptr;
int (*out_findalias_hook)(const char* key, char* dst) = nullptr;
void (*out_log_failed_hook)(int fd, int32_t code) = nullptr;
void (*obj_free_notify)(void* payload) = nullptr;
void (*err_ds_limit_note_hook)(int32_t code) = nullptr;
fmt_date_hooks_t fmt_date_hooks;
fmt_vlab_hooks_t fmt_vlab_hooks;
set_service_hooks_t set_service_hooks;
res_hooks_t res_hooks;
resource_hooks_t resource_hooks;

void gui_run_app(int argc, char** argv) { if (gui_hooks.run_app) gui_hooks.run_app(argc, argv); }
void gui_pump_events() { if (gui_hooks.pump_events) gui_hooks.pump_events(); }
void gui_pump_waiting()
{
    if (gui_hooks.pump_waiting) gui_hooks.pump_waiting();
    else gui_pump_events();
}
// Without its own slot this becomes one ordinary pass, so a caller must loop and recheck for input
// rather than take a return as a sign that some came.
void gui_pump_idle()
{
    if (gui_hooks.pump_idle) gui_hooks.pump_idle();
    else gui_pump_events();
}
// Unlike the waiting and idle pumps, an empty slot here does not fall back to gui_pump_events, so
// ordinary events are not let through during a Java wait.
void gui_pump_java_events()
{
    if (gui_hooks.pump_java_events) gui_hooks.pump_java_events();
}
int gui_msgbox(int type, const char* message, const char* informative)
{
    return gui_hooks.msgbox ? gui_hooks.msgbox(type, message, informative) : 0;
}
void gui_recent_files_add(const char* path, int level)
{
    if (gui_hooks.recent_files_add) gui_hooks.recent_files_add(path, level);
}
void gui_save_prefs_close() { if (gui_hooks.save_prefs_close) gui_hooks.save_prefs_close(); }
void gui_terminate() { if (gui_hooks.terminate) gui_hooks.terminate(); }
void gui_review_push(const char* text, int executed)
{
    if (gui_hooks.review_push) gui_hooks.review_push(text, executed);
}
void gui_review_record_rc(int32_t rc) { if (gui_hooks.review_record_rc) gui_hooks.review_record_rc(rc); }
void gui_review_set_max(int32_t count) { if (gui_hooks.review_set_max) gui_hooks.review_set_max(count); }
void gui_notify_user() { if (gui_hooks.notify_user) gui_hooks.notify_user(); }
void gui_set_busy(int busy) { if (gui_hooks.set_busy) gui_hooks.set_busy(busy); }
void gui_beep_sys() { if (gui_hooks.beep) gui_hooks.beep(); }
int gui_open_panel_path(char* buf)
{
    // Emptied before the slot is tested, so buf is a valid empty string even with no panel; it
    // must have room for at least one byte.
    buf[0] = 0;
    return gui_hooks.open_panel_path ? gui_hooks.open_panel_path(buf) : 0;
}
void gui_data_changed() { if (gui_hooks.data_changed) gui_hooks.data_changed(); }
void gui_varprops_changed() { if (gui_hooks.varprops_changed) gui_hooks.varprops_changed(); }
// The neutral answer is 1, not 0 as in the other wrappers: a 0 would read as a refusal and stop
// exit where no such windows exist.
int gui_sem_can_close() { return gui_hooks.sem_can_close ? gui_hooks.sem_can_close() : 1; }
int gui_restore_last_cwd() { return gui_hooks.restore_last_cwd ? gui_hooks.restore_last_cwd() : 0; }
int32_t gui_java_register_resource(void* env)
{
    return gui_hooks.java_register_resource ? gui_hooks.java_register_resource(env) : 0;
}
