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

#include "interp/plugin/plugin_api.h"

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

// What the slots of the running entry point see of its command line, as
// plain values: the dataset variables its varlist named (-1 for a _skip
// placeholder) and its in range. A plug-in run without a parsed line sees
// an empty varlist and the whole dataset.
struct plugin_line {
    const int32_t* vars = nullptr;
    int32_t nvars = 0;
    bool has_in = false;
    int32_t in_first = 1, in_last = 0;  // 1-based, inclusive, when has_in
};
extern plugin_line plugin_call_line;
// Whether the command's if-condition holds at obs (1 without one, 0 for an
// observation outside 1..N when there is one).
int plugin_line_if_true(int32_t obs);
// The next token of the rest of the command's line, read with the
// delimiter set ("" when nothing is left or there is no line to read).
const char* plugin_line_token(const char* set);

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
// plug-in may drop itself) through interp_hooks.plugin_invoke; its slots
// see the parse in block (or none) and the rest of the line at cur (or
// none). The plug-in's result, or 9997 (interface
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
