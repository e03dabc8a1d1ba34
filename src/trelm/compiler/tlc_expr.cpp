/*
 * Compiles an expression into postfix code by splitting its tokens recursively. tlc_collect copies
 * the tokens up to the terminator into an array and checks the brackets; tlc_compile_array then
 * has tlc_compile_range split the array at its loosest operator, compile both sides and emit the
 * operator after them. A range with no binary operator left goes to compile_unary_or_literal, and
 * from there perhaps to tlc_compile_primary. Alongside runs type_stack, which is global and
 * cleared for each array: a compiled range leaves one type on it, and a binary operator replaces
 * its operands' types by its result's or throws.
 */
#include "trelm/compiler/tlc_expr.h"
#include "trelm/compiler/tlc_class.h"

#include <cstdio>
#include <cmath>
#include <cstring>

#include "core/events.h"
#include "core/missing.h"
#include "core/output.h"
#include "trelm/compiler/tlc_emit.h"
#include "trelm/compiler/tlc_lexer.h"
#include "trelm/vm/tlv_opcodes.h"
#include "trelm/compiler/tlc_types.h"
#include "trelm/compiler/tlc_builtin_names.h"
#include "trelm/compiler/tlc_names.h"

namespace {

enum type_rule : uint8_t { R_ASSIGN, R_COND, R_JOIN, R_RANGE, R_LOGICAL, R_EQUALITY, R_ORDER, R_PLUS, R_MINUS, R_TIMES, R_DIVIDE };

// One binary operator: the token to look for, the opcode to emit, the type check and the text for
// messages. "=" and "?" have opcode 0 because tlc_compile_range handles them itself. Related
// operators are ordered too: "*" comes before "/", so a / b * c becomes (a / b) * c, and a * b / c
// becomes a * (b / c).
struct tlc_operator_rec {
    int32_t code;
    int32_t opcode;
    type_rule rule;
    const char* name;
};

// Lowest precedence first; the first row that splits a range wins.
constexpr tlc_operator_rec operators[] = {
    {'=', 0, R_ASSIGN, "="},
    {'?', 0, R_COND, "?"},
    {'\\', TL_OP_VJOIN, R_JOIN, "\\"},
    {TLC_T_COLCOL, TL_OP_RANGE_COL, R_RANGE, "::"},
    {',', TL_OP_HJOIN, R_JOIN, ","},
    {TLC_T_DOTDOT, TL_OP_RANGE_ROW, R_RANGE, ".."},
    {TLC_T_COR, TL_OP_EW_OR, R_LOGICAL, ":|"},
    {'|', TL_OP_OR, R_LOGICAL, "|"},
    {TLC_T_CAND, TL_OP_EW_AND, R_LOGICAL, ":&"},
    {'&', TL_OP_AND, R_LOGICAL, "&"},
    {TLC_T_CEQ, TL_OP_EW_EQ, R_EQUALITY, ":=="},
    {TLC_T_EQEQ, TL_OP_EQ, R_EQUALITY, "=="},
    {TLC_T_CGE, TL_OP_EW_GE, R_ORDER, ":>="},
    {TLC_T_GE, TL_OP_GE, R_ORDER, ">="},
    {TLC_T_CLE, TL_OP_EW_LE, R_ORDER, ":<="},
    {TLC_T_LE, TL_OP_LE, R_ORDER, "<="},
    {TLC_T_CLT, TL_OP_EW_LT, R_ORDER, ":<"},
    {'<', TL_OP_LT, R_ORDER, "<"},
    {TLC_T_CGT, TL_OP_EW_GT, R_ORDER, ":>"},
    {'>', TL_OP_GT, R_ORDER, ">"},
    {TLC_T_CNE, TL_OP_EW_NE, R_EQUALITY, ":!="},
    {TLC_T_NE, TL_OP_NE, R_EQUALITY, "!="},
    {TLC_T_CADD, TL_OP_EW_ADD, R_PLUS, ":+"},
    {'+', TL_OP_ADD, R_PLUS, "+"},
    {TLC_T_CSUB, TL_OP_EW_SUB, R_MINUS, ":-"},
    {'-', TL_OP_SUB, R_MINUS, "-"},
    {TLC_T_CMUL, TL_OP_EW_MUL, R_TIMES, ":*"},
    {'*', TL_OP_MUL, R_TIMES, "*"},
    {'#', TL_OP_KRON, R_DIVIDE, "#"},
    {TLC_T_CDIV, TL_OP_EW_DIV, R_DIVIDE, ":/"},
    {'/', TL_OP_DIV, R_DIVIDE, "/"},
};

std::vector<int32_t> type_stack;


int32_t closer_of(int32_t opener) { return opener == '(' ? ')' : opener == '[' ? ']' : TLC_T_RBAR; }

const char* closer_text(int32_t c) { return c == ')' ? ")" : c == ']' ? "]" : "|]"; }

// An operator after which a line break continues the expression.
bool continues_line(int32_t c)
{
    switch (c) {
    case '|': case TLC_T_EQEQ: case TLC_T_NE: case TLC_T_LE: case TLC_T_GE: case TLC_T_CEQ: case TLC_T_CGT: case TLC_T_CGE:
    case TLC_T_CLT: case TLC_T_CLE: case TLC_T_CNE: case TLC_T_CDIV: case TLC_T_CMUL: case TLC_T_CADD: case TLC_T_CSUB:
    case TLC_T_COR: case TLC_T_CAND: case '&': case '*': case '+': case ',': case '-': case '/': case ':':
    case '<': case '=': case '>': case '?': case '@': case '\\': case '^': return true;
    default: return false;
    }
}

// A keyword that may stand in an expression.
bool keyword_allowed(int32_t c)
{
    return c == TLC_KW_VOID || c == TLC_KW_CLASS || c == TLC_KW_POINTER || c == TLC_KW_NULL || c == TLC_KW_VOIDVAL || c == TLC_SUPER;
}

// After one of these, "&", "*" and "-" are unary.
bool makes_unary(int32_t c)
{
    // Operators tried earlier need no entry, since the range is split at them first: in a == -b
    // the minus is by then the first token of its own range, which tlc_find_operator never tests.
    switch (c) {
    case '!': case '&': case '*': case '+': case '-': case '/': case '@': case '^':
    case TLC_T_CDIV: case TLC_T_CMUL: case TLC_T_CADD: case TLC_T_CSUB: case TLC_T_CAND: case TLC_T_CPOW: return true;
    default: return false;
    }
}

bool is_number(int32_t c) { return c == TLC_NUMBER || c == TLC_IMAGINARY; }

void expr_poll_break()
{
    if (poll_counter > 4) util_poll_events();
    if (break_flag) tlc_break_abort();
}

// Binary operators do not work out the organisation of their result, so even scalar plus scalar is
// typed as a matrix.
int32_t scratch_type(int eltype) { return tlc_simple_type(eltype, TL_O_MATRIX); }

bool any_of(int e, std::initializer_list<int> set)
{
    for (int s : set)
        if (e == s) return true;
    return false;
}

using namespace tlc_el;

bool numeric_like(int e) { return any_of(e, {T, RL, C, N}); }

// The result type of a binary operator, or a type error.
int32_t apply_rule(const tlc_operator_rec& op, int32_t lt, int32_t rt)
{
    const int L = tlc_eltype_of(lt), R = tlc_eltype_of(rt);
    switch (op.rule) {
    case R_JOIN: {
        if (L == T && R == T) return scratch_type(T);
        if (any_of(L, {T, S}) && any_of(R, {T, S})) return scratch_type(S);
        if ((L == ST || L == CL) && L == R) {
            const char* ln = tl_type_name(tlc_types, lt);
            const char* rn = tl_type_name(tlc_types, rt);
            if (ln && rn && std::strcmp(ln, rn) == 0) return tl_type_add(tlc_types, L, ln, TL_O_MATRIX, 0);
            tlc_type_expected_error(op.name, lt, R);
        }
        // S paired with S or T has returned by now, so an S here meets something it cannot join.
        // The comparison with P takes in the element types numbered above it, so their numbering
        // matters.
        if (L == S || L >= P || R == S || R >= P) {
            if (any_of(L, {T, P}) && any_of(R, {T, P})) return tl_type_pointer_default(tlc_types, TL_O_MATRIX, 0);
            tlc_type_expected_error(op.name, lt, R);
        }
        if (L == RL && R == RL) return scratch_type(RL);
        if (!numeric_like(L) || !numeric_like(R)) tlc_type_expected_error(op.name, lt, R);
        return scratch_type(L == C || R == C ? C : N);
    }
    case R_RANGE:
        if (any_of(L, {T, RL, N}) && any_of(R, {T, RL, N})) return scratch_type(RL);
        break;
    case R_LOGICAL:
        if (any_of(L, {T, RL, N, P}) && any_of(R, {T, RL, N, P})) return scratch_type(RL);
        break;
    case R_EQUALITY: return scratch_type(RL);
    case R_ORDER:
        if ((any_of(L, {T, S}) && any_of(R, {T, S})) || (numeric_like(L) && numeric_like(R)))
            return scratch_type(RL);
        break;
    case R_PLUS:
        if (L == T && R == T) return scratch_type(T);
        if (any_of(L, {T, S}) && any_of(R, {T, S})) return scratch_type(S);
        [[fallthrough]];
    case R_MINUS:
        if (L == T && R == T) return scratch_type(T);
        if (numeric_like(L) && numeric_like(R))
            return scratch_type(L == RL && R == RL ? RL : (L == C || R == C) ? C : N);
        break;
    case R_TIMES:
        if (L == T || R == T) {
            int other = L == T ? R : L;
            // T times a number stays T and is not narrowed to N, because S times a number is also
            // allowed and gives S.
            if (numeric_like(other)) return scratch_type(T);
            if (other == S) return scratch_type(S);
            break;
        }
        if ((L == S && any_of(R, {RL, N})) || (R == S && any_of(L, {RL, N}))) return scratch_type(S);
        if (any_of(L, {RL, C, N}) && any_of(R, {RL, C, N}))
            return scratch_type(L == R ? L : (L == C || R == C) ? C : N);
        break;
    case R_DIVIDE:
        if (numeric_like(L) && numeric_like(R)) return scratch_type((L == C || R == C) ? C : L == RL ? RL : N);
        break;
    default: break;
    }
    // A break out of the switch means that no rule allowed the pair; this call throws, so no
    // return follows.
    tlc_type_pair_error(op.name, lt, rt);
}

void emit_literal(int opcode, double value)
{
    tlc_emit(opcode);
    // The operand is for now the literal's index; the mark has to come directly before it, so that
    // tlc_resolve_literal can find the word and put the literal's position there.
    tlc_mark(TLC_MARK_REAL);
    tlc_emit(tlc_add_real_literal(value));
}

// c ? a : b
void compile_conditional(tlc_token_array& a, int32_t from, int32_t q, int32_t to)
{
    tlc_compile_range(a, from, q);
    int32_t ct = tlc_type_pop();
    if (!any_of(tlc_eltype_of(ct), {T, RL, N, P})) {
        out_level_scope level(OUT_ERROR);
        out_ovtx("{p}\n");
        out_ovtx("type mismatch:\n");
        out_ovtx(tlc_type_name(ct).c_str());
        out_ovtx("\n? ... : ... not allowed\n");
        out_ovtx("{p_end}\n");
        throw tlc_compile_failure{};
    }
    // The code runs: condition, JF to b, a, JMP past b, b. If JF is word 10, its operand is word
    // 11; with a in words 12 and 13, JMP is word 14 and its operand word 15. Word 11 then gets 16,
    // where b starts, and with b in words 16 and 17, word 15 gets 18.
    tlc_emit(TL_OP_JF);
    tlc_mark(TLC_MARK_JUMP);
    const int32_t branch = tlc_code_length();
    tlc_emit(0);
    int32_t colon = tlc_find_operator(a, q, to, ':');
    if (colon < 0) tlc_fail("? :  matching ':' not found\n");
    tlc_compile_range(a, q + 1, colon);
    const int32_t at = tlc_type_pop();
    tlc_emit(TL_OP_JMP);
    tlc_mark(TLC_MARK_JUMP);
    const int32_t jump = tlc_code_length();
    tlc_emit(0);
    tlc_patch(branch, tlc_code_length());
    tlc_compile_range(a, colon + 1, to);
    const int32_t bt = tlc_type_pop();
    tlc_patch(jump, tlc_code_length());
    // Just one branch runs, so one type has to stand for both: the first branch's if the two are
    // equal, else T.
    tlc_type_push(tl_type_equal(tlc_types, at, bt, 1) ? at : scratch_type(T));
    a.silent = false;
}

// Unary operators and literals: the range is no operator split.
void compile_unary_or_literal(tlc_token_array& a, int32_t from, int32_t to)
{
    const int32_t first = a.code(from);
    const int32_t n = to - from;
    // A minus before a number is folded into the literal, so -5 needs no TL_OP_NEG. A missing
    // value of any kind negates to MV_SYS.
    if (first == '-' && n == 2 && is_number(a.code(from + 1))) {
        const tlc_token& t = a.at(from + 1);
        const double v = mv_is_missing(t.value) ? MV_SYS : -t.value;
        const bool imaginary = t.code == TLC_IMAGINARY;
        tlc_type_push(tlc_simple_type(imaginary ? C : RL, TL_O_SCALAR));
        emit_literal(imaginary ? TL_OP_PUSH_IMAG : TL_OP_PUSH_REAL, v);
        return;
    }
    if (first == '-' || first == '!') {
        tlc_compile_range(a, from + 1, to);
        const int32_t ot = tlc_type_pop();
        const tl_type_entry& e = tlc_types->entries[ot];
        if (first == '-' && !numeric_like(e.eltype)) tlc_type_expected_error("- (negation)", ot, N);
        if (first == '!' && !any_of(e.eltype, {T, RL, N})) tlc_type_expected_error("! (not)", ot, RL);
        tlc_type_push(tl_type_add_simple(tlc_types, RL, e.orgtype, first == '-' ? e.function : 0));
        tlc_emit(first == '-' ? TL_OP_NEG : TL_OP_NOT);
        return;
    }
    if (first == '*') {
        tlc_compile_range(a, from + 1, to);
        const int32_t ot = tlc_type_pop();
        const int e = tlc_eltype_of(ot);
        if (e == P)
            tlc_type_push(tlc_types->entries[ot].link >= 0 ? tlc_types->entries[ot].link : scratch_type(T));
        else if (e == T)
            tlc_type_push(scratch_type(T));
        else
            tlc_type_expected_error("* (deref.)", ot, P);
        tlc_emit(TL_OP_DEREF);
        return;
    }
    if (first == '&') {
        // Exactly the four tokens & f ( ) take the address of a function without calling it; with
        // arguments, as in &f(x), the operand is compiled as an expression. Built-ins are refused
        // in the first form.
        if (n == 4 && a.code(from + 1) == TLC_NAME && a.code(from + 2) == '(' && a.code(from + 3) == ')') {
            const char* name = a.at(from + 1).text.c_str();
            if (tlc_builtin_index(name) >= 0) tlc_failf("%s() built-in, may not evaluate address\n", name);
            tlc_emit_fnref(name);
            tlc_type_push(tl_type_pointer_default(tlc_types, TL_O_SCALAR, 0));
        } else {
            tlc_compile_range(a, from + 1, to);
            const int32_t ot = tlc_type_pop();
            tlc_type_push(tl_type_pointer_to(tlc_types, TL_O_SCALAR, 0, ot));
        }
        tlc_emit(TL_OP_ADDR);
        return;
    }
    if (n == 1 && first == TLC_NUMBER) {
        const double v = a.at(from).value;
        tlc_type_push(tlc_simple_type(RL, TL_O_SCALAR));
        // These three values have opcodes without an operand and need no literal. Negative zero
        // equals 0, so its sign is tested too, and MV_SYS is matched by its bytes so that only
        // that exact value takes the short form.
        if (v == 0 && !std::signbit(v))
            tlc_emit(TL_OP_PUSH_ZERO);
        else if (v == 1)
            tlc_emit(TL_OP_PUSH_ONE);
        else if (std::memcmp(&v, &MV_SYS, sizeof v) == 0)
            tlc_emit(TL_OP_PUSH_MISSING);
        else
            emit_literal(TL_OP_PUSH_REAL, v);
        return;
    }
    if (n == 1 && first == TLC_IMAGINARY) {
        tlc_type_push(tlc_simple_type(C, TL_O_SCALAR));
        emit_literal(TL_OP_PUSH_IMAG, a.at(from).value);
        return;
    }
    if (n == 1 && first == TLC_STRING) {
        tlc_type_push(tlc_simple_type(S, TL_O_SCALAR));
        tlc_emit(TL_OP_PUSH_STR);
        tlc_mark(TLC_MARK_STRING);
        tlc_emit(tlc_add_string_literal(a.tokens[static_cast<std::size_t>(from)].text));
        return;
    }
    // A literal must fill its range alone, so one followed by more tokens, such as 2 x, is an
    // error.
    if (is_number(first) || first == TLC_STRING || first == '-') tlc_fail("invalid expression\n");
    tlc_compile_primary(a, from, to);
}

}  // namespace

