/*
 * Compiles the operands of expressions (names, calls, subscripts, members, casts, ++ and --) and
 * the left sides of assignments. tlc_compile_primary chooses the form of a token range mostly from
 * its first and last tokens, while tlc_target expects the value to be compiled already and adds
 * the code that stores it. Both go back to tlc_compile_range for the expressions inside. Each
 * routine keeps the type stack in step with the operand stack that the emitted code will produce,
 * popping the types an instruction consumes and pushing its result's. tlc_unit_info says whether a
 * member function is being compiled, which changes what a bare name or call refers to.
 */
#include "trelm/compiler/tlc_names.h"

#include <cstring>

#include "trelm/compiler/tlc_emit.h"
#include "trelm/compiler/tlc_lexer.h"
#include "core/output.h"
#include "trelm/vm/tlv_opcodes.h"
#include "trelm/compiler/tlc_symtab.h"
#include "trelm/compiler/tlc_types.h"
#include "trelm/compiler/tlc_builtin_names.h"
#include "trelm/compiler/tlc_class.h"
#include "trelm/compiler/tlc_driver.h"
#include "trelm/compiler/tlc_struct.h"

namespace {

using namespace tlc_el;


// T passes too, just as tlc_assign_check lets a T value through, so an operand of that type is not
// refused at compile time. C is what sets this test apart from the next one.
bool is_real_el(int e) { return e == T || e == RL || e == N; }
bool is_numeric_el(int e) { return e == T || e == RL || e == C || e == N; }

// The opener that matches the closer at close, scanning back to from; -1 if none.
int32_t matching_opener(const tlc_token_array& a, int32_t from, int32_t close)
{
    // The closer itself is counted first. For x[(i)] the depth goes 1 at "]", 2 at ")", 1 at "("
    // and 0 at "[", which is returned. Bracket kinds are not told apart, so the array must have
    // passed the bracket check of tlc_collect.
    int depth = 0;
    for (int32_t i = close; i >= from; --i) {
        if (tlc_is_closer(a.code(i))) ++depth;
        if (tlc_is_opener(a.code(i)) && --depth == 0) return i;
    }
    return -1;
}

// The rightmost token of code at depth 0 in from..to-1 (the ends included).
int32_t rightmost(const tlc_token_array& a, int32_t from, int32_t to, int32_t code)
{
    int depth = 0;
    for (int32_t i = to - 1; i >= from; --i) {
        const int32_t c = a.code(i);
        if (tlc_is_closer(c))
            ++depth;
        else if (tlc_is_opener(c))
            --depth;
        else if (depth == 0 && c == code)
            return i;
    }
    return -1;
}

// Splits the group open..close (exclusive brackets) at its depth-0 commas
// and compiles each piece; returns the count.
int32_t compile_list(tlc_token_array& a, int32_t open, int32_t close, bool allow_fnref)
{
    // An empty group has no pieces, so f() gives 0 and nothing is compiled.
    if (close == open + 1) return 0;
    const bool saved = a.comma_op;
    // Inside a list the comma separates pieces. The old setting is saved because the list may
    // stand within [| |], where a comma joins values, and that meaning must return afterwards.
    a.comma_op = false;
    int32_t n = 0;
    int32_t start = open + 1;
    int depth = 0;
    for (int32_t i = open + 1; i <= close; ++i) {
        const int32_t c = a.code(i);
        if (i < close && tlc_is_opener(c)) ++depth;
        if (i < close && tlc_is_closer(c)) --depth;
        // The closing bracket ends the last piece as a comma ends the others. In f(a,g(b,c)) the
        // comma between b and c is at depth 1, so there are two pieces, a and g(b,c).
        if (i == close || (depth == 0 && c == ',')) {
            // A piece that begins with "@" passes a function itself and must be exactly four
            // tokens: the mark, a name and an empty pair of parentheses. It loads the function's
            // symbol without calling it, and pushes one type so that the count of pieces and the
            // type stack still agree.
            if (allow_fnref && start < i && a.code(start) == '@') {
                if (i - start != 4 || a.code(start + 1) != TLC_NAME || a.code(start + 2) != '(' ||
                    a.code(start + 3) != ')')
                    tlc_fail("invalid &fcn()\n");
                const char* name = a.at(start + 1).text.c_str();
                if (tlc_builtin_index(name) >= 0) tlc_failf("%s() built-in, may not evaluate address\n", name);
                tlc_type_push(tlc_simple_type(T, TL_O_MATRIX));
                tlc_emit(TL_OP_LOAD_ARG);
                tlc_emit(tlc_sym_use(name, TLC_K_FUNCTION, 2));
            } else {
                tlc_compile_range(a, start, i);
            }
            ++n;
            start = i + 1;
        }
    }
    a.comma_op = saved;
    return n;
}

// Pops count subscript types, each of which must be real.
void pop_subscripts(int32_t count, const char* what)
{
    // The last subscript is on top, so the types are checked from right to left.
    for (int32_t i = 0; i < count; ++i) {
        const int32_t t = tlc_type_pop();
        if (!is_real_el(tlc_eltype_of(t))) tlc_type_expected_error(what, t, RL);
    }
}

// The subscript group that ends the range: its opener, or -1 when the range
// does not end in "]" or "|]".
int32_t subscript_open(const tlc_token_array& a, int32_t from, int32_t to)
{
    // Reads the last token, so the range must not be empty. For x[i] in 0..4 the result is 1.
    const int32_t last = a.code(to - 1);
    if (last != ']' && last != TLC_T_RBAR) return -1;
    return matching_opener(a, from, to - 1);
}

// base[...] or base[|...|]: compiles the subscripts of the group open..to-1
// (the base already compiled) and returns their count (0 for [| |]).
int32_t compile_subscripts(tlc_token_array& a, int32_t open, int32_t to)
{
    // With the comma as join operator the whole [| |] group compiles to a single value, hence one
    // type to pop. The returned 0 marks this form for the callers' choice of instruction; it
    // cannot be confused with an empty [ ], which is refused below.
    if (a.code(open) == TLC_T_LBAR) {
        const bool saved = a.comma_op;
        a.comma_op = true;
        tlc_compile_range(a, open + 1, to - 1);
        a.comma_op = saved;
        pop_subscripts(1, "[| |] (subscripts)");
        return 0;
    }
    const int32_t n = compile_list(a, open, to - 1, false);
    if (n != 1 && n != 2) tlc_fail("invalid [ ] list subscript\n");
    pop_subscripts(n, "[] (subscripts)");
    return n;
}

// x[...] and x[|...|] as values.
void compile_subscripted(tlc_token_array& a, int32_t from, int32_t to)
{
    const int32_t open = subscript_open(a, from, to);
    const bool range = a.code(to - 1) == TLC_T_RBAR;
    // An opener at the start of the range means that there is no base to subscript.
    if (open <= from) tlc_fail(range ? "invalid [||]\n" : "invalid []\n");
    tlc_compile_range(a, from, open);
    const int32_t n = compile_subscripts(a, open, to);
    // The subscripts' types are gone by now, so the base's type is left on the stack and serves as
    // the type of the result.
    tlc_emit(n == 0 ? TL_OP_RANGE_GET : n == 2 ? TL_OP_SUB2_GET : TL_OP_SUB1_GET);
}

// Private and protected members are reachable from the member functions
// of the class and of the classes derived from it.
bool member_access_allowed(const char* cls)
{
    const tlc_unit_rec& u = tlc_unit_info;
    if (!u.member || !cls) return false;
    return std::strcmp(u.class_name, cls) == 0 || tl_class_isa(u.class_name, cls);
}

// The type on top with its function flag cleared.
int32_t value_type(int32_t t)
{
    if (t < 0 || !tlc_types->entries[t].function) return t;
    // The flag is cleared on a duplicate because the original entry still describes the function
    // and may be referred to by its index elsewhere.
    const int32_t v = tl_type_dup(tlc_types, t);
    tlc_types->entries[v].function = 0;
    return v;
}

// The arguments in from..to and a direct call of the static member function
// r names, which is stored under its defining class's name.
void emit_static_call(tlc_token_array& a, const tl_class_func_ref& r, const std::string& name, int32_t from,
                      int32_t to)
{
    // The arguments' types are popped before the result's is pushed, so the net effect on the type
    // stack is one entry. A caller with an object on the stack must have removed it first.
    const int32_t n = tlc_args(a, from, to);
    for (int32_t i = 0; i < n; ++i) tlc_type_pop();
    const std::string qualified = std::string(r.defining) + "::" + name;
    const int32_t k = tlc_sym_use(qualified.c_str(), TLC_K_FUNCTION, 2);
    tlc_type_push(value_type(r.type));
    tlc_emit(TL_OP_CALL);
    tlc_emit(k);
    tlc_emit(n);
    // An argument such as x++ sets the flag while it is compiled; the value of the call itself is
    // to be displayed.
    a.silent = false;
}

// The parent class of the class on top of the type stack replaces it.
void to_parent_type()
{
    // Only the compile-time type changes. No code is emitted, so the object on the operand stack
    // stays as it is, and later member lookups start from the parent.
    const int32_t t = tlc_type_pop();
    const char* cls = tl_type_name(tlc_types, t);
    if (tlc_eltype_of(t) != CL || !cls) tlc_fail("may not .super nonclass object\n");
    char parent[TL_CLASS_NAME_MAX + 1];
    if (tl_class_parent(cls, parent)) {
        std::string text = std::string("class ") + cls + " does not have parent\n";
        tlc_fail(text.c_str());
    }
    tlc_type_push(tl_type_add_class(tlc_types, parent, tlc_types->entries[t].orgtype, 0));
}

}  // namespace

