// The engine core's one seam: every call from the core up to the layers
// above it.
//
// The core sits at the bottom of the engine, yet start-up, shutdown, the
// renderer and a few reporters must reach the interface, the interpreter
// and the dataset store. Those layers fill the slots here when the program
// starts (ui_install, interp_install, data_install, unicode_install); each
// slot says who fills it. An empty slot means the service is absent, and
// every caller then does nothing or takes the neutral value. A slot exists
// only while something fills it: a subsystem that does not exist yet brings
// its slot along when it comes.
#pragma once
#include <cstdint>

struct fmt_date_spec;

// ---- The interface -------------------------------------------------------------
// Filled by the terminal front end (src/ui, ui_install) or the desktop
// program (src/gui/app).
struct gui_hooks_t {
    void (*run_app)(int argc, char** argv) = nullptr;
    void (*pump_events)() = nullptr;                 // one event-loop pass, waiting at most 10 ms
    // One pass, without waiting, over the events a desktop interface lets
    // through while the engine waits for Java (the Word bridge's image
    // calls); filled by the desktop program, left empty by the terminal.
    void (*pump_java_events)() = nullptr;
    // One pass that takes every event waiting, for an engine that waits for
    // a file (a FIFO's other end, room or bytes) rather than computing: the
    // desktop's pump otherwise drains once in many calls, and the Break
    // button, the interrupt signal and the bus would wait seconds; filled
    // by the desktop program, left empty by the terminal (its pump_events
    // serves).
    void (*pump_waiting)() = nullptr;
    // One pass for an engine idle at its prompt (or a -more- pause) with
    // nothing to do until input comes: it waits in the kernel until input,
    // a signal or a timer the interface needs, however long that is, rather
    // than waking every 10 ms; filled by the terminal front end and by the
    // desktop program.
    void (*pump_idle)() = nullptr;
    int (*msgbox)(int type, const char* message, const char* informative) = nullptr;
    void (*terminate)() = nullptr;
    void (*beep)() = nullptr;
    void (*startup_alert)(const char* text) = nullptr;  // a start-up failure
    void (*usage)(const char* text) = nullptr;           // command-line usage text
    void (*ui_set_text)(const char* text) = nullptr;    // put a command where the user types
    void (*submit_command)() = nullptr;                  // submit what is there
    // A command line the line reader recorded in the review ring (its
    // secrets masked): the interface's list of commands to recall.
    void (*review_push)(const char* text, int executed) = nullptr;
    // The desktop's list of commands (src/gui/main): the return code of the
    // last command read from the keyboard, given before the next line is
    // read; and a new "reventries", the longest the list may grow.
    void (*review_record_rc)(int32_t rc) = nullptr;
    void (*review_set_max)(int32_t count) = nullptr;
    // The Results window's receiver of rendered lines (see output_stream.h).
    int32_t (*results_sink)(void* user, const uint8_t* data, int op) = nullptr;
    // The desktop program's (src/gui/app); empty in the terminal program.
    // The engine starts (1) or stops (0) working on a command line.
    void (*set_busy)(int busy) = nullptr;
    // A command has ended: draws the user's attention when the program is
    // in the background.
    void (*notify_user)() = nullptr;
    // Registers the interface's Java natives while the Java machine starts
    // (env is the JNIEnv*); 0, or 5100 when an exception was pending.
    int32_t (*java_register_resource)(void* env) = nullptr;
    // At shutdown: keeps the interface's settings and closes its windows.
    void (*save_prefs_close)() = nullptr;
    // Start-up is done: the interface opens the files it was handed at
    // launch (not called when a command line's command started the session).
    void (*open_startup_file)() = nullptr;
    // 1 when a do-file handed to the program opens in the editor instead of
    // running (the start-up file's command).
    int (*pref_open_not_do)() = nullptr;
    // The interface's locale identifier (a buffer that stays valid), "" for
    // none: the interface language follows it.
    const char* (*locale_id)() = nullptr;
    // Asks before an automatic update check: 0 check now, 1 at the next
    // launch, 2 in update_interval days, 3 never; its prompt switch is
    // stored into update_prompt by the interface.
    int (*update_check_prompt)() = nullptr;
    // The pixels between Results lines were set (set linegap).
    void (*set_linegap)(int gap) = nullptr;
    // A status text for the status bar (the network's progress texts), or
    // null to show the working folder again.
    void (*set_status_text)(const char* text) = nullptr;
    // The main window's title names this file (a normalised path), or
    // the program alone for null (core/window_title.h decides when).
    void (*set_title_path)(const char* path) = nullptr;
    // A dataset file was opened or saved: the desktop's recent-files list
    // takes it (level as gui_recent_files_add has it).
    void (*recent_files_add)(const char* path, int level) = nullptr;
    // At start-up: changes to the last session's working directory when
    // the interface's preferences ask for it; 1 when it did.
    int (*restore_last_cwd)() = nullptr;
    // The open panel for one file (a DISKETTE or CD source name): 1 with
    // the path in buf (PATH_MAX_ORVEL bytes), 0 when none was chosen.
    int (*open_panel_path)(char* buf) = nullptr;
    // The desktop's panes (src/gui/main): after each command, when the
    // engine is back at its prompt, they compare the dataset's change
    // counters with what they last saw; and each time the prompt is
    // printed the Properties pane's dataset rows may be refreshed.
    void (*data_changed)() = nullptr;
    void (*varprops_changed)() = nullptr;
    // Whether the SEM builder's windows may close, asking about changed
    // diagrams: 1 they may, 0 the user refused. Filled by the desktop
    // program (sem_gui_install); the terminal program has none.
    int (*sem_can_close)() = nullptr;
};
extern gui_hooks_t gui_hooks;