// ---------------------------------------------------------------------------
// Types

int32_t tlc_simple_type(int eltype, int orgtype)
{
    if (eltype == TL_T_POINTER) return tl_type_pointer_default(tlc_types, orgtype, 0);
    return tl_type_add_simple(tlc_types, eltype, orgtype, 0);
}

int tlc_eltype_of(int32_t type) { return tlc_types->entries[type].eltype; }

const char* tlc_eltype_name(int eltype)
{
    // The buffer is shared by all calls: a name must be used before the next call overwrites it.
    static char name[16];
    return tl_eltype_to_name(eltype, name) == 0 ? name : "unknown";
}

std::string tlc_type_name(int32_t type)
{
    const tl_type_entry& e = tlc_types->entries[type];
    char el[16];
    std::string s = tl_eltype_to_name(e.eltype, el) == 0 ? el : "?";
    if (e.eltype == TL_T_STRUCT || e.eltype == TL_T_CLASS) {
        const char* n = tl_type_name(tlc_types, type);
        if (n) {
            s += ' ';
            s += n;
        }
    }
    s += ' ';
    s += tl_orgtype_label(e.orgtype);
    return s;
}

void tlc_type_expected_error(const char* what, int32_t found, int expected_eltype)
{
    {
        out_level_scope level(OUT_ERROR);
        out_ovtx("{p}\n");
        out_ovtx("type mismatch:\n");
        out_ovtx(what);
        out_ovtx(":\n");
        out_ovtx(tlc_type_name(found).c_str());
        out_ovtx("\nfound where\n");
        out_ovtx(tlc_eltype_name(expected_eltype));
        out_ovtx("\nexpected\n");
        out_ovtx("{p_end}\n");
    }
    throw tlc_compile_failure{};
}

