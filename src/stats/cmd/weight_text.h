// The weight clause of an estimation line as the user wrote it, for the
// e(wexp) macro the estimation commands post.
#pragma once
#include <string>

// The expression of a weight in the rest of a line ("[aw=x]" gives "x"),
// trimmed of blanks; "" when the line has none.
std::string stat_weight_exp(const char* rest);
