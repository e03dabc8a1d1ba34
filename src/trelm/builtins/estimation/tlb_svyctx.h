// The work record of one _svy() call as the linearised score functions read
// it: the estimate layout (estimate v * G + g for variable or pair v and
// group g), the totals gathered by the estimation pass, and the poststratum
// and standard-stratum tables.
#pragma once
#include <cstdint>

#include "trelm/builtins/estimation/tlb_vkwalk.h"

struct svy_ctx {
    int32_t K = 1;          // 1 totals, 2 means, 3 ratios
    int32_t n = 0;          // analysis variables
    int32_t G = 1;          // groups
    int32_t m = 0;          // estimates
    vk_col data;            // N x n
    const double* T = nullptr;   // weighted totals, n x G in the estimate layout
    const double* Wg = nullptr;  // weight total of each group
    // Poststrata (ps null when none): the poststratum of each observation,
    // sizes P, weight totals D, and the totals R (rows x nG) and group
    // weight totals Q (rows x G), one row per poststratum, or per standard
    // stratum and poststratum (t * G3 + h) when standard strata are given.
    const int32_t* ps = nullptr;
    int32_t G3 = 0;
    const double* P = nullptr;
    const double* D = nullptr;
    const double* R = nullptr;
    const double* Q = nullptr;
    // Standard strata (st null when none): the stratum of each observation,
    // normalised weights A and weight totals B (G2 x G), totals S (G2 x nG).
    const int32_t* st = nullptr;
    int32_t G2 = 0;
    const double* A = nullptr;
    const double* B = nullptr;
    const double* S = nullptr;
};

// The ten score functions: observation i in group k (-1 outside) into u.
void svy_score_total(double* u, const void* ctx, int64_t i, int32_t k);
void svy_score_total_post(double* u, const void* ctx, int64_t i, int32_t k);
void svy_score_mean(double* u, const void* ctx, int64_t i, int32_t k);
void svy_score_mean_std(double* u, const void* ctx, int64_t i, int32_t k);
void svy_score_mean_post(double* u, const void* ctx, int64_t i, int32_t k);
void svy_score_mean_post_std(double* u, const void* ctx, int64_t i, int32_t k);
void svy_score_ratio(double* u, const void* ctx, int64_t i, int32_t k);
void svy_score_ratio_std(double* u, const void* ctx, int64_t i, int32_t k);
void svy_score_ratio_post(double* u, const void* ctx, int64_t i, int32_t k);
void svy_score_ratio_post_std(double* u, const void* ctx, int64_t i, int32_t k);
