// The expression compiler: the lexer that copies an expression out of the
// command line, and the parser that compiles the copy by recursive
// splitting at the operator of lowest precedence, checking types on the
// compile-time type stack and resolving names.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "core/errors.h"
#include "core/numparse.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/settings.h"
#include "core/tokenizer.h"
#include "data/dataset.h"
#include "data/vlabels.h"
#include "interp/expr/coef.h"
#include "interp/exec/dispatch.h"
#include "interp/expr/est_results.h"
#include "interp/expr/expr_compiler.h"
#include "interp/hooks.h"
#include "interp/syntax/names.h"
#include "interp/exec/scalars.h"
#include "interp/exec/stack_room.h"
#include "interp/syntax/tsops.h"

namespace {

constexpr const char* OP_CHARS = "|&=><+-*/^:!~#";
constexpr int NAME_MAX_COPY = 209;
constexpr double PI = 3.141592653589793;

struct op_char_table {
    bool is[256] = {};
    constexpr op_char_table()
    {
        for (const char* p = OP_CHARS; *p; ++p) is[static_cast<unsigned char>(*p)] = true;
    }
};
constexpr op_char_table OP_CHAR_TABLE;

// The bytes the lexer copies without a further look when no blank
// precedes them.
struct lex_plain_table {
    bool is[256] = {};
    constexpr lex_plain_table()
    {
        for (int c = 1; c < 256; ++c) is[c] = true;
        for (const char* p = " \t,{}=\"`()[]"; *p; ++p) is[static_cast<unsigned char>(*p)] = false;
    }
};
constexpr lex_plain_table LEX_PLAIN;

bool is_op_char(char c, bool matrix_literal)
{
    if (OP_CHAR_TABLE.is[static_cast<unsigned char>(c)]) return true;
    return matrix_literal && (c == '\\' || c == ',');
}

// Binary operators in the order they are tried: lowest precedence first.
struct binop {
    const char* text;
    int16_t num;
    int16_t str;  // -1: no string form
};
constexpr binop BINOPS[] = {
    {"|", OP_OR, -1},    {"&", OP_AND, -1},   {"==", OP_EQ, OP_SEQ}, {">=", OP_GE, OP_SGE}, {"<=", OP_LE, OP_SLE},
    {"<", OP_LT, OP_SLT}, {">", OP_GT, OP_SGT}, {"!=", OP_NE, OP_SNE}, {"~=", OP_NE, OP_SNE}, {"+", OP_ADD, OP_SCAT},
    {"-", OP_SUB, -1},   {"*", OP_MUL, OP_SREP}, {"/", OP_DIV, -1},
};

bool is_letterish(unsigned char c) { return std::isalpha(c) || c == '_' || c >= 0x80; }

// The end of the string that starts at p (plain or compound quotes), or
// null when it is not closed before e.
const char* string_end(const char* p, const char* e)
{
    if (*p == '"') {
        const void* q = memchr(p + 1, '"', static_cast<size_t>(e - p - 1));
        return q ? static_cast<const char*>(q) + 1 : nullptr;
    }
    int depth = 1;
    for (p += 2; p < e; ++p) {
        if (p[0] == '`' && p + 1 < e && p[1] == '"') {
            ++depth;
            ++p;
        } else if (p[0] == '"' && p + 1 < e && p[1] == '\'') {
            ++p;
            if (--depth == 0) return p + 1;
        }
    }
    return nullptr;
}

bool opens_string(const char* p, const char* e) { return *p == '"' || (*p == '`' && p + 1 < e && p[1] == '"'); }

// Whether a + or - at pos is the sign of an exponent or part of an operand
// rather than an operator.
bool sign_not_operator(const char* b, const char* e, const char* pos)
{
    const char c = pos[-1];
    if (strchr("*-/^#", c)) return true;
    const bool digit_after = pos + 1 == e || std::isdigit(static_cast<unsigned char>(pos[1]));
    if (c == 'd' || c == 'D' || c == 'e' || c == 'E') {
        if (!digit_after) return false;
        // The mantissa before the letter holds a digit: after a lone period
        // (.e+1) the letter is the missing value's, and the sign an operator.
        const char* q = pos - 2;
        bool digit = false;
        while (q >= b && (std::isdigit(static_cast<unsigned char>(*q)) || *q == '.')) {
            if (*q != '.') digit = true;
            --q;
        }
        return digit && !(q >= b && is_letterish(static_cast<unsigned char>(*q)));
    }
    if (c == 'x' || c == 'X') {
        if (!(pos + 1 == e || std::isxdigit(static_cast<unsigned char>(pos[1])))) return false;
        // Read back: hexadecimal digits, a period, a leading 0 or 1.
        const char* q = pos - 2;
        while (q >= b && std::isxdigit(static_cast<unsigned char>(*q))) --q;
        if (q < b || *q != '.') return false;
        --q;
        if (q < b || (*q != '0' && *q != '1')) return false;
        --q;
        return q < b || !(is_letterish(static_cast<unsigned char>(*q)) || std::isdigit(static_cast<unsigned char>(*q)) ||
                          *q == '.');
    }
    return false;
}

// The top-level occurrence of op in [b, e) nearest the end; neither the
// first nor the last character is a split point.
const char* find_op(const char* b, const char* e, const char* op)
{
    const size_t n = strlen(op);
    const bool sign = n == 1 && (op[0] == '+' || op[0] == '-');
    const char* found = nullptr;
    int depth = 0;
    for (const char* p = b; p < e;) {
        if (opens_string(p, e)) {
            const char* q = string_end(p, e);
            if (!q) return found;
            p = q;
            continue;
        }
        const char c = *p;
        if (c == '(' || c == '[') {
            ++depth;
        } else if (c == ')' || c == ']') {
            --depth;
        } else if (depth == 0 && p > b && p < e - 1 && static_cast<size_t>(e - p) >= n && memcmp(p, op, n) == 0) {
            if (!(sign && sign_not_operator(b, e, p))) found = p;
        }
        ++p;
    }
    return found;
}

const char* find_op_quick(const char* b, const char* e, const char* op)
{
    if (e - b < 2 || !memchr(b + 1, op[0], static_cast<size_t>(e - b - 1))) return nullptr;
    return find_op(b, e, op);
}


void mark_matrices() { expr_cs.prog->uses_matrices = 1; }

// A numeric operand on top becomes a matrix.
void to_matrix_if_numeric()
{
    if (expr_top() == EXPR_T_NUM) {
        expr_pop(EXPR_T_NUM);
        expr_emit(OP_TOMAT, -1, EXPR_T_MAT);
    }
}

void type_matrix_op(const binop& op)
{
    if (!expr_cs.matrix_mode) expr_abort_std(509);
    mark_matrices();
    const char c = op.text[0];
    const int rt = expr_top();
    const int lt = expr_cs.types[expr_cs.depth - 2];
    if (c == '-' || c == '+') {
        if (c == '-') {
            if (rt == EXPR_T_MAT) {
                expr_pop(EXPR_T_MAT);
                expr_emit(OP_MNEG, -1, EXPR_T_MAT);
            } else {
                expr_pop(EXPR_T_NUM);
                expr_emit(OP_NEG, -1, EXPR_T_NUM);
            }
        }
        if (rt == EXPR_T_MAT && lt == EXPR_T_NUM) {
            expr_pop(EXPR_T_MAT);
            expr_pop(EXPR_T_NUM);
            expr_emit(OP_MADDSM, -1, EXPR_T_MAT);
        } else {
            to_matrix_if_numeric();
            expr_pop(EXPR_T_MAT);
            expr_pop(EXPR_T_MAT);
            expr_emit(OP_MADD, -1, EXPR_T_MAT);
        }
        return;
    }
    if (c == '*') {
        if (rt == EXPR_T_MAT && lt == EXPR_T_MAT) {
            expr_pop(EXPR_T_MAT);
            expr_pop(EXPR_T_MAT);
            expr_emit(OP_MMUL, -1, EXPR_T_MAT);
        } else {
            expr_pop(rt == EXPR_T_MAT ? EXPR_T_MAT : EXPR_T_NUM);
            expr_pop(rt == EXPR_T_MAT ? EXPR_T_NUM : EXPR_T_MAT);
            expr_emit(OP_MSCALE, -1, EXPR_T_MAT);
        }
        return;
    }
    if (c == '/') {
        expr_pop(EXPR_T_NUM);
        expr_pop(EXPR_T_MAT);
        expr_emit(OP_MDIVS, -1, EXPR_T_MAT);
        return;
    }
    expr_abort_std(109);
}

// Types the operator after both sides are compiled (right side on top).
void type_binop(const binop& op)
{
    const int rt = expr_top();
    const int lt = expr_cs.depth >= 2 ? expr_cs.types[expr_cs.depth - 2] : -1;
    if (rt == EXPR_T_MAT || lt == EXPR_T_MAT) return type_matrix_op(op);
    const bool star = op.text[0] == '*';
    if (rt == EXPR_T_STR && op.str >= 0) {
        if (star) {
            expr_pop(EXPR_T_STR);
            expr_pop(EXPR_T_NUM);
            expr_emit(OP_SREP, -1, EXPR_T_STR);
        } else {
            expr_pop(EXPR_T_STR);
            expr_pop(EXPR_T_STR);
            expr_emit(op.str, -1, op.text[0] == '+' ? EXPR_T_STR : EXPR_T_NUM);
        }
        return;
    }
    if (lt == EXPR_T_STR && rt == EXPR_T_NUM && star) {
        expr_pop(EXPR_T_NUM);
        expr_pop(EXPR_T_STR);
        expr_emit(OP_SREP, -1, EXPR_T_STR);
        return;
    }
    expr_pop(EXPR_T_NUM);
    expr_pop(EXPR_T_NUM);
    expr_emit(op.num, -1, EXPR_T_NUM);
}

bool parse_unary(const char* b, const char* e)
{
    if (*b == '!' || *b == '~') {
        expr_parse(b + 1, e);
        expr_pop(EXPR_T_NUM);
        expr_emit(OP_NOT, -1, EXPR_T_NUM);
        return true;
    }
    if (*b != '-') return false;
    expr_parse(b + 1, e);
    const int t = expr_top();
    if (t == EXPR_T_MAT) {
        if (!expr_cs.matrix_mode) expr_abort_std(509);
        expr_pop(EXPR_T_MAT);
        expr_emit(OP_MNEG, -1, EXPR_T_MAT);
        mark_matrices();
    } else if (t == EXPR_T_STR) {
        expr_abort_std(109);
    } else {
        expr_pop(EXPR_T_NUM);
        expr_emit(OP_NEG, -1, EXPR_T_NUM);
    }
    return true;
}

bool parse_power(const char* b, const char* e)
{
    const char* p = find_op_quick(b, e, "^");
    if (!p) return false;
    expr_parse(b, p);
    expr_parse(p + 1, e);
    expr_pop(EXPR_T_NUM);
    expr_pop(EXPR_T_NUM);
    expr_emit(OP_POW, -1, EXPR_T_NUM);
    return true;
}

// A literal "text":label — the value the label set gives the text.
void value_label_literal(const char* b, const char* e, const std::string& text, const char* label_b)
{
    expr_trace_impure();
    const std::string label(label_b, e);
    const vl_set* set = vl_find(label.c_str());
    const double v = vl_value_of_text(set, text.c_str());
    if (!set || mv_is_missing(v)) {
        out_level_scope level(OUT_TEXT);
        out_ovtx("{p 0 4 2}\n");
        out_ovtx("(value label dereference\n");
        out_ovtx("{bf}");
        out_text(std::string(b, e).c_str());
        out_ovtx("{rm}\n");
        out_ovtx("not found");
        out_ovtx(")\n");
        out_ovtx("{p_end}\n");
    }
    expr_emit_number(v);
}

void parse_string_literal(const char* b, const char* e)
{
    const char* text_b;
    const char* text_e;
    const char* after;
    if (*b == '"') {
        const void* q = memchr(b + 1, '"', static_cast<size_t>(e - b - 1));
        if (!q) {
            out_error("unmatched double quotes\n");
            expr_abort(198);
        }
        text_b = b + 1;
        text_e = static_cast<const char*>(q);
        after = text_e + 1;
    } else {
        const char* end = string_end(b, e);
        if (!end) {
            out_error("unmatched compound double quotes\n");
            expr_abort(198);
        }
        text_b = b + 2;
        text_e = end - 2;
        after = end;
    }
    if (after < e && *after == ':') {
        value_label_literal(b, e, std::string(text_b, text_e), after + 1);
        return;
    }
    expr_emit(OP_TEXT, expr_add_string_n(expr_cs.prog, text_b, text_e - text_b), EXPR_T_STR);
}

// ".", or "." and one lower-case letter: a missing value, whatever
// variables exist.
bool missing_literal(const char* b, const char* e)
{
    return b[0] == '.' && (e - b == 1 || (e - b == 2 && b[1] >= 'a' && b[1] <= 'z'));
}

bool read_number(const char* b, const char* e, double* v)
{
    const std::string s(b, e);
    return syn_str_to_value(s.c_str(), v, 1) == 0;
}

// ---- Names --------------------------------------------------------------------------

// The term parser of the factor-variable layer; without it no name with a
// period is a term (time-series names are read before, parse_ts_name).
int32_t parse_term(expr_term* t, const char* name, int quiet)
{
    if (interp_hooks.expr_term_parse) return interp_hooks.expr_term_parse(t, name, quiet);
    return quiet ? 111 : err_not_found(name);
}

int op_text_index(const char* op, int none)
{
    return op[0] ? expr_add_string(expr_cs.prog, op) : none;
}

// The code of a parsed term.
void emit_term(const expr_term& t, const char* name)
{
    const int32_t count = expr_cs.prog->name_count;
    bool has_op = false;
    for (const expr_term_rec& r : t.rec) {
        if (r.var > count) {
            err_not_found(name);
            expr_abort(111);
        }
        if (r.op[0]) has_op = true;
    }
    if (has_op && !expr_cs.ts_loaded && !expr_cs.constraint) {
        if (const int32_t rc = syn_ts_settings()) expr_abort(rc);
        expr_cs.ts_loaded = true;
    }
    expr_refs* refs = expr_cs.prog->var_refs;
    auto note_var = [refs](int32_t v) {
        if (refs && v > 0 && expr_refs_add(refs, v)) expr_abort_std(909);
    };
    if (t.kind == 0) {
        const expr_term_rec& r = t.rec[8];
        if (!r.op[0] && !t.flag) {
            expr_emit_var(r.var, 0);
            return;
        }
        expr_emit(t.flag ? OP_FVTERM : OP_FVTSTERM, -1, EXPR_T_NONE);
        expr_emit_word(op_text_index(r.op, -2));
        expr_emit_word(r.var);
        note_var(r.var);
    } else if (t.kind == 1) {
        const expr_term_rec& r = t.rec[0];
        expr_emit(OP_FVLEVEL, -1, EXPR_T_NONE);
        expr_emit_word(expr_add_number(expr_cs.prog, static_cast<double>(r.level)));
        expr_emit_word(r.a);
        expr_emit_word(t.flag);
        expr_emit_word(op_text_index(r.op, -2));
        expr_emit_word(r.var);
        note_var(r.var);
    } else {
        expr_emit(OP_FVINTER, -1, EXPR_T_NONE);
        expr_emit_word(t.flag);
        expr_emit_word(t.nlevels);
        for (int i = 0; i < t.nlevels; ++i) {
            const expr_term_rec& r = t.rec[i];
            expr_emit_word(expr_add_number(expr_cs.prog, static_cast<double>(r.level)));
            expr_emit_word(r.a);
            expr_emit_word(r.b);
            expr_emit_word(op_text_index(r.op, -1));
            expr_emit_word(r.var);
            note_var(r.var);
        }
        expr_emit_word(t.nfurther);
        for (int i = 0; i < t.nfurther; ++i) {
            const expr_term_rec& r = t.rec[8 + i];
            expr_emit_word(r.b);
            expr_emit_word(op_text_index(r.op, -1));
            expr_emit_word(r.var);
            note_var(r.var);
        }
    }
    expr_push(EXPR_T_NUM);
}

// Whether variable v of the names compiled against is a string.
bool string_var(int32_t v)
{
    const expr_prog* p = expr_cs.prog;
    return p->names == ds_nam && ds_typ && static_cast<uint32_t>(v) <= ds_K && ds_is_string(ds_typ[v - 1]);
}

// A variable whose operators (before its last period) are all time-series
// ones reads them as a varlist does, with the varlist's parser and record:
// LF.x and D0.x are the plain x, D20D20.x forty differences. False when the
// name is no such name, with *ops_bad set when it is one whose operators
// fail (reported later, if nothing else reads the name).
bool parse_ts_name(const std::string& name, bool* ops_bad)
{
    const size_t dot = name.rfind('.');
    const std::string ops = name.substr(0, dot);
    if (ops.empty() || !strchr("LlFfDdSs", ops[0]) || ops.find_first_not_of("LlFfDdSs0123456789-.") != std::string::npos)
        return false;
    const int32_t v = expr_lookup_var(name.c_str() + dot + 1);
    if (v <= 0) return false;
    syn_tsop rec;
    if (syn_tsop_parse_part(&rec, ops.c_str(), 0)) {
        *ops_bad = true;
        return false;
    }
    if (string_var(v)) expr_abort(syn_ts_string_refused(ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE));
    if (syn_tsop_empty(&rec)) {
        expr_emit_var(v, 0);
        return true;
    }
    expr_term t{};
    t.nfurther = 1;
    snprintf(t.rec[8].op, sizeof t.rec[8].op, "%s", syn_tsop_text(&rec, 1));
    t.rec[8].var = static_cast<int16_t>(v);
    emit_term(t, name.c_str());
    return true;
}

// A name in data mode without a subscript. True when it compiled.
bool parse_varname(const std::string& name, const char* b, const char* e, bool* ambiguous)
{
    int32_t term_rc = 0;
    bool ts_bad = false;
    if (name.find('.') != std::string::npos) {
        expr_trace_impure();
        if (parse_ts_name(name, &ts_bad)) return true;
        expr_term t{};
        term_rc = parse_term(&t, name.c_str(), 1);
        if (term_rc == 0) {
            emit_term(t, name.c_str());
            return true;
        }
    }
    const int32_t v = expr_lookup_var(name.c_str());
    if (v > 0) {
        expr_emit_var(v, 0);
        return true;
    }
    if (v < 0) *ambiguous = true;
    double x;
    if (read_number(b, e, &x)) {
        expr_emit_number(x);
        return true;
    }
    if (ts_bad) {
        const size_t dot = name.rfind('.');
        syn_tsop rec;
        expr_abort(syn_tsop_parse_part(&rec, name.substr(0, dot).c_str(), 1));
    }
    if (term_rc) {
        expr_term t{};
        const int32_t rc = parse_term(&t, name.c_str(), 0);
        expr_abort(rc ? rc : term_rc);
    }
    return false;
}

// _b[...], _coef[...] and _se[...], with an equation named in front:
// [eq]_b[x], [eq]_se[x] and [eq][x] for the coefficient.
void parse_coefficient(const char* b, const char* e)
{
    // A constraint's coefficient is its column alone, which its builder reads.
    if (expr_cs.constraint) expr_trace_impure();
    double value = 0;
    int32_t column = 0;
    bool is_value = true;
    if (const int32_t rc = expr_coef_reference(b, e, &value, &column, &is_value)) expr_abort(rc);
    expr_trace_coef(b, e, value, column);
    if (is_value) {
        expr_emit(OP_COEF, column, EXPR_T_NONE);
        expr_emit_number(expr_cs.constraint ? 0.0 : value);
    } else {
        expr_emit_number(value);
    }
}

bool parse_scalar(const std::string& name)
{
    if (expr_scalar_slot(name.c_str())) return true;
    expr_trace_impure();
    int32_t length = 0;
    if (scalar_exists(name.c_str(), &length)) return false;
    if (length == 0) {
        double v;
        if (scalar_get(name.c_str(), &v, 0)) return false;
        expr_emit_number(v);
        return true;
    }
    strl_gso* value = nullptr;
    if (const int32_t rc = scalar_get_str(name.c_str(), &value, 1)) expr_abort(rc);
    expr_emit(OP_TEXT, expr_add_string_value(expr_cs.prog, value), EXPR_T_STR);
    return true;
}

// ---- Matrix subscripts ---------------------------------------------------------------

// The first ".." at the top level of the range (quotes and brackets
// skipped), or null.
const char* find_range_dots(const char* b, const char* e)
{
    int depth = 0;
    char quote = 0;
    for (const char* p = b; p + 1 < e; ++p) {
        if (quote) {
            if (*p == quote) quote = 0;
            continue;
        }
        if (*p == '"') quote = '"';
        else if (*p == '(' || *p == '[') ++depth;
        else if (*p == ')' || *p == ']') --depth;
        else if (depth == 0 && p[0] == '.' && p[1] == '.') return p;
    }
    return nullptr;
}

void emit_matname(const std::string& mat)
{
    expr_emit(OP_MATNAME, expr_add_string(expr_cs.prog, mat.c_str()), EXPR_T_MAT);
}

// The row (which 1) or column (2) name on top of the stack looked up in mat.
void emit_name_lookup(const std::string& mat, int opcode, int which)
{
    emit_matname(mat);
    expr_pop(EXPR_T_MAT);
    expr_pop(EXPR_T_STR);
    expr_emit(opcode, which, EXPR_T_NUM);
}

// One end of a range: a number, or a string naming one row (which 1) or
// column (2).
void parse_range_end(const std::string& mat, const char* b, const char* e, int which)
{
    if (b >= e) expr_abort_std(198);
    expr_parse(b, e);
    if (expr_top() == EXPR_T_STR) {
        emit_name_lookup(mat, OP_NAMEIDX, which);
    } else if (expr_top() != EXPR_T_NUM) {
        expr_abort_std(109);
    }
}

// One index as the pair (last, first), first on top. True when it is a
// single number.
bool parse_matrix_index(const std::string& mat, const char* b, const char* e, int which)
{
    if (b >= e) expr_abort_std(198);
    if (const char* dots = find_range_dots(b, e)) {
        parse_range_end(mat, dots + 2, e, which);
        parse_range_end(mat, b, dots, which);
        return false;
    }
    expr_parse(b, e);
    if (expr_top() == EXPR_T_STR) {
        emit_name_lookup(mat, OP_NAMERANGE, which);
        expr_push(EXPR_T_NUM);
        return false;
    }
    if (expr_top() != EXPR_T_NUM) expr_abort_std(109);
    expr_emit(OP_DUPIDX, -1, EXPR_T_NUM);
    return true;
}

// M[i,j]: the columns' pair, the rows' pair, the matrix, then an element
// read (two single numbers) or a block (matrix mode only).
void parse_matrix_subscript(const std::string& mat, const char* open, const char* e)
{
    const char* pb[2];
    const char* pe[2];
    if (expr_split_args(open, e, pb, pe, 2) != 2) expr_abort_std(198);
    expr_trace_impure();
    // Two plain numbers naming an element that exists: its value now.
    double i, j, value;
    if (expr_mat_svc.el_checked && !find_range_dots(pb[0], pe[0]) && !find_range_dots(pb[1], pe[1]) &&
        read_number(pb[0], pe[0], &i) && read_number(pb[1], pe[1], &j) &&
        expr_mat_svc.el_checked(("m" + mat).c_str(), i, j, &value) == 0) {
        expr_emit_number(value);
        return;
    }
    expr_modes_guard guard;
    expr_cs.matrix_literal = false;
    expr_cs.names_as_matrices = false;
    const bool col_single = parse_matrix_index(mat, pb[1], pe[1], 2);
    const bool row_single = parse_matrix_index(mat, pb[0], pe[0], 1);
    emit_matname(mat);
    expr_pop(EXPR_T_MAT);
    for (int k = 0; k < 4; ++k) expr_pop(EXPR_T_NUM);
    if (col_single && row_single) {
        expr_emit(OP_MATEL, -1, EXPR_T_NUM);
        return;
    }
    if (!expr_cs.matrix_mode) expr_abort_std(509);
    expr_emit(OP_SUBMAT, -1, EXPR_T_MAT);
    mark_matrices();
}

struct special_name {
    const char* name;
    int16_t opcode;
};
constexpr special_name SPECIAL_NAMES[] = {{"_n", OP_OBSNO}, {"_N", OP_NOBS}, {"_cons", OP_CONS}, {"_rc", OP_RC}};

void parse_name(const char* b, const char* e)
{
    if (*b == '[') return parse_coefficient(b, e);
    const char* ne = b;
    while (ne < e && *ne != '(' && *ne != '[') ++ne;
    if (ne - b > NAME_MAX_COPY) expr_abort_std(198);
    const std::string name(b, ne);
    if (ne < e && *ne == '(') {
        expr_modes_guard guard;
        expr_cs.matrix_literal = false;
        expr_function(name.c_str(), ne, e);
        return;
    }
    for (const special_name& s : SPECIAL_NAMES) {
        if (name == s.name) {
            if (ne < e) expr_abort_std(198);
            expr_emit(s.opcode, -1, EXPR_T_NUM);
            return;
        }
    }
    if (name == "_pi") {
        if (ne < e) expr_abort_std(198);
        expr_emit_number(PI);
        return;
    }
    if (ne < e && (name == "_b" || name == "_coef" || name == "_se")) return parse_coefficient(b, e);

    bool ambiguous = false;
    if (expr_cs.data_mode && ne == e && parse_varname(name, b, e, &ambiguous)) return;

    int nsub = 0;
    if (ne < e) {
        if (expr_match(ne, e) != e - 1) expr_abort_std(198);
        nsub = expr_args(ne, e, false);
    }
    if (nsub == 1 && !(expr_cs.names_as_matrices && !expr_cs.data_mode)) {
        const int32_t v = expr_lookup_var(name.c_str());
        if (v > 0) {
            expr_parse(ne + 1, e - 1);
            expr_pop(EXPR_T_NUM);
            expr_emit_var(v, 1);
            return;
        }
        if (v < 0) ambiguous = true;
    }
    // A name that is no matrix reads as a scalar, whose slot notes that
    // it must stay none (expr_scalar_slot).
    if (nsub == 2) expr_trace_impure();
    if ((nsub == 0 || nsub == 2) && expr_mat_svc.exists && expr_mat_svc.exists(name.c_str())) {
        if (nsub == 0) {
            expr_trace_impure();
            emit_matname(name);
            return;
        }
        return parse_matrix_subscript(name, ne, e);
    }
    if (nsub == 0 && parse_scalar(name)) return;
    if (expr_cs.data_mode && syn_check_name(name.c_str(), 1)) expr_abort(198);
    if (ambiguous) expr_abort(err_ambiguous_abbrev(name.c_str()));
    expr_abort(err_not_found(name.c_str()));
}

}  // namespace

