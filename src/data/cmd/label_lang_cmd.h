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
