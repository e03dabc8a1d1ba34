// The format command, and the readers of a "%fmt" argument that display,
// file write and other commands share.
#pragma once
#include <cstdint>

struct cmd_ctx;
struct syn_fmt;
struct tok_cursor;

// Results of the format-token readers.
enum : int { DM_FMT_INVALID = -1, DM_FMT_NUMERIC = 1, DM_FMT_STRING = 2 };

// Reads the blank-delimited token after a "%" that the cursor has already
// delivered, parses "%" followed by it with the format parser (kinds: the
// FMT_ALLOW_ mask of fmt.h), fills rec and, when it is valid, copies the
// format text into dst (DS_FMT_SIZE bytes). DM_FMT_NUMERIC, DM_FMT_STRING
// (the type letter is s) or DM_FMT_INVALID. The cursor moves past the token.
int dm_fmt_parse_token(tok_cursor* cur, char* dst, int kinds, syn_fmt* rec);
// The same with a record of its own.
int dm_fmt_parse_arg(tok_cursor* cur, char* dst, int kinds);

// format varlist %fmt, format %fmt varlist: sets the display format of the
// variables; format [varlist] lists display formats.
int32_t cmd_format(cmd_ctx& ctx);
