// The storage-order flips and the LA_ built-ins against plain C++ in the
// same run.
//
// _flopin() then _flopout() of a 5000 x 5000 real and complex matrix held
// by a variable, typed as a trelm statement under each trelmfavor setting,
// next to two out-of-place C++ transposes of the same data (for a complex
// matrix: planes to interleaved pairs and back). LA_DGEEV() (right
// eigenvectors) and LA_DSYEVX (all eigenpairs) on a 1000 x 1000 matrix,
// next to DGEEV and DSYEVX called from C++ on the same data with the same
// workspace. The figure to read is "s_per_op" and the ratio of each pair.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "bench_engine.h"
#include "numeric/lapack_routines.h"
#include "matrix/matrix.h"
#include "trelm/builtins/tlb_table.h"
#include "trelm/cmd/trelm_cmd.h"
#include "trelm/trelm_install.h"
#include "trelm/vm/tlv_value.h"
#include "unicode/unicode_install.h"

namespace {

// The flips work on 5000 x 5000 cells, 25,000,000 doubles or 200 MB per plane, and a complex
// matrix has two planes.
constexpr int32_t NF = 5000;  // the flips
constexpr int32_t NE = 1000;  // the eigen routines

// With the rate and invert flags the library computes 1.0 x iterations / time and turns it over,
// so the counter is seconds per iteration: 4 iterations in 2 s give 0.5.
void per_op(benchmark::State& state)
{
    state.counters["s_per_op"] =
        benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Every Trelm row calls this first. engine_start() runs on each call, while the installs, the
// command table, the built-ins and the empty dataset are set up once per process, so variables
// made by one row can still exist in the next.
void trelm_start()
{
    bench::engine_start();
    static bool installed = false;
    if (!installed) {
        unicode_install();
        matrix_install();
        trelm_install();
        bench::add_commands("src/trelm/cmd", trelm_cmd_rows());
        bench::must(tlc_builtins_init() == 0, "the built-ins");
        bench::fresh_dataset();
        installed = true;
    }
}

// The remainder runs from 0 to 16, so values lie between -0.8 and 0.8 and rows and columns repeat
// every 17. It is not symmetric: elem(3, 5) is (86 % 17 - 8) / 10 = -0.7, while elem(5, 3) is (74
// % 17 - 8) / 10 = -0.2.
inline double elem(int64_t i, int64_t j) { return double((i * 7 + j * 13) % 17 - 8) / 10.0; }

// X, n x n, of the type; the imaginary plane of a complex X is elem(j, i).
tl_matrix* make_x(int16_t type, int32_t n)
{
    // An X left by an earlier row may have another type or size, so it is dropped before the new
    // one is made.
    tl_drop_external("X");
    tl_matrix* x = tl_new_external("X", type, n, n);
    bench::must(x != nullptr, "making X");
    auto* d = static_cast<double*>(x->data);
    const int64_t nn = int64_t(n) * n;
    for (int64_t i = 0; i < n; ++i)
        for (int64_t j = 0; j < n; ++j) {
            // Cells are row-major. A complex matrix keeps all its real parts first and its
            // imaginary parts from offset nn on, not in pairs.
            d[i * n + j] = elem(i, j);
            if (type == TL_COMPLEX) d[nn + i * n + j] = elem(j, i);
        }
    return x;
}

// Times the flip and its undoing as one operation, so X is back in its starting order after each
// iteration and the next can run on it without a refill.
void flop_trelm(benchmark::State& state, int16_t type, const char* favor)
{
    trelm_start();
    bench::must(bench::run(favor) == 0, favor);
    make_x(type, NF);
    for (auto _ : state) bench::must(bench::run("trelm: _flopin(X); _flopout(X)") == 0, "the flips");
    // X is looked up by name again, because the statements ran on the variable since make_x()
    // returned its pointer.
    tl_matrix* x = tl_find_external("X");
    const auto* d = static_cast<const double*>(x->data);
    // An off-diagonal cell is compared because it tells the two orders apart: a matrix left
    // transposed would hold elem(5, 3) = -0.2 here instead of -0.7.
    if (d[int64_t(3) * NF + 5] != elem(3, 5)) state.SkipWithError("X did not come back");
    tl_drop_external("X");
    // The setting outlives the statement, so it is put back for the rows that follow.
    // SkipWithError() does not return, so this and the drop above also run after a mismatch.
    bench::must(bench::run("set trelmfavor space") == 0, "trelmfavor");
    per_op(state);
}

void BM_tl_flop_real_space(benchmark::State& s) { flop_trelm(s, TL_REAL, "set trelmfavor space"); }
void BM_tl_flop_real_speed(benchmark::State& s) { flop_trelm(s, TL_REAL, "set trelmfavor speed"); }
void BM_tl_flop_complex_space(benchmark::State& s) { flop_trelm(s, TL_COMPLEX, "set trelmfavor space"); }
void BM_tl_flop_complex_speed(benchmark::State& s) { flop_trelm(s, TL_COMPLEX, "set trelmfavor speed"); }
BENCHMARK(BM_tl_flop_real_space)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_tl_flop_real_speed)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_tl_flop_complex_space)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_tl_flop_complex_speed)->UseRealTime()->Unit(benchmark::kMillisecond);

