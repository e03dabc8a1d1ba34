/*
 * Reports a bracketed reference as not found with 111, after zeroing both outputs.
 */
#include "interp/coef.h"

#include <string>

#include "core/errors.h"
#include "core/output.h"

int32_t syn_coef_lookup(const char* text, const char* end, int, int32_t, double* value, int32_t* position)
{
    *value = 0;
    *position = 0;
    // The shortest text accepted is three characters, as in "[x]"; "[]" gives 198.
    if (end - text < 3 || text[0] != '[' || end[-1] != ']') return err_rc(198);
    // With no estimation results nothing is found.
    uint8_t saved = out_set_level(OUT_ERROR);
    out_text("_b");
    out_text(std::string(text, end).c_str());
    out_text(" not found\n");
    out_level = saved;
    return 111;
}
