// Dialog programs: the PROGRAM blocks of a dialog, run line by line to
// build the command the dialog stands for from its controls' values, and
// the conditions their if and while statements test.
//
// A run keeps everything in one fixed context on the caller's stack (the
// command and options buffers, the current line and its cursor), so that a
// statement allocates nothing. Statements fail with the interpreter's own
// codes (9001 and up) or an ordinary return code; their diagnostics print
// only with the debug setting on, except the few the user must see.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/tokenizer.h"
#include "interp/class/class_node.h"

constexpr int32_t DLG_PGM_BUF = 5000;    // bytes of the command and options buffers
constexpr int32_t DLG_PGM_LINE = 4999;   // bytes of a program line
constexpr int32_t DLG_PGM_NAME = 650;    // a control name is shorter than this
constexpr int32_t DLG_PGM_PASSES = 10000;

// What a run knows about one operand control.
enum : int32_t { DLG_T_STR = 1, DLG_T_NUM = 2, DLG_T_NONE = 3 };
struct dlg_pgm_ref {
    int32_t vtype = DLG_T_NONE;
    int32_t kind = 0;
    cls_key control = CLS_NULL;
    char name[DLG_PGM_NAME];
    uint8_t hidden = 0;    // hidden or disabled
    uint8_t disabled = 0;
    dlg_pgm_ref() { name[0] = 0; }
};

struct dlg_pgm_ctx {
    char* cur = nullptr;          // the buffer statements append to
    int32_t cmdlen = 0;           // capacity of each buffer
    cls_key program = CLS_NULL;
    cls_key dialog = CLS_NULL;
    bool stop_on_error = false;
    char errobj[DLG_PGM_NAME] = {};
    char* cmd = nullptr;          // the caller's buffer
    char opts[DLG_PGM_BUF] = {};
    uint32_t cmd_len = 0;
    uint32_t opt_len = 0;
    int32_t result = 0;
    char saved_errobj[DLG_PGM_NAME] = {};
    int32_t last_rc = 0;          // of the last command run at once; read by _rc
    int32_t line = 0;
    int32_t nlines = 0;
    uint32_t* cur_len = nullptr;
    bool xi = false;
    bool allowxi = false;
    bool weight = false;
    int32_t version = 0;
    // The line being read and its cursor; once a line is read, the room
    // for a finished command and its Enter.
    char text[DLG_PGM_BUF + 2] = {};
    const char* text_end = nullptr;  // the line's end
    const char* text_last = nullptr; // after its last non-blank
    tok_cursor tc;
};

// Runs the program (an array of line texts) against the dialog's controls.
// cmd (size bytes, at most DLG_PGM_BUF used) receives the built command,
// trimmed; errobj (at least DLG_PGM_NAME bytes) the control the failure
// concerns, or "". With show_box, an unfilled required field (101) is
// reported in the required-field box.
int32_t runguipgm(char* cmd, int32_t size, cls_key program, cls_key dialog, bool stop_on_error, char* errobj,
                  bool show_box);
// Appends text to the current buffer: separate asks for a blank before it,
// trailing for one after it. 0, 9003 (does not fit; nothing written) or
// 9004 (the text alone is as long as the buffer).
int32_t addtocmd(dlg_pgm_ctx& ctx, bool separate, const char* text, bool trailing);
// The same for len bytes of text.
int32_t addtocmd_n(dlg_pgm_ctx& ctx, bool separate, const char* text, size_t len, bool trailing);

// ---- Shared by the statements and the conditions ----------------------------------

// A diagnostic at error level, shown only with debug on (always with
// always); rc returned.
int32_t pgm_fail(int32_t rc, bool always, const char* a, const char* b = nullptr, const char* c = nullptr);
// Looks the dotted name up relative to the dialog. With messages, a name
// that is missing gives 9016 and a control that no statement can read 9013;
// statics (buttons, group boxes, frames) are refused unless allowed.
int32_t dlg_pgm_lookup(dlg_pgm_ctx& ctx, const char* name, dlg_pgm_ref* ref, bool messages, bool allow_static);
// Reads the operand at the line's cursor: a name, or(a b ...) or radio(g a b ...).
int32_t dlg_pgm_ref_read(dlg_pgm_ctx& ctx, dlg_pgm_ref* ref);
// The control's value: a string (null when it has none) or a number
// (false when it has none).
const char* dlg_pgm_str(const dlg_pgm_ref& ref);
bool dlg_pgm_num(const dlg_pgm_ref& ref, double* out);
// A member of the control as text or number; null / false when missing.
const char* dlg_pgm_member_str(cls_key control, const char* member);
bool dlg_pgm_member_num(cls_key control, const char* member, double* out);
// Whether the control's value equals its defaultval.
bool dlg_pgm_at_default(const dlg_pgm_ref& ref);

// Evaluates the condition text [b, e): 0 with *truth, or a code. While
// skipping, a control that does not exist counts as false.
int32_t dlg_pgm_cond(dlg_pgm_ctx& ctx, const char* b, const char* e, bool* truth, bool skipping);

// The program delimiters: blanks, | & ( ) [ ] { }.
extern const char dlg_pgm_delims[];
