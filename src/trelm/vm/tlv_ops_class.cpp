#include "trelm/vm/tlv_ops_class.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/events.h"
#include "trelm/vm/tlv_calls.h"
#include "trelm/vm/tlv_classdef.h"
#include "trelm/vm/tlv_copy.h"
#include "trelm/vm/tlv_errors.h"
#include "trelm/vm/tlv_instance.h"
#include "trelm/compiler/tlc_types.h"
#include "trelm/vm/tlv_vmstate.h"

namespace {

inline tl_matrix* oc_as_value(void* p) { return static_cast<tl_matrix*>(p); }

// The object argument: a 1 x 1 class value, else 3260 or 3204.
bool oc_check_object(void* p)
{
    if (!p || tl_is_function(p) || oc_as_value(p)->cu2 != TL_CLASS || oc_as_value(p)->cu3 != 0) {
        tl_errcode = 3260;
        return false;
    }
    if (oc_as_value(p)->u1 != 1 || oc_as_value(p)->u2 != 1) {
        tl_errcode = 3204;
        return false;
    }
    return true;
}

tl_function* oc_up_levels(tl_function* def, int32_t level)
{
    for (int32_t i = 0; def && i < -level; ++i) def = tl_cd_parent(def);
    if (!def) tl_errcode = 3999;
    return def;
}

void oc_fail_named(const char* format, const char* a, const char* b)
{
    char text[400];
    std::snprintf(text, sizeof text, format, a ? a : "", b ? b : "");
    tl_fail_msg(3499, text);
}

tl_function* oc_record_function(tl_function* def, int32_t pos)
{
    return static_cast<tl_function*>(tl_cd_ref(def->code + pos + TL_CD_F_REF));
}

void oc_call_member(tl_function* f, int32_t k)
{
    if (f->rtype == TL_T_CLASSDEF || f->rtype == TL_T_STRUCTDEF) {
        tl_errcode = 3999;
        return;
    }
    tl_call_nested(f, k);
}

// ---- Opcodes ---------------------------------------------------------------------

// 163: stamp, pointer, own-definition slot, level, static record, hash.
void oc_op_class_member()
{
    int32_t* ip = const_cast<int32_t*>(tl_regs.ip);
    tl_regs.ip = ip + 7;
    void* c = *tl_stk.top;
    if (!c || tl_is_function(c) || oc_as_value(c)->cu2 != TL_CLASS) {
        tl_errcode = 3260;
        return;
    }
    if (oc_as_value(c)->u1 != 1 || oc_as_value(c)->u2 != 1) {
        tl_errcode = 3204;
        return;
    }
    void* s = ip[1] == tl_generation ? tl_cd_ref(ip + 2) : nullptr;
    if (!s) {
        tl_function* def = tl_class_def_at(oc_as_value(c), ip[4], ip[7]);
        if (!def || tl_class_prepare(def)) return;
        def = oc_up_levels(def, ip[5]);
        if (!def) return;
        s = tl_cd_ref(def->code + ip[6] + TL_CD_STATIC_REF);
        if (!s) {
            tl_errcode = 3999;
            return;
        }
        ip[1] = tl_generation;
        tl_cd_set_ref(ip + 2, s);
    }
    *tl_stk.top = s;
    ++oc_as_value(s)->lc;
    tl_release(c);
    tl_count_step();
}

// 164: stamp, pointer, own-definition slot, level, own record, k, hash.
void oc_op_mcall()
{
    int32_t* ip = const_cast<int32_t*>(tl_regs.ip);
    const int32_t k = ip[7];
    tl_regs.ip = ip + 8;
    auto* f = ip[1] == tl_generation ? static_cast<tl_function*>(tl_cd_ref(ip + 2)) : nullptr;
    if (!f) {
        void* c = tl_stk.top[-(k - 1)];
        if (!oc_check_object(c)) return;
        tl_function* def = tl_class_def_at(oc_as_value(c), ip[4], ip[8]);
        if (!def || tl_class_prepare(def)) return;
        def = oc_up_levels(def, ip[5]);
        if (!def) return;
        if (!def->code[ip[6] + TL_CD_F_RESOLVED] && tl_class_member_resolve(def, ip[6])) return;
        f = oc_record_function(def, ip[6]);
        if (!f) {
            tl_errcode = 3999;
            return;
        }
        ip[1] = tl_generation;
        tl_cd_set_ref(ip + 2, f);
    }
    oc_call_member(f, k);
}

// 165: own-definition slot, virtual record, k, hash.
void oc_op_vcall()
{
    const int32_t* ip = tl_regs.ip;
    const int32_t slot = ip[1], pos = ip[2], k = ip[3], hash = ip[4];
    tl_regs.ip = ip + 4;
    void* c = tl_stk.top[-(k - 1)];
    if (!oc_check_object(c)) return;
    tl_function* def = tl_class_def_at(oc_as_value(c), slot, hash);
    if (!def || tl_class_prepare(def)) return;
    const char* name = tl_cd_text(def, def->code[pos + TL_CD_F_NAME]);
    tl_function* f = def->code[pos + TL_CD_F_RESOLVED] ? oc_record_function(def, pos)
                                                        : tl_class_virtual_find(def, name ? name : "");
    if (!f) {
        oc_fail_named("virtual %s::%s() not found", tl_cd_name(def), name);
        return;
    }
    oc_call_member(f, k);
}

// 168: the name, k.
void oc_op_vcall_name()
{
    const int32_t* ip = tl_regs.ip;
    char name[140];
    int32_t words = 0;
    tl_code_name(ip + 1, name, &words);
    const int32_t k = ip[1 + words];
    tl_regs.ip = ip + 1 + words;
    void* c = tl_stk.top[-(k - 1)];
    if (!oc_check_object(c)) return;
    auto* inst = static_cast<tl_matrix*>(static_cast<void**>(oc_as_value(c)->data)[0]);
    if (!inst) {
        tl_errcode = 3999;
        return;
    }
    if (inst->u1 * int64_t(inst->u2) < 1) {
        tl_errcode = 3260;
        return;
    }
    void* last = static_cast<void**>(inst->data)[int64_t(inst->u1) * inst->u2 - 1];
    if (!tl_is_classdef(last)) {
        tl_errcode = 3250;
        return;
    }
    auto* def = static_cast<tl_function*>(last);
    if (tl_class_prepare(def)) {
        tl_errcode = 0;
        oc_fail_named("virtual %s not prepared", tl_cd_name(def), nullptr);
        return;
    }
    tl_function* f = tl_class_virtual_find(def, name);
    if (!f) {
        oc_fail_named("virtual %s::%s() not found", tl_cd_name(def), name);
        return;
    }
    oc_call_member(f, k);
}

// Element k's instance has a class definition of that hash at the slot.
bool oc_instance_fits(const tl_matrix* inst, int32_t slot, int32_t hash)
{
    if (!inst || inst->cu2 != TL_POINTER || slot < 0 || int64_t(inst->u1) * inst->u2 < slot + 1) return false;
    void* d = static_cast<void**>(inst->data)[slot];
    return tl_is_classdef(d) && static_cast<tl_function*>(d)->code[TL_CD_HASH] == hash;
}

// 167: own-definition slot, hash.
void oc_op_class_cast()
{
    const int32_t* ip = tl_regs.ip;
    const int32_t slot = ip[1], hash = ip[2];
    tl_regs.ip = ip + 2;
    void* c = *tl_stk.top;
    if (!c || tl_is_function(c) || oc_as_value(c)->cu2 != TL_CLASS || oc_as_value(c)->cu3 != 0) {
        tl_errcode = 3260;
        return;
    }
    tl_matrix* src = oc_as_value(c);
    const int64_t n = int64_t(src->u1) * src->u2;
    auto** from = static_cast<void**>(src->data);
    // Every element must be of the class or a class derived from it.
    for (int64_t e = 0; e < n; ++e)
        if (from[e] && !oc_instance_fits(oc_as_value(from[e]), slot, hash)) {
            tl_errcode = 3260;
            return;
        }
    tl_function* def = nullptr;
    for (int64_t e = 0; e < n && !def; ++e)
        if (from[e]) def = static_cast<tl_function*>(static_cast<void**>(oc_as_value(from[e])->data)[slot]);
    if (!def) return;  // nothing to convert: no instances
    if (tl_class_prepare(def)) return;
    tl_matrix* out = tl_class_array(def, src->u1, src->u2, nullptr);
    if (!out) return;
    if (tl_errcode) {
        tl_free_nodestruct(out);
        return;
    }
    // Definitions are shared, member values copied; NULL stays NULL.
    if (tl_copy_block_struct_n(out, 0, 0, src, 0, 0, src->u1, src->u2, slot)) {
        tl_free_nodestruct(out);
        return;
    }
    *tl_stk.top = out;
    ++out->lc;
    tl_release(c);
}

// ---- Constructor and destructor chains ------------------------------------------

// The new() (or destroy()) functions of an instance's classes, most-derived
// first, found through the definitions the instance holds.
std::vector<tl_function*> oc_chain_of(const tl_matrix* inst, int32_t word)
{
    std::vector<tl_function*> chain;
    if (!inst || inst->cu2 != TL_POINTER) return chain;
    const int64_t n = int64_t(inst->u1) * inst->u2;
    if (n < 1) return chain;
    auto** s = static_cast<void**>(inst->data);
    void* d = s[n - 1];
    if (!tl_is_classdef(d)) {
        tl_errcode = 3250;
        return chain;
    }
    for (int guard = 0; d && tl_is_classdef(d) && guard < 1000; ++guard) {
        auto* def = static_cast<tl_function*>(d);
        if (const int32_t pos = def->code[word]) {
            tl_function* f = nullptr;
            if (def->code[TL_CD_GENERATION] == tl_generation) {
                if (!def->code[pos + TL_CD_F_RESOLVED] && tl_class_member_resolve(def, pos)) return {};
                f = oc_record_function(def, pos);
            } else {
                const char* name = tl_cd_text(def, def->code[pos + TL_CD_F_NAME]);
                f = tl_find_function(tl_cd_name(def), name ? name : "");
                if (!f) {
                    oc_fail_named("member %s::%s() not found", tl_cd_name(def), name);
                    return {};
                }
            }
            chain.push_back(f);
        } else {
            chain.push_back(nullptr);
        }
        const int32_t up = def->code[TL_CD_INHERITED] - 1;
        d = up >= 0 && up < n ? s[up] : nullptr;
    }
    return chain;
}

bool oc_any_function(const std::vector<tl_function*>& chain)
{
    for (tl_function* f : chain)
        if (f) return true;
    return false;
}

// Calls each function of the chain on obj; false after an error other
// than an exit request.
bool oc_run_chain(tl_matrix* obj, const std::vector<tl_function*>& chain, bool root_first, bool* exit_seen)
{
    const size_t n = chain.size();
    for (size_t i = 0; i < n; ++i) {
        tl_function* f = chain[root_first ? n - 1 - i : i];
        if (!f) continue;
        if (tl_push(obj)) return false;
        ++obj->lc;
        const bool ran = tl_call_with_self(f);
        if (!ran) {
            tl_pop();
        } else if (!tl_errcode) {
            tl_pop();
        }
        --obj->lc;
        if (tl_errcode == TL_ERR_EXIT0) {
            *exit_seen = true;
            tl_errcode = 0;
        }
        if (tl_errcode) return false;
    }
    return true;
}

// Runs the chains of every non-NULL instance of v.
void oc_run_all(tl_matrix* v, int32_t word, bool root_first)
{
    const int64_t n = int64_t(v->u1) * v->u2;
    auto** slots = static_cast<void**>(v->data);
    if (n < 1 || !slots[0]) return;
    bool exit_seen = false;
    if (n == 1) {
        const std::vector<tl_function*> chain = oc_chain_of(oc_as_value(slots[0]), word);
        if (!tl_errcode && oc_any_function(chain)) oc_run_chain(v, chain, root_first, &exit_seen);
    } else {
        tl_matrix* one = tl_new_matrix(TL_CLASS, 1, 1);
        if (!one) return;
        ++one->lc;
        auto** oslot = static_cast<void**>(one->data);
        for (int64_t e = 0; e < n && !tl_errcode; ++e) {
            if (!slots[e]) continue;
            const std::vector<tl_function*> chain = oc_chain_of(oc_as_value(slots[e]), word);
            if (tl_errcode || !oc_any_function(chain)) continue;
            oslot[0] = slots[e];
            ++oc_as_value(slots[e])->lc;
            oc_run_chain(one, chain, root_first, &exit_seen);
            void* inst = oslot[0];
            oslot[0] = nullptr;
            tl_release(inst);
        }
        // The temporary holds no instance now: freeing it runs nothing.
        tl_free_nodestruct(one);
    }
    if (exit_seen && !tl_errcode) tl_errcode = TL_ERR_EXIT0;
}

}  // namespace

