// Registers the interpreter's utility commands with the dispatcher.
#include "interp/cmd/install.h"

#include "interp/cmd/console_cmd.h"
#include "interp/cmd/shell_cmd.h"
#include "interp/cmd/spctest_cmd.h"
#include "interp/cmd/sysdir_cmd.h"
#include "interp/cmd/timer_cmd.h"
#include "interp/cmd/which_cmd.h"
#include "interp/dispatch.h"

void interp_cmd_install()
{
    // Other programs; "!" reaches shell through the dispatcher.
    cmd_builtin_set("shell", cmd_shell);
    cmd_builtin_set("xshell", cmd_xshell);
    cmd_builtin_set("winexec", cmd_winexec);
    // Files along the search path.
    cmd_builtin_set("which", cmd_which);
    cmd_builtin_set("type", cmd_type);
    cmd_builtin_set("cat", cmd_type);
    cmd_builtin_set("unabcmd", cmd_unabcmd);
    cmd_builtin_set("sysdir", cmd_sysdir);
    cmd_builtin_set("discard", cmd_discard);
    // The console.
    cmd_builtin_set("more", cmd_more);
    cmd_builtin_set("beep", cmd_beep);
    cmd_builtin_set("push", cmd_push);
    // Measuring time.
    cmd_builtin_set("timer", cmd_timer);
    cmd_builtin_set("_spctest", cmd__spctest);
}
