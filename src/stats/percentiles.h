// Percentiles of a sorted sample, weighted or not (the routine behind
// summarize's detail display and the percentile commands).
#pragma once
#include <cstdint>

struct syn_block;

// Replaces each of the count requested percentiles pct[i] (in units of
// scale, 100 for percent) by its value over the n sorted values vals[0..n-1].
// Without weights (w null), default definition: o = p n / scale; when o is
// an integer t (within a relative 1e-15) the value is the mean of the t-th
// and (t+1)-th values (the n-th when t >= n), else the value at floor(o)+1.
// With altdef, the value at position p (n + 1) / scale, interpolated and
// held within the sample. With weights w[0..n-1] (in the sorted order,
// summing to total), the cumulative weight is run up to p total / scale; at
// a tie (within scale total 1e-7) the value is averaged with its neighbour.
void stat_percentiles_sorted(const double* vals, const double* w, int64_t n, bool altdef, int count,
                             double scale, double total, double* pct);

// The same over a dataset: the values of variable valvar at the n
// observations held in variable idxvar at positions 1..n (sorted by value),
// weighted by the weight expression of b when it has one.
void stat_percentiles(const syn_block* b, int32_t valvar, int32_t idxvar, int64_t n, bool altdef, int count,
                      double scale, double total, double* pct);
