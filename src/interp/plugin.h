// Plug-in programs: commands implemented in shared libraries (".plugin"),
// loaded with program define NAME, plugin [using(FILE)], and the plugin
// command that runs them. The interface a plug-in sees is plugin_api.h;
// the slots behind it, and the running of an entry point, are the bridges'
// (interp_hooks.plugin_invoke), since they reach layers above this one.
//
// Only files on this machine are loaded: a name that is a URL is refused
// as not found. A library that loads but is not accepted (no entry point
// "pginit", an interface version this system does not understand, no room
// for its record) is closed again before the failure is reported.
#pragma once
#include <cstdint>

#include "interp/plugin_api.h"

struct cmd_ctx;
struct plugin_rec;
struct syn_block;
struct tok_cursor;

constexpr int16_t PLUGIN_IFACE_MAJOR = 3;  // the newest interface understood
constexpr int16_t PLUGIN_IFACE_MINOR = 0;
constexpr int PLUGIN_MAX_ARGS = 49;        // arguments of plugin call
constexpr int PLUGIN_ARGS_BYTES = 5000;    // their texts, each with its NUL

// Kinds of call: 0 the function the command line names, 1 the program's
// own entry without arguments, 2 the entry with arguments.
enum : int { PLUGIN_XEQ = 0, PLUGIN_MAIN = 1, PLUGIN_ARGS = 2 };

// The one table every plug-in receives from pginit, at one address for the
// whole run; its slots are written before each entry point runs.
extern plugin_api plugin_table;

// What the slots of the running entry point see: the parse of its command
// line (null: an empty varlist, no condition and the whole dataset) and the
// cursor over the rest of that line (null: nothing left to read).
extern const syn_block* plugin_call_block;
extern tok_cursor* plugin_call_cursor;

// The library at path, opened with lazy binding; null after the system's
// text and a newline at the current level.
void* plugin_open(const char* path);
// The symbol's address, or null.
void* plugin_sym(void* handle, const char* name);

// The two lines that refuse an interface version, at the error level; 9997.
int32_t plugin_version_error(int32_t major, int32_t minor);

// Loads and registers the plug-in program name (file: the using() text or
// null for name.plugin along the search path). 0 or a return code; on
// failure nothing is registered and nothing stays loaded.
int32_t prog_load_plugin(const char* name, int ret_class, const char* file);

// Runs an entry point of the plug-in whose record is rec (a copy: the
// plug-in may drop itself) through interp_hooks.plugin_invoke, with the
// block and cursor its slots see. The plug-in's result, or 9997 (interface
// version), 9998 (no such entry), 9999 (no library).
int32_t plugin_call(const plugin_rec& rec, int kind, const syn_block* block, tok_cursor* cur, int32_t argc,
                    char** argv);

// The plug-in interface's line reader: one line of input into buffer (size
// bytes, cut); true when the line is empty. mode is the line reader's
// newline-before-prompt switch.
bool plugin_input_line(char* buffer, int32_t size, int mode);

// plugin call NAME [varlist] [if] [in] [, arguments] | plugin xeq NAME entry
int32_t cmd_plugin(cmd_ctx& ctx);
int32_t cmd_plugin_call(cmd_ctx& ctx);
int32_t cmd_plugin_xeq(cmd_ctx& ctx);
// A plug-in program's name typed as a command: its entry without
// arguments; the rest of the line at cur is left for the plug-in to read.
int32_t plugin_run_named(void* prog, tok_cursor* cur);
