// Factor-variable columns read a block of observations at a time: the
// values fv_varlist_value_ts gives one observation at a time, from block
// reads of the underlying variables, for the columns without time-series
// operators (the estimators' data passes read every column this way).
#pragma once
#include <cstdint>
#include <vector>

struct syn_block;
struct var_cols;

namespace fvl {

struct fv_toc;

// Column i of the parse result's varlist over observations o0 .. o0+len-1
// (inside the dataset) into out; false, with out untouched, when the list
// is not in factor-variable mode or the column needs the one-observation
// reader (time-series operators, latent members).
bool fv_varlist_values_block(const syn_block* b, int32_t i, int64_t o0, int32_t len, double* out);

// The underlying variables' values over one block, each variable read once
// however many columns of the block use it (an interaction's cells all read
// the same factors). One per thread; a read of another block starts afresh,
// and clear() forgets the values (call it whenever the data may have changed).
class fv_block_vars {
public:
    // The values; *whole (when given) says whether none of them is missing.
    const double* get(int16_t var, int64_t o0, int32_t len, bool* whole = nullptr);
    // The whole parts of a block that get() found whole, taken once for the
    // many level columns that compare them.
    const double* whole_parts(int16_t var, int64_t o0, int32_t len);
    void clear() { n_ = 0; }

private:
    int64_t o0_ = 0;
    int32_t len_ = 0, n_ = 0;
    std::vector<int16_t> vars_;
    std::vector<uint8_t> whole_, truncd_;
    std::vector<std::vector<double>> trunc_;
    std::vector<std::vector<double>> vals_;
};

// As above, the variables' blocks taken from (and kept in) cache.
bool fv_varlist_values_block(const syn_block* b, int32_t i, int64_t o0, int32_t len, double* out,
                             fv_block_vars& cache);
// The same of a varlist's values, and of a table in factor-variable mode
// (null: none).
bool fv_varlist_values_block(const var_cols& c, int32_t i, int64_t o0, int32_t len, double* out);
bool fv_varlist_values_block(const var_cols& c, int32_t i, int64_t o0, int32_t len, double* out,
                             fv_block_vars& cache);
bool fv_table_values_block(const fv_toc* t, int32_t i, int64_t o0, int32_t len, double* out, fv_block_vars& cache);

}  // namespace fvl
