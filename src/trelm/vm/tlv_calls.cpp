// Name lookups of running code and the opcodes that push what they find.
#include "trelm/vm/tlv_calls.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/missing.h"

#include "core/events.h"
#include "interp/exec/program.h"
#include "trelm/vm/tlv_funcstore.h"
#include "trelm/vm/tlv_library.h"
#include "trelm/vm/tlv_opcodes.h"
#include "trelm/vm/tlv_value.h"
#include "trelm/vm/tlv_vmstate.h"

namespace {


// Mode words of find: 1 creates a variable that is absent, 2 looks for a function. With another
// value a variable is looked for and its absence is an error.
constexpr int32_t calls_FIND_CREATE = 1;
constexpr int32_t calls_FIND_FUNCTION = 2;

// The instruction pointer's code is writable heap memory: the caches are
// written into it.
int32_t* calls_code_at(const int32_t* p) { return const_cast<int32_t*>(p); }

// The pointer spans two 32-bit code words that need not be aligned for it, hence memcpy. It may be
// used only while the stamp in ip[1] equals tl_generation, which the callers test first.
void* calls_cached(const int32_t* ip)
{
    void* p;
    memcpy(&p, ip + 2, sizeof p);
    return p;
}

// Stamp and pointer are written together: a new stamp beside an old pointer would make the next
// run push a stale object.
void calls_cache(const int32_t* ip, void* obj)
{
    int32_t* w = calls_code_at(ip);
    w[1] = tl_generation;
    memcpy(w + 2, &obj, sizeof obj);
}

void calls_fail_not_found(const char* name, const char* tail)
{
    char text[80];
    snprintf(text, sizeof text, "%s%s not found", name, tail);
    tl_fail_msg(3499, text);
}

// A function whose object file could not be read as one (the reason has
// been said): its code, not "not found".
void calls_fail_unreadable(const char* name, int32_t rc)
{
    char text[80];
    snprintf(text, sizeof text, "%s() could not be loaded", name);
    tl_fail_msg(rc, text);
}

// Pushes a found object with a new reference and counts a step.
void calls_push_found(void* obj)
{
    // A failed push is not counted as a step.
    if (tl_push(obj)) return;
    tl_count_step();
}

// find: mode, name.
void calls_op_find()
{
    const int32_t* ip = tl_regs.ip;
    const int32_t mode = ip[1];
    char buf[140];
    int32_t words = 0;
    const char* name = tl_code_name(ip + 2, buf, &words);
    // The register is left on the instruction's last word, not on the next opcode: a name of 3
    // words starts at ip + 2 and ends at ip + 4. It moves before the lookup, so the error returns
    // below leave it there too.
    tl_regs.ip = ip + 1 + words;
    int32_t why = 0;
    void* obj = tl_find_object(name, mode == calls_FIND_FUNCTION ? TL_KIND_FUNCTION : TL_KIND_VALUE, &why);
    if (!obj) {
        // An interrupted lookup also comes back null, so the break is tested first; otherwise it
        // would be reported as a missing name, or in create mode make an unwanted variable.
        if (break_flag) {
            tl_errcode = TL_ERR_BREAK;
            return;
        }
        if (why) {
            calls_fail_unreadable(name, why);
            return;
        }
        if (mode == calls_FIND_CREATE) {
            // The new variable starts as a 0 x 0 real.
            obj = tl_new_external(name, TL_REAL, 0, 0);
            if (!obj) return;
        } else {
            calls_fail_not_found(name, mode == calls_FIND_FUNCTION ? "()" : "");
            return;
        }
    }
    calls_push_found(obj);
}

// external: type code (element x 256 + organisation), name.
void calls_op_external()
{
    const int32_t* ip = tl_regs.ip;
    const int32_t type = ip[1];
    char buf[140];
    int32_t words = 0;
    const char* name = tl_code_name(ip + 2, buf, &words);
    tl_regs.ip = ip + 1 + words;
    void* obj = tl_find_object(name, TL_KIND_VALUE);
    if (!obj) {
        if (break_flag) {
            tl_errcode = TL_ERR_BREAK;
            return;
        }
        // A type code of 261 is 1 x 256 + 5, a real with organisation 5, which starts as 1 x 1. A
        // code of 770 is 3 x 256 + 2, a string that starts with one row and no columns.
        // Organisations not listed in the switch start as 0 x 0.
        const int32_t e = type / 256, o = type % 256;
        const int16_t eltype = e == 1 ? TL_REAL : e == 2 ? TL_COMPLEX : e == 3 ? TL_STRING : TL_POINTER;
        int32_t rows = 0, cols = 0;
        switch (o) {
        case 2:
        case 3: rows = 1; break;
        case 4: cols = 1; break;
        case 5: rows = cols = 1; break;
        default: break;
        }
        tl_matrix* v = tl_new_external(name, eltype, rows, cols);
        if (!v) return;
        // Only a 1 x 1 variable has a cell to fill. A complex cell takes the missing value in both
        // parts, d[0] and d[1]; string and pointer cells start as null.
        if (rows == 1 && cols == 1) {
            if (eltype == TL_REAL || eltype == TL_COMPLEX) {
                auto* d = static_cast<double*>(v->data);
                d[0] = MV_SYS;
                if (eltype == TL_COMPLEX) d[1] = MV_SYS;
            } else {
                static_cast<void**>(v->data)[0] = nullptr;
            }
        }
        obj = v;
    }
    calls_push_found(obj);
}

// push_func: stamp, pointer (2 words), name.
void calls_op_push_func()
{
    const int32_t* ip = tl_regs.ip;
    char buf[140];
    int32_t words = 0;
    const char* name = tl_code_name(ip + 4, buf, &words);
    tl_regs.ip = ip + 3 + words;
    // A stamp of 7 counts while the generation is 7; once tl_generation_next has moved it to 8,
    // the name is looked up again and the cache rewritten.
    void* f = ip[1] == tl_generation ? calls_cached(ip) : nullptr;
    if (!f) {
        int32_t why = 0;
        f = tl_find_object(name, TL_KIND_FUNCTION, &why);
        if (!f) {
            if (break_flag) tl_errcode = TL_ERR_BREAK;
            else if (why) calls_fail_unreadable(name, why);
            else calls_fail_not_found(name, "()");
            return;
        }
        // Only a successful lookup is cached, so a function that was not found is searched for
        // again at the next run.
        calls_cache(ip, f);
    }
    calls_push_found(f);
}

// The class definition A: in the namespace, then global.
tl_function* calls_find_classdef(const char* name)
{
    const char* ns = tl_namespace();
    tl_function* def = *ns ? tl_fn_find(ns, name, "") : nullptr;
    if (!def) def = tl_fn_find(nullptr, name, "");
    char text[200];
    if (!def) {
        snprintf(text, sizeof text, "class %s not found", name);
        tl_fail_msg(3499, text);
        return nullptr;
    }
    // Functions and class definitions share one store, so a plain function of this name can turn
    // up here; only the result type tells them apart.
    if (def->rtype != -2) {
        snprintf(text, sizeof text, "%s() not class definition", name);
        tl_fail_msg(3499, text);
        return nullptr;
    }
    return def;
}

// push_func_scoped: stamp, pointer (2 words), name "A::f", class hash.
void calls_op_push_func_scoped()
{
    const int32_t* ip = tl_regs.ip;
    char buf[140];
    int32_t words = 0;
    const char* name = tl_code_name(ip + 4, buf, &words);
    // One word more than in push_func, for the class hash that follows the name.
    tl_regs.ip = ip + 4 + words;
    void* f = ip[1] == tl_generation ? calls_cached(ip) : nullptr;
    if (!f) {
        const char* colon = strchr(name, ':');
        if (!colon) {
            tl_fail_msg(3499, "syserr:  opfindf2 without colon");
            return;
        }
        // For "A::f" the class is "A" and the member "f", which starts two characters after the
        // first colon. With a single colon it starts one after.
        std::string cls(name, static_cast<size_t>(colon - name));
        const char* member = colon[1] == ':' ? colon + 2 : colon + 1;
        tl_function* fn = tl_find_function(cls.c_str(), member);
        if (!fn) {
            calls_fail_not_found(name, "()");
            return;
        }
        if (break_flag) {
            tl_errcode = TL_ERR_BREAK;
            return;
        }
        if (!calls_find_classdef(cls.c_str())) {
            calls_fail_not_found(cls.c_str(), "()");
            return;
        }
        // The compiled class hash is checked against the definition's once
        // class definitions carry one.
        f = fn;
        calls_cache(ip, f);
    }
    calls_push_found(f);
}

// Zeroes the lookup caches of one function's code.
void calls_clear_caches(tl_function* f)
{
    int32_t* code = f->code;
    const int32_t n = f->nwords;
    if (!code || n < 3) return;
    // The instructions start at word 2. The walk must stop at the constant pools, whose words are
    // data and could look like opcodes, and at a length of zero or less, which would never let it
    // advance.
    for (int32_t p = 2; p < n;) {
        const int32_t op = code[p];
        if (op == TL_OP_REAL_POOL || op == TL_OP_STRING_POOL || op == TL_OP_POOL_FILLER) break;
        const int32_t len = tl_op_length(code, p, n);
        if (len <= 0) break;
        // These four opcodes keep a stamp and a two-word pointer in the three words after the
        // opcode. With the pointer zeroed too, even a matching stamp yields null and leads to a
        // fresh lookup.
        if (op == TL_OP_PUSH_FUNC || op == TL_OP_PUSH_FUNC_SCOPED || op == TL_OP_CLASS_MEMBER ||
            op == TL_OP_MCALL) {
            code[p + 1] = 0;
            code[p + 2] = 0;
            code[p + 3] = 0;
        }
        p += len;
    }
}

}  // namespace

