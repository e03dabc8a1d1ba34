// The interpreter's utility commands: their rows of the dispatcher's table.
#include "interp/cmd/install.h"

#include "interp/cmd/console_cmd.h"
#include "interp/cmd/shell_cmd.h"
#include "interp/cmd/spctest_cmd.h"
#include "interp/cmd/sysdir_cmd.h"
#include "interp/cmd/timer_cmd.h"
#include "interp/cmd/which_cmd.h"
#include "interp/exec/dispatch.h"

const cmd_row interp_cmd_row_table[] = {
    // Other programs; "!" reaches shell through the dispatcher.
    {"shell", 2, 0, cmd_shell},
    {"xshell", 3, 0, cmd_xshell},
    {"winexec", 7, 0, cmd_winexec},
    // Files along the search path.
    {"which", 4, 0, cmd_which},
    {"type", 2, 0, cmd_type, CMD_READS},
    {"cat", 3, 0, cmd_type, CMD_READS},
    {"unabcmd", 7, 0, cmd_unabcmd},
    {"sysdir", 6, 0, cmd_sysdir},
    {"discard", 7, 0, cmd_discard},
    // The console.
    {"more", 3, 0, cmd_more},
    {"beep", 2, 0, cmd_beep},
    {"playsnd", 7, 0, cmd_playsnd},
    {"push", 4, CMD_LINE_OK, cmd_push},
    // Measuring time.
    {"timer", 5, 0, cmd_timer},
    {"_spctest", 8, 0, cmd__spctest},
};

std::span<const cmd_row> interp_cmd_rows() { return interp_cmd_row_table; }
