// display: strings, values of expressions and layout directives on one
// output line.
#pragma once
#include <cstdint>

struct cmd_ctx;
struct syn_block;
struct tok_cursor;

// display [directives]; refused under by.
int32_t cmd_display(cmd_ctx& ctx);
// display, only while the di_g setting is on; otherwise nothing.
int32_t cmd_di_g(cmd_ctx& ctx);

// Runs the directives at the cursor; expressions are evaluated with block
// b (its range becomes the whole dataset). With dest null it prints to the
// current output stream (the command); otherwise it builds the text into
// dest (macrolen bytes, set to "" first), as the display function of the
// extended macro functions does: the words that only make sense on the
// screen (as, in, _continue, _newline, _quote, _page, _request) are then no
// directives.
int32_t dm_display(tok_cursor& cur, syn_block& b, char* dest);
