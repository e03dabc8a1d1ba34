// The window command: programs drive the desktop's windows with it (stop
// boxes, file panels, the User menu, window management). Without a desktop,
// requests that need one are answered as in a batch run: a note for the
// stop box and the menus, a cancelled panel for fopen and fsave.
#pragma once
#include <cstdint>
#include <string>

#include "interp/exec/cmd_ctx.h"

constexpr size_t GUI_STOPBOX_TEXT_MAX = 5289;  // bytes of one stop-box text
constexpr size_t GUI_PANEL_MACRO_MAX = 128;
constexpr size_t GUI_PANEL_TITLE_MAX = 5286;
constexpr size_t GUI_PANEL_FILTER_MAX = 5399;
constexpr size_t GUI_PREFS_SET_NAME_MAX = 130;

int32_t cmd_window(cmd_ctx& ctx);
int32_t cmd_subwin(cmd_ctx& ctx);

// The subcommand stopbox (its kind word and up to four texts at the cursor).
int32_t gui_window_stopbox(cmd_ctx& ctx, int report);
// Warns when a stop-box text is longer than GUI_STOPBOX_TEXT_MAX bytes.
void gui_stopbox_text_check(const std::string& text);
// The subcommands fopen (save 0) and fsave (save 1): a macro name, a title,
// a filter of labels and patterns between bars, an optional extension.
int32_t gui_window_file_dialog(cmd_ctx& ctx, int save);
// The menu subcommand add_recentfiles: a file name and rlevel(#).
int32_t gui_recent_files_cmd(cmd_ctx& ctx);

// A preference set's name that stays inside the sets' folder: no path
// separator, not "." or "..", not empty.
bool gui_prefs_set_name_ok(const std::string& name);

// The command of the Translate dialog: translate of the quoted input to the
// quoted output at that line size, with the plain-text translator. The
// quote routine is the interface's (paths may hold quotes and dollars).
std::string gui_translate_command(const std::string& quoted_in, const std::string& quoted_out, int linesize);

// The start-up check of the installation's location: there is no
// application bundle to move back into place here, so it always answers 0.
int gui_check_app_location();