// The interface's plain entry points, by the names the engine uses. The
// window title and the window preferences belong to a desktop interface;
// the terminal has none of them, so those do nothing, and the busy state
// and the end-of-job notification reach only the desktop's slots.
void gui_run_app(int argc, char** argv);
void gui_pump_events();
void gui_pump_java_events();
void gui_pump_waiting();
void gui_pump_idle();
int gui_msgbox(int type, const char* message, const char* informative);
void gui_save_prefs_close();
void gui_terminate();
void gui_notify_user();
void gui_review_push(const char* text, int executed);
void gui_review_record_rc(int32_t rc);
void gui_review_set_max(int32_t count);
void gui_beep_sys();
void gui_set_busy(int busy);
int32_t gui_java_register_resource(void* env);
int gui_restore_last_cwd();  // 0 without a desktop interface
// Puts a dataset file at the top of the desktop's recent files: level 0
// from use and save (not while a do-file runs them), -2 from the internal
// loads and saves of preserve, restore and snapshots (never added).
void gui_recent_files_add(const char* path, int level);
int gui_open_panel_path(char* buf);  // 0 with buf empty without a desktop interface
void gui_data_changed();
void gui_varprops_changed();
// 1 without SEM builder windows; exit and update stop when it is 0.
int gui_sem_can_close();

// ---- Start-up, the main loop and shutdown ----------------------------------------
struct engine_hooks_t {
    // The interpreter (interp_install).
    int (*console_alloc)() = nullptr;         // the command-line buffer; 0 ok, 1 failure
    void (*interp_init)() = nullptr;          // zero the main cursor, clear the syntax block
    int (*session_globals_init)() = nullptr;
    void (*exec_line_set)(const char* text) = nullptr;  // copy into the command line, start the cursor
    const char* (*cmd_line_get)() = nullptr;
    int (*exec_command)() = nullptr;           // true to continue
    int32_t (*last_rc)() = nullptr;            // the return code of the command run last
    int (*exec_next_line)(int program_lines, int interactive) = nullptr;
    void (*exec_type_in)(const char* text, int keep_line) = nullptr;
    int (*batch_log_open)(const char* command, int ovtx) = nullptr;
    const char* (*batch_label)() = nullptr;     // the batch job's command text
    const char* (*batch_log_name)() = nullptr;
    // A user action typed as an input line beginning "@", done while the
    // engine is idle at its prompt (the graph window's stand-in for tests,
    // gw_stub_install); 1 when the line was taken as one.
    int (*ui_action)(const char* line) = nullptr;
    // Runs before each top-level line is read: the dialog clicks that
    // waited for the command that asked for them, then the open dialogs'
    // ON_DOTPROMPT programs. Filled by: dialog_install.
    void (*at_prompt)() = nullptr;
    // Sets a global macro (the saved confidence level becomes S_level).
    int32_t (*global_set)(const char* name, const char* value) = nullptr;