void tlc_type_pair_error(const char* op, int32_t left, int32_t right)
{
    {
        out_level_scope level(OUT_ERROR);
        out_ovtx("{p}\n");
        out_ovtx("type mismatch:\n");
        out_ovtx(tlc_type_name(left).c_str());
        out_ovtx("\n");
        out_ovtx(op);
        out_ovtx("\n");
        out_ovtx(tlc_type_name(right).c_str());
        out_ovtx("\nnot allowed\n");
        out_ovtx("{p_end}\n");
    }
    throw tlc_compile_failure{};
}

void tlc_failf(const char* format, const char* arg)
{
    char text[400];
    std::snprintf(text, sizeof text, format, arg);
    tlc_fail(text);
}

void tlc_type_push(int32_t type)
{
    if (static_cast<int>(type_stack.size()) >= TLC_MAX_TYPE_STACK) tlc_fail("expression too long\n");
    type_stack.push_back(type);
}

int32_t tlc_type_pop()
{
    if (type_stack.empty()) tlc_fail("expr. stack misaligned, n=0\n");
    int32_t t = type_stack.back();
    type_stack.pop_back();
    return t;
}

int32_t tlc_type_top()
{
    if (type_stack.empty()) tlc_fail("expr. stack misaligned, n=0\n");
    return type_stack.back();
}

