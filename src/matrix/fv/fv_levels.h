// Level and cell tables of factor-variable tables: the distinct levels of a
// factor variable collected in one pass with their weights, the cells of an
// interaction pre-built as every combination of its members' levels, and
// the lookups from a value or an observation to a level or cell index.
#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "matrix/fv/fv_toc.h"

namespace fvl {

// Distinct level values with their summed weights: small values (below
// 65,536, the usual codes) in a directly indexed table, others by hashing
// the value (each value its own key); emitted in ascending order.
class fv_level_set {
public:
    void add(int32_t value, double weight)
    {
        if (static_cast<uint32_t>(value) < kDense) {
            if (static_cast<uint32_t>(value) >= dense_.size()) grow(value);
            DenseSlot& d = dense_[static_cast<size_t>(value)];
            ndense_ += !d.seen;
            d.seen = 1;
            d.weight += weight;
            return;
        }
        weights_[value] += weight;
    }
    int32_t count() const { return ndense_ + static_cast<int32_t>(weights_.size()); }
    // Writes the levels in ascending order into the record's arrays (made
    // for the count, level weights included): values, means (weight /
    // total), weights; sets the first consecutive value. 0 or 950.
    int32_t emit(fv_fvar* f, double total) const;

private:
    static constexpr uint32_t kDense = 1u << 16;
    struct DenseSlot {
        double weight = 0;
        uint8_t seen = 0;
    };
    void grow(int32_t value);
    std::vector<DenseSlot> dense_;
    int32_t ndense_ = 0;
    std::unordered_map<int32_t, double> weights_;
};

// The level arrays of a record sized for n levels (at least one slot), the
// count 0; weights and ignore flags only when asked. 0 or 950.
int32_t fv_level_arrays_new(fv_fvar* f, int32_t n, int with_weights, int with_ignore);
// 0-based index of a level value, or -1.
int32_t fv_level_index(const fv_fvar* f, int32_t value);
// The level index of the record's variable at an observation, -1 when it
// has no variable or the value is missing.
int32_t fv_level_index_at(const fv_fvar* f, uint32_t obs);
// The level index (factor term) or cell index (interaction) of a column's
// term at an observation, or -1.
int32_t fv_term_level_index_at(const fv_toc* t, const fv_col* col, uint32_t obs);

// The cells of an interaction while the sample is read: one slot per
// combination of the factor members' levels, in ascending order with the
// first member most significant.
struct fv_cell_sums {
    double sumw = 0;
    double sumwx = 0;
    int32_t count = 0;
};
class fv_cell_table {
public:
    // Pre-builds the combinations and allocates the record's cell arrays
    // for them: 0, 907 when their number passes maxvar, 950.
    int32_t prepare(fv_iterm* r);
    // Adds an observation at the members' level values (a tuple outside
    // the combinations is ignored); x is the product of the continuous
    // members' values.
    void add(const int32_t* values, double x, double weight);
    // The same by the members' level indexes.
    void add_index(const int32_t* idx, double x, double weight);
    // n unweighted observations of a factor-only interaction at the
    // members' level indexes (ignored outside the combinations).
    void add_counted(const int32_t* idx, int64_t n);
    // Writes the cells with observations (all with keep_empty) into the
    // record's arrays: weights, means (sum of w*x / total), member level
    // values and indexes; sets the incomplete flag when a cell was dropped.
    void emit(fv_iterm* r, int keep_empty, double total) const;
    int32_t size() const { return static_cast<int32_t>(sums_.size()); }

private:
    const fv_iterm* rec_ = nullptr;
    std::vector<int32_t> radix_;
    std::vector<fv_cell_sums> sums_;
};

// The cell arrays of an interaction for n cells (at least one): 0, 171 for
// a negative n, 950.
int32_t fv_cells_alloc(fv_iterm* r, int32_t n);

}  // namespace fvl