tl_function* tl_class_def_at(const tl_matrix* v, int32_t slot, int32_t hash)
{
    auto* inst = static_cast<tl_matrix*>(static_cast<void**>(v->data)[0]);
    if (!inst) {
        tl_errcode = 3999;
        return nullptr;
    }
    if (slot < 0 || int64_t(inst->u1) * inst->u2 < slot + 1) {
        tl_errcode = 3260;
        return nullptr;
    }
    void* d = static_cast<void**>(inst->data)[slot];
    if (!tl_is_classdef(d)) {
        tl_errcode = 3250;
        return nullptr;
    }
    auto* def = static_cast<tl_function*>(d);
    if (def->code[TL_CD_HASH] != hash) {
        tl_errcode = 3021;
        return nullptr;
    }
    return tl_errcode ? nullptr : def;
}

int tl_class_member_resolve(tl_function* def, int32_t pos)
{
    const char* name = tl_cd_text(def, def->code[pos + TL_CD_F_NAME]);
    tl_function* f = tl_find_function(tl_cd_name(def), name ? name : "");
    if (!f) {
        oc_fail_named("member %s::%s() not found", tl_cd_name(def), name);
        return 1;
    }
    ++f->lc;
    if (void* old = tl_cd_ref(def->code + pos + TL_CD_F_REF)) tl_release(old);
    tl_cd_set_ref(def->code + pos + TL_CD_F_REF, f);
    def->code[pos + TL_CD_F_RESOLVED] = 1;
    return 0;
}