// Expects the object on top of both stacks and replaces its type by the member's. A static member
// is addressed by its place in the class, any other by its slot in the object.
void tlc_member_var(const char* cls, const char* member, int same_class)
{
    tl_class_var_ref r;
    classvarlookup(&r, same_class, 0, cls, member);
    tlc_type_pop();
    tlc_type_push(r.type);
    if (r.is_static) {
        // The instruction is followed by seven operands, the first three emitted as zero. Their
        // number and order are part of the code format and must agree with whatever reads the
        // instruction.
        tlc_emit(TL_OP_CLASS_MEMBER);
        for (int i = 0; i < 3; ++i) tlc_emit(0);
        tlc_emit(r.own_slot);
        tlc_emit(r.level);
        tlc_emit(r.static_pos);
        tlc_emit(r.hash);
    } else {
        tlc_emit(TL_OP_MEMBER);
        tlc_emit(r.slot);
    }
}

// Compiles obj.f(...) with the object already on top of both stacks, the function's name at pos
// and its parenthesised arguments up to end.
void tlc_member_call(tlc_token_array& a, int32_t pos, int32_t end, int via_super)
{
    const int32_t ot = tlc_type_top();
    const char* cls = tl_type_name(tlc_types, ot);
    const std::string name = a.at(pos).text;
    if (tlc_eltype_of(ot) != CL || !cls) {
        std::string text = "type mismatch:  " + tlc_type_name(ot) + "." + name + "() invalid\n";
        tlc_fail(text.c_str());
    }
    if (name == "new" || name == "destroy") tlc_fail("new() and destroy() may not be called by user\n");
    const std::string class_name = cls;
    tl_class_func_ref r;
    tl_class_func_lookup(&r, member_access_allowed(class_name.c_str()), 0, class_name.c_str(), name.c_str());
    // Such a function takes no object, so the one on the stack is dropped from both the types and
    // the code before the arguments are compiled.
    if (r.is_static && !r.is_virtual) {
        tlc_type_pop();
        tlc_emit(TL_OP_POP);
        emit_static_call(a, r, name, pos + 1, end);
        return;
    }
    const int32_t n = tlc_args(a, pos + 1, end);
    // The loop runs to n inclusive to take off the object beneath the arguments as well. For the
    // same reason the calls below pass n + 1: obj.f(1,2) counts 3.
    for (int32_t i = 0; i <= n; ++i) tlc_type_pop();
    tlc_type_push(value_type(r.type));
    // Through super the call carries the slot and position found by the lookup in the parent
    // class. Any other virtual call carries just the function's name, so the code does not tie it
    // to the class known at compile time.
    if (r.is_virtual && via_super) {
        tlc_emit(TL_OP_VCALL);
        tlc_emit(r.own_slot);
        tlc_emit(r.virtual_pos);
        tlc_emit(n + 1);
        tlc_emit(r.hash);
    } else if (r.is_virtual) {
        tlc_emit(TL_OP_VCALL_NAME);
        tlc_emit_string(name.c_str());
        tlc_emit(n + 1);
    } else {
        tlc_emit(TL_OP_MCALL);
        for (int i = 0; i < 3; ++i) tlc_emit(0);
        tlc_emit(r.own_slot);
        tlc_emit(r.level);
        tlc_emit(r.own_pos);
        tlc_emit(n + 1);
        tlc_emit(r.hash);
    }
    a.silent = false;
}

