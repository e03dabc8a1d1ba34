// The clustering kernels of the cluster commands: hierarchical
// agglomerative linkage and partition clustering (kmeans, kmedians). Both
// take what their command's handler parsed and selected as values and
// create their output variables; on success *keep is the number of the last
// variable to keep after the command.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// What a clustering reads: the variables of the varlist in order (none for
// a dissimilarity matrix) and the observations selected, those of the
// range where the condition holds, in order.
struct mv_cluster_input {
    std::vector<int32_t> vars;
    std::vector<uint32_t> obs;
};

// The variables a linkage makes, as its options idvar(), ordvar(),
// hgtvar() and phtvar() name them, in that order (each required).
using mv_linkage_names = std::array<std::string, 4>;

// What a partition clustering's options ask for.
struct mv_kmeans_opts {
    std::string generate;  // the group variable to make
    bool medians = false;  // the centres are medians, else means
    int32_t iterate = 10000;
    // Whether one of the last k observations, the seeds, meets the
    // command's condition (they may not be clustered).
    bool seeds_selected = false;
};

// Linkage methods.
enum : int32_t { MV_AVERAGE = 1, MV_COMPLETE, MV_SINGLE, MV_MEDIAN, MV_WAVERAGE, MV_CENTROID, MV_WARDS };

// The largest number of observations the pairwise store takes.
constexpr int32_t MV_LINKAGE_MAX = 16384;

// Linkage of the selected observations by the measure code (1..24), or
// with code 0 of the dissimilarity matrix named matrix, into the variables
// names gives. 0 or a return code.
int32_t mv_linkage(const mv_cluster_input& in, const mv_linkage_names& names, int32_t code, int32_t method,
                   const char* matrix, double power, int32_t* keep);

// Partition clustering of the selected observations into k groups around
// the seeds in the last k observations. 0 or a return code.
int32_t mv_kmeans(const mv_cluster_input& in, const mv_kmeans_opts& o, int32_t k, int32_t code, double power,
                  int32_t* keep);