int32_t expr_coef_reference(const char* b, const char* e, double* value, int32_t* column, bool* is_value)
{
    *value = 0;
    *column = 0;
    *is_value = true;
    int32_t eq = -1;
    if (*b == '[') {
        const char* close = expr_match(b, e);
        if (!close) return err_rc(198);
        const std::string eq_text(b + 1, close);
        eq = res_eq_index(eq_text.c_str());
        if (eq < 0) return err_eq_not_found(eq_text.c_str());
        b = close + 1;
        if (b == e) return err_rc(198);
    }
    int what = COEF_VALUE;
    const char* bracket = nullptr;
    auto starts = [&](const char* s) { return static_cast<size_t>(e - b) > strlen(s) && memcmp(b, s, strlen(s)) == 0; };
    if (eq >= 0 && *b == '[') {
        bracket = b;
    } else if (starts("_b[")) {
        bracket = b + 2;
    } else if (starts("_coef[")) {
        bracket = b + 5;
    } else if (starts("_se[")) {
        bracket = b + 3;
        what = COEF_SE;
    } else {
        return err_rc(198);
    }
    if (expr_match(bracket, e) != e - 1) return err_rc(198);
    // Without estimation results every reference is simply not found; with
    // them, the matrices it reads must be there.
    if (est_last_class() != EST_NONE &&
        (!obj_find_plain("_b", OBJ_EST_RESULT) || (what == COEF_SE && !obj_find_plain("VCE", OBJ_EST_RESULT))))
        return err_rc(111);
    *is_value = what == COEF_VALUE;
    return coef_lookup(bracket, e, what, eq, value, column);
}

