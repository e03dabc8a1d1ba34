// Compiled expressions: code words, the compile-time type stack, the two
// literal pools, and the lists of variables an expression reads.
#include "interp/expr/expr.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/errors.h"
#include "core/memory.h"
#include "core/output.h"
#include "core/results.h"
#include "data/dataset.h"
#include "data/strl.h"
#include "interp/expr/expr_compiler.h"
#include "interp/expr/expr_eval.h"

// The type stack and the emitters all work on this one record, so its current program and its
// stack counts must belong to the same compilation.
expr_state expr_cs;

namespace {
// The held mark of a string value kept by a program (bit 7 of its flags).
constexpr uint8_t HELD_MARK = 0x80;
constexpr int32_t REFS_STEP = 100;

// A tagged value is a status, not a block: the code here compares it by pointer and neither reads
// its fields nor frees it.
bool is_tagged(const strl_gso* v) { return strl_is_status(v); }

bool same_value(const strl_gso* a, const strl_gso* b)
{
    if (is_tagged(a) || is_tagged(b)) return a == b;
    // Pooled and long texts can match each other, but a text never matches a value of another
    // type. Length is compared before the bytes, so zero bytes inside a value count.
    const bool a_text = a->type == STRL_POOLED || a->type == STRL_TEXT;
    const bool b_text = b->type == STRL_POOLED || b->type == STRL_TEXT;
    if (a_text != b_text) return false;
    int64_t na, nb;
    const char* ta = strl_gso_text(a, &na);
    const char* tb = strl_gso_text(b, &nb);
    return na == nb && memcmp(ta, tb, static_cast<size_t>(na)) == 0;
}

// Frees what one pool slot owns: private copies of short texts always, long
// values only when the program set their held mark itself.
void release_slot(strl_gso* v, uint8_t mark)
{
    if (!v || is_tagged(v)) return;
    if (v->type == STRL_POOLED) {
        std::free(v);
        return;
    }
    // The mark was already set when the value was added, so another holder has it and it must
    // outlive this program.
    if (mark & HELD_MARK) return;
    v->flags = static_cast<uint8_t>(v->flags & ~HELD_MARK);
    strl_gso_free(v);
}
}  // namespace

// ---- Failures and the type stack --------------------------------------------------

void expr_abort(int32_t rc) { throw expr_compile_error{rc}; }

void expr_abort_std(int32_t rc)
{
    // Unlike expr_abort, whose callers here print their own message first, this goes through
    // err_rc before throwing. Neither function returns, so callers need no test afterwards.
    err_rc(rc);
    throw expr_compile_error{rc};
}

void expr_push(int type)
{
    // Lets expr_emit pass EXPR_T_NONE for an instruction that leaves nothing on the stack.
    if (type == EXPR_T_NONE) return;
    expr_state& s = expr_cs;
    if (s.depth >= EXPR_MAX_DEPTH) expr_abort_std(130);
    // Strings and matrices have limits of their own below the common depth, so expr_push and
    // expr_pop must keep nstr and nmat in step with the stack.
    if (type == EXPR_T_STR && ++s.nstr > EXPR_MAX_STRDEPTH) expr_abort_std(130);
    if (type == EXPR_T_MAT && ++s.nmat > EXPR_MAX_MATDEPTH) expr_abort_std(130);
    s.types[s.depth++] = static_cast<uint8_t>(type);
}

int expr_pop(int want)
{
    expr_state& s = expr_cs;
    if (s.depth == 0) expr_abort_std(198);
    const int t = s.types[s.depth - 1];
    // A negative want accepts any type. The test comes before the pop, so a mismatch leaves the
    // stack as it was.
    if (want >= 0 && t != want) expr_abort_std(109);
    --s.depth;
    if (t == EXPR_T_STR) --s.nstr;
    if (t == EXPR_T_MAT) --s.nmat;
    return t;
}

