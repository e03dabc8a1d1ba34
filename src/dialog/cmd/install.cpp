// The dialog commands: their rows of the dispatcher's table.
#include "dialog/cmd/install.h"

#include "dialog/cmd/dialog_cmd.h"

std::span<const cmd_row> dialog_cmd_rows()
{
    static const cmd_row rows[] = {
        {"_dialog", 7, 0, cmd__dialog},
        {"_ondot_block", 12, 0, cmd__ondot_block},
        {"_ondot_unblock", 14, 0, cmd__ondot_unblock},
        {"about_dlg", 9, 0, cmd_about_dlg},
        {"do_dlg", 6, 0, cmd_about_dlg},
        {"labeldefine_dlg", 15, 0, cmd_about_dlg},
        {"log_dlg", 7, 0, cmd_about_dlg},
        {"save_dlg", 8, 0, cmd_about_dlg},
        {"search_dlg", 10, 0, cmd_about_dlg},
        {"use_dlg", 7, 0, cmd_about_dlg},
    };
    return rows;
}
