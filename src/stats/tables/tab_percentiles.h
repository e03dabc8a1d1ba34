// Percentiles of a sorted sample, weighted or not (the routine behind
// summarize's detail display and the percentile commands).
#pragma once
#include <cstdint>

// Replaces each of the count requested percentiles pct[i] (in units of
// scale, 100 for percent) by its value over the n sorted values vals[0..n-1].
// Without weights (w null), default definition: o = p n / scale; when o is
// an integer t (a relative difference below 1e-15) the value is the mean of
// the t-th and (t+1)-th values (the n-th when t >= n), else the value at
// floor(o)+1. With altdef, the value at position p (n + 1) / scale,
// interpolated and held within the sample. With weights w[0..n-1] (in the
// sorted order, summing to total; the points in ascending order), one pass
// runs the cumulative weight up to each p total / scale; a target within
// scale total 1e-7 of a cumulative weight averages the two values there.
void stat_percentiles_sorted(const double* vals, const double* w, int64_t n, bool altdef, int count,
                             double scale, double total, double* pct);

// The unweighted definitions over n values in any order: the positions
// they read are put in place by selection rather than a full sort (vals is
// reordered). 0, or 1 on Break.
int32_t stat_percentiles_select(double* vals, int64_t n, bool altdef, int count, double scale, double* pct);
