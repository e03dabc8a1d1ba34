// The evaluator's uniform random functions: runiform(), runiformint(),
// their _kiss32 and _mt64 forms, uniform(), uniform0(), runiform0() and
// the system draw __sys_rndobs, bound to the generators of numeric/rng.h.
#pragma once

// Sets the generators to their start-up state and lends their state texts
// to the settings (the handlers are registered with the function table's
// rows).
void expr_random_install();
