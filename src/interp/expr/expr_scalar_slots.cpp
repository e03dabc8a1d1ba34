// Compilations whose numeric scalars are loaded from slots of their own
// (expr_compile_scalar_slots), for the loop lines the executor keeps.
#include <cstring>
#include <limits>

#include "core/object_store.h"
#include "interp/expr/expr.h"
#include "interp/expr/expr_compiler.h"

namespace {
// The request of the compilation in progress: the program it fills (a
// compilation nested in it fills another and is left alone).
expr_scalar_slots* slots_asked = nullptr;
const expr_prog* slots_prog = nullptr;
}  // namespace

bool expr_scalar_slot(const char* name)
{
    expr_scalar_slots* s = slots_asked;
    if (!s || expr_cs.prog != slots_prog) return false;
    // Looked up without the store's hit count: the caller looks it up again
    // each run.
    const void* p = obj_find_plain(name, OBJ_SCALAR);
    const size_t n = strlen(name);
    if (!p || obj_user_length(p) != 0 || s->count == EXPR_SCALAR_SLOTS || n >= sizeof s->names[0]) {
        // Compiled as it always is; the caller keeps nothing.
        s->refused = true;
        return false;
    }
    // No number equals NaN, so the pool gives this slot to no literal.
    const int32_t slot = expr_add_number(expr_cs.prog, std::numeric_limits<double>::quiet_NaN());
    expr_emit(OP_NUM, slot, EXPR_T_NUM);
    memcpy(s->names[s->count], name, n + 1);
    s->slot[s->count++] = slot;
    return true;
}

int32_t expr_compile_scalar_slots(tok_cursor* cur, expr_prog* prog, int type, expr_scalar_slots* slots)
{
    *slots = {};
    struct asked {
        expr_scalar_slots* outer_slots = slots_asked;
        const expr_prog* outer_prog = slots_prog;
        ~asked()
        {
            slots_asked = outer_slots;
            slots_prog = outer_prog;
        }
    } scope;
    slots_asked = slots;
    slots_prog = prog;
    return expr_compile(cur, prog, type, 0, 0, nullptr, 0);
}
