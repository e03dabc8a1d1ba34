// The clustering kernels of the cluster commands: hierarchical
// agglomerative linkage and partition clustering (kmeans, kmedians). Both
// read their own options from the command's parsed block and create their
// output variables; on success *keep is the number of the last variable to
// keep after the command.
#pragma once
#include <cstdint>

struct syn_block;

// Linkage methods.
enum : int32_t { MV_AVERAGE = 1, MV_COMPLETE, MV_SINGLE, MV_MEDIAN, MV_WAVERAGE, MV_CENTROID, MV_WARDS };

// The largest number of observations the pairwise store takes.
constexpr int32_t MV_LINKAGE_MAX = 16384;

// Linkage of the observations b selects by the measure code (1..24), or
// with code 0 of the dissimilarity matrix named matrix; options idvar(),
// ordvar(), hgtvar() and phtvar(). 0 or a return code.
int32_t mv_linkage(syn_block* b, int32_t code, int32_t method, const char* matrix, double power, int32_t* keep);

// Partition clustering into k groups around the seeds in the last k
// observations; options generate(), means or medians, iterate(). 0 or a
// return code.
int32_t mv_kmeans(syn_block* b, int32_t k, int32_t code, double power, int32_t* keep);
