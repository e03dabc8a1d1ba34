// The evaluator machine and its entry points, on programs assembled word by
// word: a small postfix assembler turns "5 0 /" into OP_NUM 5, OP_NUM 0,
// OP_DIV, so that each case reads as the expression it runs.
#include "interp/expr/expr_eval.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/missing.h"
#include "core/results.h"
#include "core/settings.h"
#include "data/cells.h"
#include "data/data_fixture.h"
#include "interp/exec/dispatch.h"
#include "interp/syntax/syntax.h"
#include "numeric/elementary.h"
#include "numeric/normal.h"
#include "support/output_capture.h"

namespace {

const double NaN = std::numeric_limits<double>::quiet_NaN();
// The opcode of comb(), a function the machine leaves to a handler family:
// the cases below register stand-ins for it.
constexpr int COMB = 105;

// A program under construction. Short string literals are private copies
// (a 0 byte, the text, its NUL) as the compiler pools them; long ones are
// typed values marked static.
class program {
public:
    program() { p_.result_kind = EXPR_NUMERIC; }
    ~program()
    {
        for (int i = 0; i < p_.str_count; ++i) {
            strl_gso* v = p_.str_pool[i];
            if (v->type == STRL_POOLED) {
                std::free(v);
            } else {
                v->flags &= static_cast<uint8_t>(~0x80);
                strl_gso_free(v);
            }
        }
    }
    program(const program&) = delete;
    program& operator=(const program&) = delete;

    program& word(int w)
    {
        p_.code[++p_.code_last] = static_cast<int16_t>(w);
        return *this;
    }
    program& num(double x)
    {
        p_.num_pool[p_.num_count] = x;
        return word(OP_NUM).word(p_.num_count++);
    }
    // The index of a new string literal.
    int literal(const std::string& s)
    {
        auto* block = static_cast<char*>(std::malloc(s.size() + 2));
        block[0] = 0;
        std::memcpy(block + 1, s.c_str(), s.size() + 1);
        p_.str_pool[p_.str_count] = reinterpret_cast<strl_gso*>(block);
        return p_.str_count++;
    }
    program& text(const std::string& s) { return word(OP_TEXT).word(literal(s)); }
    program& long_text(const std::string& s)
    {
        strl_gso* v = strl_gso_from_bytes(STRL_TEXT, static_cast<int64_t>(s.size()) + 1, s.c_str());
        v->flags |= 0x80;
        p_.str_pool[p_.str_count] = v;
        return word(OP_TEXT).word(p_.str_count++);
    }
    program& matrix_result()
    {
        p_.result_kind = EXPR_MATRIX;
        return *this;
    }
    program& string_result()
    {
        p_.result_kind = EXPR_STRING;
        return *this;
    }

    // Postfix text: numbers and missing codes are literals, "#n" a raw
    // word, 'text' a string literal, anything else an operator name.
    program& postfix(const std::string& code)
    {
        std::istringstream in(code);
        for (std::string t; in >> t;) {
            if (t[0] == '#') {
                word(std::stoi(t.substr(1)));
            } else if (t[0] == '\'') {
                text(t.substr(1, t.size() - 2));
            } else if (t == ".") {
                num(MV_SYS);
            } else if (t.size() == 2 && t[0] == '.' && t[1] >= 'a' && t[1] <= 'z') {
                num(mv_ext(t[1] - 'a' + 1));
            } else if (t == "nan") {
                num(NaN);
            } else if (char* end; std::strtod(t.c_str(), &end), *end == 0) {
                num(std::strtod(t.c_str(), nullptr));
            } else {
                word(opcode(t));
            }
        }
        return *this;
    }

