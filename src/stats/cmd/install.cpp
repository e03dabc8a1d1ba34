// The statistical commands: their rows of the dispatcher's table.
#include "stats/cmd/install.h"

#include "interp/cmd_ctx.h"
#include "interp/dispatch.h"
#include "stats/cmd/correlate_cmd.h"
#include "stats/cmd/ml_cmd.h"
#include "stats/cmd/regress_cmd.h"
#include "stats/cmd/robust_cmd.h"
#include "stats/cmd/summarize_cmd.h"
#include "stats/cmd/tabulate.h"

const cmd_row stats_cmd_row_table[] = {
    {"summarize", 2, 0, cmd_summarize},
    {"_regress", 8, 0, cmd__regress},
    {"correlate", 3, 0, cmd_correlate},
    {"_ROBUST", 7, 0, cmd__ROBUST},
    // tabulate and oneway share one handler
    {"tabulate", 2, 0, [](cmd_ctx& ctx) { return cmd_tabulate(ctx, 0); }},
    {"oneway", 2, 0, [](cmd_ctx& ctx) { return cmd_tabulate(ctx, 1); }},
    {"mleval", 6, 0, cmd_mleval},
    {"mlsum", 5, 0, cmd_mlsum},
    {"mlvecsum", 8, 0, cmd_mlvecsum},
    {"mlmatsum", 8, 0, cmd_mlmatsum},
    {"mlmatbysum", 8, 0, cmd_mlmatbysum},
    {"_mlmatbysum", 11, 0, cmd__mlmatbysum},
};

std::span<const cmd_row> stats_cmd_rows() { return stats_cmd_row_table; }
