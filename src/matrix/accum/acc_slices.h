// The accumulation engine's passes over slices of observations: the
// columns of a parsed varlist over a sample, read ACC_SLICE observations at
// a time into dense column-major blocks, raw, centred at the means or
// centred within absorbed groups, and the sums estimators take from them
// (the weight total and the count, the column sums, the cross products, the
// residual's products). Slices of a fixed length run on the threads; their
// sums are added in slice order, so results never depend on the threads.
//
// Every pass returns 0 or 1 on Break. Observations outside the sample read
// as 0 with weight 0, so that they add nothing.
#pragma once
#include <algorithm>
#include <deque>
#include <cstdint>
#include <mutex>
#include <vector>

#include "core/events.h"
#include "core/par.h"
#include "interp/syntax/obs_values.h"
#include "matrix/fv/fv_colblock.h"

// The sample of a pass: which columns are read, over which observations,
// under which weight, and about which centres.
struct acc_sample {
    var_cols cols;               // the varlist the columns are elements of
    std::vector<int32_t> elems;  // varlist elements of the columns, in their order (column 0 first)
    int32_t K = 0;               // columns
    int64_t first = 1, last = 0; // observation range
    int32_t marker = 0;          // sample marker (nonzero in the sample)
    int32_t weight = 0;          // weight variable, 0 unweighted
    bool fweights = false;       // frequency weights: an observation counts w times
    bool fv = false;             // columns are the factor-variable table's (elems index them)
    bool fv_block = false;       // ... and every one is read a block at a time (any thread)
    // Centres: column j of observation o is centred at centre[j] or, with
    // groups, at gmean[gid[o - first] * K + j].
    std::vector<double> centre;
    std::vector<int32_t> gid;    // absorbed group of each observation in range, -1 outside
    std::vector<double> gmean;
    std::vector<double> gweight; // each group's weight total
    int32_t ngroups = 0;
    // The marker's cells in the range are written by the next pass, as it
    // reads the records: 1 where every column is nonmissing, else 0. Only
    // for plain double columns without weights (acc_can_write_marker).
    bool write_marker = false;
};

// Whether a pass can write the marker as it reads (write_marker).
bool acc_can_write_marker(const acc_sample& d);

// The sample of the varlist c over the observations first .. last (clamped
// to the data): marker, weight variable (0 unweighted) and its kind, the
// varlist's elements as the columns.
void acc_sample_init(acc_sample& d, const var_cols& c, int64_t first, int64_t last, int32_t marker, int32_t weight,
                     uint8_t weight_kind);

// Whether the columns must be read on the engine's thread alone (values
// through the factor-variable table's one-observation reader, or
// time-series operators); factor-variable columns the block reader takes
// run on the threads.
bool acc_serial(const acc_sample& d);

// In factor-variable mode, marks d.fv_block when every column is read by
// the block reader, so that the passes may run on the threads.
void acc_fv_block_check(acc_sample& d);

// Analytic weights normalised to sum to the number of observations of the
// sample: the weight variable divided by the mean weight, which goes into
// *scale (1 for an empty sample; a total that is not positive leaves the
// weights as they are). note prints "(sum of wgt is ...)". 0 or the break code.
int32_t acc_normalise_aweights(const acc_sample& d, bool note, double* scale);

// The values of one slice: column j at vals[j * len], the weight (1 when
// unweighted, 0 outside the sample) at w.
struct acc_slice {
    int64_t o0 = 0;
    int32_t len = 0;
    std::vector<double> vals, w;
    fvl::fv_block_vars vars;  // factor-variable columns: the variables read for this slice
    std::vector<uint32_t> vars_of;  // plain columns: their variables
    std::vector<int32_t> offs;      // ... their cells' places in a record
    std::vector<double> ctr;        // ... and the centres they are read about
};
void acc_read_slice(const acc_sample& d, int64_t o0, int32_t len, acc_slice& p, bool centred);

// Observations per slice.
constexpr int32_t ACC_SLICE = 8192;

// The slices of the sample's range.
inline int64_t acc_slices(const acc_sample& d) { return par_slices(d.last - d.first + 1, ACC_SLICE); }

