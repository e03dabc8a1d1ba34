// Observations typed after the input command: each following line of the
// do-file or the console holds the values of one observation, until a line
// whose first word is "end".
#pragma once
#include <cstdint>

struct vl_set;

// Reads one line into observation obs (added when the dataset has fewer)
// for the n variables of vars, with their value-label sets (entries may be
// null; automatic adds new texts to them). A line with a value that cannot
// be read is asked for again under the same number. 0 after storing a
// line, -1 after "end", else a return code (612 when the input ended
// before "end", 1 on Break); the observations added for the line are gone
// then.
int32_t io_input_obs(const int32_t* vars, int32_t n, int64_t obs, const vl_set** sets, bool automatic);
