// The element-type codes of the matrix language that its values and the
// kernels of its Unicode built-ins share, so that a handler can see both.
#pragma once
#include <cstdint>

constexpr int16_t TL_REAL = 0;
constexpr int16_t TL_STRING = -3;