    expr_prog* get() { return &p_; }

private:
    static int opcode(const std::string& name)
    {
        static const struct {
            const char* name;
            int op;
        } ops[] = {{"|", OP_OR},   {"&", OP_AND},    {"==", OP_EQ},   {"!=", OP_NE},    {">=", OP_GE},
                   {"<=", OP_LE},  {"<", OP_LT},     {">", OP_GT},    {"+", OP_ADD},    {"-", OP_SUB},
                   {"*", OP_MUL},  {"^", OP_POW},    {"/", OP_DIV},   {"!", OP_NOT},    {"neg", OP_NEG},
                   {"abs", OP_ABS}, {"log", OP_LOG},  {"exp", OP_EXP}, {"sqrt", OP_SQRT}, {"normal", OP_NORMAL},
                   {"sign", OP_SIGN}, {"log10", OP_LOG10},    {"s+", OP_SCAT}, {"s==", OP_SEQ},  {"s>=", OP_SGE},
                   {"s<=", OP_SLE}, {"s<", OP_SLT},  {"s>", OP_SGT},  {"s!=", OP_SNE},  {"s*", OP_SREP},
                   {"_n", OP_OBSNO}, {"_N", OP_NOBS}, {"_cons", OP_CONS}, {"_rc", OP_RC}, {"group", OP_GROUP},
                   {"_result", OP_RESULT}, {"mbegin", OP_MISSBEGIN}, {"mnum", OP_MISSNUM}, {"mstr", OP_MISSSTR},
                   {"mend", OP_MISSEND}, {"invokememoryerror", OP_INVOKEMEMERR}, {"max", OP_MAX},
                   {"comb", COMB}};
        for (const auto& o : ops)
            if (name == o.name) return o.op;
        ADD_FAILURE() << "unknown operator " << name;
        return 0;
    }

