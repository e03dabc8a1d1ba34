// Helpers the statistical commands share: the compensated-summation step
// (numeric/ksum.h), the clearing of r() with the numbered results, and a
// bounded left-substring copy (the checks of a parsed line are the command
// layer's, stats/cmd/line_checks.h).
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>

#include "numeric/ksum.h"

struct var_cols;

// Drops the r() results and sets every numbered result read by _result()
// to the system missing value.
void stat_clear_rresults();

// Copies the first pos - 1 bytes of src (fewer when src is shorter, and at
// most dst_size - 1) into dst and terminates it; src is only read. Returns
// dst.
char* str_copy_left(char* dst, size_t dst_size, const char* src, size_t pos);

// Whether text written now is shown (not under quietly).
bool stat_output_shown();

// Prints "no observations" and returns 2000 (err_rc alone gives 0 for it,
// as a by-group with no observations is no error).
int32_t stat_no_obs();


// Prints the stub of a table row: the element's name abbreviated to 12
// columns, right-aligned, and " {c |}".
void stat_row_stub(const var_cols& c, int32_t elem);
// The same for a name already made into text; operated: it carries
// time-series operators (and is abbreviated as such).
void stat_row_stub_text(const std::string& text, bool operated);
