// The commands that read a program's arguments: syntax, parse and
// tokenize. tokenize (and parse with parse()) splits a text into the
// numbered local macros 1, 2, 3, ... of the running program; parse without
// parse() checks the program's arguments against specification macros the
// program wrote itself, and syntax against a descriptor it reads into those
// macros (syntax_desc.h), both with the matcher of syntax_args.h.
#pragma once
#include <cstdint>

struct cmd_ctx;

// syntax DESCRIPTOR: the program's arguments (the local macro 0) checked
// against the descriptor and spread over local macros.
int32_t cmd_syntax(cmd_ctx& ctx);
// parse ["text"] [, parse(chars)]: without a quoted text the arguments (the
// local macro 0) are used.
int32_t cmd_parse(cmd_ctx& ctx);
// tokenize [text] [, parse(chars)]: the text is a quoted string or runs to
// the first comma outside quotes.
int32_t cmd_tokenize(cmd_ctx& ctx);

// Deletes every numbered local (1, 2, ... without leading zeros) and stores
// the tokens of text, split at the parse characters, in 1, 2, ...: blanks
// before a token are skipped, a parse character is a token of its own
// ("<=" and its kin one token), a quoted token loses its outer quotes (an
// empty one leaves its number undefined), and any other token runs to the
// next parse character. 0, 9710 or 950.
int32_t syn_old_parse_split(const char* text, const char* chars);
