// The dialog commands: their rows of the dispatcher's table.
#include "dialog/cmd/install.h"

#include "dialog/cmd/dialog_cmd.h"

std::span<const cmd_row> dialog_cmd_rows()
{
    static const cmd_row rows[] = {
        {"_dialog", 7, 0, cmd__dialog},
    };
    return rows;
}
