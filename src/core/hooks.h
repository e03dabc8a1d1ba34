// Calls from the engine core up to the layers above it.
//
// The core sits at the bottom of the engine, yet start-up, shutdown and a few
// commands must reach the interpreter, the dataset store and the interface.
// Those layers fill these tables when the program starts (see each layer's
// *_install function); an empty slot means the service is absent, and every
// wrapper below then does nothing or answers the neutral value.
#pragma once
#include <cstdint>

struct tok_cursor;

// The interface (today the terminal front end).
struct gui_hooks_t {
    void (*run_app)(int argc, char** argv) = nullptr;
    void (*pump_events)() = nullptr;                 // one event-loop pass, waiting at most 10 ms
    int (*msgbox)(int type, const char* message, const char* informative) = nullptr;
    void (*refresh_title)(int force) = nullptr;
    void (*save_prefs_close)() = nullptr;
    void (*terminate)() = nullptr;
    void (*beep)() = nullptr;
    void (*notify_user)() = nullptr;
    void (*startup_alert)(const char* text) = nullptr;  // a start-up failure
    void (*usage)(const char* text) = nullptr;           // command-line usage text
    void (*cmd_set_text)(const char* text) = nullptr;    // put a command where the user types
    void (*submit_command)() = nullptr;                  // submit what is there
    // The Results window's receiver of rendered lines (see output_stream.h).
    int32_t (*results_sink)(void* user, const uint8_t* data, int op) = nullptr;
    void* results_sink_user = nullptr;
};
extern gui_hooks_t gui_hooks;

// The interpreter and the dataset store, as start-up and shutdown need them.
struct engine_hooks_t {
    int (*console_alloc)() = nullptr;         // the command-line buffer; 0 ok, 1 failure
    int (*init_dataset)() = nullptr;          // 0 ok, 1 failure
    void (*release_dataset)() = nullptr;
    int (*data_changed)() = nullptr;          // dataset changed since last saved
    void (*interp_init)() = nullptr;          // zero the main cursor, clear the syntax block
    int (*session_globals_init)() = nullptr;
    void (*cmd_line_set)(const char* text) = nullptr;  // copy into the command line, start the cursor
    const char* (*cmd_line_get)() = nullptr;
    int (*cmd_execute)() = nullptr;           // true to continue
    int (*cmd_next_line)(int program_lines, int interactive) = nullptr;
    void (*cmd_type_in)(const char* text, int keep_line) = nullptr;
    int (*batch_log_open)(const char* command, int ovtx) = nullptr;
    const char* (*batch_label)() = nullptr;     // the batch job's command text
    const char* (*batch_log_name)() = nullptr;
    void (*shutdown_data)() = nullptr;        // close postfiles, erase snapshots
    void (*class_reset)() = nullptr;
    // Parse "=exp" from the cursor (an "=" already inserted) and evaluate it
    // at the first observation; 0 and the value, or a return code.
    int (*eval_exp_rest)(tok_cursor* cur, double* value) = nullptr;
};
extern engine_hooks_t engine_hooks;

// The interface's plain entry points, by the names the engine uses.
void gui_run_app(int argc, char** argv);
void gui_pump_events();
int gui_msgbox(int type, const char* message, const char* informative);
void gui_refresh_title(int force);
void gui_save_prefs_close();
void gui_terminate();
void gui_notify_user();
void cmd_beep_sys();
