// Bounds on the value of completing a partial table in Fisher's exact test.
//
// The value of a table with cells x_ij and column totals c_j is
// sum_j ln(c_j!) - sum_ij ln(x_ij!). Given the row totals still to place and
// the totals of the columns still to come, the network needs the largest
// and the smallest value any completion can reach: when even the largest
// leaves a path less probable than the observed table, all its completions
// count at once; when even the smallest makes it more probable, none do.
// Each bound has a quick closed form and a search that is exact within a
// budget; a search that runs out of budget gives no result.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// ln(k!) from a table up to the largest margin, lnGamma(k + 1) beyond it.
struct fisher_lnfact {
    std::vector<double> v;
    void build(int n);
    double operator()(int k) const
    {
        if (k >= 0 && static_cast<size_t>(k) < v.size()) return v[static_cast<size_t>(k)];
        return far(k);
    }

private:
    static double far(int k);
};

// The value no lower bound was found for: below every reachable value.
constexpr double FISHER_NO_BOUND = -8.988465674311579e307 / 1000;

// The margins of a completion: rows[0..nr) are the row totals still to
// place, cols[0..nc) the totals of the later columns (nc >= 1), both sums
// equal. At most 20 of each.
struct fisher_margins {
    const int* rows;
    int nr;
    const int* cols;
    int nc;
};

// The largest value of a completion: the exact search for small problems
// whose columns differ, else (and when the search gives up) the quick
// bound. s_cols is sum_j ln(c_j!) over the later columns.
double stat_fisher_upper_bound(const fisher_lnfact& lf, const fisher_margins& mg, double s_cols);

// An upper bound on the value: the columns padded to the largest total by
// an extra row, every row spread as evenly as possible over the columns.
double stat_fisher_upper_quick(const fisher_lnfact& lf, const fisher_margins& mg);

// The largest -sum ln(x_ij!) over the tables with these margins, by a
// depth-first search that keeps only fills a largest table can have.
// False when it gave up after 1000 fills without finding the maximum.
bool stat_fisher_upper_search(const fisher_lnfact& lf, const fisher_margins& mg, double* best);

// A lower bound on the value: the columns padded to the largest total t,
// each row filling whole columns of t where it can, and the exact search
// over what is left. FISHER_NO_BOUND when that search gives up.
double stat_fisher_lower_quick(const fisher_lnfact& lf, const fisher_margins& mg);

// The smallest value - sum ln(x_ij!) over the tables with these margins,
// by a search that always fills a cell of the largest margin as far as it
// can go. False when it gave up (after 1000 improvements) or on Break.
bool stat_fisher_lower_search(const fisher_lnfact& lf, const fisher_margins& mg, double value, double* best);
