// The commands of the bridges: their rows of the dispatcher's table.
#include "bridges/cmd/install.h"

#include "bridges/bridges_install.h"
#include "bridges/cmd/java_cmd.h"
#include "bridges/cmd/odbc_cmd.h"
#include "interp/exec/dispatch.h"

// Each bridge's command rows are listed here as that bridge lands.
std::span<const cmd_row> bridges_cmd_rows()
{
    static const cmd_row rows[] = {
        {"javacall", 8, 0, cmd_javacall},
        {"jniinit", 7, 0, cmd_jniinit},
        {"odbc", 4, 0, cmd_odbc},
    };
    return rows;
}

void bridges_cmd_install() { bridges_install(); }
