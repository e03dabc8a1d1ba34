// assert: verifies that an expression holds in every observation of a range.
#pragma once
#include <cstdint>

int32_t cmd_assert();
