// The log, help and search commands: their rows of the dispatcher's table.
#include "help/cmd/install.h"

#include "help/cmd/log_cmd.h"
#include "help/cmd/chelp_cmd.h"
#include "help/cmd/cls_cmd.h"
#include "help/cmd/lookup_cmd.h"
#include "help/cmd/view_cmd.h"
#include "interp/exec/dispatch.h"

const cmd_row help_cmd_row_table[] = {
    {"log", 3, 0, cmd_log, CMD_READS | CMD_WRITES},
    {"cmdlog", 6, 0, cmd_log, CMD_WRITES},
    // help in the Results window and the help-alias lookup
    {"chelp", 2, 0, cmd_chelp},
    {"man", 3, 0, cmd_chelp},
    {"_findhlpalias", 12, 0, cmd__findhlpalias},
    // the search index
    {"lookup", 2, 0, cmd_lookup},
    {"_search", 7, 0, cmd_lookup},
    // the Results window
    {"cls", 3, 0, cmd_cls},
    // Viewer pages
    {"_view", 5, 0, cmd__view},
    {"view", 4, 0, cmd_view},
};

std::span<const cmd_row> help_cmd_rows() { return help_cmd_row_table; }
