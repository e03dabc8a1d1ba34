// The interpreter's seam: every slot through which it reaches a layer
// above it (or a test reaches into it), in one place.
//
// A slot is filled at start-up by the layer that owns what it calls (or by
// a unit test); an empty slot means that layer is not part of this build,
// and the interpreter then does what each slot's note says. The slots that
// the interpreter fills in the core and data layers are filled by
// interp_install (install.cpp).
#pragma once
#include <cstdint>

struct expr_term;

// ---- The interpreter's own slots -------------------------------------------------------

struct interp_hooks_t {
    // Clears the dataset before a command with a clear option reads its
    // data (syn_opt_clear). Filled by the data-management layer when its
    // first command with a clear option uses syn_opt_clear; until then
    // only syntax_test fills it, to check the option scan no command
    // reaches yet. Empty: nothing is cleared.
    void (*clear_data)() = nullptr;
    // Puts back the data that an ending do-file, run file or program
    // preserved (exec_run, when exec_preserve_marker is set). Filled by the
    // preserve command when it comes; until then only exec_ctx_test fills
    // it, to check the level-end restore that no command reaches yet.
    int32_t (*auto_restore)() = nullptr;
    // The time of day the clock readings come from (seconds since the
    // epoch, microseconds). Empty: the system clock; timer_test puts a
    // clock of its own here.
    void (*clock_now)(int64_t* seconds, int64_t* microseconds) = nullptr;
};
extern interp_hooks_t interp_hooks;

// ---- The expression language ------------------------------------------------------------

// What the expression compiler and evaluator (and the macro expander's
// r(), e() and s() references) ask of the matrix, factor-variable and
// estimation layers. Nothing fills these yet: each slot's caller then
// takes its "none" answer (no matrix, the time-series term reader, no
// result, no equation, no estimates).
struct expr_upcalls_t {
    // A classic matrix of that name exists.
    bool (*mat_exists)(const char* name) = nullptr;
    // 0 and the element (row, column from 1) of the matrix object "m<name>"; 1 when none.
    int (*mat_element)(const char* object_name, int32_t row, int32_t col, double* value) = nullptr;
    // 0 and the term, or a return code (printing its message unless quiet).
    int32_t (*fv_parse_term)(expr_term* term, const char* name, int quiet, const char* names,
                             int32_t count) = nullptr;
    // The e(), return() and s() results: the kind found, with the value or
    // text (text valid until the next call).
    int (*res_find)(int cls, const char* name, double* value, const char** text) = nullptr;
    // The 0-based equation of the current estimation results, or negative.
    int32_t (*res_eq_index)(const char* eq) = nullptr;
    // Non-zero while estimation results are present.
    int32_t (*res_e_class)() = nullptr;
};
extern expr_upcalls_t expr_upcalls;

// The matrix store's side of a matrix expression's result: naming the
// destination, renaming or copying a temporary into it, storing a number
// as a 1 x 1 matrix, dropping temporaries. Filled by the matrix commands
// when they come; until then only expr_eval_test fills it, to check the
// evaluator's temporaries that no command reaches yet. Slot texts carry
// the kind letter. An empty entry: dest_name copies the text, drop_kind
// and finish do nothing, the others fail with 501 (matrix operation not
// found).
struct expr_mat_services {
    int32_t (*dest_name)(char* out, const char* dest, int name_flag) = nullptr;  // out holds 130 bytes
    int32_t (*rename_temp)(const char* dest, const char* slot_text, int flag) = nullptr;
    int32_t (*copy)(const char* dest, const char* slot_text, int flag) = nullptr;
    int32_t (*finish)(const char* dest) = nullptr;
    int32_t (*scalar)(const char* dest, int flag_a, int flag_b, double x) = nullptr;
    void (*drop_kind)(const char* name, int kind) = nullptr;
};
extern expr_mat_services expr_mat_svc;
