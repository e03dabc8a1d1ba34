// Stored programs of the command language, as the dispatcher and the line
// source find them.
#pragma once
#include <cstdint>


// kinds: 1 programs, 2 plug-in programs, 3 either. Null when there is none.
void* prog_find(const char* name, const char* scope, int kinds);
// A command word beginning with "." that is a class-system command.
int32_t cls_dot_command();
// "!" runs the rest of the line as a shell command.
int32_t cmd_shell_bang();
