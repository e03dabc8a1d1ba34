// The interactive front end of the matrix language: the one-line and block
// forms of the trelm command, the reading of statement lines (": " for a
// statement's first line, "> " for its continuation lines), the
// preprocessor commands (trelm describe, trelm orvel ...) and the running
// of each statement a line holds.
//
// Every line after the command's own comes through the trelm command's
// context (cmd_ctx::next_line), and every command a preprocessor word runs
// through cmd_ctx::run: the front end never touches the interpreter's line.
#pragma once
#include <cstdint>
#include <string>

struct cmd_ctx;

// Forms: 1 one-line, 2 block, 3 one-line with colon, 4 block with colon.
extern int32_t tl_form;
// How many block forms are open that read their lines from the keyboard
// (the interactive mode a typed "end" leaves); 0 outside it.
extern int32_t tl_interactive;

// The one-line form (text: the statement after the command word or after
// the colon) and the block forms.
int32_t tl_front_oneline(cmd_ctx& ctx, const char* text, bool colon);
int32_t tl_front_block(cmd_ctx& ctx, bool colon);

// Runs one source line (its statements one after the other): 0 or the
// first failure's code. skip: the rest of the block is discarded after a
// failure; rule: a closing rule is printed after one.
int32_t tl_run_line(cmd_ctx& ctx, const char* text, int skip, int rule);
// Runs the preprocessor command at the start of text (after its first word
// when skip_first).
int32_t tl_preprocess(cmd_ctx& ctx, const char* text, int skip_first, int skip, int rule);
// Reads the next statement line, its macros expanded, into *line: 0, 1
// when its first word is "end", 2 at the end of the input.
int tl_read_stmt_line(cmd_ctx& ctx, int newline_first, std::string* line);
// Discards the lines up to and including the block's "end".
void tl_skip_block(cmd_ctx& ctx);

// The language's start: the built-in table, then the PDF builder's table
// of documents emptied (through its slot of trelm_hooks). 0, or 1 when the
// built-in table cannot be made.
int tl_startup();
// Frees the operand stack and the built-in table at shutdown.
void tl_shutdown();
// The matrix language as start-up leaves it: no functions or values, no
// PDF documents, the operand stack and the built-in table in place.
void tl_session_reset();
