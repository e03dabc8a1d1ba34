// Dissimilarity and similarity measures of the cluster commands: the option
// that chooses one (its measure code 1..24), the measure between the
// selected observations and one comparison observation, and the pairwise
// dissimilarities and observation-to-centre distances of the clustering
// kernels.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "stats/multivariate/mv_cluster.h"

// Codes 1..14 binary similarities, 15 correlation, 16 angle, 17 L(#),
// 18 Lpower(#), 19 L1, 20 L2, 21 L2squared, 22 Linfinity, 23 Canberra,
// 24 Gower.
enum : int32_t {
    MV_KULCZYNSKI = 1, MV_ANDERBERG, MV_HAMANN, MV_MATCHING, MV_JACCARD, MV_RUSSELL, MV_DICE, MV_ANTIDICE,
    MV_ROGERS, MV_SNEATH, MV_OCHIAI, MV_YULE, MV_GOWER2, MV_PEARSON, MV_CORRELATION, MV_ANGLE, MV_LPOW_ROOT,
    MV_LPOWER, MV_L1, MV_L2, MV_L2SQUARED, MV_LINF, MV_CANBERRA, MV_GOWER
};

// The measure options in the order a command line is read for them: each
// row one option, its spellings with their shortest abbreviations; the two
// rows with a number are L(#) and Lpower(#) (their code is the one of a
// power other than 1 and 2).
struct mv_measure_row {
    const char* names[4];
    int mins[4];
    int32_t code;
    uint8_t similarity;  // 1: a similarity (needs two variables), 2: Gower (needs them, a distance)
    uint8_t number;      // 1: the option takes a number
    const char* msg;     // the message when the variables are too few
};
constexpr int MV_MEASURE_ROWS_N = 24;
extern const mv_measure_row MV_MEASURE_ROWS[MV_MEASURE_ROWS_N];

// The measure options a command line gives, row by row of MV_MEASURE_ROWS:
// whether the option is given (a number option only with exactly one
// number) and, for a number option, that number.
struct mv_measure_given {
    bool given[MV_MEASURE_ROWS_N] = {};
    double number[MV_MEASURE_ROWS_N] = {};
};

// The measure chosen by the options given: *code, *power (the number of
// L() or Lpower(), else 0) and *dissim (1 for codes 17..24). Without an
// option: 198 when required, else code 20. With check_variables the
// similarities and Gower need two or more variables (nvars of them are
// given). 0, 198 after its message, or the break code.
int32_t mv_dissim_choose(const mv_measure_given& g, int32_t nvars, bool required, bool check_variables,
                         int32_t* code, double* power, uint8_t* dissim);

// The measure between every selected observation and observation compare
// (1..N), over the input's variables, into the double variable result
// (missing at every other observation). 0, 198 after its message, 909,
// 9388, or the break code.
int32_t mv_dissim_generate(const mv_cluster_input& in, int32_t result, int32_t compare, int32_t code,
                           bool prop_compare, bool prop_vars, double power);

// Values of the selected observations, row by row (n x p), read once.
struct mv_rows {
    int32_t n = 0, p = 0;
    std::vector<double> x;
    const double* row(int32_t i) const { return x.data() + static_cast<size_t>(i) * static_cast<size_t>(p); }
};

// The Minkowski family and Canberra (codes 17..23) between two rows of p
// values.
double mv_minkowski(int32_t code, const double* xi, const double* xj, int32_t p, double power);

// One measure between two rows of an mv_rows, read as a dissimilarity
// (similarities as one minus the similarity): the tables prepare() forms
// once over all rows, then pair() of any two rows, safe on many threads.
struct mv_pair_measure {
    int32_t code = 0;
    double power = 0;
    const mv_rows* rows = nullptr;
    std::vector<double> mean, sq, upper, lower;
    std::vector<uint8_t> binary;
    // 0, 9385 for an unknown code, or the break code.
    int32_t prepare(int32_t measure, const mv_rows& r, double pw);
    double pair(int32_t i, int32_t j) const;
};

// The packed store of pairwise dissimilarities of positions 1..n:
// d(i, j), i > j, at index (i-1)(i-2)/2 + j. Smaller is always closer:
// similarities are stored as one minus the similarity. 0, 9385, 909 or the
// break code.
int32_t mv_linkage_dissim(int32_t code, const mv_rows& rows, double* store, double power);

// The similarity of codes 1..14 (Hamann and matching excepted: they are
// read from the matches alone) from the four cell counts a, b, c, d of p
// items, every division guarded.
double mv_binary_similarity(int32_t code, double a, double b, double c, double d, double p);

// The stored dissimilarity of codes 1..14 from the four cell counts.
double mv_binary_dissim(int32_t code, double a, double b, double c, double d, double p);

// One Gower term: i's value xi against j's value xj.
inline double mv_gower_binary_term(double xi, double xj)
{
    return ((xi != 0 && xj == 0) || (xi == 0 && xj == 1)) ? 1.0 : 0.0;
}