tl_function* tl_class_virtual_find(tl_function* def, const char* name)
{
    int32_t* c = def->code;
    for (int32_t k = 0; k < c[TL_CD_NVIRTUAL]; ++k) {
        const int32_t p = tl_cd_virtual_at(def, k);
        const char* s = tl_cd_text(def, c[p + TL_CD_F_NAME]);
        if (!s || std::strcmp(s, name) != 0) continue;
        if (c[p + TL_CD_F_RESOLVED]) return oc_record_function(def, p);
        c[p + TL_CD_F_RESOLVED] = 1;
        tl_function* f = nullptr;
        if (c[p + TL_CD_V_LEVEL] != 0) {
            tl_function* parent = tl_cd_parent(def);
            f = parent ? tl_class_virtual_find(parent, name) : nullptr;
        } else {
            f = tl_find_function(tl_cd_name(def), name);
        }
        if (f) {
            ++f->lc;
            tl_cd_set_ref(c + p + TL_CD_F_REF, f);
        }
        return f;
    }
    return nullptr;
}

void tl_call_nested(tl_function* f, int32_t m)
{
    const tl_vm_regs saved = tl_regs;
    const int32_t depth = tl_call_depth;
    ++f->lc;
    tl_run_function(f, m);
    tl_regs = saved;
    tl_call_depth = depth;
    tl_release(f);
}

