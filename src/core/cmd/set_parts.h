// What the set command's handler files (set_cmd.cpp, set_steps.cpp,
// set_handover.cpp) share: token readers, the option readers on the
// command's syntax block, and the recording of a setting in the preference
// store with its message. Not for use outside the set command.
#pragma once
#include <cstdint>
#include <string>

#include "core/settings_table.h"
#include "core/strutil.h"

struct cmd_ctx;
struct tok_cursor;

namespace set_parts {

const char* next_std(tok_cursor* cur);
const char* next_value(tok_cursor* cur);
// The rest of the line is not looked at.
void skip_line(tok_cursor* cur);
// One line at the error or the text level.
void error_line(const char* text);
void text_line(const char* text);

// The option readers on the block set_parse_rest filled.
int opt_onoff(cmd_ctx& ctx, const char* name, int min, int dflt);  // 1 NAME, 0 noNAME, else dflt
int32_t opts_leftover(cmd_ctx& ctx);  // 0, or 198 after naming the first option nobody took
// Options allowed, none accepted.
int32_t parse_no_options(cmd_ctx& ctx);
// "on" or "off", then only the permanently option.
int32_t parse_onoff_perm(cmd_ctx& ctx, uint8_t* v, uint8_t* perm);
// A whole number in the row's range, then nothing (perm null) or only the
// permanently option, which sets *perm.
int32_t parse_int_in_range(cmd_ctx& ctx, const set_entry& e, int32_t* v, uint8_t* perm = nullptr);

bool is_int_text(const char* t, int32_t* v);
// One token with the path delimiters, its leading quote skipped; "" when
// none. 198 for a text over PATH_MAX_ORVEL - 1 bytes.
int32_t read_path_token(tok_cursor* cur, std::string* out);
// The code of the word t in a keyword table: 1 and *code, or 0.
int match_word(const set_word* words, const char* t, int32_t* code);

uint8_t& switch_of(const set_entry& e);
int32_t& int_of(const set_entry& e);
// The row's preference key (its own name unless it has one).
const char* key_of(const set_entry& e);
// With perm, stores value under the row's key and says so.
void record(const set_entry& e, int perm, int32_t value);
// A text value stored under the row's key (an empty one removes the key),
// and the message.
void record_text(const set_entry& e, const char* text);
// A keyword's code has been read: the permanently option, then the code
// goes into the row's value and, with the option, into the store.
int32_t finish_keyword(cmd_ctx& ctx, const set_entry& e, int32_t code);

}  // namespace set_parts
