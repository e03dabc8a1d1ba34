#pragma once
#include <cstdint>

struct cmd_ctx;

// _dialog create NAME [, debug __NAME(objname) __MESSAGE(text)]
int32_t cmd__dialog(cmd_ctx& ctx);
// Opens the dialog NAME for the interface's own callers (Java code's
// dialog requests): loaded under the instance name, or its own name and
// "_dlg" when the instance is empty, with args as its __MESSAGE text. 0 or
// the load's return code.
int32_t dialog_open_named(const char* name, const char* instance, const char* args);