bool tl_call_with_self(tl_function* f)
{
    tl_count_step();
    if (tl_errcode) return false;
    tl_call_nested(f, 1);
    if (!tl_errcode && break_flag) tl_errcode = TL_ERR_BREAK;
    return true;
}

void tl_class_run_constructors(tl_matrix* v)
{
    if (!v || v->cu2 != TL_CLASS || v->cu3 != 0) {
        tl_errcode = 3260;
        return;
    }
    oc_run_all(v, TL_CD_NEW, true);
}

void tl_class_run_destructors(tl_matrix* v)
{
    if (tl_errcode && tl_errcode != TL_ERR_EXIT0) return;
    if (!v->data || int64_t(v->u1) * v->u2 < 1 || !tl_stk.base) return;
    const int32_t saved = tl_errcode, saved_first = tl_first_errcode;
    tl_errcode = 0;
    oc_run_all(v, TL_CD_DESTROY, false);
    const bool exit_request = tl_errcode == TL_ERR_EXIT0;
    tl_errcode = saved;
    tl_first_errcode = saved_first;
    if (exit_request) tl_errcode = TL_ERR_EXIT0;
}

void tl_ops_class_fill(tl_op_handler* t)
{
    t[TL_OP_CLASS_MEMBER] = oc_op_class_member;
    t[TL_OP_MCALL] = oc_op_mcall;
    t[TL_OP_VCALL] = oc_op_vcall;
    t[TL_OP_CLASS_CAST] = oc_op_class_cast;
    t[TL_OP_VCALL_NAME] = oc_op_vcall_name;
}
