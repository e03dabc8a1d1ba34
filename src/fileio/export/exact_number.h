// The text of a number that a file written for exchange carries: the
// shortest that reads back as the value, for the text writers of the
// dataset (delimited export, dataset XML and workbooks).
#pragma once
#include <cstddef>

// Room for any text fio_exact_number writes.
constexpr size_t FIO_EXACT_CAP = 32;

// The shortest text of x (nonmissing) that reads back as x, into out (at
// least FIO_EXACT_CAP bytes, not terminated); its length. A double's text
// has at most 17 significant digits; a float's (is_float: x is a float's
// value) reads back as the float once the reader's double is rounded to
// one, with 9 digits where its shortest text would not. A zero is "0", a
// negative zero "-0"; large and small magnitudes take an exponent
// ("1e-30").
size_t fio_exact_number(double x, bool is_float, char* out);

// Whether text[0..n) reads back as x: the same double, or for a float the
// same float, the sign of a zero included.
bool fio_reads_back(const char* text, size_t n, double x, bool is_float);
