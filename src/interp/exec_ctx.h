// Execution contexts of do, run, include and programs.
//
// Every do-file, run file, included file and program call pushes a context
// that saves the interpreter state it changes, and pops it when its lines
// are done. do, run and programs open a new level (their own local macros
// and argument macros); include shares its caller's.
#pragma once
#include <cstdint>

struct cmd_file_reader;

struct exec_ctx {
    cmd_file_reader* reader = nullptr;       // this level's file (do, run, include)
    cmd_file_reader* prev_reader = nullptr;  // the reader it was pushed over
    uint8_t stop = 1;                        // stop at the first failing command
    uint8_t saved_delimit = 0;               // the caller's #delimit mode
    // Saved interpreter state.
    uint8_t saved_in_program = 0;
    uint8_t saved_executing = 1;
    uint8_t saved_threshold = 0;
    uint8_t saved_entry_threshold = 0;
    int16_t saved_version = 0;
    int16_t saved_userversion = 0;
    uint8_t saved_modern_missing = 1;
    uint8_t saved_rmsg = 0;
    int32_t saved_more = 0;
    int64_t saved_tmpfile_mark = 0;
    char saved_prog_name[129] = {};
    char saved_scope_name[129] = {};
    void* saved_prog = nullptr;
    int32_t saved_prog_count = 0;
    int32_t saved_prog_line = 0;
};

constexpr int EXEC_MAX_DEPTH = 64;
extern int32_t exec_depth;  // contexts pushed now, all kinds

int32_t exec_ctx_push(exec_ctx* ctx, int kind);
void exec_ctx_pop(exec_ctx* ctx, int kind, int keep_class_exit);

// The do-file the line reader reads from (the head of the reader stack), or null.
cmd_file_reader* exec_current_reader();
