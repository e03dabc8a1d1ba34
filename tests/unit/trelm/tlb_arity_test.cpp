// Every row of the table of built-ins declares the argument counts its
// handler reads: each handler, called through its number with each count
// its row allows, touches no stack slot beside those arguments (the probe
// of support/arity_probe.h, which feeds each argument the kinds of value
// the handler's checks ask for).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <set>
#include <string>
#include <vector>

#include "support/arity_probe.h"
#include "trelm/tl_view_fixture.h"

namespace {

namespace ap = arity_probe;

// The kinds of value an argument is tried with, in this order.
constexpr int32_t AR_KINDS = 8;

tl_matrix* ar_reals(int32_t rows, int32_t cols, std::initializer_list<double> xs)
{
    tl_matrix* v = tl_new_matrix(TL_REAL, rows, cols);
    int k = 0;
    for (double x : xs) static_cast<double*>(v->data)[k++] = x;
    return v;
}

tl_matrix* ar_texts(int32_t rows, std::initializer_list<const char*> ss)
{
    tl_matrix* v = tl_new_matrix(TL_STRING, rows, 1);
    int k = 0;
    for (const char* s : ss) tl_str_set(static_cast<void**>(v->data), k++, s, static_cast<int64_t>(strlen(s)));
    return v;
}

// A new value of kind k: a real scalar, a string scalar, a real 2 x 2, a
// real column and row, a string column, a complex scalar, an empty real.
tl_matrix* ar_value_of(int32_t k)
{
    switch (k) {
    case 0: return tl_new_real(1);
    case 1: return ar_texts(1, {"a"});
    case 2: return ar_reals(2, 2, {2, 1, 1, 2});
    case 3: return ar_reals(2, 1, {1, 2});
    case 4: return ar_reals(1, 2, {1, 2});
    case 5: return ar_texts(2, {"a", "b"});
    case 6: {
        tl_matrix* v = tl_new_matrix(TL_COMPLEX, 1, 1);
        static_cast<double*>(v->data)[0] = 1;
        static_cast<double*>(v->data)[1] = 1;
        return v;
    }
    default: return tl_new_matrix(TL_REAL, 0, 0);
    }
}

constexpr int32_t AR_ABOVE = 3, AR_BELOW = 2;

// Probes handler fn with n arguments in a child: the outcome.
int ar_probe(tl_builtin_fn fn, int32_t n, const std::string& dir)
{
    return ap::in_child(n + AR_ABOVE + AR_BELOW, dir, 20, [&](ap::traps& t) {
        return ap::search(n, AR_ABOVE, AR_KINDS, 300, [&](const int32_t* kind, bool* refused) {
            tl_errcode = 0;
            tl_regs.bi_name = nullptr;
            tl_stk.top = tl_stk.base;
            for (int32_t j = AR_BELOW - 1; j >= 0; --j) *++tl_stk.top = t.trap(n + AR_ABOVE + j);
            for (int32_t i = 0; i < n; ++i) {
                if (kind[i] < 0) {
                    *++tl_stk.top = t.trap(i);
                } else {
                    tl_matrix* v = ar_value_of(kind[i]);
                    v->lc = 1;  // the stack's reference, as a push gives it
                    *++tl_stk.top = v;
                }
            }
            for (int32_t j = 0; j < AR_ABOVE; ++j) tl_stk.top[1 + j] = t.trap(n + j);
            const int32_t page = ap::run_guarded([&] { fn(n); });
            *refused = tl_errcode != 0;
            return page;
        });
    });
}

// The built-ins run as in a session: with the table made and a current
// dataset (of two observations) for those that change it.
class TlArity : public TlOperatorViews {
protected:
    void SetUp() override
    {
        TlOperatorViews::SetUp();
        ASSERT_EQ(tlc_builtins_init(), 0);
        load({1, 2});
    }
    void TearDown() override
    {
        TlOperatorViews::TearDown();
        tlc_builtins_free();
    }
};

TEST_F(TlArity, EveryRowDeclaresTheArgumentsItsHandlerReads)
{
    std::string tmpl = ::testing::TempDir() + "orvel_arity_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    std::set<int32_t> seen;
    for (const tlb_row& r : tlb_all_rows()) {
        if (!seen.insert(r.number).second) continue;  // a second name of a built-in
        // A row of any number of arguments is probed at its least counts.
        const int32_t hi = r.max_args == TL_ANY_ARGS ? r.min_args + 2 : r.max_args;
        for (int32_t n = r.min_args; n <= hi; ++n) {
            const int o = ar_probe(tl_builtin_table[r.number], n, tmpl);
            EXPECT_EQ(o, ap::CLEAN) << r.name << "() with " << n << " argument(s) " << ap::outcome_text(o);
        }
    }
    // The walk reaches the spreadsheet writers, whose rows once fell short.
    EXPECT_TRUE(seen.count(961) && seen.count(965));
    std::string cmd = "rm -rf '" + tmpl + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
}

}  // namespace
