// The engine's side of a plug-in's calls: the slots of plugin_table and the
// running of an entry point (interp_hooks.plugin_invoke, which
// bridges_install fills). The loader and the plugin command are the
// interpreter's (interp/plugin/plugin.h).
#pragma once
#include <cstdint>

struct plugin_rec;

// Writes every slot of plugin_table for a plug-in that declared this
// version: the version-dependent string and element-store slots, matsize,
// the missing value, the break flag's address and the version words.
void plugin_slots_fill(int16_t major, int16_t minor);

// Runs an entry point of rec: kind 0 the function named by the next token
// of the command's line (quotes, ; , < > ( ) = [ ] { } | and blanks end
// it), 1 orvel_entry, 2 orvel_call(argc, argv). The entry point's result,
// 9997 (the version is not 1 to 3, after its two lines), 9998 (no such
// entry point, nothing printed) or 9999 (no library).
int32_t plugin_invoke(const plugin_rec& rec, int kind, int32_t argc, char** argv);