// ---- Lexing ---------------------------------------------------------------------------

int32_t expr_lex(tok_cursor* cur, std::string& out, int stop_at_bracket, int matrix_literal)
{
    out.clear();
    const bool mlit = matrix_literal != 0;
    const char* p = cur->pos ? cur->pos : "";
    char prev = '+';
    int paren = 0, bracket = 0;
    bool skipped = false;
    for (;;) {
        // A run of bytes that only the checks below a blank, a delimiter,
        // a quote or a bracket could stop goes over whole.
        if (!skipped) {
            const char* run = p;
            while (LEX_PLAIN.is[static_cast<unsigned char>(*p)]) ++p;
            if (p != run) {
                out.append(run, static_cast<size_t>(p - run));
                prev = p[-1];
            }
        }
        const char c = *p;
        if (c == 0) {
            if (paren > 0 || bracket > 0) {
                out_error("too few ')' or ']'\n");
                return 132;
            }
            if (is_op_char(prev, mlit)) return err_rc(198);
            break;
        }
        if (c == ' ' || c == '\t') {
            skipped = true;
            ++p;
            continue;
        }
        if (paren == 0 && bracket == 0) {
            if (c == ',' && !mlit) break;
            if (c == '{' || c == '}') break;
            if (c == '=' && p[1] != '=' && !is_op_char(prev, mlit)) break;
            if (skipped && !is_op_char(c, mlit) && c != '\'' && !is_op_char(prev, mlit)) break;
        }
        skipped = false;
        if (c == '"' || (c == '`' && p[1] == '"')) {
            const char* end = string_end(p, p + strlen(p));
            if (!end) {
                out_error("too few quotes\n");
                return 132;
            }
            out.append(p, end);
            prev = end[-1];
            p = end;
            continue;
        }
        if (c == '(') {
            ++paren;
        } else if (c == '[') {
            ++bracket;
        } else if (c == ')') {
            if (paren == 0) {
                out_error("too many ')' or ']'\n");
                return 132;
            }
            --paren;
        } else if (c == ']') {
            if (bracket == 0) {
                if (stop_at_bracket && paren == 0) break;
                out_error("too many ')' or ']'\n");
                return 132;
            }
            --bracket;
        }
        out += c;
        prev = c;
        ++p;
    }
    cur->pos = p;
    cur->start = nullptr;
    cur->pushed_back = 0;
    cur->redelivered = 0;
    return 0;
}

