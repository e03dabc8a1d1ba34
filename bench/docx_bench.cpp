// The Word bridge's cost per cell: _docx_add_trelm()'s kernel filling a
// 1,000 x 100 table of reals through a document class that does nothing,
// beside a plain loop of the same static calls with the class and the
// methods looked up once. Every bridge call finds the class and the
// method again; the ratio of the two is that price.
#include <benchmark/benchmark.h>
#include <jni.h>

#include <cstdio>
#include <vector>

#include "bench_engine.h"
#include "bridges/docx/docx_fill.h"
#include "bridges/java_host.h"
#include "bridges/java_text.h"
#include "core/fmt.h"
#include "interp/macro/macro.h"

namespace {

constexpr int32_t ROWS = 1000, COLS = 100;

const std::vector<double>& values()
{
    static std::vector<double> v = [] {
        std::vector<double> x(static_cast<size_t>(ROWS) * COLS);
        for (size_t k = 0; k < x.size(); ++k) x[k] = 0.25 * static_cast<double>(k);
        return x;
    }();
    return v;
}

JNIEnv* java_start()
{
    bench::engine_start();
    // The no-op class first, then the program's own classes, which the
    // machine needs to start.
    mac_set("S_ADO", ORVEL_BENCH_JAVA_DIR ";" ORVEL_BENCH_JAR_DIR);
    JNIEnv* env = nullptr;
    if (java_env_get(&env) != 0) {
        fprintf(stderr, "no Java machine\n");
        exit(1);
    }
    return env;
}

void BM_DocxAddTrelm(benchmark::State& state)
{
    java_start();
    for (auto _ : state) {
        const int32_t t = docx_table_from_reals(0, ROWS, COLS, values().data(), "%9.0g", 1);
        if (t != 0) state.SkipWithError("the table was not filled");
    }
    state.SetItemsProcessed(state.iterations() * ROWS * COLS);
}
BENCHMARK(BM_DocxAddTrelm)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same calls with the class and both methods found once.
void BM_DocxCachedLoop(benchmark::State& state)
{
    JNIEnv* env = java_start();
    jclass c = env->FindClass("com/orvel/docx/Ov2Docx");
    jmethodID nt = c ? env->GetStaticMethodID(c, "newTable", "(IIIIII)I") : nullptr;
    jmethodID mc = c ? env->GetStaticMethodID(c, "modCell", "(IIIIILjava/lang/String;)I") : nullptr;
    if (!nt || !mc) {
        state.SkipWithError("no class");
        return;
    }
    char cell[2048];
    for (auto _ : state) {
        const jint t = env->CallStaticIntMethod(c, nt, 0, ROWS, COLS, -1, 1, 1);
        for (int32_t i = 0; i < ROWS; ++i)
            for (int32_t j = 0; j < COLS; ++j) {
                fmt_to_str_n(cell, sizeof cell, "%9.0g", values()[static_cast<size_t>(i) * COLS + j]);
                jstring s = java_str_from_c(env, cell);
                env->CallStaticIntMethod(c, mc, 0, t, i + 1, j + 1, 0, s);
                env->DeleteLocalRef(s);
            }
    }
    env->DeleteLocalRef(c);
    state.SetItemsProcessed(state.iterations() * ROWS * COLS);
}
BENCHMARK(BM_DocxCachedLoop)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
