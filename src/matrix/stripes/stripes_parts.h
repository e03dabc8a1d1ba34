// The r() results that describe one part of a parsed stripe element
// (a factor member, a continuous member, a latent member): its operator
// text, time-series operators, name, base flag and level. With numbered
// set the keys carry the part's 1-based position among all parts of the
// element (factors first, then continuous members, then latent members).
#pragma once
#include <cstdint>

#include "matrix/stripes/stripes.h"

// Part j of the element's continuous members: op ("c" when numbered, "o"
// when omitted, the time-series text, "e" for an error term), ts_op, name.
int32_t ms_post_part_var(const ms_spec* spec, int32_t j, int omitted, int eflag, int numbered);
// Part j of its factor members: base, level, op ("%db", "%dbn", "%do" or
// "%d" with the level, then the time-series text), ts_op, name.
int32_t ms_post_part_factor(const ms_spec* spec, int32_t j, int omitted, int numbered);
// Part j of its latent members: op ("o" when omitted, "e" for an error
// term) and name, followed by its level variables as [a>b].
int32_t ms_post_part_latent(const ms_spec* spec, int32_t j, int omitted, int numbered);