// ---- Parsing --------------------------------------------------------------------------

const char* expr_match(const char* p, const char* e)
{
    int depth = 0;
    for (const char* q = p; q < e;) {
        if (opens_string(q, e)) {
            const char* end = string_end(q, e);
            if (!end) return nullptr;
            q = end;
            continue;
        }
        if (*q == '(' || *q == '[') {
            ++depth;
        } else if (*q == ')' || *q == ']') {
            if (--depth == 0) return q;
        }
        ++q;
    }
    return nullptr;
}

int expr_split_args(const char* b, const char* e, const char** piece_b, const char** piece_e, int max)
{
    // b is the opener and e - 1 its closer.
    const char* in_b = b + 1;
    const char* in_e = e - 1;
    if (in_b >= in_e) return 0;
    int n = 0;
    int depth = 0;
    const char* start = in_b;
    auto add = [&](const char* pe) {
        if (n < max) {
            piece_b[n] = start;
            piece_e[n] = pe;
        }
        ++n;
    };
    for (const char* q = in_b; q < in_e;) {
        if (opens_string(q, in_e)) {
            const char* end = string_end(q, in_e);
            q = end ? end : in_e;
            continue;
        }
        if (*q == '(' || *q == '[') {
            ++depth;
        } else if (*q == ')' || *q == ']') {
            --depth;
        } else if (*q == ',' && depth == 0) {
            add(q);
            start = q + 1;
        }
        ++q;
    }
    add(in_e);
    return n;
}

