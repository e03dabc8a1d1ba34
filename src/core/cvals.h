// The c() values: the read-only system values of the command language
// (c(version), c(pi), c(N), ...), looked up by their whole, case-sensitive
// name.
//
// Only a handful are known so far; every other name answers "no such
// value". The dataset's size comes from the dataset store through hooks,
// because the core sits below it.
#pragma once
#include <cstdint>

// Filled by the layers above at start-up; null reads as 0.
struct cval_hooks_t {
    int64_t (*obs)() = nullptr;     // c(N)
    int64_t (*vars)() = nullptr;    // c(k)
    int64_t (*maxvar)() = nullptr;  // c(maxvar)
};
extern cval_hooks_t cval_hooks;

// 0 when name is no c() value, 1 with the number in *number, 2 with the
// text in *text (owned by the engine; valid until the next lookup).
int set_cval(const char* name, const char** text, double* number);
// The value as text: numbers by %18.0g for the version values and %11.0g
// otherwise, without surrounding blanks; unknown names give "". A text
// longer than size - 1 is cut to size - 1 characters ending in "..", except
// when size is the macro length, which takes the text whole.
char* set_cval_str(const char* name, char* dst, int32_t size);
