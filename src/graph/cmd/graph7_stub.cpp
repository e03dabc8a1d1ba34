/*
 * Every plot type and command handler in this group does no work and returns code 198.
 */
#include "graph/cmd/graph7_cmd.h"
int32_t gr7_oneway(gr7_plot*) { return 198; }
int32_t gr7_bar(gr7_plot*) { return 198; }
int32_t gr7_matrix(gr7_plot*) { return 198; }
int32_t gr7_pie(gr7_plot*) { return 198; }
int32_t gr7_star(gr7_plot*) { return 198; }
int32_t gr7_using(cmd_ctx&) { return 198; }
int32_t cmd__asis(cmd_ctx&) { return 198; }
