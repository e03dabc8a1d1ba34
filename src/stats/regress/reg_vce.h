// The robust (sandwich) variance of a single-equation least-squares fit:
// per-observation scores (the weighted residuals, or HC2/HC3 rescaled
// ones), summed by cluster when there is a cluster variable, give the meat
// M of V M V with the model-based variance V; the small-sample factor and
// the residual degrees of freedom follow the design.
#pragma once
#include <cstdint>
#include <vector>

struct acc_sample;

struct rbst_vce_req {
    int32_t score_var = 0;    // variable that receives the scores, 0 none
    int32_t cluster_var = 0;  // 0 none
    int32_t n_absorb = 0;     // absorbed groups, 0 none
    uint8_t absorb_fe = 0;
    uint8_t hc2 = 0, hc3 = 0;
    uint8_t dfadj = 1;
    uint8_t has_cons = 1;
    uint8_t transform = 0;    // instruments: regressors projected through A
    uint8_t negate_scores = 0;
    uint8_t leverage_one = 0; // out: an observation of leverage 1 (HC2, HC3)
    int32_t k = 0;            // regressors, the constant excluded
    int32_t n_params = 1;
    double count = 0;         // N on entry; the clusters with a cluster variable
    int32_t df_r = 0;         // out
    // The projection of the instruments: k x nz, row-major, applied to the
    // centred instrument columns z0 .. z0 + nz - 1.
    std::vector<double> A;
    int32_t z0 = 0, nz = 0;
};

// V (k + has_cons square, row-major) holds the unscaled model variance on
// entry and the robust variance on return; c are the slopes of the centred
// columns 1 .. K - 1 (0 for instrument columns), mx the regressors' means.
// Posts e(vce), e(vcetype), e(clustvar) and e(N_clust). 0, 909 or 1.
int32_t rbst_vce_sandwich(const acc_sample& d, rbst_vce_req& rq, const std::vector<double>& c,
                          const std::vector<double>& mx, std::vector<double>& V);
// Writes the weighted residuals (negated with negate) into var over the
// sample. 0 or 1.
int32_t rbst_write_scores(const acc_sample& d, const std::vector<double>& c, int32_t var, bool negate);