// Runs slices 0 .. slices - 1 a batch at a time: body(k0, k1) runs slices
// k0 .. k1 - 1 on one thread, the batch's slices shared out over the
// threads (or all on this thread when serial); then done(k0, k1) runs on
// this thread, batch after batch in order, and stops the run by returning
// false. Break is polled between batches. 0 or the break code.
template <class Body, class Done>
int32_t acc_run_slices(int64_t slices, int64_t batch, bool serial, Body&& body, Done&& done)
{
    for (int64_t k0 = 0; k0 < slices; k0 += batch) {
        const int64_t k1 = std::min(slices, k0 + batch);
        if (serial) body(k0, k1);
        else par_for(k1 - k0, 1, [&](int64_t, int64_t lo, int64_t hi) { body(k0 + lo, k0 + hi); });
        if (!done(k0, k1)) return 0;
        util_poll_events();
        if (break_flag) return break_flag;
    }
    return 0;
}

// Column blocks for the slices that run at once: each is taken by one
// thread at a time and given back for the next slice, so that a pass
// allocates (and the system zeroes) a block per thread, not per slice.
class acc_slice_pool {
public:
    acc_slice& take()
    {
        std::lock_guard<std::mutex> hold(lock_);
        if (free_.empty()) return slices_.emplace_back();
        acc_slice* p = free_.back();
        free_.pop_back();
        return *p;
    }
    void give(acc_slice& p)
    {
        std::lock_guard<std::mutex> hold(lock_);
        free_.push_back(&p);
    }

private:
    std::mutex lock_;
    std::deque<acc_slice> slices_;  // a deque: the blocks handed out stay where they are
    std::vector<acc_slice*> free_;
};

// Each slice of the sample read (centred or not) and handed to f(k, slice)
// on the threads, 256 slices at a time. 0 or 1 on Break.
template <class F> int32_t acc_for_slices(const acc_sample& d, bool centred, F&& f)
{
    acc_slice_pool pool;
    auto body = [&](int64_t k0, int64_t k1) {
        acc_slice& p = pool.take();
        for (int64_t k = k0; k < k1; ++k) {
            const int64_t o0 = d.first + k * ACC_SLICE;
            const auto len = static_cast<int32_t>(std::min<int64_t>(ACC_SLICE, d.last - o0 + 1));
            acc_read_slice(d, o0, len, p, centred);
            f(k, p);
        }
        pool.give(p);
    };
    return acc_run_slices(acc_slices(d), 256, acc_serial(d), body, [](int64_t, int64_t) { return true; }) ? 1 : 0;
}

// Weight total, the column sums (compensated, slice order) and the count
// of observations in the sample.
struct acc_sums {
    double W = 0;
    int64_t n = 0;
    std::vector<double> S;
};
int32_t acc_pass_sums(const acc_sample& d, acc_sums& out);
// Ids (from 0, in order of first appearance) of the values of var
// (numeric or string) over the sample, -1 outside, per observation in range.
int32_t acc_group_ids(const acc_sample& d, int32_t var, std::vector<int32_t>& gid, int32_t* ngroups);
// Groups of the absorb variable (numeric or string) over the sample, in the
// order they first appear, with their weighted means of every column.
int32_t acc_pass_groups(acc_sample& d, int32_t absvar);
// The cross products of the centred columns, both triangles, K x K.
int32_t acc_pass_cross(const acc_sample& d, std::vector<double>& C);
// acc_pass_sums and acc_pass_cross in one pass, without groups: the sums
// as acc_pass_sums gives them, and the cross products centred at the means
// (centred) or raw. Each slice is centred at its own mean and the slices'
// products are brought to the overall means as they are added, which
// keeps the accuracy of centring at the means; over one slice the products
// are acc_pass_cross's to the bit.
int32_t acc_pass_moments(const acc_sample& d, bool centred, acc_sums& out, std::vector<double>& C);
// With coefficients c (column j >= 1 times c[j - 1]): the residual
// e = y - sum x_j c_j of the centred values, its weighted sum of squares and
// the weighted cross products of e with each centred column j >= 1. With
// mark (a numeric variable), each observation of the dataset gets 1 there
// when it is in the sample (the marker not 0 within the range), else 0;
// only the cells that change are written, unless mark_unwritten says its
// cells hold nothing yet.
int32_t acc_pass_resid(const acc_sample& d, const std::vector<double>& c, double* rss, std::vector<double>* xe,
                       int32_t mark = 0, bool mark_unwritten = false);
