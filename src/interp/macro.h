// Macros: global and local named texts, and their expansion in command lines.
#pragma once
#include <cstdint>

extern int32_t mac_level;  // the local-macro level of the running do-file or program (0..63)

// A name beginning with "_" is a local of the current level; any other
// name a global. An empty value deletes the macro. 0, or 950 without memory.
int32_t mac_set(const char* name, const char* value);
// Stores the macro even when the value is empty.
int32_t mac_set_empty(const char* name);
const char* mac_find(const char* name);
void mac_drop(const char* name);
// Drops every local macro of the current level.
void mac_drop_level();

// Expands the macro references of cmd_line in place; 0 or a return code.
int32_t mac_expand_line();
