// Run-time errors of the matrix language: the table of codes and texts, the
// traceback lines printed while an error unwinds the calls, and the running
// of one compiled interactive statement.
#pragma once
#include <cstdint>

struct tl_function;

// The text of a code: the table's own, "file error" for any other code
// from 600 to 699, else "Orvel returned error".
const char* tl_error_text(int32_t code);

// Reports the error in the register once for the running frame: prints the
// line of a code not yet reported (then 2), "function returned error" for
// 2, nothing for Break, exit() codes, returns and messages already shown
// (which become 2). tl_error_line and tl_fail_msg are in tlv_vmstate.h.
void tl_report_error();

// "<istmt%d>" for a statement nesting number, and the statement's function.
const char* tl_istmt_name(int32_t level, char* buf);
tl_function* tl_find_istmt();

// Runs the statement "<istmt%d>" of the current nesting number; its return
// code (0, the first error's code, 1 for Break, r for exit(r), 9801 when the
// stack does not exist).
int32_t tl_exec_statement();
