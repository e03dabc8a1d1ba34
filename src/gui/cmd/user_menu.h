// User menus: the entries that .mnu files and the window command's "menu"
// put into the program's menus, each carrying an action text that says
// what choosing it does. The text rules and the actions' engine side live
// here, Qt-free; the menus themselves are the desktop's (gui_cmd_hooks).
#pragma once
#include <string>

#include "interp/exec/cmd_ctx.h"

constexpr size_t WMENU_NAME_MAX = 255;     // bytes of a key, name or title
constexpr size_t WMENU_ACTION_MAX = 5291;  // bytes of an action text
constexpr size_t WMENU_CHECK_NAME_MAX = 128;
constexpr size_t WMENU_DB_MESSAGE_MAX = 5290;
constexpr size_t WMENU_DB_INSTANCE_MAX = 127;

// A key or submenu name: every double quote and every "&" not followed by
// another "&" taken out, cut to WMENU_NAME_MAX bytes between characters.
std::string wmenu_key(const std::string& text);
// An item's title: as wmenu_key, but double quotes stay.
std::string wmenu_title(const std::string& text);
// An action text cut to WMENU_ACTION_MAX bytes between characters.
std::string wmenu_action(const std::string& text);

enum wmenu_kind : int { WMENU_COMMAND, WMENU_XEQ, WMENU_DB, WMENU_CHECK };
wmenu_kind wmenu_action_kind(const std::string& action);

// The interface actions of "XEQ word".
enum wmenu_xeq : int {
    WMENU_XEQ_NONE,
    WMENU_XEQ_ABOUT,
    WMENU_XEQ_SAVEAS,
    WMENU_XEQ_SAVEGR,
    WMENU_XEQ_SAVE,
    WMENU_XEQ_PRINTGR,
    WMENU_XEQ_USE,
    WMENU_XEQ_EXIT,
    WMENU_XEQ_CONHELP,
};
wmenu_xeq wmenu_xeq_action(const std::string& action);

// "DB name[, __MESSAGE(text) __NAME(text)]": false when a __MESSAGE or
// __NAME lacks its brackets (the choice then does nothing).
struct wmenu_db_target {
    std::string dialog;
    std::string message;
    std::string instance;
};
bool wmenu_db_parse(const std::string& action, wmenu_db_target* out);
// Opens the dialog of a "DB" action; a failure is reported as the dialog
// opener reports it. Its return code.
int wmenu_db_open(const std::string& action);
// The dialog file a "DB" action opens ("" for a window built into the
// program, a dialog the estimation results choose, or a malformed action).
std::string wmenu_db_file(const std::string& action);

// A "CHECK name" action: toggles the macro between "1" and "0" and answers
// the state to show (1 checked), or -1 when the name is empty or longer
// than WMENU_CHECK_NAME_MAX bytes (nothing changes then).
int wmenu_check_toggle(const std::string& action);
// Whether the macro name of a "CHECK" action fits WMENU_CHECK_NAME_MAX.
bool wmenu_check_name_fits(const std::string& action);

// The handler of wmenu and of the window command's "menu".
int32_t cmd_wmenu(cmd_ctx& ctx);