// Two out-of-place transposes, there and back, into storage made once, in
// tiles of 32 x 32 (a plain loop over whole rows is several times slower
// at this size).
constexpr int64_t TILE = 32;
// Calls cell(i, j) once for every pair below n, one tile at a time, so that source and target both
// stay within a few cache lines. The std::min clips the last tile: 5000 = 156 x 32 + 8, so it
// covers 4992 to 4999.
template <class F>
void tiled(int64_t n, F&& cell)
{
    for (int64_t i0 = 0; i0 < n; i0 += TILE)
        for (int64_t j0 = 0; j0 < n; j0 += TILE)
            for (int64_t i = i0; i < std::min(i0 + TILE, n); ++i)
                for (int64_t j = j0; j < std::min(j0 + TILE, n); ++j) cell(i, j);
}

void BM_cpp_flop_real(benchmark::State& state)
{
    const int64_t n = NF;
    std::vector<double> a(size_t(n * n));
    for (int64_t i = 0; i < n; ++i)
        for (int64_t j = 0; j < n; ++j) a[size_t(i * n + j)] = elem(i, j);
    // Both blocks are zero-filled here, so their pages are first touched before the timing starts.
    std::vector<double> t(size_t(n * n)), b(size_t(n * n));
    for (auto _ : state) {
        tiled(n, [&](int64_t i, int64_t j) { t[size_t(j * n + i)] = a[size_t(i * n + j)]; });
        tiled(n, [&](int64_t i, int64_t j) { b[size_t(j * n + i)] = t[size_t(i * n + j)]; });
        // b now equals the old a, so swapping the pointers gives the next iteration the same input
        // without a copy.
        a.swap(b);
        benchmark::DoNotOptimize(a.data());
    }
    per_op(state);
}
BENCHMARK(BM_cpp_flop_real)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_cpp_flop_complex(benchmark::State& state)
{
    const int64_t n = NF, nn = n * n;
    std::vector<double> a(size_t(2 * nn));
    for (int64_t i = 0; i < n; ++i)
        for (int64_t j = 0; j < n; ++j) {
            a[size_t(i * n + j)] = elem(i, j);
            a[size_t(nn + i * n + j)] = elem(j, i);
        }
    std::vector<double> t(size_t(2 * nn)), b(size_t(2 * nn));
    for (auto _ : state) {
        // Goes from planes to pairs and transposes in the same pass: cell (i, j) lands at pair j *
        // n + i, real part first.
        tiled(n, [&](int64_t i, int64_t j) {
            t[size_t(2 * (j * n + i))] = a[size_t(i * n + j)];
            t[size_t(2 * (j * n + i) + 1)] = a[size_t(nn + i * n + j)];
        });
        // The inverse mapping: (i, j) indexes the target here, and the pair is read from j * n +
        // i, so b ends up equal to a.
        tiled(n, [&](int64_t i, int64_t j) {
            b[size_t(i * n + j)] = t[size_t(2 * (j * n + i))];
            b[size_t(nn + i * n + j)] = t[size_t(2 * (j * n + i) + 1)];
        });
        a.swap(b);
        benchmark::DoNotOptimize(a.data());
    }
    per_op(state);
}
BENCHMARK(BM_cpp_flop_complex)->UseRealTime()->Unit(benchmark::kMillisecond);

// The eigen problems' data: a general matrix and a symmetric one; both are
// their own LAPACK order up to a transpose, which changes nothing here.
std::vector<double> general()
{
    std::vector<double> a(size_t(NE) * NE);
    // The 3.0 on the diagonal moves every eigenvalue up by 3; cell (0, 0) becomes -0.8 + 3.0 =
    // 2.2.
    for (int64_t i = 0; i < NE; ++i)
        for (int64_t j = 0; j < NE; ++j) a[size_t(i * NE + j)] = elem(i, j) + (i == j ? 3.0 : 0.0);
    return a;
}
std::vector<double> symmetric()
{
    std::vector<double> a(size_t(NE) * NE);
    for (int64_t i = 0; i < NE; ++i)
        for (int64_t j = 0; j < NE; ++j) a[size_t(i * NE + j)] = elem(i, j) + elem(j, i);
    // Adding the mirrored cell makes (i, j) and (j, i) equal: both (3, 5) and (5, 3) hold -0.7 -
    // 0.2 = -0.9.
    return a;
}

// Fortran routines take their arguments by address, so the order needs a named object.
const la_int n_e = NE;

// A work length of -1 makes DGEEV only report its best workspace size, in the first work element,
// here q. Left vectors are not asked for ("N"), so vl is a dummy with leading dimension 1. The
// trailing ones are the hidden lengths of the character arguments.
la_int dgeev_lwork()
{
    std::vector<double> a = general(), wr(NE), wi(NE), vr(size_t(NE) * NE);
    double vl = 0, q = 0;
    la_int one = 1, info = 0, query = -1;
    dgeev_("N", "V", &n_e, a.data(), &n_e, wr.data(), wi.data(), &vl, &one, vr.data(), &n_e, &q, &query, &info, 1, 1);
    return static_cast<la_int>(q);
}