namespace {

// The member named at a[pos] of the struct on top of the type stack.
void compile_member(tlc_token_array& a, int32_t pos, int32_t to, bool via_super = false)
{
    // The type on top decides what may follow: a class object allows a call, .super or a variable,
    // a struct only a plain member name.
    const int32_t ot = tlc_type_top();
    const int e = tlc_eltype_of(ot);
    if (e == CL && a.code(pos) == TLC_NAME && to - pos > 1 && a.code(pos + 1) == '(') {
        tlc_member_call(a, pos, to, via_super ? 1 : 0);
        return;
    }
    if (e == CL && to - pos == 1 && a.code(pos) == TLC_SUPER) {
        to_parent_type();
        return;
    }
    if (e == CL && to - pos == 1 && a.code(pos) == TLC_NAME) {
        const std::string cls = tl_type_name(tlc_types, ot) ? tl_type_name(tlc_types, ot) : "";
        tlc_member_var(cls.c_str(), a.at(pos).text.c_str(), member_access_allowed(cls.c_str()) ? 1 : 0);
        return;
    }
    // What is left must be a single name on a struct, so s.f() on a struct ends here as a type
    // mismatch.
    if (to - pos != 1 || a.code(pos) != TLC_NAME || e != ST) {
        std::string text = "type mismatch:  " + tlc_type_name(ot) + ".<exp> invalid\n";
        tlc_fail(text.c_str());
    }
    int32_t member_type = -1;
    const int32_t index = tlc_struct_member(tl_type_name(tlc_types, ot), a.at(pos).text.c_str(), &member_type);
    tlc_type_pop();
    tlc_type_push(member_type);
    tlc_emit(TL_OP_MEMBER);
    tlc_emit(index);
}

// s.m and p->m: the range is split at its rightmost "->", else its rightmost
// member dot. Returns false when it has neither.
bool compile_member_access(tlc_token_array& a, int32_t from, int32_t to)
{
    int32_t pos = rightmost(a, from, to, TLC_T_ARROW);
    const bool arrow = pos >= 0;
    // Taking the last dot makes the links apply from left to right: a.b.c is split before c, and
    // a.b is compiled first as the base by recursion.
    if (!arrow) pos = rightmost(a, from, to, TLC_MEMBER_DOT);
    if (pos < 0) return false;
    if (pos + 1 >= to || pos == from) tlc_fail("invalid structure reference\n");
    if (!arrow && a.code(pos + 1) != TLC_NAME && a.code(pos + 1) != TLC_SUPER)
        tlc_fail("invalid structure reference\n");
    bool via_super = false;
    if (pos - from == 1 && a.code(from) == TLC_SUPER) {
        // super.f(): this, seen as its parent class.
        if (!tlc_unit_info.nonstatic) tlc_fail("super:  invalid\n");
        tlc_push_name("this");
        to_parent_type();
        // Remembered for compile_member, so that a virtual function is then called by the parent's
        // position and not by name.
        via_super = true;
    } else if (pos - from >= 3 && a.code(pos - 1) == TLC_SUPER && a.code(pos - 2) == TLC_MEMBER_DOT) {
        // In x.super.f() the base x.super is compiled like any member and already leaves the
        // parent's type.
        tlc_compile_range(a, from, pos);
        via_super = true;
    } else {
        tlc_compile_range(a, from, pos);
    }
    if (arrow) {
        // The pointer's type is replaced by the type it links to. A pointer with no recorded
        // target becomes a T matrix, which the struct or class test below then refuses.
        const int32_t pt = tlc_type_pop();
        if (tlc_eltype_of(pt) != P) tlc_type_expected_error("-> (pointing to)", pt, P);
        const int32_t target = tlc_types->entries[pt].link;
        tlc_type_push(target >= 0 ? target : tlc_simple_type(T, TL_O_MATRIX));
        tlc_emit(TL_OP_DEREF);
        const int e = tlc_eltype_of(tlc_type_top());
        if (e != ST && e != CL) tlc_type_expected_error("exp->exp", tlc_type_top(), ST);
    } else {
        const int e = tlc_eltype_of(tlc_type_top());
        if (e != ST && e != CL) tlc_type_expected_error("exp.exp", tlc_type_top(), ST);
    }
    compile_member(a, pos + 1, to, via_super);
    return true;
}

// An element of a member chain: a name or "super", optionally followed by
// one [...] or [|...|] group. Returns the position after it, or -1.
int32_t chain_element(const tlc_token_array& a, int32_t i, int32_t to)
{
    if (i >= to || (a.code(i) != TLC_NAME && a.code(i) != TLC_SUPER)) return -1;
    ++i;
    // One group at most belongs to an element. For x[i][j] the position returned is that of the
    // second "[", which the caller rejects because it is no link.
    if (i < to && (a.code(i) == '[' || a.code(i) == TLC_T_LBAR)) {
        const int32_t close = tlc_matching_closer(a, i, to);
        if (close < 0) return -1;
        i = close + 1;
    }
    return i;
}

// Records x++ or x-- of a local by its symbol; tlc_compile_array emits the change after the
// expression, so the value loaded meanwhile is still the old one.
void postpone(tlc_token_array& a, int32_t local, bool inc)
{
    if (a.postponed >= TLC_MAX_POSTPONED) tlc_fail("too many postponed ++ or --\n");
    a.post_local[a.postponed] = local;
    a.post_is_inc[a.postponed] = inc ? 1 : 0;
    ++a.postponed;
}

// The symbol of a variable that ++ or -- changes; its type must be real.
int32_t counter_symbol(const tlc_token& name, bool inc)
{
    const int32_t k = tlc_sym_use(name.text.c_str(), TLC_K_READ_FIRST, 2);
    const int32_t t = tlc_symbols[static_cast<std::size_t>(k)].type;
    if (!is_real_el(tlc_eltype_of(t))) tlc_type_expected_error(inc ? "++ (increment)" : "-- (decrement)", t, RL);
    return k;
}

// Whether evaluating a..b twice could change anything: an increment, an
// assignment or a call of a function that is not built in.
bool may_change_state(const tlc_token_array& a, int32_t from, int32_t to)
{
    // The test looks at tokens at any depth and errs on the side of refusing. x[i+1]++ is
    // accepted, x[i=2]++ is not, nor is x[f(i)]++ unless f is built in. A comparison by == has its
    // own code and does not count.
    for (int32_t i = from; i < to; ++i) {
        const int32_t c = a.code(i);
        if (c == TLC_T_INC || c == TLC_T_DEC || c == '=') return true;
        if (c == TLC_NAME && i + 1 < to && a.code(i + 1) == '(' && tlc_builtin_index(a.at(i).text.c_str()) < 0)
            return true;
    }
    return false;
}

void check_counter_type(bool inc)
{
    const int32_t t = tlc_type_top();
    if (!is_real_el(tlc_eltype_of(t))) tlc_type_expected_error(inc ? "++ (increment)" : "-- (decrement)", t, RL);
}

void compile_increment(tlc_token_array& a, int32_t from, int32_t to, bool prefix)
{
    const bool inc = (prefix ? a.code(from) : a.code(to - 1)) == TLC_T_INC;
    // The operand is lo..hi, the range without its operator on either side.
    const int32_t lo = prefix ? from + 1 : from;
    const int32_t hi = prefix ? to : to - 1;
    a.silent = true;
    if (hi - lo == 1) {
        if (a.code(lo) != TLC_NAME) tlc_fail("invalid use of ++ or --\n");
        // A member of the object changes in place; a local is changed by
        // slot, after the whole expression for the postfix forms.
        if (tlc_push_member_name(a.at(lo).text.c_str())) {
            check_counter_type(inc);
            tlc_emit(prefix ? (inc ? TL_OP_INC : TL_OP_DEC) : (inc ? TL_OP_POSTINC : TL_OP_POSTDEC));
            return;
        }
        // With x at 5, ++x changes the slot before the load below and yields 6. For x++ the load
        // comes first and yields 5, and x becomes 6 only after the whole expression, so in x++ + x
        // both reads see 5.
        const int32_t k = counter_symbol(a.at(lo), inc);
        if (prefix) {
            tlc_emit(inc ? TL_OP_INC_SLOT : TL_OP_DEC_SLOT);
            tlc_emit(k);
        } else {
            postpone(a, k, inc);
        }
        tlc_type_push(tlc_simple_type(RL, TL_O_SCALAR));
        tlc_emit(TL_OP_LOAD);
        tlc_emit(k);
        return;
    }
    // No link is required here, so x[i] qualifies as well as s.a; a call or a sum does not.
    if (hi <= lo || !tlc_is_member_chain(a, lo, hi, 0)) tlc_fail("invalid use of ++ or --\n");
    if (a.code(hi - 1) != ']' && a.code(hi - 1) != TLC_T_RBAR) {
        // s.a, p->n: the member is reached in place.
        tlc_compile_range(a, lo, hi);
        check_counter_type(inc);
        tlc_emit(prefix ? (inc ? TL_OP_INC : TL_OP_DEC) : (inc ? TL_OP_POSTINC : TL_OP_POSTDEC));
        return;
    }
    // x[i], x[i,j], s.a[|r|]: a subscript yields a copy, so the changed copy
    // is stored back through the same subscripts. They are evaluated again
    // for that, which is refused when doing so could change anything.
    if (may_change_state(a, lo, hi)) tlc_fail("invalid use of ++ or --\n");
    if (!prefix) {
        tlc_compile_range(a, lo, hi);  // the old value, the expression's result
        check_counter_type(inc);
    }
    // For x[i]++ with x[i] at 5 the operand stack runs 5, then 5 5, then 5 6 after the increment.
    // The store leaves 5 6 and the final pop leaves the old value 5. For ++x[i] it runs 5, 6, and
    // the stored 6 is the result.
    tlc_compile_range(a, lo, hi);
    check_counter_type(inc);
    const int32_t value = tlc_type_top();
    tlc_emit(inc ? TL_OP_INC : TL_OP_DEC);
    tlc_target(a, lo, hi);
    // tlc_target leaves the target's type for the stored value. It is dropped here so that the
    // prefix form can put back the operand's own type and the postfix form is left with that of
    // the old value.
    tlc_type_pop();
    if (prefix) {
        tlc_type_push(value);
    } else {
        tlc_emit(TL_OP_POP);
    }
    a.silent = true;  // the subscripts may have cleared it
}

// (class K) expr and (pointer) expr; false for any other form.
bool compile_cast(tlc_token_array& a, int32_t from, int32_t to)
{
    // Both casts apply to everything after their closing parenthesis, and a range that does not
    // match is left untouched for the caller to try other forms.
    if (a.code(from) != '(' || to - from < 3) return false;
    if (a.code(from + 1) == TLC_KW_POINTER && a.code(from + 2) == ')' && to - from > 3) {
        tlc_compile_range(a, from + 3, to);
        const int32_t t = tlc_type_pop();
        const tl_type_entry e = tlc_types->entries[t];
        if (e.eltype != T && e.eltype != P && e.eltype != ST) {
            out_level_scope level(OUT_ERROR);
            out_ovtx("{p}\n");
            out_ovtx("type mismatch:\n");
            out_ovtx("(pointer):\n");
            out_ovtx(tlc_type_name(t).c_str());
            out_ovtx(" found where\n");
            out_ovtx("pointer or struct expected\n");
            out_ovtx("{p_end}\n");
            throw tlc_compile_failure{};
        }
        // The pointer type takes over the operand's organisation, so a matrix stays a matrix.
        tlc_type_push(tl_type_pointer_default(tlc_types, e.orgtype, 0));
        tlc_emit(TL_OP_TO_PTR);
        return true;
    }
    if (a.code(from + 1) == TLC_KW_CLASS && to - from > 4 && a.code(from + 2) == TLC_NAME && a.code(from + 3) == ')') {
        tlc_compile_range(a, from + 4, to);
        const int32_t t = tlc_type_top();
        const char* have = tl_type_name(tlc_types, t);
        if (tlc_eltype_of(t) != CL || !have) {
            out_level_scope level(OUT_ERROR);
            out_ovtx("{p}\n");
            out_ovtx("may not cast ");
            out_ovtx(tlc_type_name(t).c_str());
            out_ovtx(" to class\n");
            out_ovtx("{p_end}\n");
            throw tlc_compile_failure{};
        }
        const char* want = a.at(from + 2).text.c_str();
        // A cast may name the object's own class or one of its ancestors; going down to a derived
        // class is refused.
        if (std::strcmp(have, want) != 0 && !tl_class_isa(have, want)) {
            out_level_scope level(OUT_ERROR);
            out_ovtx("{p}\n");
            out_ovtxf("may not cast class %s to class %s\n", have, want);
            out_ovtx("{p_end}\n");
            throw tlc_compile_failure{};
        }
        // Organisation and function flag carry over to the new type. No code is emitted, since
        // this cast changes only how the compiler sees the object.
        const uint8_t org = tlc_types->entries[t].orgtype, fn = tlc_types->entries[t].function;
        tlc_type_pop();
        tlc_type_push(tl_type_add_class(tlc_types, want, org, fn));
        return true;
    }
    return false;
}

}  // namespace