    expr_prog p_{};
};

double eval(const std::string& code)
{
    program p;
    p.postfix(code);
    return expr_eval_num(nullptr, p.get(), 1);
}

std::string eval_text(program& p, int64_t obs = 1)
{
    std::vector<char> buffer(2046);
    return expr_eval_cstr(nullptr, p.get(), obs, buffer.data());
}

std::string eval_text(const std::string& code)
{
    program p;
    p.string_result().postfix(code);
    return eval_text(p);
}

// Puts at least n blocks into the short-string pool.
void fill_pool(int n)
{
    std::vector<char*> blocks;
    for (int i = 0; i < n; ++i) blocks.push_back(strl_pool_get());
    for (char* b : blocks) strl_gso_release(reinterpret_cast<strl_gso*>(b));
}

// Sets an engine-wide value for the life of the guard.
template <typename T>
class scoped {
public:
    scoped(T& var, T value) : var_(var), saved_(var) { var_ = value; }
    ~scoped() { var_ = saved_; }
    scoped(const scoped&) = delete;
    scoped& operator=(const scoped&) = delete;

private:
    T& var_;
    T saved_;
};

// ---- Numbers ---------------------------------------------------------------------------

TEST(ExprMachine, MissingValuesInOperators)
{
    const struct {
        const char* code;
        double want;
    } cases[] = {
        // Arithmetic with a missing operand or a zero divisor gives ., never
        // the operand's own code.
        {"5 0 /", MV_SYS},
        {". 1 +", MV_SYS},
        {".a 1 +", MV_SYS},
        {".b 0 *", MV_SYS},
        {"3 .z -", MV_SYS},
        {".c neg", MV_SYS},
        {".d abs", MV_SYS},
        {". 0 ^", MV_SYS},
        {"0 . ^", MV_SYS},
        // Comparisons: missing is above every number, and .a-.z apart.
        {". 1e300 >", 1},
        {".a .b ==", 0},
        {".a .b <", 1},
        {".a . >=", 1},
        {"1 . <", 1},
        // Infinities and NaN compare as . .
        {"nan . ==", 1},
        {"nan 1 >", 1},
        // Logic: a missing value is true.
        {". 0 |", 1},
        {"0 0 |", 0},
        {". 1 &", 1},
        {"1 0 &", 0},
        {". !", 0},
        {"0 !", 1},
        {"3 !", 0},
    };
    for (const auto& c : cases) EXPECT_TRUE(same_bits(eval(c.code), c.want)) << c.code << " gave " << eval(c.code);
}

TEST(ExprMachine, ArithmeticAndElementaryFunctions)
{
    const struct {
        const char* code;
        double want;
    } cases[] = {
        {"1 2 + 4 *", 12},
        {"10 4 - 2 /", 3},
        {"3 2 ^", 9},
        {"-2 3 ^", -8},
        {"2 -1 ^", 0.5},
        {"1e200 2 ^", MV_SYS},  // x*x capped at .
        {"0 2 ^", 0},
        {"7 neg", -7},
        {"-3 abs", 3},
        {"100 log10", 2},
        {"0 log10", MV_SYS},
        {"-5 sign", -1},
        {"0 sign", 0},
        {"-1 sqrt", MV_SYS},
        {"0 log", MV_SYS},
        {"800 exp", MV_SYS},
        {"0 exp", 1},
        {"9 3 /", 3},
        {"8e307 8e307 *", MV_SYS},  // an infinite result never leaves the entry point
        {"nan 1 +", MV_SYS},        // nor a NaN
        {"_cons", 1},
        {"1 #0 #200 #-7 #600 2 +", 3},  // words 0, 200 and out-of-range ones do nothing
    };
    for (const auto& c : cases) EXPECT_TRUE(same_bits(eval(c.code), c.want)) << c.code << " gave " << eval(c.code);
    EXPECT_DOUBLE_EQ(eval("2 0.5 ^"), std::sqrt(2.0));
}

TEST(ExprMachine, SquareHonoursTheNumericErrorFlag)
{
    // x^2 takes the exact-integer rule of num_pow: . while the flag is set.
    const struct {
        const char* code;
        int32_t flag;
        double want;
    } cases[] = {{"3 2 ^", 0, 9}, {"3 2 ^", 1, MV_SYS}, {"0 2 ^", 1, 0}, {"-3 2 ^", 0, 9}};
    for (const auto& c : cases) {
        program p;
        p.postfix(c.code);
        num_error_flag = c.flag;
        double x = 0;
        expr_run(p.get(), 1, &x, nullptr);
        EXPECT_TRUE(same_bits(x, c.want)) << c.code << " with flag " << c.flag;
    }
    num_error_flag = 0;

    // A flag raised during a run makes the entry point's result . .
    ASSERT_EQ(expr_set_handler(COMB, [](expr_machine* m) {
                  num_error_flag = 1;
                  *m->num++ = 4;
                  return 0;
              }),
              0);
    EXPECT_TRUE(same_bits(eval("comb"), MV_SYS));
    expr_set_handler(COMB, nullptr);
    EXPECT_EQ(eval("4"), 4);  // and the next run clears it
}

TEST(ExprMachine, ComparisonsWithoutModernMissing)
{
    scoped<uint8_t> old(ver_modern_missing, 0);
    EXPECT_EQ(eval(".a .b =="), 1);
    EXPECT_EQ(eval(".a . >"), 0);
    EXPECT_EQ(eval(".z 1 >"), 1);
}

TEST(ExprMachine, GlobalsAndLegacyResults)
{
    scoped<int32_t> rc(cmd_capture_rc, 601);
    EXPECT_EQ(eval("_rc"), 601);
    scoped<double> slot(res_legacy_slots[20], 42.5);
    EXPECT_EQ(eval("20.7 _result"), 42.5);
    EXPECT_TRUE(same_bits(eval("21 _result"), MV_SYS));
    EXPECT_TRUE(same_bits(eval("-1 _result"), MV_SYS));
    EXPECT_TRUE(same_bits(eval(".b _result"), mv_ext(2)));  // a missing argument comes back unchanged
}

TEST(ExprMachine, MissingFunction)
{
    // Arguments are compiled last to first; the tests run first to last.
    EXPECT_EQ(eval("2 '' 1 mbegin mnum mstr mnum mend"), 1);
    EXPECT_EQ(eval("'x' 1 mbegin mnum mstr mend"), 0);
    EXPECT_EQ(eval("3 .a mbegin mnum mnum mend"), 1);
}

// ---- Handlers --------------------------------------------------------------------------

int handler_runs = 0;

TEST(ExprMachine, HandlersSeeFirstArgumentOnTopAndReadTheirOperands)
{
    EXPECT_EQ(expr_set_handler(OP_ADD, [](expr_machine*) { return 0; }), 1);  // the machine's own
    EXPECT_EQ(expr_set_handler(0, [](expr_machine*) { return 0; }), 1);
    EXPECT_EQ(expr_set_handler(EXPR_MAX_OPCODE + 1, [](expr_machine*) { return 0; }), 1);

    // f(10, 2) = first - second.
    ASSERT_EQ(expr_set_handler(COMB, [](expr_machine* m) {
                  m->num[-2] = m->num[-1] - m->num[-2];
                  --m->num;
                  return 0;
              }),
              0);
    EXPECT_EQ(eval("2 10 comb"), 8);

    // max(., 3, 1) with the count as operand word: were the operand not
    // consumed, the word 3 would run as ==.
    ASSERT_EQ(expr_set_handler(OP_MAX, [](expr_machine* m) {
                  const int n = expr_operand(m);
                  double best = MV_SYS;
                  for (int i = 1; i <= n; ++i) {
                      const double x = m->num[-i];
                      if (x < MV_SYS && (best >= MV_SYS || x > best)) best = x;
                  }
                  m->num -= n - 1;
                  m->num[-1] = best;
                  return 0;
              }),
              0);
    EXPECT_EQ(eval("1 3 . max #3"), 3);
    EXPECT_EQ(eval("1 3 . max #3 10 +"), 13);

    expr_set_handler(COMB, nullptr);
    expr_set_handler(OP_MAX, nullptr);
    EXPECT_EQ(eval("2 10 comb"), 2);  // without a handler the word does nothing
}

TEST(ExprMachine, UnaryKernelsCanBeRegistered)
{
    ASSERT_EQ(expr_set_unary_kernel(OP_NORMAL, [](double x) { return x + 0.5; }), 0);
    EXPECT_EQ(eval("0 normal"), 0.5);
    EXPECT_TRUE(same_bits(eval(".a normal"), MV_SYS));  // the shared missing test
    expr_set_unary_kernel(OP_NORMAL, nullptr);
    EXPECT_TRUE(same_bits(eval("0 normal"), MV_SYS));  // removed: no kernel gives .
    EXPECT_EQ(expr_set_unary_kernel(OP_UNARY_LAST + 1, [](double x) { return x; }), 1);
    expr_set_unary_kernel(OP_NORMAL, dist_normal);  // as start-up leaves it for the tests after
    EXPECT_EQ(eval("0 normal"), 0.5);
}

TEST(ExprMachine, AFailedRunIsStickyForTheTestingEntryPoints)
{
    handler_runs = 0;
    ASSERT_EQ(expr_set_handler(COMB, [](expr_machine* m) {
                  ++handler_runs;
                  *m->num++ = 1;
                  return 459;
              }),
              0);
    program p;
    p.postfix("comb");
    double x = 0;
    EXPECT_EQ(expr_eval_num_rc(nullptr, p.get(), 1, &x), 459);
    EXPECT_TRUE(same_bits(x, MV_SYS));
    EXPECT_EQ(handler_runs, 1);

    EXPECT_EQ(expr_eval_num_rc(nullptr, p.get(), 2, &x), 459);
    EXPECT_EQ(handler_runs, 1) << "ran again";
    p.get()->zero_on_error = 1;
    EXPECT_EQ(expr_eval_num_rc(nullptr, p.get(), 3, &x), 459);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(handler_runs, 1);

    // expr_eval_num runs whatever the code; the first code stays.
    EXPECT_EQ(expr_eval_num(nullptr, p.get(), 1), 0);
    EXPECT_EQ(handler_runs, 2);
    EXPECT_EQ(p.get()->rc, 459u);

    // The string entry point gives the code and an empty string unrun.
    program s;
    s.string_result().postfix("'abc' comb");
    EXPECT_EQ(eval_text(s), "");
    EXPECT_EQ(handler_runs, 3);
    strl_gso* v = nullptr;
    EXPECT_EQ(expr_eval_strobj(nullptr, s.get(), 1, &v), 459);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(strl_gso_bytes(v)[0], 0);
    strl_gso_release(v);
    EXPECT_EQ(handler_runs, 3);
    expr_set_handler(COMB, nullptr);
}

TEST(ExprMachine, EveryFifthInvokememoryerrorFails)
{
    // The counter is engine-wide: run until a failure to start from 0.
    for (int i = 0; i < 5; ++i) {
        program p;
        p.word(OP_INVOKEMEMERR);
        double x;
        if (expr_eval_num_rc(nullptr, p.get(), 1, &x)) break;
    }
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(eval("invokememoryerror"), i);
    // The fifth fails a string run: the strings on its stack go back to
    // the pool and the result is an empty string.
    fill_pool(3);
    const int before = strl_pool_count();
    program s;
    s.string_result().postfix("'a' 'b' invokememoryerror");
    strl_gso* v = nullptr;
    EXPECT_EQ(expr_eval_strobj(nullptr, s.get(), 1, &v), 1);
    EXPECT_STREQ(strl_gso_bytes(v), "");
    strl_gso_release(v);
    EXPECT_EQ(strl_pool_count(), before);
}

// ---- Strings ---------------------------------------------------------------------------

TEST(ExprMachine, StringComparisons)
{
    const struct {
        const char* code;
        double want;
    } cases[] = {
        {"'ab' 'a' s>", 1}, {"'B' 'a' s<", 1},  {"'' '' s==", 1},   {"'' 'a' s<", 1},
        {"'ab' 'ab' s>=", 1}, {"'ab' 'ab' s<=", 1}, {"'ab' 'abc' s!=", 1}, {"'abc' 'abd' s>", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(eval(c.code), c.want) << c.code;

    // A long value against a short one is compared by bytes and length.
    program p;
    p.long_text("ab").text("abc").word(OP_SLT);
    EXPECT_EQ(expr_eval_num(nullptr, p.get(), 1), 1);
}

TEST(ExprMachine, ConcatenationAndRepetition)
{
    const struct {
        const char* code;
        const char* want;
    } cases[] = {
        {"'ab' 'cd' s+", "abcd"}, {"'' 'cd' s+", "cd"}, {"'ab' '' s+", "ab"},  {"'ab' 3 s*", "ababab"},
        {"'ab' -1 s*", ""},       {"'ab' . s*", ""},    {"'' 5 s*", ""},       {"'ab' 2.9 s* 'c' s+", "ababc"},
    };
    for (const auto& c : cases) EXPECT_EQ(eval_text(c.code), c.want) << c.code;
}

TEST(ExprMachine, LongStrings)
{
    const std::string a(1500, 'a'), b(1500, 'b');
    program p;
    p.string_result().long_text(a).long_text(b).word(OP_SCAT);
    strl_gso* v = expr_eval_str(nullptr, p.get(), 1);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->type, STRL_TEXT);
    EXPECT_EQ(std::string(strl_gso_bytes(v)), a + b);
    strl_gso_release(v);
    // A C-string copy keeps the first 2045 bytes.
    EXPECT_EQ(eval_text(p), (a + b).substr(0, 2045));

    // A long literal is the pool's own value: the run leaves it in place.
    program q;
    q.string_result().long_text(a).text("").word(OP_SCAT);
    EXPECT_EQ(eval_text(q), a.substr(0, 2045));
    EXPECT_EQ(eval_text(q), a.substr(0, 2045));
}

TEST(ExprMachine, ShortStringsGoBackToThePool)
{
    // With blocks to spare in the pool, a block not given back shows as a
    // shrinking pool.
    fill_pool(20);
    program p;
    p.postfix("'ab' 'cd' s+ 'x' 3 s* s+ 'abcdxxx' s==");
    EXPECT_EQ(expr_eval_num(nullptr, p.get(), 1), 1);
    const int settled = strl_pool_count();
    for (int i = 0; i < 50; ++i) EXPECT_EQ(expr_eval_num(nullptr, p.get(), 1), 1);
    EXPECT_EQ(strl_pool_count(), settled);
}

// ---- Observations, by-groups and ranges -----------------------------------------------

class ExprData : public DataTest {
protected:
    void SetUp() override
    {
        DataTest::SetUp();
        ASSERT_TRUE(start_current(false));
        ASSERT_EQ(ds_add_var(ds.get(), ST_DOUBLE, "x", "%9.0g"), 0);
        ASSERT_EQ(ds_add_var(ds.get(), 3, "s", "%9s"), 0);
        ASSERT_EQ(ds_add_obs(ds.get(), 7, 1), 0);
        const double x[] = {1, MV_SYS, 2, 7, 8, 9, 10};
        const char* s[] = {"ab", "a", "B", "", "x", "y", "z"};
        for (uint32_t o = 1; o <= 7; ++o) {
            ds_set_num(ds.get(), 1, o, x[o - 1]);
            ds_set_str(ds.get(), 2, o, s[o - 1]);
        }
        block = std::make_unique<syn_block>();
    }
    void TearDown() override
    {
        by_group_first = by_group_last = 0;
        DataTest::TearDown();
    }
    void by_group(int64_t first, int64_t last)
    {
        by_group_first = first;
        by_group_last = last;
    }
    void range(int64_t first, int64_t last)
    {
        block->in_first = static_cast<int32_t>(first);
        block->in_last = static_cast<int32_t>(last);
    }
    double at(program& p, int64_t obs) { return expr_eval_num(block.get(), p.get(), obs); }

    std::unique_ptr<syn_block> block;
};

TEST_F(ExprData, ObservationNumbersAndSubscriptsInAByGroup)
{
    by_group(1, 3);
    program n, N, x;
    n.postfix("_n");
    N.postfix("_N");
    x.word(OP_VAR).word(1);
    for (int64_t o = 1; o <= 3; ++o) {
        EXPECT_EQ(at(n, o), o);
        EXPECT_EQ(at(N, o), 3);
    }
    EXPECT_TRUE(same_bits(at(x, 2), MV_SYS));

    const struct {
        const char* subscript;
        int64_t obs;
        double want;
    } cases[] = {
        {"0", 2, MV_SYS}, {"4", 2, MV_SYS},   {"-1", 2, MV_SYS}, {"1.9", 3, 1},  {"3", 1, 2},
        {"_n 1 -", 1, MV_SYS}, {"_n 1 -", 3, MV_SYS}, {"_n 1 -", 2, 1}, {"1e300", 1, MV_SYS}, {".", 1, MV_SYS},
    };
    for (const auto& c : cases) {
        program p;
        p.postfix(c.subscript).word(OP_VARSUB).word(1);
        EXPECT_TRUE(same_bits(at(p, c.obs), c.want)) << "x[" << c.subscript << "] at " << c.obs;
    }

    // The next group starts its own numbering.
    by_group(4, 7);
    program first;
    first.num(1).word(OP_VARSUB).word(1);
    EXPECT_EQ(at(first, 6), 7);
    EXPECT_EQ(at(n, 6), 3);
    EXPECT_EQ(at(N, 6), 4);

    // Without a by prefix the group is the whole dataset.
    by_group(0, 0);
    EXPECT_EQ(at(N, 1), 7);
    EXPECT_EQ(at(first, 5), 1);
}

TEST_F(ExprData, StringVariablesAndSubscripts)
{
    program eq;
    eq.word(OP_SVAR).word(2).text("ab").word(OP_SEQ);
    EXPECT_EQ(at(eq, 1), 1);
    EXPECT_EQ(at(eq, 2), 0);

    program sub;
    sub.string_result().postfix("_n 1 -").word(OP_SVARSUB).word(2).text("!").word(OP_SCAT);
    EXPECT_EQ(eval_text(sub, 1), "!");  // s[0] is empty
    EXPECT_EQ(eval_text(sub, 3), "a!");

    program missing;
    missing.word(OP_SVAR).word(2).postfix("mbegin mstr mend");
    EXPECT_EQ(at(missing, 4), 1);
    EXPECT_EQ(at(missing, 5), 0);
}

TEST_F(ExprData, RunningSumsRestartWithTheRange)
{
    program p;
    p.word(OP_VAR).word(1).word(OP_SUM).word(1);
    p.get()->sum_top = 0;
    range(1, 3);
    const double first[] = {1, 1, 3};
    for (int64_t o = 1; o <= 3; ++o) EXPECT_EQ(at(p, o), first[o - 1]) << o;
    range(4, 6);
    const double second[] = {7, 15, 24};
    for (int64_t o = 4; o <= 6; ++o) EXPECT_EQ(at(p, o), second[o - 4]) << o;
}

TEST_F(ExprData, GroupSplitsTheRange)
{
    program two, zero;
    two.postfix("2 group");
    zero.postfix("0 group");
    range(1, 4);
    const double want[] = {1, 1, 2, 2};
    for (int64_t o = 1; o <= 4; ++o) EXPECT_EQ(at(two, o), want[o - 1]) << o;
    EXPECT_TRUE(same_bits(at(zero, 2), MV_SYS));
    range(2, 2);
    EXPECT_EQ(at(zero, 2), 1);
    // An open end of the range is the last observation.
    range(1, 0);
    EXPECT_EQ(at(two, 7), 2);
}

// ---- Matrix evaluation -----------------------------------------------------------------

struct fake_matrices {
    std::vector<std::string> dropped, calls;
};
fake_matrices* fake = nullptr;

class ExprMatrix : public ::testing::Test {
protected:
    void SetUp() override
    {
        fake = &state;
        saved = expr_mat_svc;
        expr_mat_svc.drop_kind = [](const char* name, int kind) {
            fake->dropped.push_back(std::string(name) + "/" + std::to_string(kind));
        };
        expr_mat_svc.rename_temp = [](const char* dest, const char* slot, int) {
            fake->calls.push_back(std::string("rename ") + slot + " " + dest);
            return 0;
        };
        expr_mat_svc.copy = [](const char* dest, const char* slot, int) {
            fake->calls.push_back(std::string("copy ") + slot + " " + dest);
            return 0;
        };
        expr_mat_svc.scalar = [](const char* dest, int a, int b, double x) {
            std::ostringstream s;
            s << "scalar " << dest << " " << a << " " << b << " " << x;
            fake->calls.push_back(s.str());
            return 0;
        };
    }
    void TearDown() override
    {
        expr_mat_svc = saved;
        expr_set_handler(OP_MTRANS, nullptr);
        fake = nullptr;
    }
    fake_matrices state;
    expr_mat_services saved;
    output_capture out;
};

TEST_F(ExprMatrix, AFailureDropsEveryTemporary)
{
    // Transposition making a temporary each time, failing at the third.
    ASSERT_EQ(expr_set_handler(OP_MTRANS, [](expr_machine* m) {
                  expr_temp_new(&m->mat[-1]);
                  if (expr_temp_count == 3) expr_fail(503);
                  return 0;
              }),
              0);
    program p;
    p.matrix_result().text("A").word(OP_TEXT2MAT).word(OP_MTRANS).word(OP_MTRANS).word(OP_MTRANS);
    p.get()->uses_matrices = 1;
    double x;
    EXPECT_EQ(expr_eval_guarded(nullptr, p.get(), "B", 0, &x), 503);
    EXPECT_EQ(state.dropped, (std::vector<std::string>{"11/9", "12/9", "13/9"}));
    EXPECT_EQ(expr_temp_count, 0);
    EXPECT_EQ(expr_workspace, nullptr);
    EXPECT_TRUE(state.calls.empty());
}

TEST_F(ExprMatrix, ResultsReachTheirDestination)
{
    ASSERT_EQ(expr_set_handler(OP_MTRANS, [](expr_machine* m) {
                  expr_temp_new(&m->mat[-1]);
                  return 0;
              }),
              0);
    program t, named;
    t.matrix_result().word(OP_MATNAME).word(t.literal("A")).word(OP_MTRANS);
    named.matrix_result().word(OP_MATNAME).word(named.literal("A"));
    EXPECT_EQ(expr_eval_matrix(nullptr, t.get(), "B", 0), 0);
    EXPECT_EQ(expr_eval_matrix(nullptr, named.get(), "C", 0), 0);
    EXPECT_EQ(state.calls, (std::vector<std::string>{"rename m11 B", "copy mA C"}));

    // A number is stored as a 1 x 1 matrix; a missing one only from version 8.
    state.calls.clear();
    program num;
    num.num(2.5);
    EXPECT_EQ(expr_eval_matrix(nullptr, num.get(), "D", 0), 0);
    program mv;
    mv.num(MV_SYS);
    {
        scoped<int16_t> v7(set_version, 700);
        EXPECT_EQ(expr_eval_matrix(nullptr, mv.get(), "E", 0), 504);
    }
    EXPECT_EQ(expr_eval_matrix(nullptr, mv.get(), "E", 0), 0);
    ASSERT_EQ(state.calls.size(), 2u);
    EXPECT_EQ(state.calls[0], "scalar D 0 1 2.5");
    EXPECT_EQ(state.calls[1].substr(0, 15), "scalar E 0 1 8.");
    EXPECT_NE(out.text().find("matrix has missing values"), std::string::npos);
}

TEST_F(ExprMatrix, MatrixOperationsWithoutTheirLayerFail)
{
    program p;
    p.matrix_result().text("A").word(OP_TEXT2MAT).word(OP_MTRANS);
    double x;
    EXPECT_EQ(expr_eval_guarded(nullptr, p.get(), "B", 0, &x), 501);
    EXPECT_NE(out.text().find("matrix operation not found"), std::string::npos);

    // Met by a numeric entry point, the failure is the run's code.
    program q;
    q.text("A").word(OP_TEXT2MAT).word(OP_MNEG).num(1).word(OP_ADD);
    EXPECT_TRUE(same_bits(expr_eval_num(nullptr, q.get(), 1), MV_SYS));
    EXPECT_EQ(q.get()->rc, 501u);
    // An element reads as . without matrices.
    program el;
    el.num(1).num(1).num(1).num(1).text("A").word(OP_TEXT2MAT).word(OP_MATEL);
    EXPECT_TRUE(same_bits(expr_eval_num(nullptr, el.get(), 1), MV_SYS));
    EXPECT_EQ(el.get()->rc, 0u);
}

}  // namespace
