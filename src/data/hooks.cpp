/*
 * Defines the three shared hook tables, whose slots all start null.
 */
#include "data/hooks.h"

ds_upcalls_t ds_upcalls;
dm_upcalls_t dm_upcalls;
dm_sort_hooks_t dm_sort_hooks;