// Checks the shape of the tokens and compiles nothing. A chain is made of elements joined by "."
// or "->", after any leading "*" and enclosing parentheses. a.b[2]->c has two links; x[i] has none
// and passes only when min_links is 0.
bool tlc_is_member_chain(const tlc_token_array& a, int32_t from, int32_t to, int min_links)
{
    while (from < to && a.code(from) == '*') ++from;
    // Parentheses are removed only when the first one closes at the very end. In (*p).a it closes
    // earlier, so the group is kept as the chain's first element.
    while (to - from >= 2 && a.code(from) == '(' && tlc_matching_closer(a, from, to) == to - 1) {
        ++from;
        --to;
    }
    if (from >= to) return false;
    int32_t i;
    bool group_first = false;
    if (a.code(from) == '(') {
        i = tlc_matching_closer(a, from, to);
        if (i < 0) return false;
        ++i;
        group_first = true;
    } else {
        i = chain_element(a, from, to);
        if (i < 0) return false;
    }
    int links = 0;
    while (i < to) {
        if (a.code(i) != TLC_MEMBER_DOT && a.code(i) != TLC_T_ARROW) return false;
        i = chain_element(a, i + 1, to);
        if (i < 0) return false;
        ++links;
    }
    if (links < min_links) return false;
    if (links == 0 && group_first) return false;
    if (links == 0 && to - from == 1) return false;  // a plain name is no chain
    return true;
}

