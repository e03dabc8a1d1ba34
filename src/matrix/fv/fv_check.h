// Checks of one variable specification typed into a field: a single
// factor-variable term (i.g, 2.g#c.x) or a single time-series variable
// (L2.gdp), rewritten in place to its expanded form.
#pragma once
#include <cstddef>
#include <cstdint>

namespace fvl {

// 0 when text is one factor-variable specification, which is then
// replaced by its columns (1b.g 2.g 3.g); 198 for a text holding a blank
// or more than one term, else the parser's code. quiet: no messages.
int32_t fv_check_ivarspec(char* text, size_t size, bool quiet);
// The same for one variable with time-series operators (factor
// operators refused); 101 for any failure when quiet.
int32_t fv_check_tsvarspec(char* text, size_t size, bool quiet);

}  // namespace fvl