int32_t tlc_type_depth() { return static_cast<int32_t>(type_stack.size()); }

void tlc_type_stack_clear()
{
    type_stack.clear();
    type_stack.reserve(TLC_MAX_TYPE_STACK);
}

// ---------------------------------------------------------------------------
// Collecting

void tlc_collect(tlc_token_array& a, int32_t terminator)
{
    a.tokens.clear();
    a.tokens.reserve(TLC_MAX_TOKENS);
    // Inside a block a statement also ends before the '}' that closes it, so
    // that a block may stand on one line: { x = 1 }. The brace is left for
    // the block; outside every block it stays an error.
    const bool brace_ends = terminator == TLC_EOL && tlc_open_blocks > 0;
    auto at_terminator = [terminator, brace_ends] {
        return tlc_lex.code == terminator || (terminator == TLC_EOL && tlc_lex.code == ';') ||
               (brace_ends && tlc_lex.code == '}');
    };
    int depth = 0;
    while (!(depth == 0 && at_terminator())) {
        // Inside brackets a line end does not end the expression, so the lexer is refilled before
        // the token is looked at.
        if (depth > 0) {
            tlc_refill();
            if (depth == 0 && at_terminator()) break;
        }
        const int32_t c = tlc_lex.code;
        // A line end seen here comes before the terminator, for instance when ")" was awaited; it
        // is reported like a keyword that cannot stand in an expression.
        if (c == TLC_EOL || c == TLC_OTHER || (c >= 200 && !keyword_allowed(c))) tlc_expect(TLC_ANYTHING);
        const int32_t prev = a.tokens.empty() ? 0 : a.tokens.back().code;
        auto store = [&a](int32_t code, double value, std::string text) {
            if (a.count() >= TLC_MAX_TOKENS) tlc_fail("too many tokens\n");
            a.tokens.push_back({code, value, std::move(text)});
        };
        // A place left empty beside a comma is filled with a missing value: [, 2] is stored as [.,
        // 2] and [1, ] as [1, .].
        if ((prev == '[' && c == ',') || (prev == ',' && c == ']')) store(TLC_NUMBER, MV_SYS, ".");
        // After a transpose quote, a name or "(" implies multiplication: x'y is stored as x' * y.
        if (prev == '\'' && (c == '(' || c == TLC_NAME)) store('*', 0, "*");
        if (c == TLC_STRING)
            store(c, 0, std::move(tlc_lex.body));
        else
            store(c, is_number(c) ? tlc_lex.value : 0, tlc_lex.text);
        if (tlc_is_opener(c)) ++depth;
        if (tlc_is_closer(c)) --depth;
        tlc_next_token();
        if (continues_line(c) && tlc_lex.code == TLC_EOL) tlc_refill();
    }
    if (!(brace_ends && tlc_lex.code == '}')) tlc_next_token();

    // Brackets must pair up.
    std::vector<int32_t> open;
    // The loop above counts all brackets alike, so (1] gets through it; here ")" is expected, "]"
    // is found, and the message names both.
    for (const tlc_token& t : a.tokens) {
        if (tlc_is_opener(t.code)) {
            if (static_cast<int>(open.size()) >= TLC_MAX_TOKENS) tlc_fail("expression too long\n");
            open.push_back(closer_of(t.code));
        } else if (tlc_is_closer(t.code)) {
            if (open.empty()) tlc_failf("too many '%s'\n", closer_text(t.code));
            if (open.back() != t.code) {
                char text[80];
                std::snprintf(text, sizeof text, "%s found where %s expected\n", closer_text(t.code),
                              closer_text(open.back()));
                tlc_fail(text);
            }
            open.pop_back();
        }
    }
    if (!open.empty()) tlc_fail("too many '(', '[', or '['\n");
}

