// The estimation-results commands, one subcommand table: ereturn lists,
// clears and posts e(); _estimates parks the current e() results, their
// S_E_ objects and temporary file in one of 301 slots and brings them back;
// estimates (callers below version 8) does both.
#pragma once
#include <cstdint>

struct cmd_ctx;

int32_t cmd__estimates(cmd_ctx& ctx);
int32_t cmd_estimates(cmd_ctx& ctx);
int32_t cmd_ereturn(cmd_ctx& ctx);

// The holds across programs: the automatic-restore mark (slot + 1, 0 none)
// taken and cleared as a program starts; as it ends, its own
// automatic-restore hold restored, the caller's mark put back and the holds
// named by temporary names made since tempname_mark dropped.
int32_t est_hold_mark_take();
void est_hold_program_end(int32_t caller_mark, int64_t tempname_mark);
// Drops the holds named by temporary names made since mark.
void est_hold_drop_temps(int64_t mark);
// Drops every hold (_estimates clear, and a new session).
void est_holds_clear();
// A slot's hold name, "" for a free slot.
const char* est_hold_name(int32_t slot);
