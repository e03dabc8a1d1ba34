// Level and cell tables.
#include "matrix/fv/fv_levels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/errors.h"
#include "core/missing.h"
#include "core/object_store.h"
#include "data/cells.h"
#include "data/dataset.h"

namespace fvl {

// Called for a value at or past the end of dense_ and below kDense. The table at least doubles, so
// a run of rising values costs few resizes: 64 slots and value 70 give max(71, 128) = 128. The cap
// at kDense cannot cut off the wanted slot, because value + 1 is at most kDense.
void fv_level_set::grow(int32_t value)
{
    size_t n = std::max<size_t>(static_cast<size_t>(value) + 1, dense_.size() * 2);
    dense_.resize(std::min<size_t>(std::max<size_t>(n, 64), kDense));
}

int32_t fv_level_set::emit(fv_fvar* f, double total) const
{
    // The directly indexed values are all below the hashed ones.
    std::vector<std::pair<int32_t, double>> v;
    v.reserve(static_cast<size_t>(count()));
    for (size_t i = 0; i < dense_.size(); ++i)
        if (dense_[i].seen) v.emplace_back(static_cast<int32_t>(i), dense_[i].weight);
    const size_t hashed_from = v.size();
    v.insert(v.end(), weights_.begin(), weights_.end());
    // The map hands its entries over in no set order, so the tail from hashed_from on is sorted;
    // the part before it is already ascending by index.
    std::sort(v.begin() + static_cast<std::ptrdiff_t>(hashed_from), v.end());
    if (int32_t rc = fv_level_arrays_new(f, static_cast<int32_t>(v.size()), 1, 0)) return rc;
    for (const auto& [value, w] : v) {
        f->levels[f->nlevels] = value;
        f->means[f->nlevels] = w / total;
        f->weights[f->nlevels] = w;
        ++f->nlevels;
    }
    int32_t n = f->nlevels;
    // Distinct ascending levels form an unbroken run when last - first + 1 equals their count: 3,
    // 4, 5 gives 3 and stores 3, while 3, 5, 6 gives 4 and stores -1. The 64-bit difference cannot
    // overflow.
    f->first_consec = (n > 0 && int64_t(f->levels[n - 1]) - f->levels[0] + 1 == n) ? f->levels[0] : -1;
    return 0;
}

int32_t fv_level_arrays_new(fv_fvar* f, int32_t n, int with_weights, int with_ignore)
{
    int32_t cap = n > 1 ? n : 1;
    const char* name = obj_name(f);
    int32_t kind = fv_kind(FVK_FVAR_PART, 0);
    obj_free(f->levels);
    obj_free(f->means);
    obj_free(f->weights);
    obj_free(f->omit);
    obj_free(f->ignore);
    // The pointers are cleared before the new requests, so optional arrays that are not asked for
    // stay null, and level_cap stays 0 until every request has succeeded.
    f->levels = nullptr;
    f->means = f->weights = nullptr;
    f->omit = f->ignore = nullptr;
    f->nlevels = 0;
    f->level_cap = 0;
    auto make = [&](int64_t width) {
        void* p = obj_new(name, kind, cap, width * cap);
        if (p) memset(p, 0, static_cast<size_t>(width * cap));
        return p;
    };
    f->levels = static_cast<int32_t*>(make(4));
    f->means = static_cast<double*>(make(8));
    f->omit = static_cast<uint8_t*>(make(1));
    if (with_weights) f->weights = static_cast<double*>(make(8));
    if (with_ignore) f->ignore = static_cast<uint8_t*>(make(1));
    if (!f->levels || !f->means || !f->omit || (with_weights && !f->weights) || (with_ignore && !f->ignore))
        return 950;
    f->level_cap = static_cast<uint32_t>(cap);
    return 0;
}

int32_t fv_level_index(const fv_fvar* f, int32_t value)
{
    int32_t n = f->nlevels;
    if (n <= 0) return -1;
    // With a run of consecutive levels the index is a subtraction: first_consec 3 and three levels
    // put value 5 at index 2, and value 6 gives 3, which is out of range and so -1.
    if (f->first_consec >= 0) {
        int64_t k = int64_t(value) - f->first_consec;
        return k >= 0 && k < n ? static_cast<int32_t>(k) : -1;
    }
    // Short lists are scanned and need no order; longer ones go through lower_bound, which needs
    // the levels ascending.
    if (n <= 16) {
        for (int32_t i = 0; i < n; ++i)
            if (f->levels[i] == value) return i;
        return -1;
    }
    const int32_t* end = f->levels + n;
    const int32_t* begin = f->levels;
    const int32_t* p = std::lower_bound(begin, end, value);
    return p != end && *p == value ? static_cast<int32_t>(p - f->levels) : -1;
}

int32_t fv_level_index_at(const fv_fvar* f, uint32_t obs)
{
    if (f->var <= 0 || !ds_current) return -1;
    double x = ds_get_num(ds_current, static_cast<uint32_t>(f->var), obs);
    if (mv_is_missing(x)) return -1;
    // The fraction is dropped towards zero, so 2.7 counts as level 2. The missing test has to come
    // first, or a missing value would be cast as if it were a level.
    return fv_level_index(f, static_cast<int32_t>(std::trunc(x)));
}

int32_t fv_term_level_index_at(const fv_toc* t, const fv_col* col, uint32_t obs)
{
    (void)t;
    const fv_term* term = col ? col->term : nullptr;
    if (!term) return -1;
    if (term->kind == FVT_FACTOR) return fv_level_index_at(static_cast<const fv_fvar*>(term->rec), obs);
    if (term->kind != FVT_INTER) return -1;
    const auto* r = static_cast<const fv_iterm*>(term->rec);
    int32_t idx[FV_ITERM_MEMBERS];
    for (int32_t j = 0; j < r->nfvars; ++j)
        if ((idx[j] = fv_level_index_at(r->fvars[j], obs)) < 0) return -1;
    if (!r->incomplete) {
        int64_t cell = 0;
        // With no cell dropped the position follows from the indexes, last member fastest: 2 and 3
        // levels with indexes 1 and 2 give 1 * 3 + 2 = 5.
        for (int32_t j = 0; j < r->nfvars; ++j) cell = cell * r->fvars[j]->nlevels + idx[j];
        return static_cast<int32_t>(cell);
    }
    // Compares the index row of cell c, eight slots wide, with idx, first member first. The search
    // by halves below needs the rows in that order, which fv_cell_table::emit keeps because it
    // skips empty cells and leaves the others in sequence.
    auto cmp = [&](int32_t c) {
        for (int32_t j = 0; j < r->nfvars; ++j) {
            int32_t v = r->cell_ilevels[8 * c + j];
            if (v != idx[j]) return v < idx[j] ? -1 : 1;
        }
        return 0;
    };
    if (r->ncells <= 16) {
        for (int32_t c = 0; c < r->ncells; ++c)
            if (cmp(c) == 0) return c;
        return -1;
    }
    int32_t lo = 0, hi = r->ncells - 1;
    while (lo <= hi) {
        int32_t mid = lo + (hi - lo) / 2;
        int d = cmp(mid);
        if (d == 0) return mid;
        if (d < 0) lo = mid + 1;
        else hi = mid - 1;
    }
    return -1;
}

int32_t fv_cells_alloc(fv_iterm* r, int32_t n)
{
    if (n < 0) return err_rc(171);
    int32_t cells = n > 1 ? n : 1;
    int32_t kind = fv_kind(FVK_ITERM_PART, 0);
    obj_free(r->cell_levels);
    obj_free(r->cell_ilevels);
    obj_free(r->cell_means);
    obj_free(r->cell_weights);
    obj_free(r->cell_omit);
    auto make = [&](const char* name, int64_t width) {
        void* p = obj_new(name, kind, cells, width * cells);
        if (p) memset(p, 0, static_cast<size_t>(width * cells));
        return p;
    };
    r->cell_levels = static_cast<int32_t*>(make("fv_levels", 32));
    r->cell_ilevels = static_cast<int32_t*>(make("fv_ilevels", 32));
    r->cell_weights = static_cast<double*>(make("fv_levels", 8));
    r->cell_means = static_cast<double*>(make("fv_means", 8));
    r->cell_omit = static_cast<uint8_t*>(make("fv_omit", 1));
    // Here ncells is the room made, 1 even for n = 0; fv_cell_table::emit replaces it with the
    // number of cells written.
    r->ncells = cells;
    if (!r->cell_levels || !r->cell_ilevels || !r->cell_weights || !r->cell_means || !r->cell_omit) return 950;
    return 0;
}

int32_t fv_cell_table::prepare(fv_iterm* r)
{
    rec_ = r;
    radix_.assign(static_cast<size_t>(r->nfvars), 0);
    sums_.clear();
    int64_t product = 1;
    for (int32_t j = 0; j < r->nfvars; ++j) {
        int32_t n = r->fvars[j]->nlevels;
        // A member without levels leaves sums_ empty, so later adds return at once and emit writes
        // no cell.
        if (n <= 0) {
            r->ncells = 0;
            return 0;
        }
        radix_[static_cast<size_t>(j)] = n;
        product *= n;
        // Tested after each factor, so the product stays small enough for the next 64-bit
        // multiplication and for the casts below.
        if (product > static_cast<int64_t>(ds_maxvar)) return err_rc(907);
    }
    sums_.assign(static_cast<size_t>(product), fv_cell_sums{});
    return fv_cells_alloc(r, static_cast<int32_t>(product));
}

void fv_cell_table::add_index(const int32_t* idx, double x, double weight)
{
    if (sums_.empty()) return;
    int64_t cell = 0;
    for (size_t j = 0; j < radix_.size(); ++j) {
        if (idx[j] < 0 || idx[j] >= radix_[j]) return;
        cell = cell * radix_[j] + idx[j];
    }
    fv_cell_sums& s = sums_[static_cast<size_t>(cell)];
    s.sumw += weight;
    s.sumwx += x * weight;
    ++s.count;
}

void fv_cell_table::add_counted(const int32_t* idx, int64_t n)
{
    if (sums_.empty()) return;
    int64_t cell = 0;
    for (size_t j = 0; j < radix_.size(); ++j) {
        if (idx[j] < 0 || idx[j] >= radix_[j]) return;
        cell = cell * radix_[j] + idx[j];
    }
    fv_cell_sums& s = sums_[static_cast<size_t>(cell)];
    s.sumw += static_cast<double>(n);
    // Each of these observations has weight 1 and x = 1, so both sums grow by n.
    s.sumwx += static_cast<double>(n);
    s.count += static_cast<int32_t>(n);
}

void fv_cell_table::add(const int32_t* values, double x, double weight)
{
    int32_t idx[FV_ITERM_MEMBERS];
    for (size_t j = 0; j < radix_.size(); ++j)
        if ((idx[j] = fv_level_index(rec_->fvars[j], values[j])) < 0) return;
    add_index(idx, x, weight);
}

void fv_cell_table::emit(fv_iterm* r, int keep_empty, double total) const
{
    int32_t n = 0;
    size_t members = radix_.size();
    std::vector<int32_t> idx(members, 0);
    for (size_t c = 0; c < sums_.size(); ++c) {
        // idx: the members' level indexes of cell c (last member fastest).
        size_t rest = c;
        // Undoes the numbering of add_index: with 2 and 3 levels, cell 5 gives 5 % 3 = 2 for the
        // last member and then 1 % 2 = 1 for the first.
        for (size_t j = members; j-- > 0;) {
            idx[j] = static_cast<int32_t>(rest % static_cast<size_t>(radix_[j]));
            rest /= static_cast<size_t>(radix_[j]);
        }
        const fv_cell_sums& s = sums_[c];
        if (s.count == 0 && !keep_empty) continue;
        r->cell_weights[n] = s.sumw;
        r->cell_means[n] = s.sumwx / total;
        for (size_t j = 0; j < FV_ITERM_MEMBERS; ++j) {
            r->cell_levels[8 * n + j] = j < members ? r->fvars[j]->levels[idx[j]] : 0;
            r->cell_ilevels[8 * n + j] = j < members ? idx[j] : -1;
        }
        ++n;
    }
    r->ncells = n;
    // This flag picks the lookup in fv_term_level_index_at: arithmetic on a full table, a search
    // of the stored index rows once a cell was left out.
    r->incomplete = n < static_cast<int32_t>(sums_.size()) ? 1 : 0;
    r->cells_built = 1;
}

}  // namespace fvl
