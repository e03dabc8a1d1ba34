// Every row of the expression language's function table that names a
// handler declares the arguments that handler takes: run on exactly the
// arguments its row declares, of the types the row gives them, the handler
// reads no stack entry below them (each stack starts right after a page no
// access reaches, support/arity_probe.h), and when it succeeds it leaves
// its one result in their place.
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "interp/expr/expr_funcrows.h"
#include "interp/expr/expr_strings.h"
#include "support/arity_probe.h"

namespace {

namespace ap = arity_probe;

// A call as the compiler emits it: the opcode, the argument types (n s m),
// the result's type and whether the count follows the opcode.
struct ar_call {
    std::string name;
    uint16_t opcode;
    std::string types;
    uint8_t result;
    bool counted;
};

char ar_type_letter(uint8_t t) { return t == EXPR_T_STR ? 's' : t == EXPR_T_MAT ? 'm' : 'n'; }

// The calls every row with a handler allows, with its handler.
std::vector<std::pair<ar_call, expr_handler>> ar_calls_of_table()
{
    std::vector<std::pair<ar_call, expr_handler>> out;
    auto handler_of = [](const expr_how& h) { return h.kind == EXPR_RUN_HANDLER ? h.fn : nullptr; };
    for (const expr_family* fam : expr_function_families()) {
        for (auto rows : {fam->main, fam->oldnames})
            for (const expr_func_rec& r : rows)
                if (expr_handler fn = handler_of(r.run))
                    out.push_back({{r.name, r.opcode, r.argtype == 0x80 ? "" : std::string(r.nargs, ar_type_letter(r.argtype)),
                                    r.restype, false},
                                   fn});
        for (const expr_func_rec& r : fam->matfunc)
            if (expr_handler fn = handler_of(r.run))
                out.push_back({{r.name, r.opcode, std::string(r.nargs, ar_type_letter(r.argtype)), EXPR_T_MAT, false}, fn});
        for (const expr_func_rec& r : fam->matarg)
            if (expr_handler fn = handler_of(r.run)) out.push_back({{r.name, r.opcode, "m", EXPR_T_NUM, false}, fn});
        // A variadic row: nargs the least, argtype the most numbers.
        for (const expr_func_rec& r : fam->variadic)
            if (expr_handler fn = handler_of(r.run))
                for (int n = r.nargs; n <= r.argtype; ++n)
                    out.push_back({{r.name, r.opcode, std::string(size_t(n), 'n'), EXPR_T_NUM, true}, fn});
        for (const expr_special_form& f : fam->special) {
            if (f.kind != SF_TYPED) continue;
            for (int k = 0; k <= EXPR_MAX_TYPED; ++k)
                if (f.op[k] != 0)
                    if (expr_handler fn = handler_of(f.run[k]))
                        out.push_back({{f.name, static_cast<uint16_t>(f.op[k]), std::string(f.types, size_t(k)),
                                        f.result, (f.flags & SFF_COUNT) != 0},
                                       fn});
        }
    }
    return out;
}

constexpr int AR_UNBALANCED = 12;

// Runs fn on c's arguments in a child. Pages: a guard, then the numbers'
// page, a guard, the strings' page, a guard, the matrix names' page.
int ar_probe(const ar_call& c, expr_handler fn, const std::string& dir)
{
    return ap::in_child(6, dir, 20, [&](ap::traps& t) {
        for (int p = 1; p < 6; p += 2)
            if (mprotect(t.base + size_t(p) * t.page, t.page, PROT_READ | PROT_WRITE) != 0) return int(ap::ERROR);
        auto* nums = reinterpret_cast<double*>(t.base + t.page);
        auto* strs = reinterpret_cast<strl_gso**>(t.base + 3 * t.page);
        auto* mats = reinterpret_cast<expr_matslot*>(t.base + 5 * t.page);
        expr_machine m{};
        auto prog = std::make_unique<expr_prog>();
        prog->code[0] = static_cast<int16_t>(c.opcode);
        prog->code[1] = static_cast<int16_t>(c.types.size());
        prog->code_last = 1;
        m.prog = prog.get();
        m.obs = 1;
        m.num = nums, m.str = strs, m.mat = mats;
        // The last argument deepest, the first on top.
        for (auto it = c.types.rbegin(); it != c.types.rend(); ++it) {
            if (*it == 's') *m.str++ = expr_str_make(false, "a", 1);
            else if (*it == 'm') std::strcpy((m.mat++)->text, "mx");
            else *m.num++ = 1;
        }
        int32_t rc = 0;
        const int32_t page = ap::run_guarded([&] { rc = fn(&m); });
        if (page >= 0) return int(ap::BEYOND);
        if (rc != 0) return int(ap::CLEAN);
        const bool balanced = m.num == nums + (c.result == EXPR_T_NUM) && m.str == strs + (c.result == EXPR_T_STR) &&
                              m.mat == mats + (c.result == EXPR_T_MAT);
        return balanced ? int(ap::CLEAN) : AR_UNBALANCED;
    });
}

TEST(ExprArity, EveryRowDeclaresTheArgumentsItsHandlerTakes)
{
    std::string tmpl = ::testing::TempDir() + "orvel_expr_arity_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    const auto calls = ar_calls_of_table();
    bool saw_substr = false;
    for (const auto& [c, fn] : calls) {
        saw_substr = saw_substr || c.name == "substr";
        const int o = ar_probe(c, fn, tmpl);
        EXPECT_EQ(o, ap::CLEAN) << c.name << "() with arguments \"" << c.types << "\" "
                            << (o == AR_UNBALANCED ? "leaves other than one result in their place" : ap::outcome_text(o));
    }
    // The walk reaches the typed forms as well as the plain rows.
    EXPECT_TRUE(saw_substr);
    std::string cmd = "rm -rf '" + tmpl + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
}

}  // namespace
