// The matrix layer's hook slots (hooks.h).
#include "matrix/hooks.h"

matrix_hooks_t matrix_hooks;
