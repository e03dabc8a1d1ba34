#pragma once
#include <cstdint>

struct cmd_ctx;

// _dialog create|show|run|discard
int32_t cmd__dialog(cmd_ctx& ctx);
// Stop and resume the dialogs' ON_DOTPROMPT programs.
int32_t cmd__ondot_block(cmd_ctx& ctx);
int32_t cmd__ondot_unblock(cmd_ctx& ctx);
// about_dlg, do_dlg, labeldefine_dlg, log_dlg, save_dlg, search_dlg, use_dlg
int32_t cmd_about_dlg(cmd_ctx& ctx);
// Opens the dialog NAME for the interface's own callers (Java code's
// dialog requests): loaded under the instance name, or its own name and
// "_dlg" when the instance is empty, with args as its __MESSAGE text. 0 or
// the load's return code.
int32_t dialog_open_named(const char* name, const char* instance, const char* args);