int tlc_compile_array(tlc_token_array& a)
{
    expr_poll_break();
    tlc_type_stack_clear();
    a.comma_op = true;
    a.postponed = 0;
    a.silent = false;
    const int32_t n = a.count();
    // (void) is three tokens, so the expression starts at token 3. silent is set after compiling,
    // since operators in the range change it.
    if (n > 3 && a.code(0) == '(' && a.code(1) == TLC_KW_VOID && a.code(2) == ')') {
        tlc_compile_range(a, 3, n);
        a.silent = true;
    } else {
        tlc_compile_range(a, 0, n);
    }
    // The whole expression must leave exactly one type; any other depth means that pushes and pops
    // went out of step.
    if (tlc_type_depth() != 1) {
        char text[64];
        std::snprintf(text, sizeof text, "expr. stack misaligned, n=%d\n", tlc_type_depth());
        tlc_fail(text);
    }
    // Increments and decrements put off while the ranges were compiled are emitted here, after the
    // code of the whole expression, which is thus computed before they take effect.
    for (int32_t i = 0; i < a.postponed; ++i) {
        tlc_emit(a.post_is_inc[i] ? TL_OP_INC_SLOT : TL_OP_DEC_SLOT);
        tlc_emit(a.post_local[i]);
    }
    expr_poll_break();
    return a.silent ? 1 : 0;
}

