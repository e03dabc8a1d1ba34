// generate and replace: a new variable from an expression, or new values
// for an existing one.
#pragma once
#include <cstdint>

// The handlers read their arguments from the main cursor.
int32_t cmd_generate();
int32_t cmd_replace();
