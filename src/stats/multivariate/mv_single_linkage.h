// Single-linkage clustering of the selected observations through the
// pointer representation, with memory linear in the number of objects.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "stats/multivariate/mv_cluster.h"

// The variables the options idvar(), ordvar(), hgtvar(), pivar() and
// lamvar() name, in that order (each required).
using mv_slink_names = std::array<std::string, 5>;

// The selected observations by measure code 1..24 with its power. Creates
// the five variables; *keep the last of them. 0, 198, 2000 (no object),
// 9391, 9392..9395, the variables' or the break code.
int32_t mv_single_linkage(const mv_cluster_input& in, const mv_slink_names& names, int32_t code, double power,
                          int32_t* keep);

// The dendrogram order of a pointer representation (pi, lambda indexed
// 1..n, lambda[n] the largest): order[0..n-1] the objects. 0, or 9392..9395
// when the pointers are inconsistent.
int32_t mv_single_linkage_order(int32_t n, const int32_t* pi, const double* lambda, int32_t* order);