int expr_args(const char* b, const char* e, bool compile)
{
    constexpr int MAX_PIECES = 256;
    const char* pb[MAX_PIECES];
    const char* pe[MAX_PIECES];
    const int n = expr_split_args(b, e, pb, pe, MAX_PIECES);
    if (!compile) return n;
    if (n > MAX_PIECES) expr_abort_std(198);
    for (int i = n - 1; i >= 0; --i) {
        if (pb[i] == pe[i]) expr_abort_std(198);
        expr_parse(pb[i], pe[i]);
    }
    return n;
}

int32_t expr_lookup_var(const char* name)
{
    const expr_prog* p = expr_cs.prog;
    // Outside a compilation (a constraint's element looked up on its own)
    // the names are the dataset's that the command sees.
    const char* names = p ? p->names : ds_nam;
    const int32_t count = p ? p->name_count : std::min<int32_t>(cmd_var_mark, static_cast<int32_t>(ds_K));
    if (count <= 0 || !names) {
        // No variable now; a reuse must find none either.
        if (p && expr_cs.trace) expr_trace_lookup(name, 0);
        return 0;
    }
    const int32_t r = syn_var_find_quiet(name, set_varabbrev ? 0 : 1, names, count);
    const int32_t v = r < 0 ? -1 : r >= 1 && r <= count ? r : 0;
    if (p && expr_cs.trace) expr_trace_lookup(name, v);
    return v;
}