namespace {

// Inside a member function, a name of the class's member variables that no
// argument or declared local hides.
bool is_unhidden_member(const char* name)
{
    const tlc_unit_rec& u = tlc_unit_info;
    // "this" is excluded because a member is reached by pushing "this" through tlc_push_name,
    // which asks here again. The exclusion makes it an ordinary symbol and ends the recursion.
    if (!u.member || std::strcmp(name, "this") == 0) return false;
    const int32_t k = tlc_sym_find(name, TLC_K_VARIABLE);
    // A symbol that is neither an argument nor declared does not hide the member, even though the
    // name is in the table.
    if (k >= 0) {
        const tlc_symbol& s = tlc_symbols[static_cast<std::size_t>(k)];
        if (s.storage == TLC_S_ARGUMENT || s.declared) return false;
    }
    tl_class_var_ref r;
    if (!tl_class_var_find(&r, u.class_name, name)) return false;
    // A nonstatic member needs an object, which a static function does not have.
    if (!r.is_static && !u.nonstatic) {
        std::string text = std::string(u.class_name) + "::" + u.fn_name +
                           "(): static function may not access nonstatic member\n";
        tlc_fail(text.c_str());
    }
    return true;
}

}  // namespace

// Treats a bare member name as this.name. On false nothing has been emitted or pushed, so the
// caller can go on to try the name as a variable.
bool tlc_push_member_name(const char* name)
{
    if (!is_unhidden_member(name)) return false;
    tlc_push_name("this");
    tlc_member_var(tlc_unit_info.class_name, name, 1);
    return true;
}

