// Matrix expressions through the matrix command at matsize (100 x 100),
// against numpy on one BLAS thread measured in the same run: C = A*B
// against A @ B, x = inv(A)*b against solve(A, b), S = invsym(A'*A)
// against inv(A.T @ A). Each timed iteration runs the command line 1,000
// times (parsing, evaluation, temporaries and the result's placement
// included); numpy's figure is the time of one operation in a python3
// started once per benchmark. Both sides are measured in CPU time (these
// machines are shared), so read the ratio of the per_op figures. Without
// python3 and numpy the numpy benchmarks skip themselves.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench_engine.h"
#include "matrix/cmd/install.h"
#include "matrix/matrix.h"

namespace {

constexpr int32_t N = 100;
constexpr int64_t REPS = 1000;

// A and B uniform on (-1, 1) from a fixed generator, b a column of them.
void make_operands()
{
    static bool made = false;
    if (made) return;
    made = true;
    bench::engine_start();
    matrix_install();
    bench::add_commands("src/matrix/cmd", matrix_cmd_rows());
    uint64_t x = 7;
    auto draw = [&] {
        x = x * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(x >> 11) / 9007199254740992.0 * 2.0 - 1.0;
    };
    for (const char* name : {"A", "B", "b"}) {
        const int32_t cols = name[0] == 'b' ? 1 : N;
        mat_cur_kind = 9;
        mat_handle h;
        bench::must(mat_define(&h, name, MAT_DENSE, N, cols) == 0, "making an operand");
        for (int32_t i = 0; i < N; ++i)
            for (int32_t j = 0; j < cols; ++j) mat_put(&h, i, j, draw());
    }
}

void command_bench(benchmark::State& state, const char* line)
{
    make_operands();
    bench::must(bench::run(line) == 0, line);
    for (auto _ : state)
        for (int64_t r = 0; r < REPS; ++r)
            if (bench::run(line)) state.SkipWithError(line);
    state.counters["per_op"] = benchmark::Counter(static_cast<double>(REPS),
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

// numpy's seconds for one operation, or a negative number without python3
// and numpy.
double numpy_seconds(const char* op)
{
    static const char* const script =
        "import sys, time\n"
        "import numpy as np\n"
        "op, reps = sys.argv[1], int(sys.argv[2])\n"
        "g = np.random.default_rng(1)\n"
        "A = g.uniform(-1, 1, (100, 100)); B = g.uniform(-1, 1, (100, 100)); b = g.uniform(-1, 1, (100, 1))\n"
        "f = {'mul': lambda: A @ B, 'solve': lambda: np.linalg.solve(A, b),\n"
        "     'invsym': lambda: np.linalg.inv(A.T @ A)}[op]\n"
        "f()\n"
        "t = time.process_time()\n"
        "for _ in range(reps): f()\n"
        "print((time.process_time() - t) / reps)\n";
    std::string cmd =
        "env -u OPENBLAS_CORETYPE -u OPENBLAS_L2_SIZE OPENBLAS_NUM_THREADS=1 OMP_NUM_THREADS=1 /usr/bin/python3 -c \"";
    cmd += script;
    cmd += "\" " + std::string(op) + " " + std::to_string(REPS) + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    double secs = -1;
    if (std::fscanf(p, "%lf", &secs) != 1) secs = -1;
    pclose(p);
    return secs;
}

void numpy_bench(benchmark::State& state, const char* op)
{
    for (auto _ : state) {
        const double secs = numpy_seconds(op);
        if (secs < 0) {
            state.SkipWithError("python3 with numpy is not installed");
            break;
        }
        state.SetIterationTime(secs * static_cast<double>(REPS));
    }
    state.counters["per_op"] = benchmark::Counter(static_cast<double>(REPS),
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

void BM_matexpr_product(benchmark::State& state) { command_bench(state, "matrix C = A*B"); }
void BM_matexpr_inv_times(benchmark::State& state) { command_bench(state, "matrix x = inv(A)*b"); }
void BM_matexpr_invsym_crossprod(benchmark::State& state) { command_bench(state, "matrix S = invsym(A'*A)"); }
void BM_numpy_product(benchmark::State& state) { numpy_bench(state, "mul"); }
void BM_numpy_solve_vector(benchmark::State& state) { numpy_bench(state, "solve"); }
void BM_numpy_inv_crossprod(benchmark::State& state) { numpy_bench(state, "invsym"); }

}  // namespace

BENCHMARK(BM_matexpr_product)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_numpy_product)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_matexpr_inv_times)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_numpy_solve_vector)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_matexpr_invsym_crossprod)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_numpy_inv_crossprod)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