// The same size query for DSYEVX. Range "A" asks for all eigenvalues, so the bounds and il, iu are
// not read, and a zero tolerance selects the routine's default. iwork needs 5n entries and ifail
// n.
la_int dsyevx_lwork()
{
    std::vector<double> a = symmetric(), w(NE), z(size_t(NE) * NE);
    std::vector<la_int> iwork(5 * NE), ifail(NE);
    double q = 0, zero = 0;
    la_int il = 0, iu = 0, m = 0, info = 0, query = -1;
    dsyevx_("V", "A", "L", &n_e, a.data(), &n_e, &zero, &zero, &il, &iu, &zero, &m, w.data(), z.data(), &n_e, &q, &query,
            iwork.data(), ifail.data(), &info, 1, 1, 1);
    return static_cast<la_int>(q);
}

// Shared by both LA_ rows. The setup line must run before the loop, since it creates the variables
// the statement names, among them info, which is read afterwards.
void la_trelm(benchmark::State& state, const std::vector<double>& src, const char* setup, const char* statement)
{
    trelm_start();
    tl_drop_external("X");
    tl_matrix* x = tl_new_external("X", TL_REAL, NE, NE);
    bench::must(x != nullptr, "making X");
    bench::must(bench::run(setup) == 0, setup);
    for (auto _ : state) {
        // The routines overwrite their input matrix, so X is refilled before each call with the
        // clock stopped. It is found by name each time, and src must hold exactly NE x NE doubles
        // to fit it.
        state.PauseTiming();
        x = tl_find_external("X");
        memcpy(x->data, src.data(), src.size() * sizeof(double));
        state.ResumeTiming();
        bench::must(bench::run(statement) == 0, statement);
    }
    tl_matrix* info = tl_find_external("info");
    // info holds the result of the last iteration only; LAPACK reports success as 0.
    if (!info || static_cast<double*>(info->data)[0] != 0) state.SkipWithError("INFO is not 0");
    tl_drop_external("X");
    per_op(state);
}

void BM_tl_la_dgeev(benchmark::State& state)
{
    char setup[200];
    // The size comes from the same query as the C++ row's, so lw gives both calls equal workspace.
    snprintf(setup, sizeof setup, "trelm: wr=.; wi=.; vl=.; vr=.; w=.; info=.; lw=%d", dgeev_lwork());
    la_trelm(state, general(), setup, "trelm: LA_DGEEV(\"N\",\"V\",.,X,.,wr,wi,vl,1,vr,1000,w,lw,info)");
}
BENCHMARK(BM_tl_la_dgeev)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_cpp_dgeev(benchmark::State& state)
{
    const std::vector<double> src = general();
    std::vector<double> a(src.size()), wr(NE), wi(NE), vr(size_t(NE) * NE), work(static_cast<size_t>(dgeev_lwork()));
    double vl = 0;
    la_int one = 1, info = 0, lwork = static_cast<la_int>(work.size());
    for (auto _ : state) {
        state.PauseTiming();
        // The sizes match, so this copies into the existing storage, and a keeps its address.
        a = src;
        state.ResumeTiming();
        dgeev_("N", "V", &n_e, a.data(), &n_e, wr.data(), wi.data(), &vl, &one, vr.data(), &n_e, work.data(), &lwork,
               &info, 1, 1);
    }
    if (info != 0) state.SkipWithError("INFO is not 0");
    per_op(state);
}
BENCHMARK(BM_cpp_dgeev)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_tl_la_dsyevx(benchmark::State& state)
{
    char setup[200];
    snprintf(setup, sizeof setup, "trelm: m=.; w=.; z=.; wk=.; ifail=.; info=.; lw=%d", dsyevx_lwork());
    la_trelm(state, symmetric(), setup, "trelm: LA_DSYEVX(\"V\",\"A\",\"L\",.,X,.,.,.,.,.,0,m,w,z,.,wk,lw,.,ifail,info)");
}
BENCHMARK(BM_tl_la_dsyevx)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_cpp_dsyevx(benchmark::State& state)
{
    const std::vector<double> src = symmetric();
    std::vector<double> a(src.size()), w(NE), z(size_t(NE) * NE), work(static_cast<size_t>(dsyevx_lwork()));
    std::vector<la_int> iwork(5 * NE), ifail(NE);
    double zero = 0;
    la_int il = 0, iu = 0, m = 0, info = 0, lwork = static_cast<la_int>(work.size());
    for (auto _ : state) {
        state.PauseTiming();
        a = src;
        state.ResumeTiming();
        // "L" makes the routine read the lower triangle and destroy it, hence the fresh copy
        // above.
        dsyevx_("V", "A", "L", &n_e, a.data(), &n_e, &zero, &zero, &il, &iu, &zero, &m, w.data(), z.data(), &n_e,
                work.data(), &lwork, iwork.data(), ifail.data(), &info, 1, 1, 1);
    }
    if (info != 0) state.SkipWithError("INFO is not 0");
    per_op(state);
}
BENCHMARK(BM_cpp_dsyevx)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