// Members are tried first, so inside a member function x means this.x unless an argument or a
// declared local hides it. Otherwise the value is loaded by its symbol's index.
void tlc_push_name(const char* name)
{
    if (tlc_push_member_name(name)) return;
    const int32_t k = tlc_sym_use(name, TLC_K_READ_FIRST, 2);
    tlc_type_push(tlc_symbols[static_cast<std::size_t>(k)].type);
    tlc_emit(TL_OP_LOAD);
    tlc_emit(k);
}

// The range must be one parenthesised group and nothing more: (a)(b) is refused because its first
// parenthesis closes too early. The types of the arguments stay on the stack and the caller has to
// pop them, as many as the returned count.
int32_t tlc_args(tlc_token_array& a, int32_t open, int32_t end)
{
    if (end - open < 2 || a.code(open) != '(' || a.code(end - 1) != ')' || tlc_matching_closer(a, open, end) != end - 1)
        tlc_fail("illegal arglist\n");
    return compile_list(a, open, end - 1, true);
}

void tlc_call(tlc_token_array& a, int32_t pos, int32_t end)
{
    const std::string name = a.at(pos).text;
    const tlc_unit_rec& u = tlc_unit_info;
    tl_class_func_ref r;
    // The class's own functions are tried first, then the built-in ones, then any other function
    // by name. A leading "::" skips the class, and the test for position 0 keeps the look at the
    // token before it inside the array.
    if (u.member && (pos == 0 || a.code(pos - 1) != TLC_T_COLCOL) &&
        tl_class_func_lookup(&r, 1, 1, u.class_name, name.c_str())) {
        if (!r.is_static || r.is_virtual) {
            if (!u.nonstatic) {
                std::string text = std::string(u.class_name) + "::" + u.fn_name +
                                   "(): static function may not call nonstatic functions\n";
                tlc_fail(text.c_str());
            }
            tlc_push_name("this");
        } else {
            // tlc_member_call expects an object and drops it again for a static function, so a
            // null stands in for the missing one. Without it that pop would remove something else.
            tlc_type_push(tl_type_add_class(tlc_types, u.class_name, TL_O_SCALAR, 0));
            tlc_emit(TL_OP_PUSH_NULL);
        }
        tlc_member_call(a, pos, end, 0);
        return;
    }
    const int32_t n = tlc_args(a, pos + 1, end);
    for (int32_t i = 0; i < n; ++i) tlc_type_pop();
    const int32_t row = tlc_builtin_index(name.c_str());
    if (row >= 0) {
        tlc_builtin_info info = tlc_builtin_at(row);
        // The number of arguments is checked for built-in functions only, whose limits are in
        // their table row.
        if (n < info.min_args || n > info.max_args) tlc_failf("wrong number of arguments for %s()\n", name.c_str());
        tlc_type_push(tlc_simple_type(info.eltype, info.orgtype));
        tlc_emit(TL_OP_BUILTIN);
        tlc_emit(info.handler);
        tlc_emit(n);
    } else {
        const int32_t k = tlc_sym_use(name.c_str(), TLC_K_FUNCTION, 2);
        // Nothing is known here about the result of a function called by symbol, so it gets the
        // most general type.
        tlc_type_push(tlc_simple_type(T, TL_O_MATRIX));
        tlc_emit(TL_OP_CALL);
        tlc_emit(k);
        tlc_emit(n);
    }
    a.silent = false;
}

namespace {

// K::f(...): a static member function of class K, called as a plain
// function of the class that defines it.
void compile_static_call(tlc_token_array& a, int32_t from, int32_t to)
{
    const std::string cls = a.at(from).text;
    const std::string name = a.at(from + 2).text;
    tl_class_func_ref r;
    const bool same = std::strcmp(tlc_unit_info.class_name, cls.c_str()) == 0;
    // Finding the function is not enough: without an object it must also be static and not
    // virtual.
    if (!tl_class_func_lookup(&r, same || member_access_allowed(cls.c_str()), 1, cls.c_str(), name.c_str()) ||
        !r.is_static || r.is_virtual) {
        std::string text = name + "() in " + cls + " not static function\n";
        tlc_fail(text.c_str());
    }
    emit_static_call(a, r, name, from + 3, to);
}

}  // namespace

