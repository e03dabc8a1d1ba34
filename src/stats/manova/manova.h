// Multivariate analysis of variance: the test statistics of one hypothesis
// from the eigenvalues of inv(E) H.
#pragma once
#include <cstdint>

// Makes (freeing old ones) the 4 x 6 statistics matrix `stat` (rows Wilks,
// Pillai, Lawley, Roy; columns statistic, F, df1, df2, pvalue, exact) and
// the 3 x 1 matrix `aux` (s, m, n) under matrix kind `kind` (27 e(), 22 r())
// from the ne leading eigenvalues lambda (descending, positive), hypothesis
// df q, p dependent variables and error df nu. 9327 when lambda[0] <= 0 (then
// nothing is touched), 950 when a matrix cannot be made, the Break code when
// one is pending; mat_cur_kind is left at the estimation kind.
int32_t mv_manova_stats(const char* stat, const char* aux, int32_t kind, const double* lambda, int32_t ne,
                        double q, double p, double nu);

#include <string>
#include <vector>

// Names the hypothesis step reads and makes: the constraint matrices of the
// hypothesis and of an error term in the estimation kind (the version-10
// commands keep theirs as "mH" and "mH2").
struct mv_hyp_names {
    const char* L = "L";
    const char* L2 = "L2";
};

// The hypothesis SSCP H = (L B)' inv(L V L') (L B) of the constraints L
// against the fit's e(B), e(E) and e(xpxinv) (V), transformed to Y H Y' when
// the estimation matrix "ytransform" exists, posted as `result` under
// matrix kind `kind` with the dependent variables' names. *q counts the
// independent constraints (with report, each dependent one is named). With
// test, eig gets the eigenvalues of inv(E) H in descending order, *ne how
// many to use and *prank the rank of E + H. W is a matsize x matsize work
// array, eig holds matsize values. 0, 908 when a matrix exceeds matsize,
// 9322 for shapes that do not fit, 506, 9329/9323 when an eigen problem
// fails, 950, or the Break code.
int32_t mv_hyp_test(const std::vector<std::string>& depnames, const mv_hyp_names& nm, double* eig, double* W,
                    int32_t* q, int32_t* ne, int32_t* prank, const char* result, int32_t kind, bool test,
                    bool report);
// The same against the error term of the constraints L2: E2 from L2 in
// place of e(E), posted as `errname` when given; *nu counts L2's
// independent constraints. 9330 and 9320 for shapes that do not fit, 506
// for an error term with too few constraints.
int32_t mv_hyp_test_errterm(const std::vector<std::string>& depnames, const mv_hyp_names& nm, double* eig, double* W,
                            int32_t* q, int32_t* nu, int32_t* ne, int32_t* prank, const char* result,
                            const char* errname, int32_t kind);

// A matrix read whole from the store, row-major.
struct mv_dense {
    int32_t r = 0, c = 0;
    std::vector<double> a;
    double at(int32_t i, int32_t j) const { return a[static_cast<size_t>(i) * c + j]; }
    double& at(int32_t i, int32_t j) { return a[static_cast<size_t>(i) * c + j]; }
};
// The matrix (name, kind) into out, the current matrix kind left as it
// was; false when it does not exist.
bool mv_dense_load(const char* name, int32_t kind, mv_dense* out);
