/*
 * Folds a constant numeric expression to one literal and hands it back on evaluation. expr_compile
 * cuts the expression out of the command line, runs the parser over the copy and stores the value
 * as a single OP_NUM instruction, which expr_eval_num later reads from num_pool. The parser's
 * methods call each other from the loosest operator to the tightest: sum, product, unary, power,
 * primary. They share the position p and the error code rc, which the caller must check before
 * using the value.
 */
#include "interp/expr.h"

#include <cmath>
#include <cstring>
#include <string>

#include "core/errors.h"
#include "core/missing.h"
#include "core/numparse.h"
#include "core/output.h"
#include "core/tokenizer.h"

namespace {

// A small recursive-descent evaluator over the expression text; errors set rc.
struct parser {
    const char* p;
    int32_t rc = 0;

    void blanks()
    {
        while (*p == ' ') ++p;
    }
    double fail(int32_t code)
    {
        // The first error is kept, since parsing goes on after a failure and may fail again.
        if (!rc) rc = code;
        return MV_SYS;
    }
    double primary()
    {
        blanks();
        if (*p == '(') {
            ++p;
            double v = sum();
            blanks();
            if (*p != ')') return fail(132);
            ++p;
            return v;
        }
        const char* start = p;
        // A point with no digit after it is a missing value, alone or with one letter as in ".a";
        // ".5" goes to the number scan.
        if (*p == '.' && !(p[1] >= '0' && p[1] <= '9')) {
            ++p;
            if (*p >= 'a' && *p <= 'z') ++p;
        } else {
            // The scan takes more than valid numbers and leaves the verdict to syn_str_to_num. A
            // sign belongs to the token only right after e or x: "1e-3" is one token, "1-3" stops
            // at 1.
            while ((*p >= '0' && *p <= '9') || *p == '.' || *p == 'x' || *p == 'X' ||
                   (*p >= 'a' && *p <= 'f') || (*p >= 'A' && *p <= 'F') ||
                   ((*p == '+' || *p == '-') && p > start && (p[-1] == 'e' || p[-1] == 'E' || p[-1] == 'x' || p[-1] == 'X')))
                ++p;
        }
        std::string tok(start, static_cast<size_t>(p - start));
        double v;
        if (tok.empty() || syn_str_to_num(tok.c_str(), &v, 1)) return fail(198);
        return v;
    }
    double power()
    {
        double base = primary();
        blanks();
        if (*p == '^') {
            ++p;
            // Reading the exponent with unary allows 2^-1 and groups to the right: 2^3^2 is 2^9,
            // or 512. As unary calls power, -2^2 is -4.
            double e = unary();
            if (mv_is_missing(base) || mv_is_missing(e)) return MV_SYS;
            double r = std::pow(base, e);
            return std::isfinite(r) && std::fabs(r) < MV_SYS ? r : MV_SYS;
        }
        return base;
    }
    double unary()
    {
        blanks();
        if (*p == '-') {
            ++p;
            double v = unary();
            return mv_is_missing(v) ? MV_SYS : -v;
        }
        if (*p == '+') {
            ++p;
            return unary();
        }
        return power();
    }
    double product()
    {
        double v = unary();
        for (;;) {
            blanks();
            char op = *p;
            if (op != '*' && op != '/') return v;
            ++p;
            double w = unary();
            if (mv_is_missing(v) || mv_is_missing(w) || (op == '/' && w == 0)) v = MV_SYS;
            else v = op == '*' ? v * w : v / w;
            // Written as a negated test so that NaN is caught along with results too large to
            // store.
            if (!(std::fabs(v) < MV_SYS)) v = MV_SYS;
        }
    }
    double sum()
    {
        double v = product();
        for (;;) {
            blanks();
            char op = *p;
            if (op != '+' && op != '-') return v;
            ++p;
            double w = product();
            if (mv_is_missing(v) || mv_is_missing(w)) v = MV_SYS;
            else v = op == '+' ? v + w : v - w;
            if (!(std::fabs(v) < MV_SYS)) v = MV_SYS;
        }
    }
};

}  // namespace

void expr_prog_clear(expr_prog* p)
{
    p->num_count = 0;
    p->str_count = 0;
    for (double& r : p->sum_regs) r = 0.0;
}

// Until the expression compiler arrives, a constant expression is folded
// when it is compiled and stored as one numeric literal.
int32_t expr_compile(tok_cursor* cur, expr_prog* prog, int /*type*/, int /*stop_at_bracket*/, int scan_only,
                     const char* /*names*/, int32_t /*name_count*/)
{
    expr_prog_clear(prog);
    const char* start = tok_skip_blanks(cur);
    const char* q = start;
    int depth = 0;
    // A comma inside parentheses does not end the expression. The cursor is left on the ending
    // comma or null.
    while (*q && !(depth == 0 && *q == ',')) {
        if (*q == '(') ++depth;
        else if (*q == ')') --depth;
        ++q;
    }
    std::string text(start, static_cast<size_t>(q - start));
    while (!text.empty() && text.back() == ' ') text.pop_back();
    prog->text_begin = start;
    prog->text_end = start + text.size();
    cur->pos = q;
    cur->start = nullptr;
    cur->pushed_back = 0;
    if (scan_only) return 0;
    // Marks the program as empty, so that expr_eval_num gives missing if the compilation fails
    // below.
    prog->code_last = -1;
    if (text.empty()) return err_rc(198);
    parser ps{text.c_str()};
    double v = ps.sum();
    ps.blanks();
    // For "(1+2))" the parser stops at the second ")", which gets its own message; other leftover
    // text, as in "1 2", is a plain 198.
    if (ps.rc == 0 && *ps.p == ')') {
        out_error("too many ')' or ']'\n");
        return 132;
    }
    if (ps.rc == 0 && *ps.p) ps.rc = 198;
    if (ps.rc == 132) {
        out_error("too few ')' or ']'\n");
        return 132;
    }
    if (ps.rc) return err_rc(ps.rc);
    prog->num_pool[0] = v;
    prog->num_count = 1;
    prog->code[0] = OP_NUM;
    prog->code[1] = 0;
    prog->code_last = 1;
    prog->result_kind = EXPR_NUMERIC;
    prog->rc = 0;
    return 0;
}

double expr_eval_num(const syn_block* /*b*/, expr_prog* prog, int64_t /*obs*/)
{
    if (prog->code_last >= 1 && prog->code[0] == OP_NUM) return prog->num_pool[prog->code[1]];
    return MV_SYS;
}