int tlc_expression(int32_t terminator)
{
    tlc_token_array a;
    tlc_collect(a, terminator);
    return tlc_compile_array(a);
}

// ---------------------------------------------------------------------------
// Compiling

int32_t tlc_find_operator(const tlc_token_array& a, int32_t from, int32_t to, int32_t code)
{
    // The scan runs from to - 2 down to from + 1. The first and last tokens are left out because a
    // binary operator needs something on both sides, but a closer at the end still has to count
    // towards the depth.
    int depth = (to - 1 > from && tlc_is_closer(a.code(to - 1))) ? 1 : 0;
    for (int32_t i = to - 2; i > from; --i) {
        const int32_t c = a.code(i);
        if (tlc_is_closer(c)) {
            ++depth;
            continue;
        }
        if (tlc_is_opener(c)) {
            --depth;
            continue;
        }
        if (depth != 0 || c != code) continue;
        if (c == ',' && !a.comma_op) continue;
        // In a * -b the minus follows "*" and is skipped, so the range is later split at "*"; in a
        // - -b the second minus is skipped and the first one found.
        if ((c == '&' || c == '*' || c == '-') && makes_unary(a.code(i - 1))) continue;
        // K::f(...) names a static member function of class K, no range.
        if (c == TLC_T_COLCOL && a.code(i - 1) == TLC_NAME && i + 2 < to && a.code(i + 1) == TLC_NAME &&
            a.code(i + 2) == '(' && tl_class_exists(a.at(i - 1).text.c_str()))
            continue;
        // Taking the rightmost match groups operators to the left: a - b - c is split at the
        // second minus into a - b and c.
        return i;
    }
    return -1;
}