    // The Unicode layer (unicode_install): once the installation directory
    // is known, points ICU at its data and warns when they are missing.
    void (*icu_data_init)() = nullptr;

    // The dataset store (data_install).
    int (*init_dataset)() = nullptr;          // 0 ok, 1 failure
    int (*trelm_init)() = nullptr;            // the matrix language's tables (trelm_install); 0 ok, 1 failure
    void (*trelm_at_exit)() = nullptr;        // frees the matrix language's stack and tables (trelm_install)
    void (*graph_at_exit)() = nullptr;        // drops every serset and its file (graph_install)
    // Puts the built-in graph back as start-up leaves it (its name "Graph",
    // no device), for session_reset (graph_install).
    void (*graph_reset)() = nullptr;
    // Puts the matrix language back as start-up leaves it, for session_reset:
    // no functions or values, its stack and tables made again if the end of
    // a session freed them (trelm_install).
    void (*trelm_reset)() = nullptr;
    // Puts the package commands' state back as start-up leaves it (the
    // maker's package site, not loaded; ado and other directories unset),
    // for session_reset (fileio_cmd_install).
    void (*packages_reset)() = nullptr;
    // At the process's end: closes what the store holds open (its memory is
    // left to the kernel).
    void (*dataset_at_exit)() = nullptr;
    // Applies the memory settings saved in the preference store (niceness,
    // segmentsize, max_memory, min_memory) to the current dataset; the last
    // step of start-up.
    void (*load_memory_settings)() = nullptr;

    // The dataset files (fileio_cmd_install): at the end of the run, writes
    // what every open posting still buffers and closes it.
    void (*postings_close)() = nullptr;
    // The file command's handles (fileio_cmd_install): at the end of the
    // run, closes each as file close does, so that a file written anew
    // that took every byte is put in place and one that failed is dropped.
    void (*file_handles_close)() = nullptr;
    // The dataset-file commands (fileio_cmd_install): at the process's end,
    // deletes every snapshot file.
    void (*snapshots_at_exit)() = nullptr;
    // The file layer's copy of a URL to a local file (fileio_cmd_install):
    // 0 or a return code after its message. Empty, URLs cannot be read.
    int32_t (*url_copy)(const char* url, const char* destination, uint32_t flags) = nullptr;
    // The updater (fileio_cmd_install): the start-up banner's note that an
    // update is waiting (it advances the running number of notes), and the
    // periodic check for updates at the end of start-up (0 when nothing
    // was done).
    void (*update_note)(int* notes) = nullptr;
    int32_t (*update_check)() = nullptr;
    // The package commands (fileio_cmd_install): at start-up, before the
    // profiles run, finishes or undoes what an installation or uninstall
    // that ended midway left in the default package tree.
    void (*packages_reclaim)() = nullptr;
};
extern engine_hooks_t engine_hooks;

// Owners of start-up buffers in the interpreter (interp_install); see
// memory.h. The console line comes through engine_hooks.console_alloc and
// the keyboard queue is the core's own.
struct mem_owner_hooks_t {
    int (*scratch_pool_alloc)() = nullptr;  // "achar"; 0 ok, 1 failure
    void (*owners_free)() = nullptr;        // frees what the owners allocated
};
extern mem_owner_hooks_t mem_owner_hooks;

// ---- Output ----------------------------------------------------------------------

