// The registers of the virtual machine: the call depth, the error-code
// registers, the statement nesting number, the generation counter and the
// register block that calls save and restore. The machine (tlv_vm.cpp)
// drives them; outside a statement they hold their idle values.
#pragma once
#include <cstdint>

struct tl_function;

extern int32_t tl_call_depth;     // -1 while no statement runs
extern int32_t tl_errcode;        // the error-code register
extern int32_t tl_first_errcode;  // first nonzero code of the statement
extern int32_t tl_stmt_level;     // nesting number of trelm statements
extern int32_t tl_generation;     // validates lookups cached in code

constexpr int32_t TL_ERR_BREAK = 1;       // Break: unwinds silently
constexpr int32_t TL_ERR_REPORTED = 2;    // an inner frame has reported
constexpr int32_t TL_ERR_RETURN = 10000;  // the running function returns
constexpr int32_t TL_ERR_SHOWN = 10001;   // message already printed
constexpr int32_t TL_ERR_EXIT0 = 10002;   // exit() without a return code

// The registers besides depth and error codes. One set for the engine;
// a call saves the block from ip through lookup_ctx and restores it.
struct tl_vm_regs {
    int32_t cond;              // result of the last equality or ordering operator
    const int32_t* code;       // word 0 of the running function's code
    const int32_t* ip;         // the word being executed
    tl_function* fn;           // the function whose body runs
    void** frame;              // stack slot of frame slot 0
    int32_t nargs;             // arguments the caller passed
    int32_t line;              // source line, 0 when unknown
    int32_t version;           // version (x100) the running code was compiled under
    int32_t caller_version;    // the calling function's version
    uint8_t more_restore;      // a more setting waits for the statement's end
    uint8_t more_value;
    uint8_t lookup_ctx;        // names are looked up in an ado-file's namespace first
    const char* bi_name;       // display name of the executing built-in, or NULL
};
extern tl_vm_regs tl_regs;

// The front end's activity word: executing while a statement runs, done
// after it has run.
constexpr int32_t TL_ACT_EXECUTING = 3;
constexpr int32_t TL_ACT_DONE = -1;
extern int32_t tl_activity;

// Prints one traceback line (tlv_errors.cpp): the function part right-aligned
// in 24 columns, then the code in 5 (or "-" when with_code is 0) and the text.
void tl_error_line(const char* text, int with_code);
// Reports an error at once with the caller's text; leaves the register at
// TL_ERR_SHOWN so that unwinding prints nothing more for it.
void tl_fail_msg(int32_t code, const char* text);