void expr_emit_var(int32_t v, int subscripted)
{
    const bool str = string_var(v);
    const int op = subscripted ? (str ? OP_SVARSUB : OP_VARSUB) : (str ? OP_SVAR : OP_VAR);
    expr_emit(op, v, str ? EXPR_T_STR : EXPR_T_NUM);
    if (expr_cs.trace) expr_trace_var(v, str);
    expr_refs* refs = expr_cs.prog->var_refs;
    if (refs && expr_refs_add(refs, v)) expr_abort_std(909);
}

namespace {
// Counts the levels one call of expr_parse opens: itself and each pair of
// parentheses it strips. Past EXPR_MAX_NEST the expression is too long, before
// the recursion (or the rescanning of ever longer ranges) can exhaust the
// stack or the time.
class nest_scope {
public:
    nest_scope() { open(); }
    ~nest_scope() { expr_cs.nest -= opened_; }
    nest_scope(const nest_scope&) = delete;
    nest_scope& operator=(const nest_scope&) = delete;
    void open()
    {
        if (expr_cs.nest >= EXPR_MAX_NEST || stack_nearly_full()) expr_abort_std(130);
        ++expr_cs.nest;
        ++opened_;
    }

private:
    int opened_ = 0;
};
}  // namespace

void expr_parse(const char* b, const char* e)
{
    expr_state& s = expr_cs;
    nest_scope nest;
    // 1. Enclosing pairs.
    bool paren = false;
    while (e - b >= 2 && (*b == '(' || *b == '[') && expr_match(b, e) == e - 1) {
        nest.open();
        if (*b == '(') paren = true;
        ++b;
        --e;
    }
    if (paren && s.matrix_mode && !s.matrix_literal) {
        s.matrix_literal = true;
        expr_parse(b, e);
        s.matrix_literal = false;
        return;
    }
    // 2. Nothing to compile.
    if (b >= e) expr_abort_std(198);
    // 3. Rows and columns of matrix literals.
    if (s.matrix_literal) {
        static constexpr struct {
            const char* text;
            int16_t opcode;
        } joins[] = {{"\\", OP_MROWJOIN}, {",", OP_MCOLJOIN}};
        for (const auto& j : joins) {
            const char* p = find_op_quick(b, e, j.text);
            if (!p) continue;
            expr_parse(b, p);
            to_matrix_if_numeric();
            expr_parse(p + 1, e);
            to_matrix_if_numeric();
            expr_pop(EXPR_T_MAT);
            expr_pop(EXPR_T_MAT);
            expr_emit(j.opcode, -1, EXPR_T_MAT);
            mark_matrices();
            return;
        }
    }
    // 4. Binary operators, lowest precedence first.
    for (const binop& op : BINOPS) {
        const char* p = find_op_quick(b, e, op.text);
        if (!p) continue;
        expr_parse(b, p);
        expr_parse(p + strlen(op.text), e);
        type_binop(op);
        return;
    }
    // 5. Kronecker products.
    if (s.matrix_mode) {
        if (const char* p = find_op_quick(b, e, "#")) {
            expr_parse(b, p);
            expr_parse(p + 1, e);
            expr_pop(EXPR_T_MAT);
            expr_pop(EXPR_T_MAT);
            expr_emit(OP_MKRON, -1, EXPR_T_MAT);
            mark_matrices();
            return;
        }
    }
    // 6. Unary operators and power; their order changed with version 5.
    if (set_version >= 500) {
        if (parse_unary(b, e) || parse_power(b, e)) return;
    } else {
        if (parse_power(b, e) || parse_unary(b, e)) return;
    }
    // 7. Transposition.
    if (s.matrix_mode && e[-1] == '\'' && (e - b < 2 || e[-2] != '"')) {
        expr_parse(b, e - 1);
        if (expr_top() == EXPR_T_MAT) {
            expr_pop(EXPR_T_MAT);
            expr_emit(OP_MTRANS, -1, EXPR_T_MAT);
            mark_matrices();
        }
        return;
    }
    // 8. String literals.
    if (opens_string(b, e)) return parse_string_literal(b, e);
    // 9. Numbers; in data mode a text with an exponent letter and no sign
    // may be a variable (x1e), so names go first; a missing value (.d, .e)
    // is never one.
    bool names_first = false;
    if (s.data_mode && !missing_literal(b, e)) {
        bool letter = false, sign = false;
        for (const char* p = b; p < e; ++p) {
            if (strchr("dDeE", *p)) letter = true;
            if (*p == '+' || *p == '-') sign = true;
        }
        names_first = letter && !sign;
    }
    double v;
    if (!names_first && read_number(b, e, &v)) {
        expr_emit_number(v);
        if (s.trace) expr_trace_number(b, e, expr_cs.prog->code[expr_cs.prog->code_last]);
        return;
    }
    // 10. Names.
    parse_name(b, e);
}