int expr_top() { return expr_cs.depth ? expr_cs.types[expr_cs.depth - 1] : -1; }

// ---- Code words and pools ----------------------------------------------------------

void expr_emit(int opcode, int operand, int type)
{
    expr_prog* p = expr_cs.prog;
    // An operand of -1 means "no operand", so a word that is really -1 has to be written with
    // expr_emit_word.
    const int words = operand == -1 ? 1 : 2;
    // code_last is the index of the last word written. With it at EXPR_MAX_CODE - 2, one more word
    // fits but two do not; testing both together avoids half an instruction.
    if (p->code_last + words >= EXPR_MAX_CODE) expr_abort_std(130);
    p->code[++p->code_last] = static_cast<int16_t>(opcode);
    if (operand != -1) p->code[++p->code_last] = static_cast<int16_t>(operand);
    if (!expr_opcode_runs(opcode)) ++expr_cs.unrunnable;
    // Only the result is pushed here; taking the operands off the type stack is left to the
    // caller.
    expr_push(type);
}

int32_t expr_add_number(expr_prog* prog, double value)
{
    // Equal literals share a slot: adding 2, 3, 2 returns 0, 1, 0 and leaves num_count at 2.
    for (int32_t i = 0; i < prog->num_count; ++i) {
        if (prog->num_pool[i] == value) {
            if (expr_cs.trace && prog == expr_cs.prog) expr_trace_slot(i);
            return i;
        }
    }
    if (expr_cs.trace && prog == expr_cs.prog) expr_trace_slot(prog->num_count);
    if (prog->num_count >= EXPR_MAX_NUMS) {
        out_error("too many numeric literals\n");
        expr_abort(130);
    }
    prog->num_pool[prog->num_count] = value;
    return prog->num_count++;
}

// Takes over the caller's reference: the value is either kept in the pool or released, also on the
// failure paths, so the caller must use the returned index and not the pointer.
int32_t expr_add_string_value(expr_prog* prog, strl_gso* value)
{
    if (!value) {
        out_error("invalid NULL string literal\n");
        expr_abort(9567);
    }
    for (int32_t i = 0; i < prog->str_count; ++i) {
        if (same_value(prog->str_pool[i], value)) {
            // If the very same block is already in the pool, releasing it would pull it from under
            // that slot.
            if (prog->str_pool[i] != value) strl_gso_release(value);
            return i;
        }
    }
    if (prog->str_count >= EXPR_MAX_STRS) {
        strl_gso_release(value);
        out_error("too many string literals\n");
        expr_abort(130);
    }
    const int32_t i = prog->str_count;
    if (is_tagged(value)) {
        prog->str_marked[i] = 0;
    } else if (value->type == STRL_POOLED) {
        // A pooled block goes back to the pool; the program keeps a copy
        // of just the text.
        int64_t n;
        const char* t = strl_gso_text(value, &n);
        // One leading byte, the text and a closing zero: a text of 3 characters takes 5 bytes,
        // with the text at 1 to 3 and the zero at 4.
        auto* copy = static_cast<char*>(mem_alloc(n + 2));
        if (!copy) {
            strl_gso_release(value);
            expr_abort_std(950);
        }
        copy[0] = 0;
        memcpy(copy + 1, t, static_cast<size_t>(n));
        copy[n + 1] = 0;
        strl_gso_release(value);
        value = reinterpret_cast<strl_gso*>(copy);
        prog->str_marked[i] = 0;
    } else {
        // The earlier state of the mark is saved before it is set. A saved 0 tells release_slot
        // that the program set the mark itself and must free the value.
        prog->str_marked[i] = value->flags & HELD_MARK;
        value->flags |= HELD_MARK;
    }
    prog->str_pool[i] = value;
    prog->str_count = i + 1;
    return i;
}

