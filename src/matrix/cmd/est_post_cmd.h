// ereturn post's and repost's lines (the rest after the subcommand): the
// matrices they name, taken as copies as they are read, their weight and
// options, handed to the results' post and repost as values.
#pragma once
#include <cstdint>

struct syn_block;
struct tok_cursor;

// The rest of the line after "post" (cur), parsed into b. var_mark is the
// command's mark of surviving variables (an adopted e(sample) stays).
int32_t est_post_line(tok_cursor* cur, syn_block* b, int32_t& var_mark);
// The rest of the line after "repost" (cur), parsed into b. var_mark is the
// command's mark of surviving variables (an adopted e(sample) stays).
// eclass: the running program is declared e-class.
int32_t est_repost_line(tok_cursor* cur, syn_block* b, int32_t& var_mark, bool eclass);
