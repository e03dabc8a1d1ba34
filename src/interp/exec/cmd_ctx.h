// What a built-in command's handler is given.
//
// The dispatcher builds one cmd_ctx for every built-in command it runs and
// hands it to the handler, int32_t cmd_X(cmd_ctx&). Everything a handler
// needs to know about the command it runs comes through here: the line to
// read, the syntax block to parse it into, the by prefix in force, and the
// variables the command keeps. A handler reads its line once, through
// ctx.cur, and hands what it parsed to engine functions as plain values; it
// reads none of the interpreter's own globals (the main cursor, the
// dispatcher's block, the by state).
//
// A context lives for one command: a prefix (capture, quietly, by ...)
// gets its own, and the command it runs gets another from
// cmd_dispatch_next (prefix.h).
//
// A command that reads more lines than its own (a block that ends in
// "end") or runs other commands (a preprocessor word) does it through the
// context's services, which keep the interpreter's line, word and cursor
// as they were.
#pragma once
#include <cstdint>
#include <string>

struct tok_cursor;
struct syn_block;
struct syn_by_state;
struct by_groups;

struct cmd_ctx {
    // The command line, positioned just after the command word.
    tok_cursor& cur;
    // The syntax block the command parses into: the dispatcher's block with
    // its specification bytes back at the defaults (syn_block_reset).
    syn_block& syn;
    // The by prefix in force: mode 0 none, 1 the first group, 2 a later
    // group (the parse is replayed); recall while a program that by re-runs
    // for each group is running.
    const syn_by_state& by;
    // The current by-group's observations (1-based, inclusive); both 0
    // without a by prefix. A command that runs the groups itself finds
    // each one in groups (these are the first group's).
    int64_t group_first;
    int64_t group_last;
    // The built-in name the word selected, and the word as typed.
    const char* name;
    const char* word;
    // Variables numbered above this mark are dropped when the command ends:
    // a command that adds variables it keeps raises it (to ds_K).
    int32_t& var_mark;
    // False while a skipped block is passed over: only the commands that
    // keep blocks balanced run then, and they change nothing.
    bool executing;
    // True while the command is a line of a running program (not of a
    // do-file or the console).
    bool in_program;
    // The result class of the running program: 0 none, 1 r, 2 s, 3 e.
    uint8_t run_class;
    // The blanks the line reader took off the end of this command's line
    // as typed (0 for a line not read as typed, such as a program's).
    int32_t trailing_blanks = 0;
    // Under by, the groups a command may run itself after parsing its line
    // once (by.h); null when the prefix offers none.
    by_groups* groups = nullptr;

    // The next line of the input this command came from (the program's
    // body, the running do-file or the console) into line, its macros
    // expanded when expand; a failed expansion has shown its message and
    // leaves the line as the expansion left it. 0, or 1 at the end of that
    // input. The command's own line and cursor stay as they were.
    int next_line(std::string& line, bool expand) const;
    // Runs the command word with args as the rest of its line, as if typed
    // (no macro expansion); the command's own line and cursor stay as they
    // were. Its return code.
    int32_t run(const char* word, const char* args) const;
};