int32_t expr_add_string_n(expr_prog* prog, const char* text, int64_t n)
{
    if (!text) {
        out_error("invalid NULL string literal\n");
        expr_abort(9567);
    }
    // The copy guarantees a zero after the n characters, which the caller's text need not have;
    // the length n + 1 passed on includes it.
    std::string copy(text, static_cast<size_t>(n));
    strl_gso* v = strl_gso_make(STRL_TEXT, n + 1, copy.c_str());
    if (!v) expr_abort_std(950);
    return expr_add_string_value(prog, v);
}

int32_t expr_add_string(expr_prog* prog, const char* text)
{
    // Null is passed on before strlen can read it, so that expr_add_string_n reports it.
    if (!text) return expr_add_string_n(prog, nullptr, 0);
    return expr_add_string_n(prog, text, static_cast<int64_t>(strlen(text)));
}

void expr_prog_clear(expr_prog* prog)
{
    for (int32_t i = 0; i < prog->str_count; ++i) {
        release_slot(prog->str_pool[i], prog->str_marked[i]);
        prog->str_pool[i] = nullptr;
    }
    // With the counts at zero, a second clear finds no slot to release.
    prog->str_count = 0;
    prog->num_count = 0;
    expr_sums_clear(prog);
}

// ---- Variable references -----------------------------------------------------------

expr_refs* expr_refs_new()
{
    auto* list = static_cast<expr_refs*>(std::calloc(1, sizeof(expr_refs)));
    return list;
}

void expr_refs_free(expr_refs* list)
{
    if (!list) return;
    std::free(list->vars);
    std::free(list);
}

void expr_refs_compact(expr_refs* list)
{
    // Sorts and drops repeats: 7 3 7 becomes 3 7 with a count of 2. The capacity stays, so the
    // freed places can be reused.
    if (!list || list->count < 2) return;
    std::sort(list->vars, list->vars + list->count);
    list->count = static_cast<int32_t>(std::unique(list->vars, list->vars + list->count) - list->vars);
}

// Returns 0 when the variable was added, 1 for a null list or lack of memory. Insertion order is
// not kept, since a full list may be sorted on the way.
int expr_refs_add(expr_refs* list, int32_t var)
{
    if (!list) return 1;
    if (list->count == list->capacity) {
        // Removing repeats is tried first, and the array grows by REFS_STEP only if that frees no
        // place.
        expr_refs_compact(list);
        if (list->count == list->capacity) {
            const int32_t cap = list->capacity + REFS_STEP;
            auto* grown = static_cast<int32_t*>(std::realloc(list->vars, sizeof(int32_t) * static_cast<size_t>(cap)));
            // A failed realloc leaves the old array valid and still owned by the list.
            if (!grown) return 1;
            list->vars = grown;
            list->capacity = cap;
        }
    }
    list->vars[list->count++] = var;
    return 0;
}

int32_t expr_refs_post(expr_refs* list)
{
    if (!list) return err_rc(9189);
    expr_refs_compact(list);
    std::string text;
    for (int32_t i = 0; i < list->count; ++i) {
        const int32_t v = list->vars[i];
        // Indices outside 1 to ds_K are skipped, since they have no entry in the name table.
        if (v < 1 || static_cast<uint32_t>(v) > ds_K) continue;
        if (!text.empty()) text += ' ';
        // Names lie in slots of 129 bytes, so variable 3 starts at offset 258.
        text += ds_nam + static_cast<size_t>(v - 1) * 129;
    }
    return res_r_post_macro("varnames", text.c_str(), RES_ORDINARY);
}

void expr_emit_number(double value) { expr_emit(OP_NUM, expr_add_number(expr_cs.prog, value), EXPR_T_NUM); }

// Appends one bare word after an instruction, with no effect on the type stack or the unrunnable
// count.
void expr_emit_word(int word)
{
    expr_prog* p = expr_cs.prog;
    if (p->code_last + 1 >= EXPR_MAX_CODE) expr_abort_std(130);
    p->code[++p->code_last] = static_cast<int16_t>(word);
}
