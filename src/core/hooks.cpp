#include "core/hooks.h"

gui_hooks_t gui_hooks;
engine_hooks_t engine_hooks;

void gui_run_app(int argc, char** argv) { if (gui_hooks.run_app) gui_hooks.run_app(argc, argv); }
void gui_pump_events() { if (gui_hooks.pump_events) gui_hooks.pump_events(); }
int gui_msgbox(int type, const char* message, const char* informative)
{
    return gui_hooks.msgbox ? gui_hooks.msgbox(type, message, informative) : 0;
}
void gui_refresh_title(int force) { if (gui_hooks.refresh_title) gui_hooks.refresh_title(force); }
void gui_save_prefs_close() { if (gui_hooks.save_prefs_close) gui_hooks.save_prefs_close(); }
void gui_terminate() { if (gui_hooks.terminate) gui_hooks.terminate(); }
void gui_notify_user() { if (gui_hooks.notify_user) gui_hooks.notify_user(); }
void cmd_beep_sys() { if (gui_hooks.beep) gui_hooks.beep(); }
