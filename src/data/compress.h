// compress: variables made as small as their values allow, without losing
// anything.
//
// Integer-valued numeric variables go to the smallest integer type that
// holds them, str# variables to the width of their longest value, and strL
// variables share equal values (coalescing) or become str# when that takes
// less memory. Every change goes through dm_recast_var and is reported with
// the recast note; the bytes saved are reported at the end. Variables are
// named, not numbered: each is found again before it is changed.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The numeric variable name: when every non-missing value is an integer
// that a type narrower than its own holds, it is recast to the narrowest
// such type (all missing: byte), the note printed and the bytes saved
// stored in *saved_out (0 otherwise). 0, the recast's code, or 1 on Break.
int32_t dm_compress_num_var(const char* name, int64_t* saved_out);
// A str# variable wider than str1 whose values are all shorter than its
// width becomes str of its longest value (at least 1).
int32_t dm_compress_str_var(const char* name, int64_t* saved_out);
// A strL variable: with coalesce, cells holding equal values in different
// storage come to share one, and stored empty values are dropped; then it
// becomes str# when every value is text (or binary without a NUL byte) of
// at most 2045 bytes and that takes less memory, else "now coalesced" is
// reported when coalescing saved anything. A long-string failure returns
// the store's code after its message.
int32_t dm_compress_strl_var(const char* name, bool coalesce, int64_t* saved_out);

// compress over the named variables (numeric ones narrower first, doubles
// next, then str#, then strL), then "  (N bytes saved)". Nothing with no
// observations. The first failure ends it with its code; variables done
// before stay compressed.
int32_t dm_compress(const std::vector<std::string>& names, bool coalesce);