// Compiles a non-empty range to one value. The order of the tests below settles how the forms
// bind, so moving one changes the meaning of mixed forms.
void tlc_compile_primary(tlc_token_array& a, int32_t from, int32_t to)
{
    const int32_t first = a.code(from);
    const int32_t last = a.code(to - 1);
    const int32_t n = to - from;

    if (n == 1) {
        switch (first) {
        case TLC_NAME: tlc_push_name(a.at(from).text.c_str()); return;
        case TLC_KW_NULL:
            tlc_type_push(tl_type_pointer_default(tlc_types, TL_O_MATRIX, 0));
            tlc_emit(TL_OP_PUSH_NULL);
            return;
        case TLC_KW_VOIDVAL:
            tlc_type_push(tlc_simple_type(RL, TL_O_VOID));
            tlc_emit(TL_OP_PUSH_EMPTY);
            return;
        case TLC_SUPER: tlc_fail("super:  invalid\n");
        default: break;
        }
    }
    // NULL, VOID and super stand alone (a class's super.f() aside).
    if (first == TLC_KW_NULL || first == TLC_KW_VOIDVAL || (first == TLC_SUPER && a.code(from + 1) != TLC_MEMBER_DOT))
        tlc_fail("invalid expression\n");
    // Casts are tried first, so (pointer) x[1] converts the element and does not subscript the
    // converted x.
    if (compile_cast(a, from, to)) return;
    // Both increments come before the subscript test, so ++x[i] changes the element.
    if (first == TLC_T_INC || first == TLC_T_DEC) {
        compile_increment(a, from, to, true);
        return;
    }
    if (last == TLC_T_INC || last == TLC_T_DEC) {
        compile_increment(a, from, to, false);
        return;
    }
    // This precedes the call and member tests, so f(x)[1] takes an element of the call's result
    // and s.a[1] an element of the member.
    if (last == ']' || last == TLC_T_RBAR) {
        compile_subscripted(a, from, to);
        return;
    }
    if (first == TLC_NAME && n > 1 && a.code(from + 1) == '(') {
        tlc_call(a, from, to);
        return;
    }
    if (first == TLC_NAME && n > 3 && a.code(from + 1) == TLC_T_COLCOL && a.code(from + 2) == TLC_NAME &&
        a.code(from + 3) == '(') {
        compile_static_call(a, from, to);
        return;
    }
    if (first == TLC_T_COLCOL && n > 2 && a.code(from + 1) == TLC_NAME && a.code(from + 2) == '(') {
        tlc_call(a, from + 1, to);
        return;
    }
    if (compile_member_access(a, from, to)) return;
    if (first == '(' && last == ')') {
        const int32_t close = tlc_matching_closer(a, from, to);
        const int32_t open = close + 1;
        // A group directly followed by a second one that ends the range is a call through a value,
        // as in (*p)(1,2).
        if (close > from && open < to - 1 && a.code(open) == '(' && tlc_matching_closer(a, open, to) == to - 1) {
            const int32_t args = compile_list(a, open, to - 1, true);
            // The function value is compiled after the arguments because the instruction expects
            // it on top. The loop then pops its type along with theirs, three in all for two
            // arguments.
            tlc_compile_range(a, from, open);
            for (int32_t i = 0; i <= args; ++i) tlc_type_pop();
            tlc_type_push(tlc_simple_type(T, TL_O_MATRIX));
            tlc_emit(TL_OP_CALL_TOP);
            tlc_emit(args);
            a.silent = false;
            return;
        }
    }
    if (first == TLC_NAME || first == TLC_KW_NULL || first == TLC_KW_VOIDVAL || first == TLC_SUPER)
        tlc_fail("invalid expression\n");
    tlc_fail("expression invalid\n");
}

// Returns the target's type when the value may be assigned to it and aborts otherwise. It can also
// emit a conversion, so it is more than a test and should run once per assignment.
int32_t tlc_assign_check(int32_t target, int32_t value)
{
    const int Tt = tlc_eltype_of(target), V = tlc_eltype_of(value);
    if (V == T) return target;
    bool ok = false;
    // A transmorphic variable holds any value: struct and class values too,
    // now that external struct and class values carry their types.
    if (Tt == T && (V == S || V == P || V == ST || V == CL)) ok = true;
    if (Tt == S && V == S) ok = true;
    if (Tt == P && V == P) ok = true;
    // Two structs agree only by name, and a struct type without a name matches nothing.
    if (Tt == ST && V == ST) {
        const char* tn = tl_type_name(tlc_types, target);
        const char* vn = tl_type_name(tlc_types, value);
        ok = tn && vn && std::strcmp(tn, vn) == 0;
    }
    if (Tt == CL && V == CL) {
        const char* tn = tl_type_name(tlc_types, target);
        const char* vn = tl_type_name(tlc_types, value);
        if (tn && vn && std::strcmp(tn, vn) == 0) {
            ok = true;
        } else if (tn && vn && tl_class_isa(vn, tn)) {
            // A derived object assigned to an ancestor becomes an ancestor object.
            const tl_function* def = tl_class_find(tn);
            tlc_emit(TL_OP_CLASS_CAST);
            // Both operands come from the ancestor's definition, the class the object is converted
            // to.
            tlc_emit(def->code[TL_CD_SLOTS] - 1);
            tlc_emit(def->code[TL_CD_HASH]);
            ok = true;
        }
    }
    // Numeric types mix freely except that a C value does not fit an RL target. RL into C is
    // accepted, and so is a numeric value into a T target, which the earlier test does not cover.
    if (is_numeric_el(Tt) && is_numeric_el(V) && !(Tt == RL && V == C)) ok = true;
    if (!ok) tlc_type_pair_error("=", target, value);
    return target;
}