const char* tl_namespace()
{
    return prog_namespace;
}

void* tl_find_object(const char* name, int32_t kind, int32_t* rc)
{
    if (rc) *rc = 0;
    if (kind == TL_KIND_FUNCTION) {
        const char* ns = tl_namespace();
        // Functions private to the namespace are seen only while lookup_ctx is set; otherwise the
        // search starts with the global ones. Autoloading comes last, so a function in memory
        // hides one in a library.
        if (tl_regs.lookup_ctx && *ns) {
            if (tl_function* f = tl_fn_find(ns, name, "")) return f;
        }
        if (tl_function* f = tl_fn_find(nullptr, name, "")) return f;
        return tl_autoload(nullptr, name, rc);
    }
    // Depth -1 (idle) and depth 0 search by tl_find_named_value, deeper calls by tl_find_external.
    return tl_call_depth <= 0 ? tl_find_named_value(name) : tl_find_external(name);
}

tl_function* tl_find_function(const char* class_name, const char* member)
{
    const char* ns = tl_namespace();
    // Unlike tl_find_object, this searches the namespace whatever lookup_ctx holds.
    if (*ns) {
        if (tl_function* f = tl_fn_find(ns, class_name, member)) return f;
    }
    if (tl_function* f = tl_fn_find(nullptr, class_name, member)) return f;
    return tl_autoload(class_name, member);
}

void tl_generation_wrap()
{
    // Restarting at 2 keeps the counter above the 1 given to loaded functions below, so they count
    // as older than whatever is stamped from now on. The caches must be cleared in the same pass,
    // or an old stamp could match again when the counter returns to its value.
    tl_generation = 2;
    for (tl_function* f = tl_fn_next(nullptr); f; f = tl_fn_next(f)) {
        calls_clear_caches(f);
        // Loaded functions keep their order for the cache's trimming.
        if (f->loaded && f->name) f->name->stamp = 1;
    }
}

void tl_generation_next()
{
    // The last value handed out is 2147483646; the call after that wraps to 2, so the increment
    // cannot overflow.
    if (tl_generation >= 2147483646) tl_generation_wrap();
    else ++tl_generation;
}

void tl_calls_fill(tl_op_handler* table)
{
    table[TL_OP_FIND] = calls_op_find;
    table[TL_OP_EXTERNAL] = calls_op_external;
    table[TL_OP_PUSH_FUNC] = calls_op_push_func;
    table[TL_OP_PUSH_FUNC_SCOPED] = calls_op_push_func_scoped;
}
