// The window commands and the variable windows' commands: their rows of the dispatcher's table.
#include "gui/cmd/install.h"

#include "gui/cmd/cmd_doedit.h"
#include "gui/cmd/cmd_edit.h"
#include "gui/cmd/cmd_printgr.h"
#include "gui/cmd/cmd_projmanager.h"
#include "gui/cmd/user_menu.h"
#include "gui/cmd/vars_cmd_rows.h"
#include "gui/cmd/window_cmd.h"

std::span<const cmd_row> gui_cmd_rows()
{
    // Static, because the span returned only points at the rows and must stay valid after the
    // call. The rows stand in alphabetical order, each tying a command name to its handler; browse
    // and edit have separate handlers that share one body.
    static const cmd_row rows[] = {
        {"browse", 2, 0, cmd_browse},
        {"doedit", 3, 0, cmd_doedit},
        {"edit", 2, 0, cmd_edit},
        {"notes_dlg", 9, 0, cmd_notes_dlg},
        {"oldgprefs", 9, 0, cmd_oldgprefs},
        {"printgr", 7, 0, cmd_printgr},
        {"projmanager", 7, 0, cmd_projmanager},
        {"subwin", 6, 0, cmd_subwin},
        {"varmanage", 4, 0, cmd_varmanage},
        {"window", 3, 0, cmd_window},
        {"wmenu", 5, 0, cmd_wmenu},
    };
    return rows;
}
