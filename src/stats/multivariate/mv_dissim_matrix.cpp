// matrix dissimilarity: the measures between the used observations (or
// between variables) into a symmetric named matrix with row and column
// names.
#include "stats/multivariate/mv_dissim_matrix.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/mem_alloc.h"
#include "core/missing.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/par.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "interp/syntax/names.h"
#include "matrix/matrix.h"
#include "matrix/stripes/stripes.h"
#include "numeric/elementary.h"
#include "stats/multivariate/mv_dissim.h"

namespace {

// Working name under which the matrix is stored and labelled before it takes the requested name.
constexpr const char* k_result = "<mat1>";

// Like the 198 helper of the measure code, but the caller picks the return code, since bad data
// and bad options differ.
int32_t dis_error(int32_t rc, const char* msg)
{
    out_level_scope lv(OUT_ERROR);
    out_textf("%s\n", msg);
    return rc;
}

// Break between blocks of rows: each block about 2^22 pairs of p items.
template <class Row>
int32_t dis_rows(int32_t n, int32_t first, int32_t items, Row row)
{
    // Small problems are not worth waking the threads for.
    if (static_cast<int64_t>(n) * n * std::max(items, 1) < (int64_t{1} << 21)) {
        // 100 objects of 10 items come to 100 000, below 2^21, and run here on one thread; 500
        // such objects come to 2 500 000 and go through the blocks below.
        for (int32_t i = first; i <= n; ++i) row(i);
        util_poll_events();
        return break_flag ? 1 : 0;
    }
    // Row i costs n - i + 1 pairs, so the blocks gain rows as they go: with n = 5000 the first
    // block is rows 1 to 925. Rows may run at the same time, so row(i) must write nothing that
    // another row writes; the callers here fill just row i of the workspace, from the diagonal
    // rightwards.
    for (int32_t r0 = first; r0 <= n;) {
        int32_t r1 = r0;
        int64_t pairs = 0;
        while (r1 <= n && pairs < (int64_t{1} << 22)) pairs += n - r1++ + 1;
        par_for(r1 - r0, 4, [&](int64_t, int64_t lo, int64_t hi) {
            for (int64_t i = lo; i < hi; ++i) row(static_cast<int32_t>(r0 + i));
        });
        r0 = r1;
        util_poll_events();
        if (break_flag) return 1;
    }
    return 0;
}

// The objects' values, object-major: object i (1..N) at x[(i-1)*P ..].
struct dis_values {
    // N objects are compared over P items. Objects are observations and items variables in the
    // observations form, and the reverse in the variables form, so the measures need not know
    // which was asked for.
    int32_t N = 0, P = 0;
    std::vector<double> x;
    const double* obj(int32_t i) const { return x.data() + static_cast<size_t>(i - 1) * static_cast<size_t>(P); }
};

bool present(double v) { return v != 0; }

// Writes row i from the diagonal, or just after it, to column N. The workspace is indexed from 1
// in both directions with row length ld.
void dis_binary(const dis_values& d, int32_t code, bool prop, double* ws, int64_t ld, int32_t i)
{
    const int32_t P = d.P, N = d.N;
    const double dp = P;
    const double* xi = d.obj(i);
    // The diagonal is computed where it is not 1 by definition.
    const int32_t j0 = (prop || code == MV_RUSSELL) ? i : i + 1;
    for (int32_t j = j0; j <= N; ++j) {
        const double* xj = d.obj(j);
        // sx and sy are the totals of each object, from which the mixed cells follow as sx - a and
        // sy - a; m is the agreement that matching and Hamann use.
        double a = 0, sx = 0, sy = 0, dd = 0, m = 0;
        if (prop) {
            for (int32_t k = 0; k < P; ++k) {
                const double x = xi[k], y = xj[k];
                a += x * y;
                sx += x;
                sy += y;
                dd += (1 - x) * (1 - y);
                m += x * y + (1 - x) * (1 - y);
            }
        } else {
            for (int32_t k = 0; k < P; ++k) {
                const bool x = present(xi[k]), y = present(xj[k]);
                a += x && y;
                sx += x;
                sy += y;
                dd += !x && !y;
            }
            m = a + dd;
        }
        double v;
        if (code == MV_MATCHING) v = m / dp;
        else if (code == MV_HAMANN) v = 2 * (m / dp) - 1;
        else v = mv_binary_similarity(code, a, sx - a, sy - a, dd, dp);
        ws[i * ld + j] = v;
    }
}

// Fills the cells to the right of the diagonal in row i. mean and ss are indexed from 1 like the
// objects, and are read for correlation and angle alone; they are empty for the other codes.
void dis_continuous(const dis_values& d, int32_t code, double power, const std::vector<double>& mean,
                    const std::vector<double>& ss, double* ws, int64_t ld, int32_t i)
{
    const int32_t P = d.P, N = d.N;
    const double* xi = d.obj(i);
    for (int32_t j = i + 1; j <= N; ++j) {
        const double* xj = d.obj(j);
        if (code >= MV_LPOW_ROOT && code <= MV_CANBERRA) {
            ws[i * ld + j] = mv_minkowski(code, xi, xj, P, power);
            continue;
        }
        // Correlation and angle: the cross-product over the two sums of
        // squares, 1 when both objects are constant, 0 when one is.
        const bool centre = code == MV_CORRELATION;
        // The angle is taken about zero, so its means are not looked up.
        const double mi = centre ? mean[static_cast<size_t>(i)] : 0, mj = centre ? mean[static_cast<size_t>(j)] : 0;
        double v = 0;
        for (int32_t k = 0; k < P; ++k) v += (xj[k] - mj) * (xi[k] - mi);
        const double si = ss[static_cast<size_t>(i)], sj = ss[static_cast<size_t>(j)];
        if (si == 0 && sj == 0) v = 1;
        else if (si * sj == 0) v = 0;
        else v /= num_sqrt(si * sj);
        ws[i * ld + j] = v;
    }
}

// A missing value does not rule out binary, because dis_gower leaves it out of each pair anyway.
bool gower_binary_value(double v) { return v == 0 || v == 1 || mv_is_missing(v); }

// Gower over the objects' values: items with a missing value on either side
// do not count; each pair is divided by its own count of usable items.
void dis_gower(const dis_values& d, bool obsform, const std::vector<uint8_t>& binary,
               const std::vector<double>& range, double* ws, int64_t ld, int32_t i)
{
    const int32_t P = d.P, N = d.N;
    const double* xi = d.obj(i);
    for (int32_t j = i + 1; j <= N; ++j) {
        const double* xj = d.obj(j);
        double sum = 0, count = 0;
        // In the variables form a pair is binary when both variables are, whatever the item. The
        // test of obsform must come first: in the other form the flags belong to items and i and j
        // would be wrong indices.
        const bool pair_binary = !obsform && binary[static_cast<size_t>(i)] && binary[static_cast<size_t>(j)];
        for (int32_t k = 0; k < P; ++k) {
            const double x = xi[k], y = xj[k];
            if (mv_is_missing(x) || mv_is_missing(y)) continue;
            count += 1;
            const bool bin = obsform ? binary[static_cast<size_t>(k)] != 0 : pair_binary;
            if (bin) {
                sum += mv_gower_binary_term(x, y);
            } else {
                const double r = range[static_cast<size_t>(k)];
                // An item whose values are all equal adds no distance but has already been
                // counted, so it still lowers the average.
                if (r != 0) sum += std::fabs(x - y) / r;
            }
        }
        // With three items, one of them missing, and terms 1 and 0.5 for the others, the result is
        // 1.5 / 2 = 0.75. A pair without a usable item gets a missing value.
        ws[i * ld + j] = count == 0 ? MV_SYS : sum / count;
    }
}

// Binary flags and ranges of Gower: in the observations form a flag and a
// range per variable (item); in the variables form a flag per variable
// (object) and a range per observation (item).
void gower_tables(const dis_values& d, bool obsform, std::vector<uint8_t>& binary, std::vector<double>& range)
{
    const int32_t N = d.N, P = d.P;
    // The range of item k's nonmissing values; missing when there are none.
    auto range_of = [&](int32_t k) {
        double lo = MV_SYS, hi = -MV_SYS;
        for (int32_t i = 1; i <= N; ++i) {
            const double v = d.obj(i)[k];
            if (mv_is_missing(v)) continue;
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        // lo still at its start value means that no nonmissing value was seen, and hi - lo would
        // then be meaningless.
        return lo == MV_SYS ? MV_SYS : hi - lo;
    };
    if (obsform) {
        binary.assign(static_cast<size_t>(P), 1);
        range.assign(static_cast<size_t>(P), MV_SYS);
        for (int32_t k = 0; k < P; ++k) {
            for (int32_t i = 1; i <= N; ++i)
                if (!gower_binary_value(d.obj(i)[k])) {
                    binary[static_cast<size_t>(k)] = 0;
                    break;
                }
            // A binary item keeps a missing range, which dis_gower does not read in this form.
            if (!binary[static_cast<size_t>(k)]) range[static_cast<size_t>(k)] = range_of(k);
        }
        return;
    }
    // The flags are per object here and so have an unused place 0, while the ranges are per item
    // and start at 0. Each range is needed because an item can meet both binary and other pairs.
    binary.assign(static_cast<size_t>(N) + 1, 1);
    range.assign(static_cast<size_t>(P), MV_SYS);
    for (int32_t i = 1; i <= N; ++i)
        for (int32_t k = 0; k < P; ++k)
            if (!gower_binary_value(d.obj(i)[k])) {
                binary[static_cast<size_t>(i)] = 0;
                break;
            }
    for (int32_t k = 0; k < P; ++k) range[static_cast<size_t>(k)] = range_of(k);
}

}  // namespace

// Works on the upper triangle of ws, indexed from 1, applies the transformation there, and mirrors
// it last. ws must hold matsize * matsize values and N must be below matsize; the callers' checks
// ensure this, not this function. On a nonzero return ws is only partly filled.
int32_t mv_dissim_compute(double* ws, int32_t code, const uint32_t* obs, int32_t n, const int32_t* vars, int32_t nv,
                          bool obsform, bool prop, double power, bool oneminus, bool standard)
{
    const int64_t ld = matsize;
    if ((code == MV_LPOW_ROOT || code == MV_LPOWER) && power < 1) return dis_error(198, "L() argument must be >= 1");
    if (code < 1 || code > 24) return 9391;
    dis_values d;
    d.N = obsform ? n : nv;
    d.P = obsform ? nv : n;
    d.x.resize(static_cast<size_t>(d.N) * static_cast<size_t>(d.P));
    for (int32_t i = 0; i < n; ++i) {
        util_poll_tick();
        if (break_flag) return 1;
        for (int32_t k = 0; k < nv; ++k) {
            const double v = ds_get_num(ds_current, static_cast<uint32_t>(vars[k]), obs[i]);
            // Both forms end up object by object, so each comparison later runs over adjacent
            // values: observation i is a row in the first form and a position within every row in
            // the second.
            if (obsform) d.x[static_cast<size_t>(i) * static_cast<size_t>(nv) + static_cast<size_t>(k)] = v;
            else d.x[static_cast<size_t>(k) * static_cast<size_t>(n) + static_cast<size_t>(i)] = v;
        }
    }
    const int32_t N = d.N;
    const bool binary_code = code <= 14;
    // A similarity of an object with itself is 1 and a distance 0. Russell and the measures on
    // proportions start from 0 because dis_binary computes their diagonal: an object with 2 of 5
    // items present has a Russell value of 0.4 with itself.
    const double off = 0, diag = (code <= 16 && !(binary_code && prop) && code != MV_RUSSELL) ? 1 : 0;
    for (int32_t i = 1; i <= N; ++i)
        for (int32_t j = 1; j <= N; ++j) ws[i * ld + j] = i == j ? diag : off;

    std::vector<double> mean, ss;
    std::vector<uint8_t> gbin;
    std::vector<double> grange;
    // Formed once per object so that dis_continuous needs only the cross-product for each pair.
    // For the angle m stays 0 and s is the plain sum of squares.
    if (code == MV_CORRELATION || code == MV_ANGLE) {
        mean.assign(static_cast<size_t>(N) + 1, 0);
        ss.assign(static_cast<size_t>(N) + 1, 0);
        for (int32_t i = 1; i <= N; ++i) {
            const double* xi = d.obj(i);
            double m = 0;
            if (code == MV_CORRELATION)
                for (int32_t k = 0; k < d.P; ++k) m += xi[k] / d.P;
            double s = 0;
            for (int32_t k = 0; k < d.P; ++k) s += (xi[k] - m) * (xi[k] - m);
            mean[static_cast<size_t>(i)] = m;
            ss[static_cast<size_t>(i)] = s;
        }
    }
    if (code == MV_GOWER) gower_tables(d, obsform, gbin, grange);

    int32_t rc;
    if (binary_code)
        rc = dis_rows(N, 1, d.P, [&](int32_t i) { dis_binary(d, code, prop, ws, ld, i); });
    else if (code == MV_GOWER)
        rc = dis_rows(N, 1, d.P, [&](int32_t i) { dis_gower(d, obsform, gbin, grange, ws, ld, i); });
    else
        rc = dis_rows(N, 1, d.P, [&](int32_t i) { dis_continuous(d, code, power, mean, ss, ws, ld, i); });
    if (rc) return rc;

    if (oneminus) {
        // Includes the diagonal, so the 1 of a similarity becomes 0.
        for (int32_t i = 1; i <= N; ++i)
            for (int32_t j = i; j <= N; ++j) ws[i * ld + j] = 1 - ws[i * ld + j];
    } else if (standard) {
        // Distance from similarity by sqrt(s_ii + s_jj - 2 s_ij): diagonals of 1 and a similarity
        // of 0.5 give sqrt(1 + 1 - 1) = 1.
        for (int32_t i = 1; i <= N; ++i)
            for (int32_t j = i + 1; j <= N; ++j)
                ws[i * ld + j] = num_sqrt(ws[i * ld + i] + ws[j * ld + j] - 2 * ws[i * ld + j]);
        // Has to wait until the loop above is done, because that loop reads the similarities on
        // the diagonal.
        for (int32_t i = 1; i <= N; ++i) ws[i * ld + i] = 0;
    }
    // Copies the finished upper triangle below the diagonal; done after the transformation so that
    // neither branch has to treat both halves.
    for (int32_t i = 1; i <= N; ++i)
        for (int32_t j = i + 1; j <= N; ++j) ws[j * ld + i] = ws[i * ld + j];
    util_poll_events();
    return break_flag ? 1 : 0;
}

namespace {

// Names the rows or the columns of the working matrix, one name per object in the order used for
// the values, so obs and vars must be the same lists that went to mv_dissim_compute.
int32_t dis_stripe(int col, bool obsform, int32_t N, const uint32_t* obs, const int32_t* vars, int32_t names_var)
{
    ms_stripe* s = ms_reset(k_result, OBJ_MATRIX, col, N);
    if (!s) return 950;
    char buf[ST_STR_MAX + 2];
    for (int32_t i = 0; i < N; ++i) {
        std::string name;
        if (!obsform) {
            // Variable numbers start at 1, while the table of names is a run of fixed-size slots
            // that starts at 0.
            name = ds_nam + static_cast<size_t>(vars[i] - 1) * DS_NAME_SIZE;
        } else if (!names_var) {
            name = "obs" + std::to_string(obs[i]);
        } else {
            ds_get_str(ds_current, static_cast<uint32_t>(names_var), obs[i], buf);
            name = buf;
            // Replaces characters within the first 32 bytes, so "St. Louis: A" becomes
            // "St,_Louis;_A".
            for (size_t c = 0; c < name.size() && c < 32; ++c) {
                if (name[c] == ':') name[c] = ';';
                else if (name[c] == '.') name[c] = ',';
                else if (name[c] == ' ') name[c] = '_';
            }
        }
        if (int32_t rc = ms_append(s, nullptr, 0, nullptr, name.c_str())) return rc;
    }
    return 0;
}

}  // namespace

// The upper limit is matsize - 1 because row and column 0 of the workspace are not used. In the
// observations form the size depends on how many observations remain, so mv_matrix_dissimilarity
// tests it later.
int32_t mv_dissim_vars_check(bool obsform, size_t nvars)
{
    if (obsform && nvars == 0) return err_rc(102);
    if (!obsform) {
        if (nvars < 2) return err_rc(102);
        if (static_cast<int64_t>(nvars) > matsize - 1) return err_rc(908);
    }
    return 0;
}

// Narrows the request to usable observations and variables, checks their values, computes in a
// private workspace, and then stores and names the result. The dropping must come first, since the
// size limits and value checks apply to what is left.
int32_t mv_matrix_dissimilarity(const mv_dissim_matrix_req& q)
{
    const int64_t side = matsize;
    std::unique_ptr<double[]> work(new (std::nothrow) double[static_cast<size_t>(side * side)]);
    if (!work) return err_rc(909);
    if (int32_t rc = mv_dissim_vars_check(q.obsform, q.vars.size())) return rc;
    const bool obsform = q.obsform, prop = q.prop, allbinary = q.allbinary;
    const int32_t code = q.code, names_var = q.names_var;
    const int t = q.transform;
    std::vector<int32_t> vars = q.vars;
    const bool gower = code == MV_GOWER;
    // Reads vars by reference; it is called while the list is still the full one of the request.
    auto any_missing = [&](uint32_t o) {
        for (int32_t v : vars)
            if (mv_is_missing(ds_get_num(ds_current, static_cast<uint32_t>(v), o))) return true;
        return false;
    };
    std::vector<uint32_t> obs;
    for (uint32_t o : q.obs) {
        util_poll_tick();
        if (break_flag) return 1;
        // In the observations form one missing value drops the whole observation. Gower keeps it,
        // because dis_gower skips missing items pair by pair.
        if (obsform && !gower && any_missing(o)) continue;
        obs.push_back(o);
    }
    // Variables with a missing value among the used observations take no
    // part, except under Gower.
    if (!obsform && !gower) {
        std::vector<int32_t> kept;
        for (int32_t v : vars) {
            bool bad = false;
            for (uint32_t o : obs) {
                util_poll_tick();
                if (break_flag) return 1;
                if (mv_is_missing(ds_get_num(ds_current, static_cast<uint32_t>(v), o))) {
                    bad = true;
                    break;
                }
            }
            if (!bad) kept.push_back(v);
        }
        // Dropping variables can undo the earlier count check, so at least two are asked for
        // again.
        vars.swap(kept);
        if (vars.size() < 2) return err_rc(102);
    }
    const auto n = static_cast<int32_t>(obs.size());
    if (n == 0) {
        err_rc(2000);
        return 2000;
    }
    // One observation has no pair to compare. In the variables form a single observation is
    // accepted, as it is then just one item.
    if (obsform && n == 1) return err_rc(2001);
    if (obsform && n > matsize - 1) return err_rc(908);
    // Runs on the remaining values only, so a value outside the limits in a dropped observation or
    // variable raises no error.
    if (prop || allbinary) {
        for (uint32_t o : obs) {
            util_poll_tick();
            if (break_flag) return 1;
            for (int32_t v : vars) {
                const double x = ds_get_num(ds_current, static_cast<uint32_t>(v), o);
                if (prop && !(x >= 0 && x <= 1)) return dis_error(459, "values must be between 0 and 1 inclusive");
                if (allbinary && x != 0 && x != 1) return dis_error(459, "values must be 0 or 1");
            }
        }
    }
    const auto nv = static_cast<int32_t>(vars.size());
    double* ws = work.get();
    if (int32_t rc = mv_dissim_compute(ws, code, obs.data(), n, vars.data(), nv, obsform, prop, q.power, t == 1, t == 2))
        return rc;
    // The number of objects, not of observations: it sets the size of the matrix and the number of
    // names on each side.
    const int32_t N = obsform ? n : nv;
    mat_cur_kind = OBJ_MATRIX;
    if (!mat_store_ws(k_result, 2, ws, 1, N, 1, N)) return 950;
    if (int32_t rc = dis_stripe(0, obsform, N, obs.data(), vars.data(), names_var)) return rc;
    if (int32_t rc = dis_stripe(1, obsform, N, obs.data(), vars.data(), names_var)) return rc;
    // The requested name is used for the first time here, after the values and both sets of names
    // are in place, so the returns above come before this function has touched that matrix.
    mat_replace_by(q.dest.c_str(), k_result);
    util_poll_events();
    return break_flag ? 1 : 0;
}
