/*
 * Turns factor-variable and operator elements in expressions into term records, evaluates them
 * observation by observation, and writes them back as text to find them in a coefficient stripe.
 * The parser fills an expr_term whose slots 0 to 7 hold factor members and whose slots from 8 on
 * hold continuous ones; the text writer reads the same layout. The three handlers work on the
 * compiled program: they take their operands in a fixed order and push one number.
 * fv_termref_install connects parser and handlers to the interpreter, so it has to run before such
 * elements are compiled. A separate routine prepares the context for building constraints from the
 * last estimates.
 */
#include "matrix/fv/fv_termref.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/missing.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "interp/expr/expr.h"
#include "interp/expr/expr_compiler.h"
#include "interp/expr/expr_eval.h"
#include "interp/expr/expr_opcodes.h"
#include "interp/expr/expr_strings.h"
#include "interp/hooks.h"
#include "interp/syntax/tsops.h"
#include "core/results.h"
#include "core/mem_alloc.h"
#include "interp/expr/est_results.h"
#include "matrix/matrix.h"
#include "matrix/stripes/stripes.h"

namespace fvl {

namespace {

// A member's variable: 0 and the report of the whole element (unless
// quiet) when it is not one.
int32_t member_var(const char* name, const char* element, int quiet, int32_t* rc)
{
    // Variable numbers start at 1, so any result that is not positive means there is no such
    // variable, and 0 can serve as the failure value.
    const int32_t v = expr_lookup_var(name);
    if (v > 0) return v;
    *rc = quiet ? 111 : err_not_found(element);
    return 0;
}

// The operator text of a member without its factor and continuous marks
// (the level, b, i, c, o): what is left is a time-series operator.
bool ts_part(const char* op, char* out)
{
    std::strcpy(out, "");
    // No operator is a valid case: the result is true with an empty text.
    if (!op[0]) return true;
    char ts[20];
    if (syn_tsop_check(op, ts) != 0) return false;
    std::strcpy(out, ts);
    return true;
}

// The value of a member at an observation, with its operator applied.
double member_value(const expr_prog* prog, int16_t op_index, int16_t var, int64_t obs)
{
    // The number was fixed when the expression was compiled, so it is checked against the current
    // number of variables at each evaluation; one out of range gives missing.
    if (var < 1 || static_cast<uint32_t>(var) > ds_K) return MV_SYS;
    // A negative index means the member has no operator, and the stored value is read directly.
    // Otherwise the index picks the operator's text from the program's string pool, which is
    // parsed again at each call.
    if (op_index < 0) return ds_get_num(ds_current, static_cast<uint32_t>(var), static_cast<uint32_t>(obs));
    syn_tsop rec;
    if (syn_tsop_parse(&rec, expr_str_view(prog->str_pool[op_index]).p)) return MV_SYS;
    return syn_tsop_value(&rec, var, obs);
}

// Operands: operator index, variable. Extended missing values also compare >= MV_SYS, and all of
// them come out as MV_SYS.
int32_t term_handler(expr_machine* m)
{
    const int16_t op = expr_operand(m);
    const int16_t var = expr_operand(m);
    // The term flag marks an omitted element: 0 where the value is known.
    const double x = member_value(m->prog, op, var, m->obs);
    *m->num++ = x >= MV_SYS ? MV_SYS : 0.0;
    return 0;
}

// Operands: index of the level in the number pool, base mark, omitted mark, operator index,
// variable. Each read moves on to the next operand, so the order of these lines must match what
// was compiled.
int32_t level_handler(expr_machine* m)
{
    const double level = m->prog->num_pool[expr_operand(m)];
    const int16_t base = expr_operand(m);
    const int16_t omitted = expr_operand(m);
    const int16_t op = expr_operand(m);
    const int16_t var = expr_operand(m);
    const double x = member_value(m->prog, op, var, m->obs);
    double r;
    // Missing is tested before the marks, so 2b.x is missing, not 0, where x is missing. For an
    // unmarked 2.x, x = 2 gives 1 and x = 3 gives 0.
    if (x >= MV_SYS) r = MV_SYS;
    else if (omitted || base) r = 0;
    else r = x == level ? 1.0 : 0.0;
    *m->num++ = r;
    return 0;
}

// Operands: omitted mark, number of factor members, five operands for each of them, number of
// continuous members, three for each of those. With 1.a#c.z, a = 1 and z = 5 give 5, a = 2 gives
// 0, and a missing z gives missing whatever a is.
int32_t inter_handler(expr_machine* m)
{
    const int16_t omitted = expr_operand(m);
    double r = omitted ? 0.0 : 1.0;
    bool missing = false;
    const int16_t n = expr_operand(m);
    for (int i = 0; i < n; ++i) {
        const double level = m->prog->num_pool[expr_operand(m)];
        // Read although unused: skipping it would shift all the operands after it.
        expr_operand(m);  // base mark: not consulted
        expr_operand(m);  // omitted mark
        const int16_t op = expr_operand(m);
        const int16_t var = expr_operand(m);
        const double x = member_value(m->prog, op, var, m->obs);
        // The loop goes on after a mismatch, since the remaining operands must still be consumed
        // and a later missing value overrides the 0. The value is truncated first, so 2.5 counts
        // as level 2.
        if (x >= MV_SYS) missing = true;
        else if (std::trunc(x) != level) r = 0;
    }
    const int16_t k = expr_operand(m);
    double cont[MS_MEMBERS];
    for (int i = 0; i < k; ++i) {
        expr_operand(m);  // omitted mark
        const int16_t op = expr_operand(m);
        const int16_t var = expr_operand(m);
        const double x = member_value(m->prog, op, var, m->obs);
        if (x >= MV_SYS) missing = true;
        // Operands beyond MS_MEMBERS are still read, but their values are not stored, and the
        // product below has the same bound.
        if (i < MS_MEMBERS) cont[i] = x;
    }
    if (!missing)
        for (int i = 0; i < k && i < MS_MEMBERS && r != 0; ++i) r *= cont[i];
    *m->num++ = missing || r >= MV_SYS ? MV_SYS : r;
    return 0;
}

}  // namespace

// Sets kind 0 for a plain name with operators, 1 for a single factor level and 3 for an
// interaction. So L.x becomes kind 0, 2.x kind 1, and 1.a#c.z kind 3 with nlevels 1 and nfurther
// 1.
int32_t fv_termref_parse(expr_term* t, const char* name, int quiet)
{
    ms_spec spec;
    if (ms_parse_spec(nullptr, &spec, name, MS_SYNTAX_LEVEL, 1, 2, 1) != 0) {
        if (!quiet) return err_not_found(name);
        return 111;
    }
    *t = expr_term{};
    int32_t rc = 0;
    if (spec.type == 0) {
        // A name with operators: time-series (L.x) or omitted (o.x).
        if (spec.n_var < 1) return quiet ? 111 : err_not_found(name);
        // A plain variable uses the first continuous slot, where fv_termref_text looks for it;
        // slot 0 belongs to factor members.
        expr_term_rec& r = t->rec[8];
        if (!ts_part(spec.var[0].op, r.op)) return quiet ? 111 : err_not_found(name);
        r.var = static_cast<int16_t>(member_var(spec.var[0].name, name, quiet, &rc));
        if (rc) return rc;
        t->kind = 0;
        t->nfurther = 1;
        t->flag = spec.omitted || spec.v_omit[0];
        return 0;
    }
    if (spec.type != 2 && spec.type != 4) return quiet ? 111 : err_not_found(name);
    // Each half of the record array has eight slots; a ninth factor would run into the continuous
    // members.
    if (spec.n_factor < 1 || spec.n_factor > 8 || spec.n_var > 8) return quiet ? 111 : err_not_found(name);
    for (int i = 0; i < spec.n_factor; ++i) {
        expr_term_rec& r = t->rec[i];
        if (!ts_part(spec.factor[i].op, r.op)) return quiet ? 111 : err_not_found(name);
        r.var = static_cast<int16_t>(member_var(spec.factor[i].name, name, quiet, &rc));
        if (rc) return rc;
        r.level = spec.factor[i].level;
        // b marks the base; bn (no base) does not.
        r.a = spec.base[i] == 1;
        r.b = spec.f_omit[i];
    }
    for (int i = 0; i < spec.n_var; ++i) {
        expr_term_rec& r = t->rec[8 + i];
        if (!ts_part(spec.var[i].op, r.op)) return quiet ? 111 : err_not_found(name);
        r.var = static_cast<int16_t>(member_var(spec.var[i].name, name, quiet, &rc));
        if (rc) return rc;
        r.b = spec.v_omit[i];
    }
    t->flag = spec.omitted;
    // Checked after both loops because an interaction also comes through here: one factor with a
    // continuous member, as in 1.a#c.z, must go on to kind 3.
    if (spec.n_factor == 1 && spec.n_var == 0) {
        t->kind = 1;
        t->nlevels = 1;
        // The level term's flag byte is its omitted mark.
        t->flag = spec.omitted || spec.f_omit[0];
        return 0;
    }
    t->kind = 3;
    t->nlevels = spec.n_factor;
    t->nfurther = spec.n_var;
    return 0;
}

namespace {

// Slots are 129 bytes and numbers start at 1, so variable 3 begins at 258. Only the dataset branch
// checks the range; with a names table the caller must supply a valid number.
const char* var_name_of(int16_t var, const char* names)
{
    if (names) return names + static_cast<size_t>(var - 1) * 129;
    if (var < 1 || static_cast<uint32_t>(var) > ds_K) return "";
    return ds_nam + static_cast<size_t>(var - 1) * DS_NAME_SIZE;
}

// A factor member: level, b (base) or else o (omitted), operator, ".",
// name.
std::string factor_text(const expr_term_rec& r, const char* names)
{
    // Level 2 with the base mark and operator L on x gives "2bL.x". When both marks are set, b is
    // written and o is not.
    std::string t = std::to_string(r.level);
    if (r.a) t += 'b';
    else if (r.b) t += 'o';
    return t + r.op + "." + var_name_of(r.var, names);
}

// A continuous member: c inside an interaction, o when omitted, the
// operator and, after any of them, a period; then the name.
std::string var_text(const expr_term_rec& r, bool in_inter, bool omitted, const char* names)
{
    std::string t = in_inter ? "c" : "";
    if (omitted) t += 'o';
    t += r.op;
    // The period appears only after a prefix: x alone stays "x", while an omitted member of an
    // interaction becomes "co.x".
    if (!t.empty()) t += '.';
    return t + var_name_of(r.var, names);
}

}  // namespace

int32_t fv_termref_text(const expr_term* t, const char* names, char* buf, size_t size)
{
    std::string text;
    if (t->kind == 0) {
        text = var_text(t->rec[8], false, t->flag != 0, names);
    } else if (t->kind == 1) {
        text = factor_text(t->rec[0], names);
    } else if (t->kind == 3) {
        for (int i = 0; i < t->nlevels && i < 8; ++i) text += (i ? "#" : "") + factor_text(t->rec[i], names);
        // The "#" needs no test for a first piece, because the parser gives kind 3 at least one
        // factor.
        for (int i = 0; i < t->nfurther && i < 8; ++i) text += "#" + var_text(t->rec[8 + i], true, t->rec[8 + i].b != 0, names);
    }
    if (size == 0) return 1000;
    std::snprintf(buf, size, "%s", text.c_str());
    // A text of size - 1 characters just fits with its NUL. A longer one is cut in buf and
    // reported as 1000.
    return text.size() < size ? 0 : 1000;
}

int32_t fv_termref_find(const expr_term* t, const ms_stripe* s, const char* eq, const char* names)
{
    std::vector<char> buf(static_cast<size_t>(macrolen > 0 ? macrolen : 1) + 1);
    // Counts the colon: for equation "mpg" it is 4, and the element's text starts at buf[4].
    const size_t pre = eq && *eq ? std::strlen(eq) + 1 : 0;
    if (pre >= buf.size()) return -1;
    if (pre) std::snprintf(buf.data(), buf.size(), "%s:", eq);
    if (fv_termref_text(t, names, buf.data() + pre, buf.size() - pre)) {
        err_rc(950);
        return -1;
    }
    int32_t index = -1;
    if (ms_find_elem(nullptr, s, -1, buf.data(), 2, 1, &index) != 0 || index < 0) {
        // The message names the element without its equation prefix.
        err_regressor_not_found(buf.data() + pre);
        return -1;
    }
    return index;
}

// Fills the context from the last estimates: their class, their column stripe and its length,
// which is 0 when there is no stripe.
int32_t ms_makecns_init(ms_cns_ctx* ctx)
{
    *ctx = ms_cns_ctx{};
    // Three letters and the NUL fill matrix[4] exactly.
    std::snprintf(ctx->matrix, sizeof ctx->matrix, "Cns");
    ctx->est_class = est_last_class();
    ctx->cns_kind = 7;
    ctx->active = 1;
    ctx->colnames = ms_find("colnames", RES_K_EST_STRIPE);
    ctx->k = ctx->colnames ? ms_count(ctx->colnames) : 0;
    // The current kind is global state, switched to the estimation results just for the lookup of
    // _b. It is put back before the test below, so the 301 return leaves it unchanged too.
    const int32_t saved = mat_cur_kind;
    mat_cur_kind = RES_K_EST;
    mat_handle b{};
    mat_lookup("_b", &b);
    mat_cur_kind = saved;
    if (!ctx->colnames || !b.data) return err_rc(301);
    return 0;
}

void fv_termref_install()
{
    interp_hooks.expr_term_parse = fv_termref_parse;
    expr_set_handler(OP_FVTERM, term_handler);
    expr_set_handler(OP_FVLEVEL, level_handler);
    expr_set_handler(OP_FVINTER, inter_handler);
}

}  // namespace fvl
