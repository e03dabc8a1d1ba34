// The distribution of the sufficient statistics of exact conditional
// logistic and Poisson regression, grown one observation at a time: each
// generation holds one node per attainable vector of partial sums (equal
// within a relative tolerance) with its accumulated coefficient, pruned to
// the partial sums that can still reach the conditioning totals.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct exact_condvar {
    bool binary = true;
    int32_t index = 0;             // its position among the statistics
    double pos = 0, neg = 0;       // positive and negative parts of w x still to come
    double max = 0, min = 0;       // bounds of x over the later observations
    double total = 0, cum = 0;     // sum of w x overall and so far
    std::vector<double> cnt11, cnt10, cnt01, min1;  // by condvar
};

struct exact_settings {
    double eps = 1.4901161193847656e-08;  // 2^-26
    bool poisson = false, log = true;
    int32_t ngroups = 0;                  // 0 none, 1 the overall total, g >= 2 groups
    int32_t block_size = 8192;
    uint64_t memory = 10485760;
    int32_t hash_index = 1;
};

// The data of one call: the observations in order with their weight,
// response, exposure (0 none), group start flags and statistics' values.
struct exact_data {
    int32_t nstats = 0;
    std::vector<double> w, y, e;
    std::vector<uint8_t> new_group;
    std::vector<double> x;  // n x nstats
    std::vector<int32_t> obs_no;  // the observation numbers (for the log)
    std::vector<int32_t> cond;    // statistic positions conditioned on
};

struct exact_result {
    std::vector<double> coef;    // per node
    std::vector<double> stats;   // per node, nstats each
    std::vector<double> T, gsy, gn;
    double N = 0, sy = 0, n_obs = 0, maxcoef = 0;
    bool scaled = false;
};

// The enumeration. 0, 416 / 459 / 498 / 499 / 909 after their messages,
// or the break code.
int32_t stat_exact_enumerate(const exact_settings& st, const exact_data& d, exact_result* r);
