// The parse and tokenize commands: splitting a text into the numbered local
// macros 1, 2, 3, ... of the running program, and (parse without parse())
// checking the program's arguments against specification macros the program
// wrote itself, with the engine of the syntax command.
#pragma once
#include <cstdint>

// parse ["text"] [, parse(chars)]: without a quoted text the arguments (the
// local macro 0) are used.
int32_t cmd_parse();
// tokenize [text] [, parse(chars)]: the text is a quoted string or runs to
// the first comma outside quotes.
int32_t cmd_tokenize();

// Deletes every numbered local (1, 2, ... without leading zeros) and stores
// the tokens of text, split at the parse characters, in 1, 2, ...: blanks
// before a token are skipped, a parse character is a token of its own
// ("<=" and its kin one token), a quoted token loses its outer quotes (an
// empty one leaves its number undefined), and any other token runs to the
// next parse character. 0, 9710 or 950.
int32_t syn_old_parse_split(const char* text, const char* chars);
