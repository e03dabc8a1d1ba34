// The language subcommand of _label: lists the label languages of the
// dataset, or creates, selects, renames or deletes one (the languages
// themselves are data/label_lang.h).
//
//   _label language
//   _label language name [, new copy rename delete]
#pragma once
#include <cstdint>

struct syn_block;
struct tok_cursor;

int32_t label_language(tok_cursor* cur, syn_block* b);

// The end of a _label line that takes options: nothing, or "," and the
// options, parsed into b (its earlier options cleared). 198 when anything
// else follows.
int32_t label_read_opts(tok_cursor* cur, syn_block* b);