namespace {

// Replaces the value's type on the stack by the target's.
void finish_target(int32_t target)
{
    // The result of an assignment has the target's type, so a further assignment to the left is
    // checked against that.
    const int32_t value = tlc_type_pop();
    tlc_type_push(tlc_assign_check(target, value));
}

// A subscripted target with a compiled base: v t subscripts -> v.
void store_through_base(tlc_token_array& a, int32_t base_from, int32_t open, int32_t to, bool check)
{
    // The value is already on the operand stack, the base goes above it and the subscripts above
    // that. The types are taken off in the reverse order: subscripts, base, value.
    tlc_compile_range(a, base_from, open);
    const int32_t n = compile_subscripts(a, open, to);
    const int32_t base = tlc_type_pop();
    if (check)
        finish_target(base);
    else {
        // Without the check the value's type is simply replaced by the base's, and the depth of
        // the type stack comes out the same.
        tlc_type_pop();
        tlc_type_push(base);
    }
    tlc_emit(n == 0 ? TL_OP_RANGE_STORE : n == 2 ? TL_OP_SUB2_STORE : TL_OP_SUB1_STORE);
}

bool is_reserved_target(const tlc_token& t)
{
    if (t.code == TLC_KW_VOIDNAME || t.text == "_void") return true;
    return false;
}

}  // namespace

// Called with the value on top of the operand stack and its type on top of the type stack. Leaves
// the value in place for an enclosing assignment or expression, with the target's type as its
// type.
void tlc_target(tlc_token_array& a, int32_t from, int32_t to)
{
    while (to - from >= 2 && a.code(from) == '(' && tlc_matching_closer(a, from, to) == to - 1) {
        ++from;
        --to;
    }
    if (to <= from) tlc_fail("invalid lval\n");
    // A target may itself hold assignments. For the range a = b the value is stored in b first,
    // then the range shrinks to a and the same value goes there.
    for (int32_t eq; (eq = rightmost(a, from, to, '=')) >= 0; to = eq) {
        tlc_target(a, eq + 1, to);
        // What stands left of the "=" may again be wrapped in parentheses, as in (a) = b.
        while (to - from >= 2 && a.code(from) == '(' && tlc_matching_closer(a, from, eq) == eq - 1) {
            ++from;
            --eq;
        }
    }
    if (to <= from) tlc_fail("invalid lval\n");

    const int32_t first = a.code(from);
    const int32_t open = subscript_open(a, from, to);
    if (first != TLC_NAME) {
        if (first != '*' && first != '(') tlc_fail("invalid lval\n");
        // A parenthesised base such as (*p)[i]: the first group must close right before the
        // subscript's opener.
        if (open > from && a.code(from) == '(' && tlc_matching_closer(a, from, to) == open - 1) {
            store_through_base(a, from, open, to, false);
            return;
        }
        tlc_compile_range(a, from, to);
        // The target's type is on top with the value's beneath it; both are popped and the
        // target's is put back.
        const int32_t t = tlc_type_pop();
        tlc_type_pop();
        tlc_type_push(t);
        tlc_emit(TL_OP_ASSIGN);
        return;
    }
    if (is_reserved_target(a.at(from))) tlc_failf("may not change %s\n", "_void");
    const std::string name = a.at(from).text;
    // A subscripted variable is stored to by its symbol's index, so no base is loaded and only the
    // value and the subscripts are on the stack.
    if (open == from + 1 && !is_unhidden_member(name.c_str())) {
        const int32_t k = tlc_sym_use(name.c_str(), TLC_K_VARIABLE, 2);
        const int32_t n = compile_subscripts(a, open, to);
        finish_target(tlc_symbols[static_cast<std::size_t>(k)].type);
        tlc_emit(n == 0 ? TL_OP_RANGE_STORE_SLOT : n == 2 ? TL_OP_SUB2_STORE_SLOT : TL_OP_SUB1_STORE_SLOT);
        tlc_emit(k);
        return;
    }
    if (open == from + 1) {  // a member of the object: this.name[...]
        store_through_base(a, from, open, to, true);
        return;
    }
    if (open > from + 1) {
        // The part before the subscript needs at least one link, so s.a[i] is accepted and x[i][j]
        // is not.
        if (!tlc_is_member_chain(a, from, open, 1)) tlc_fail("invalid subscripted lval\n");
        store_through_base(a, from, open, to, true);
        return;
    }
    if (to - from == 1) {
        if (name == "this") tlc_failf("may not change %s\n", "this");
        if (tlc_push_member_name(name.c_str())) {
            // The argument pops the member's type first, which brings the value's type to the top
            // for finish_target.
            finish_target(tlc_type_pop());
            tlc_emit(TL_OP_ASSIGN);
            return;
        }
        const int32_t k = tlc_sym_use(name.c_str(), TLC_K_VARIABLE, 1);
        finish_target(tlc_symbols[static_cast<std::size_t>(k)].type);
        tlc_emit(TL_OP_STORE);
        tlc_emit(k);
        tlc_sym_mark_assigned(k);
        return;
    }
    // Only an unsubscripted chain such as s.a or p->n is left. It is compiled like a value, and
    // the assignment then writes to the member it reaches.
    if (!tlc_is_member_chain(a, from, to, 1)) tlc_fail("invalid lval\n");
    tlc_compile_range(a, from, to);
    finish_target(tlc_type_pop());
    tlc_emit(TL_OP_ASSIGN);
}