void expr_parse_top(const char* text, int type)
{
    expr_state& s = expr_cs;
    expr_prog* p = s.prog;
    s.depth = s.nstr = s.nmat = 0;
    p->code_last = -1;
    p->sum_top = -1;
    p->uses_matrices = 0;
    p->rc = 0;
    p->zero_on_error = 0;
    s.in_missing = false;
    s.ts_loaded = false;
    s.names_as_matrices = false;
    s.matrix_mode = type == 4 || type == 5;
    s.data_mode = !s.matrix_mode;
    expr_parse(text, text + strlen(text));
    if (s.depth != 1) expr_abort_std(198);
    const int t = s.types[0];
    p->result_kind = t == EXPR_T_NUM ? EXPR_NUMERIC : t == EXPR_T_STR ? EXPR_STRING : EXPR_MATRIX;
    bool ok;
    switch (type) {
    case 0: ok = t == EXPR_T_NUM; break;
    case 1: ok = t == EXPR_T_STR; break;
    case 3: ok = t == EXPR_T_NUM || t == EXPR_T_STR; break;
    case 4: ok = t == EXPR_T_MAT; break;
    case 5: ok = t == EXPR_T_NUM || t == EXPR_T_MAT; break;
    default: ok = true; break;
    }
    if (!ok) expr_abort_std(109);
}
