// Plug-in programs: commands implemented in shared libraries (".plugin"),
// loaded with program define NAME, plugin [using(FILE)], and the plugin
// command that runs them. The interface a plug-in sees is plugin_api.h.
//
// Only files on this machine are loaded: a name that is a URL is refused
// as not found. A library that loads but is not accepted (no entry point
// "pginit", an interface version this system does not understand, no room
// for its record) is closed again before the failure is reported.
#pragma once
#include <cstdint>

struct cmd_ctx;
struct plugin_rec;

constexpr int16_t PLUGIN_IFACE_MAJOR = 3;  // the newest interface understood
constexpr int16_t PLUGIN_IFACE_MINOR = 0;
constexpr int PLUGIN_MAX_ARGS = 49;        // arguments of plugin call
constexpr int PLUGIN_ARGS_BYTES = 5000;    // their texts, each with its NUL

// Entry points of plugin_call: mode 0 the symbol named by entry, 1 the
// entry without arguments, 2 the entry with arguments.
enum : int { PLUGIN_XEQ = 0, PLUGIN_MAIN = 1, PLUGIN_ARGS = 2 };

// Loads and registers the plug-in program name (file: the using() text or
// null for name.plugin along the search path). 0 or a return code; on
// failure nothing is registered and nothing stays loaded.
int32_t prog_load_plugin(const char* name, int ret_class, const char* file);

// Runs an entry point of the plug-in whose record is rec (a copy: the
// plug-in may drop itself). entry names the symbol for mode 0. The
// plug-in's result, or 9997 (interface version), 9998 (no such entry),
// 9999 (no library).
int32_t plugin_call(const plugin_rec& rec, int mode, const char* entry, int32_t argc, char** argv);

// The plug-in interface's line reader: one line of input into buffer (size
// bytes, cut); true when the line is empty. mode is the line reader's
// newline-before-prompt switch.
bool plugin_input_line(char* buffer, int32_t size, int mode);

// plugin call NAME [varlist] [if] [in] [, arguments] | plugin xeq NAME entry
int32_t cmd_plugin(cmd_ctx& ctx);
int32_t cmd_plugin_call(cmd_ctx& ctx);
// A plug-in program's name typed as a command: its entry without arguments.
int32_t plugin_run_named(void* prog);
