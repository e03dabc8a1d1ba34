// Dialog programs: a 500-line program of 5,000-byte lines (put of a long
// literal and clear in turn) and a while loop stopped at 10,000 passes of
// put and clear, each against a plain C++ loop that copies the same bytes
// (each line once, and each literal into the command buffer). Both report
// the time per statement and the heap allocations per statement counted
// by this binary's operator new while a run goes on.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "bench_engine.h"
#include "dialog/dlg_install.h"
#include "dialog/dlg_program.h"
#include "interp/class/class_obj.h"

namespace {

thread_local bool counting = false;
thread_local size_t allocations = 0;

constexpr int LINES = 500;
constexpr size_t LINE_BYTES = 5000;
constexpr int PASSES = 10000;

// The program's lines: put of a literal that fills the rest of the line
// (the line is cut to 4,999 bytes, so the literal runs to its end), then
// clear padded with blanks.
std::string put_line() { return "  put \"" + std::string(LINE_BYTES - 8, 'a') + "\""; }
std::string clear_line() { return "  clear" + std::string(LINE_BYTES - 7, ' '); }

struct fixture {
    cls_key dialog = CLS_NULL;
    cls_key long_program = CLS_NULL;
    cls_key loop_program = CLS_NULL;
    std::vector<std::string> long_lines;
};

cls_key add_program(cls_key dialog, const char* name, const std::vector<std::string>& lines)
{
    bench::must(cls_add_array(dialog, name) == 0, "program array");
    const cls_key a = cls_member(dialog, name, nullptr);
    for (const std::string& l : lines) bench::must(cls_array_push_string(a, l.c_str()) == 0, "program line");
    return a;
}

const fixture& programs()
{
    static fixture f;
    if (f.dialog) return f;
    bench::engine_start();
    dialog_install();
    bench::must(cls_find_or_new(&f.dialog, "bench_dlg", "d_resource", true) == 0, "dialog");
    bench::must(cls_add_double(f.dialog, "_dlg_version", 1420) == 0, "version");
    cls_key page = CLS_NULL, ck = CLS_NULL;
    bench::must(cls_add_instance(f.dialog, "main", "d_dialog", &page) == 0, "page");
    bench::must(cls_add_instance(page, "ck", "d_checkbox", &ck) == 0, "check box");
    bench::must(cls_set_double(cls_member(ck, "value", nullptr), 1) == 0, "checked");
    for (int i = 0; i < LINES; ++i) f.long_lines.push_back(i % 2 ? clear_line() : put_line());
    f.long_program = add_program(f.dialog, "long", f.long_lines);
    f.loop_program = add_program(f.dialog, "loop", {"while main.ck {", put_line(), clear_line(), "}"});
    return f;
}

void report(benchmark::State& state, double statements, size_t allocs)
{
    state.counters["ns_per_statement"] =
        benchmark::Counter(statements, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_statement"] = static_cast<double>(allocs) / (statements * static_cast<double>(state.iterations()));
}

int32_t run(cls_key program, cls_key dialog)
{
    char cmd[DLG_PGM_BUF];
    char err[DLG_PGM_NAME];
    return runguipgm(cmd, DLG_PGM_BUF, program, dialog, true, err, false);
}

void BM_dlg_program_500_lines(benchmark::State& state)
{
    const fixture& f = programs();
    allocations = 0;
    for (auto _ : state) {
        counting = true;
        const int32_t rc = run(f.long_program, f.dialog);
        counting = false;
        if (rc) {
            state.SkipWithError("the program failed");
            return;
        }
    }
    report(state, LINES, allocations);
}
BENCHMARK(BM_dlg_program_500_lines)->Unit(benchmark::kMicrosecond);

// Each line copied once, and each literal into the command buffer.
void BM_dlg_program_500_lines_baseline(benchmark::State& state)
{
    const fixture& f = programs();
    std::vector<char> line(LINE_BYTES + 1), cmd(LINE_BYTES);
    for (auto _ : state) {
        for (const std::string& l : f.long_lines) {
            const size_t n = l.size() < LINE_BYTES - 1 ? l.size() : LINE_BYTES - 1;
            memcpy(line.data(), l.data(), n);
            line[n] = 0;
            if (line[2] == 'p') memcpy(cmd.data(), line.data() + 7, n - 7);
            else cmd[0] = 0;
            benchmark::DoNotOptimize(cmd.data());
            benchmark::ClobberMemory();
        }
    }
    report(state, LINES, 0);
}
BENCHMARK(BM_dlg_program_500_lines_baseline)->Unit(benchmark::kMicrosecond);

// Every pass tests the condition, puts and clears: three statements.
void BM_dlg_program_while_10000(benchmark::State& state)
{
    const fixture& f = programs();
    allocations = 0;
    for (auto _ : state) {
        counting = true;
        const int32_t rc = run(f.loop_program, f.dialog);
        counting = false;
        if (rc != 9024) {
            state.SkipWithError("the loop did not stop at its limit");
            return;
        }
    }
    report(state, 3.0 * PASSES, allocations);
}
BENCHMARK(BM_dlg_program_while_10000)->Unit(benchmark::kMillisecond);

void BM_dlg_program_while_10000_baseline(benchmark::State& state)
{
    const std::string put = put_line(), clear = clear_line(), head = "while main.ck {";
    std::vector<char> line(LINE_BYTES + 1), cmd(LINE_BYTES);
    for (auto _ : state) {
        for (int pass = 0; pass < PASSES; ++pass) {
            for (const std::string* l : {&put, &clear, &head}) {
                const size_t n = l->size() < LINE_BYTES - 1 ? l->size() : LINE_BYTES - 1;
                memcpy(line.data(), l->data(), n);
                line[n] = 0;
                if (line[2] == 'p') memcpy(cmd.data(), line.data() + 7, n - 7);
                else if (line[2] == 'c') cmd[0] = 0;
                benchmark::DoNotOptimize(cmd.data());
                benchmark::ClobberMemory();
            }
        }
    }
    report(state, 3.0 * PASSES, 0);
}
BENCHMARK(BM_dlg_program_while_10000_baseline)->Unit(benchmark::kMillisecond);

}  // namespace

// Counts the heap allocations of the benchmarks above while they run; the
// rest of the binary allocates as it always does.
void* operator new(std::size_t n)
{
    if (counting) ++allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
