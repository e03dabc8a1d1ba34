/*
 * Defines the single hook table, its slot null until filled.
 */
#include "numeric/hooks.h"

num_hooks_t num_hooks;
