// The function table is joined from the families' rows: a name is given
// once within a lookup class, and every opcode a row names is run one way,
// as exactly one row says. The checker is shown each fault on a small
// table; the real table passes it, and once installed every opcode its rows
// say the interpreter runs does run.
#include "interp/expr/expr_funcrows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interp/interp_fixture.h"

namespace {

int32_t handler_a(expr_machine*) { return 0; }
int32_t handler_b(expr_machine*) { return 0; }

// trunc by its owner, int as a second name.
constexpr expr_func_rec OWNED[] = {
    {"trunc", OP_TRUNC, 1, 0, 0, 0, expr_by(handler_a)},
    {"int", OP_TRUNC, 1, 0, 0, 0},
};
constexpr expr_func_rec TRUNC_TWICE[] = {
    {"trunc", OP_TRUNC, 1, 0, 0, 0, expr_by(handler_a)},
    {"trunc", OP_FLOOR, 1, 0, 0, 0, expr_by(handler_b)},
};
constexpr expr_func_rec TRUNC_OTHER_HANDLER[] = {{"truncate", OP_TRUNC, 1, 0, 0, 0, expr_by(handler_b)}};
constexpr expr_func_rec TRUNC_SAME_HANDLER[] = {{"truncate", OP_TRUNC, 1, 0, 0, 0, expr_by(handler_a)}};
constexpr expr_func_rec TRUNC_BY_MACHINE[] = {{"truncate", OP_TRUNC, 1, 0, 0, 0, EXPR_BY_MACHINE}};
constexpr expr_func_rec FLOOR_ALIAS_ONLY[] = {{"floor", OP_FLOOR, 1, 0, 0, 0}};
constexpr expr_func_rec TRUNC_EMPTY_HANDLER[] = {{"trunc", OP_TRUNC, 1, 0, 0, 0, expr_by(nullptr)}};
// A form whose opcode per count is owned by the form; string() with the
// same handler for 1 and 2 arguments.
constexpr expr_special_form TRUNC_FORM[] = {
    {"trunc", SF_TYPED, "n", {0, OP_TRUNC}, 0, 0, {{}, expr_by(handler_b)}},
};
constexpr expr_special_form STRING_FORM[] = {
    {"string", SF_TYPED, "ns", {0, OP_STRING, OP_STRING}, 1, SFF_COUNT, {{}, expr_by(handler_a), expr_by(handler_a)}},
};
// cond() owns the opcodes it emits by itself; a plain row may name one.
constexpr expr_special_form COND_FORM[] = {
    {"cond", SF_COND, "", {}, 0, 0, {}, {{OP_COND_NUM, expr_by(handler_a)}, {OP_COND_STR, expr_by(handler_b)}}},
};
constexpr expr_func_rec COND_ALIAS[] = {{"ifelse", OP_COND_NUM, 3, 0, 0, 0}};

const expr_family owned{"a", OWNED, {}, {}, {}, {}, {}};
const expr_family trunc_twice{"b", TRUNC_TWICE, {}, {}, {}, {}, {}};
const expr_family trunc_in_old_names{"c", {}, TRUNC_SAME_HANDLER, {}, {}, {}, {}};
const expr_family other_handler{"d", TRUNC_OTHER_HANDLER, {}, {}, {}, {}, {}};
const expr_family same_handler{"e", {}, {}, TRUNC_SAME_HANDLER, {}, {}, {}};
const expr_family by_machine{"f", {}, {}, {}, TRUNC_BY_MACHINE, {}, {}};
const expr_family floor_alias{"g", FLOOR_ALIAS_ONLY, {}, {}, {}, {}, {}};
const expr_family empty_handler{"h", TRUNC_EMPTY_HANDLER, {}, {}, {}, {}, {}};
const expr_family trunc_form{"i", {}, {}, {}, {}, {}, TRUNC_FORM};
const expr_family string_form{"j", {}, {}, {}, {}, {}, STRING_FORM};
const expr_family cond_form{"k", {}, {}, {}, {}, {}, COND_FORM};
const expr_family cond_alias{"l", COND_ALIAS, {}, {}, {}, {}, {}};
const expr_family trunc_form_again{"m", {}, {}, {}, {}, {}, TRUNC_FORM};

TEST(FunctionTableCheck, FindsEachFaultOfTheRows)
{
    const struct {
        const char* what;
        std::vector<const expr_family*> families;
        const char* fault;  // part of the message; "" sound
    } cases[] = {
        {"an owner and a second name", {&owned}, ""},
        {"a name twice in one class", {&trunc_twice}, "trunc() is named twice among the main rows"},
        {"a name twice across families", {&owned, &trunc_form, &trunc_form_again}, "trunc() is named twice among the special-form rows"},
        {"one name in two classes", {&owned, &trunc_in_old_names}, ""},
        {"two handlers for one opcode", {&owned, &other_handler}, "trunc is run one way by trunc() and another by truncate()"},
        {"two handlers, one by a form", {&owned, &trunc_form}, "trunc is run one way by trunc() and another by trunc()"},
        {"the same handler twice", {&owned, &same_handler}, ""},
        {"a handler and the machine", {&owned, &by_machine}, "run one way by trunc() and another by truncate()"},
        {"a form's counts sharing one handler", {&string_form}, ""},
        {"a second name only", {&owned, &floor_alias}, "floor(): no row says how floor is run"},
        {"a handler row without its handler", {&empty_handler}, "trunc() names an empty handler for trunc"},
        {"an opcode a form emits by itself", {&cond_form, &cond_alias}, ""},
        {"the same opcode without the form", {&cond_alias}, "ifelse(): no row says how"},
    };
    for (const auto& c : cases) {
        const std::string fault = expr_functab_check(c.families);
        if (*c.fault == '\0') EXPECT_EQ(fault, "") << c.what;
        else EXPECT_NE(fault.find(c.fault), std::string::npos) << c.what << ": " << fault;
    }
}

class FunctionTableTest : public InterpTest {};

// Every opcode the real rows give a handler, a kernel or the machine runs
// once installed; one marked as not built has no handler anywhere here.
TEST_F(FunctionTableTest, RealRowsAreSoundAndRun)
{
    ASSERT_EQ(expr_functab_check(expr_function_families()), "");
    expr_functions_install();  // again: other tests drop handlers they borrowed
    auto expect_runs = [](int opcode, const expr_how& how, const char* name) {
        switch (how.kind) {
        case EXPR_RUN_HANDLER: case EXPR_RUN_KERNEL: case EXPR_RUN_MACHINE:
            EXPECT_TRUE(expr_opcode_runs(opcode)) << name << "()";
            break;
        case EXPR_RUN_ABSENT: EXPECT_FALSE(expr_opcode_runs(opcode)) << name << "()"; break;
        case EXPR_RUN_ALIAS: case EXPR_RUN_OUTSIDE: break;
        }
    };
    for (const expr_family* fam : expr_function_families()) {
        for (auto rows : {fam->main, fam->oldnames, fam->variadic, fam->matarg, fam->matfunc})
            for (const expr_func_rec& r : rows) expect_runs(r.opcode, r.run, r.name);
        for (const expr_special_form& f : fam->special) {
            for (int k = 0; k <= EXPR_MAX_TYPED; ++k)
                if (f.op[k]) expect_runs(f.op[k], f.run[k], f.name);
            for (const expr_op_how& o : f.other)
                if (o.opcode) expect_runs(o.opcode, o.run, f.name);
        }
    }
}

}  // namespace