// The interpreter's table of short messages (interp_install; entries are
// shorter than 80 bytes). Empty: out_catalog_msg prints nothing.
extern char* (*out_msg_text_hook)(char* dst, int n);
// Called with 0 when an output capture begins and 1 when it ends, so that
// the interpreter can keep the state that captured commands overwrite (the
// using-file name of its syntax block) (interp_install).
extern void (*out_capture_hook)(int restore);
// A c() value as text for the renderer's {ccl} directive, cut as the
// interpreter's set_cval_str cuts it (interp_install). Empty: every value
// is "".
extern char* (*out_cval_hook)(const char* name, char* dst, int32_t size);
// The ovtx-alias text of a key for the renderer's {findalias} directive
// (help_install): 0 with the text in dst (5292 bytes), 1 when there is none.
extern int (*out_findalias_hook)(const char* key, char* dst);
// A log attached to the Results stream could not be written (code 699 for
// a full disk, else 693) and takes no more output: the log's owner says so
// (help_install). Called once per failure, at a point where output may be
// written. Empty: the failure shows only when the log is closed.
extern void (*out_log_failed_hook)(int fd, int32_t code);

// ---- Named objects and errors ------------------------------------------------------

// The line reader keeps a pointer to the program it reads; freeing that
// program must clear it (interp_install).
extern void (*obj_free_notify)(void* payload);
// After "no room to add more ..." (900 to 903) and "maxvar too small" (907)
// the dataset store explains the limit that was hit (data_install, through
// ds_limit_note).
extern void (*err_ds_limit_note_hook)(int32_t code);

// ---- Display formats ---------------------------------------------------------------
//
// The date display formats of the dataset store (data_install, through
// datefmt_install).
struct fmt_date_hooks_t {
    // 0 and *out filled when the text is a valid date format, else nonzero.
    int (*parse)(const char* text, fmt_date_spec* out) = nullptr;
    // Renders x by a date format into dst (room for OUT_FMTBUF_SIZE bytes).
    char* (*value)(char* dst, const char* text, double x) = nullptr;
    // Narrows the date format of the unit that dst holds (FMT_TEXT_MAX + 1
    // bytes) to width, in place; a business-date format keeps its calendar.
    char* (*narrow)(char* dst, char unit, int width) = nullptr;
};
extern fmt_date_hooks_t fmt_date_hooks;

// Value labels of the dataset store (data_install, through vl_install).
struct fmt_vlab_hooks_t {
    // True when the named set labels x: the label copied into dst, cut to
    // len bytes at a character start (len < 0: whole) and to dstsize - 1.
    bool (*label_of_name)(const char* set, char* dst, int len, int dstsize, double x) = nullptr;
    // The same, the label cut to at most ncols display columns.
    bool (*label_of_cols)(const char* set, char* dst, int ncols, int dstsize, double x) = nullptr;
};
extern fmt_vlab_hooks_t fmt_vlab_hooks;

// ---- Settings handed to other subsystems ---------------------------------------------
struct set_service_hooks_t {
    // The locale of the Unicode string functions (unicode_install): 0, or a
    // failure of the setter.
    int (*locale_functions_set)(const char* locale) = nullptr;
    // The state text of generator gen (2 kiss32, 3 mt64) in a buffer the
    // generators keep (interp_install, from numeric/rng.h).
    const char* (*rng_state_text)(int gen) = nullptr;
};
extern set_service_hooks_t set_service_hooks;

// ---- Saved results -----------------------------------------------------------------------
// The interpreter's side of the saved-result store (interp_install). Empty
// slots: pending return() results live at level 0, clearing e() leaves the
// estimation type alone, and e() has no sample function.
struct res_hooks_t {
    // The object kind of the running level's local macros (5179 + level).
    int32_t (*local_base)() = nullptr;
    // Sets the type of the current estimates and their operator flag to 0.
    void (*est_reset)() = nullptr;
    // Whether estimates are current and the e(sample) variable exists.
    bool (*esample_exists)() = nullptr;
};
extern res_hooks_t res_hooks;

// ---- Resource files of the interface texts ---------------------------------------------
// The search path's services that the Unicode layer's string tables use
// (interp_install, from interp/sys/searchpath.h).
struct resource_hooks_t {
    // The first file of that name along the search path (or its "resource"
    // subdirectory) into out (PATH_MAX_ORVEL bytes): 1 found, 0 not.
    int (*find)(const char* name, char* out) = nullptr;
    // Every ".resource" file along the search path to each, once a process.
    int (*scan)(void (*each)(const char* path)) = nullptr;
};
extern resource_hooks_t resource_hooks;