int32_t tlc_matching_closer(const tlc_token_array& a, int32_t from, int32_t to)
{
    int depth = 0;
    for (int32_t i = from; i < to; ++i) {
        if (tlc_is_opener(a.code(i))) ++depth;
        if (tlc_is_closer(a.code(i)) && --depth == 0) return i;
    }
    return -1;
}

// Compiles the tokens from "from" up to but not including "to", appending their code to the unit.
// The order of the tests sets the precedence: enclosing parentheses, the operator table, powers,
// transposition, then unary operators. For 2 * 3 + 4 the "+" row matches before the "*" row, so
// the code is push 2, push 3, multiply, push 4, add.
void tlc_compile_range(tlc_token_array& a, int32_t from, int32_t to)
{
    if (to <= from) tlc_fail("nothing found where subexp expected\n");

    // Parentheses are dropped only if the first one is closed by the last token: in (a) + (b) it
    // closes earlier. Inside them a comma joins again, even where comma_op is off outside, so the
    // flag is saved and put back.
    if (a.code(from) == '(' && tlc_matching_closer(a, from, to) == to - 1) {
        const bool saved = a.comma_op;
        a.comma_op = true;
        tlc_compile_range(a, from + 1, to - 1);
        a.comma_op = saved;
        return;
    }

    for (const tlc_operator_rec& op : operators) {
        const int32_t pos = tlc_find_operator(a, from, to, op.code);
        if (pos < 0) continue;
        if (op.rule == R_ASSIGN) {
            // The right side comes first, so its code and type are already there when tlc_target
            // handles the left side.
            tlc_compile_range(a, pos + 1, to);
            tlc_target(a, from, pos);
            a.silent = true;
            return;
        }
        if (op.rule == R_COND) {
            compile_conditional(a, from, pos, to);
            return;
        }
        tlc_compile_range(a, from, pos);
        tlc_compile_range(a, pos + 1, to);
        const int32_t rt = tlc_type_pop();
        const int32_t lt = tlc_type_pop();
        tlc_type_push(apply_rule(op, lt, rt));
        tlc_emit(op.opcode);
        // An assignment inside an operand may have set silent; the operator's result is a value
        // again.
        a.silent = false;
        return;
    }

    int32_t pos = tlc_find_operator(a, from, to, TLC_T_CPOW);
    const bool colon = pos >= 0;
    if (!colon) pos = tlc_find_operator(a, from, to, '^');
    if (pos >= 0) {
        // Power binds tighter than a leading minus: -2^2 is compiled as 2^2 and then negated,
        // giving -4, where folding the minus into the literal would give 4. Two minuses cancel, so
        // the code negates only for an odd number.
        int32_t left = from;
        int minus = 0;
        while (left < pos && a.code(left) == '-') {
            ++left;
            ++minus;
        }
        tlc_compile_range(a, left, pos);
        tlc_compile_range(a, pos + 1, to);
        tlc_type_pop();
        tlc_type_pop();
        tlc_type_push(scratch_type(T));
        tlc_emit(colon ? TL_OP_EW_POW : TL_OP_POW);
        if (minus % 2) tlc_emit(TL_OP_NEG);
        a.silent = false;
        return;
    }

    // One quote is taken off per call, so x'' is transposed twice. Powers were split off before,
    // so in a^b' just b is transposed. The length test keeps a lone quote from leaving an empty
    // range.
    if (to - from > 1 && a.code(to - 1) == '\'') {
        tlc_compile_range(a, from, to - 1);
        tlc_emit(TL_OP_TRANSPOSE);
        a.silent = false;
        return;
    }

    compile_unary_or_literal(a, from, to);
}
