// 10^5 class instances made and freed, each running a new() and a
// destroy() of two class levels (the make and free of Trelm's class
// definition call), next to a plain C++ loop that allocates and frees an
// object with a virtual destructor and a constructor that set the same two
// members. The figures to read are "ns_per_instance" and the ratio between
// the two.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench_engine.h"
#include "core/object_store.h"
#include "trelm/builtins/tlb_table.h"
#include "trelm/vm/tlv_funcstore.h"
#include "trelm/vm/tlv_instance.h"
#include "trelm/compiler/tlc_lexer.h"
#include "trelm/vm/tlv_vm.h"
#include "trelm/vm/tlv_vmstate.h"
#include "trelm/compiler/tlc_driver.h"
#include "trelm/trelm_install.h"

namespace {

constexpr int N = 100000;

struct line_feed {
    std::vector<std::string> lines;
    size_t next = 1;
};

int read_line(void* user, const char** line)
{
    auto* f = static_cast<line_feed*>(user);
    if (f->next >= f->lines.size()) return 1;
    *line = f->lines[f->next++].c_str();
    return 0;
}

// Compiles one unit given as its lines; exits the benchmark on failure.
bool compile(std::vector<std::string> lines)
{
    line_feed feed{std::move(lines)};
    // The front end's line source is put back afterwards: later benchmarks
    // in this process type statements through it.
    const auto saved = tlc_lines;
    struct restore {
        const decltype(tlc_lines)& from;
        ~restore() { tlc_lines = from; }
    } restore_lines{saved};
    tlc_lines.allow_continuation = true;
    tlc_lines.interactive = false;
    tlc_lines.read_line = read_line;
    tlc_lines.user = &feed;
    tlc_reset(feed.lines[0].c_str());
    try {
        return tlc_compile() == 0;
    } catch (...) {
        return false;
    }
}

tl_function* make_classes()
{
    static tl_function* def = nullptr;
    if (def) return def;
    // The whole engine, as the other benchmarks of this process expect to
    // find it: a store of its own would wipe theirs.
    bench::engine_start();
    trelm_install();
    tlc_builtins_init();
    const bool ok = compile({"class Base {", "real scalar a", "void new()", "void destroy()", "}"}) &&
                    compile({"void Base::new()", "{", "a = 1", "}"}) &&
                    compile({"void Base::destroy()", "{", "a = 0", "}"}) &&
                    compile({"class Derived extends Base {", "real scalar b", "void new()", "void destroy()", "}"}) &&
                    compile({"void Derived::new()", "{", "b = 2", "}"}) &&
                    compile({"void Derived::destroy()", "{", "b = 0", "}"});
    if (!ok) return nullptr;
    def = tl_fn_find(nullptr, "Derived", "");
    return def;
}

void per_instance(benchmark::State& state)
{
    state.counters["ns_per_instance"] =
        benchmark::Counter(N, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_tl_class_make_free(benchmark::State& state)
{
    tl_function* def = make_classes();
    if (!def) {
        state.SkipWithError("the classes did not compile");
        return;
    }
    for (auto _ : state) {
        tl_call_depth = 0;
        tl_errcode = 0;
        for (int i = 0; i < N; ++i) {
            tl_matrix* v = tl_definition_array(def, 1, 1);
            if (!v || tl_errcode) {
                state.SkipWithError("an instance failed");
                return;
            }
            tl_free_matrix(v);
        }
        tl_call_depth = -1;
    }
    per_instance(state);
}
BENCHMARK(BM_tl_class_make_free)->Unit(benchmark::kMillisecond);

struct base_obj {
    double a;
    base_obj() : a(1) {}
    virtual ~base_obj() { benchmark::DoNotOptimize(a = 0); }
};
struct derived_obj : base_obj {
    double b;
    derived_obj() : b(2) {}
    ~derived_obj() override { benchmark::DoNotOptimize(b = 0); }
};

void BM_tl_class_cpp_loop(benchmark::State& state)
{
    for (auto _ : state) {
        for (int i = 0; i < N; ++i) {
            std::unique_ptr<base_obj> p = std::make_unique<derived_obj>();
            benchmark::DoNotOptimize(p.get());
        }
    }
    per_instance(state);
}
BENCHMARK(BM_tl_class_cpp_loop)->Unit(benchmark::kMillisecond);

}  // namespace
