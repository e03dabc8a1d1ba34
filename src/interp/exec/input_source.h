// Where command input comes from, for readers other than the interpreter
// (the matrix language's line reader), and the memory of a command's last
// arguments that lets a command typed without arguments repeat itself.
#pragma once
#include <cstdint>
#include <string>

struct tok_cursor;

// 4 while a stored program body (or a loop run as one) executes, else 3
// while a command file is read, else 2 in batch mode, else 1 (console).
int util_input_source_level();

// Reads the next input line into the command line buffer: from the running
// program body (the interpreter goes on after the last line taken), else
// from the command file, else from the console. kind: callers pass 4; size
// (at least 2) bounds a line taken from a program body; pass: lines
// beginning with "#" that the reader does not act on are delivered. 0 when
// a line was delivered, 1 at the end of the input.
int util_next_input_line(int kind, int size, int pass);

// The next line for a command that reads a block of lines after its own:
// as util_next_input_line, into *line, with its macros expanded when
// expand (a failed expansion has shown its message and leaves the line as
// the expansion left it). 1 at the end of the input (the program's body or
// do-file ended, the console's input closed), else 0. The running command's
// line, word and main cursor are put back.
int util_read_block_line(std::string* line, bool expand);

// Called by a handler right after its command word was read from cur: with
// arguments on the line, remembers them under name; without any, and with
// arguments remembered, rewrites the command line as name and those
// arguments (recorded in the review list outside programs) and sets cur at
// them, so the handler parses them as if typed.
void util_cmd_args_memo(tok_cursor* cur, const char* name);
