// Execution contexts of do, run, include and programs.
//
// Every do-file, run file, included file and program call pushes a context
// that saves the interpreter state it changes, and pops it when its lines
// are done. do, run and programs open a new level: their own local macros
// and argument macros (`0' the whole argument text, `1', `2' ... the
// words), their own preserve marker, and their own copies of the settings
// a do-file or program may change (version, trace, more, rngstate kind,
// the margins and prefix lists, locale_functions ...), which are back to
// the caller's values when the level ends. include shares its caller's
// level and only changes the file being read. At most EXEC_MAX_DEPTH
// contexts are open at once.
#pragma once
#include <cstdint>

#include "core/settings.h"
#include "interp/exec/by.h"
#include "interp/syntax/syntax.h"

struct exec_file_reader;
struct tok_cursor;

// Context kinds, as exec_run passes them.
enum : int { EXEC_DO = 0, EXEC_RUN = 1, EXEC_PROGRAM = 3, EXEC_INCLUDE = 4 };

struct exec_ctx {
    exec_file_reader* reader = nullptr;       // this level's file (do, run, include)
    exec_file_reader* prev_reader = nullptr;  // the reader it was pushed over
    uint8_t stop = 1;                        // stop at the first failing command
    uint8_t saved_delimit = 0;               // the caller's #delimit mode
    // Saved interpreter state.
    uint8_t saved_in_program = 0;
    uint8_t saved_in_loop_program = 0;
    uint8_t saved_executing = 1;
    uint8_t saved_in_class = 0;
    uint8_t saved_if_state = 0;
    uint8_t saved_in_loop = 0;
    uint8_t saved_loop_exit = 0;
    uint8_t saved_threshold = 0;
    uint8_t saved_entry_threshold = 0;
    uint8_t saved_trace = 0;
    int32_t saved_trace_base = 0;
    int32_t saved_trace_limit = 0;
    int16_t saved_version = 0;
    int16_t saved_userversion = 0;
    int16_t saved_caller = 0;  // the caller's own caller version
    uint8_t saved_modern_missing = 1;
    int32_t saved_rng = 0;
    uint8_t saved_rmsg = 0;
    int32_t saved_more = 0;
    uint8_t saved_run_class = 0;
    uint8_t saved_run_byable = 0;
    syn_by_state saved_by{};
    by_call saved_by_call{};  // the caller's by call (programs)
    uint8_t saved_buildfvinfo = 1;
    uint8_t saved_coeftabresults = 1;
    uint8_t saved_marginscmd = 0;
    char saved_locale_functions[SET_LOCALE_SIZE] = {};
    // The caller's lists while the level works on copies: atvars, dxvars,
    // mvars, revars, prefix.
    char* saved_lists[5] = {};
    int64_t saved_tempname_mark = 0;
    int64_t saved_tmpfile_mark = 0;
    int64_t saved_preserve = -1;
    int32_t saved_est_hold_mark = 0;  // the caller's automatic-restore hold (programs)
    char saved_prog_name[129] = {};
    char saved_scope_name[129] = {};
    void* saved_prog = nullptr;
    int32_t saved_prog_count = 0;
    int32_t saved_prog_line = 0;
};

constexpr int EXEC_MAX_DEPTH = 64;
extern int32_t exec_depth;  // contexts pushed now, all kinds

// The running level's preserve marker: -1 when it preserved nothing, else
// the temporary-file counter at the moment of preserve. Each new level
// starts with -1 and gets its caller's back when it ends; include shares
// its caller's. When a do, run or program level ends with the marker set,
// exec_run puts the data back (interp_hooks.auto_restore).
extern int64_t exec_preserve_marker;

// 0 with the context in force (exec_run then reads its lines), or a return
// code after its message, with nothing changed. cur holds the rest of the
// command's line: the file name, arguments and options of do, run and
// include, the arguments of a program (whose name is cmd_word).
int32_t exec_ctx_push(exec_ctx* ctx, int kind, tok_cursor* cur);
// Ends the context; keep_class_exit keeps a pending class-program exit value.
void exec_ctx_pop(exec_ctx* ctx, int kind, int keep_class_exit);

// The do-file the line reader reads from (the head of the reader stack), or null.
exec_file_reader* exec_current_reader();
