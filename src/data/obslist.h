// What the listing commands and the text readers and writers share about a
// list of variables shown or read observation by observation: the width of
// the observation-number column and the value-label sets of the list.
#pragma once
#include <cstdint>
#include <memory>

struct vl_set;

// The width for observation numbers up to n: 3 below 1000, else the
// number of digits.
int32_t dm_obs_width(int64_t n);

// One entry per variable of vars (n of them): its value-label set when
// want is set and the variable is numeric with a set, else null. An empty
// list allocates nothing. 0, 103 (more variables than maxvar) or 909, each
// after its message.
int32_t dm_vlab_array(const int32_t* vars, int32_t n, bool want, std::unique_ptr<const vl_set*[]>* out);
