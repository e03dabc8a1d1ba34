/*
 * Holds the machine registers at their idle values and prints error lines at once; tl_fail_msg
 * stores the code first because tl_error_line reads it from the register.
 */
#include "trelm/tl_vmstate.h"

#include <cstdio>

#include "core/output.h"

int32_t tl_call_depth = -1;
int32_t tl_errcode = 0;
int32_t tl_first_errcode = 0;
int32_t tl_stmt_level = 0;
int32_t tl_generation = 0;

void tl_error_line(const char* text, int with_code)
{
    // No function is entered outside the machine: the line belongs to the
    // interactive statement.
    const char* fn = "<istmt>";
    out_level_scope err(3);
    char line[512];
    if (with_code)
        snprintf(line, sizeof line, "%24s: %5d  %s\n", fn, tl_errcode, text);
    else
        snprintf(line, sizeof line, "%24s:     -  %s\n", fn, text);
    out_text(line);
    out_flush();
}

void tl_fail_msg(int32_t code, const char* text)
{
    // A later failure in the same statement leaves the first code standing.
    if (tl_first_errcode == 0) tl_first_errcode = code;
    tl_errcode = code;
    tl_error_line(text, 1);
    tl_errcode = TL_ERR_SHOWN;
}
