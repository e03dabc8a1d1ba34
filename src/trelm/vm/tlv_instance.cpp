/*
 * Builds and rebuilds struct and class values from their compiled definitions, which are functions
 * whose code words hold the member tables. An instance is a TL_POINTER column with one slot per
 * member, and instances sit as elements of TL_STRUCT or TL_CLASS arrays. Creation recurses:
 * filling a slot asks for an empty value of its declared type, which may itself need another
 * instance, and a shared counter bounds that depth. A class must be prepared before it is
 * instantiated, since preparing links its parent and creates its statics, and the links in each
 * instance are read from there. Saved values take the same path, but fill slots from the saved
 * list where they fit. Failures are reported through tl_errcode as well as null results.
 */
#include "trelm/vm/tlv_instance.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/missing.h"
#include "core/output.h"
#include "trelm/vm/tlv_calls.h"
#include "trelm/vm/tlv_classdef.h"
#include "trelm/vm/tlv_copy.h"
#include "trelm/vm/tlv_errors.h"
#include "trelm/vm/tlv_ops_class.h"
#include "trelm/compiler/tlc_symtab.h"
#include "trelm/compiler/tlc_types.h"
#include "trelm/vm/tlv_vm.h"
#include "trelm/vm/tlv_vmstate.h"
#include "trelm/compiler/tlc_struct.h"

namespace {

// Struct and class levels count on the same counter, so a mixed nest shares this one limit. It is
// what stops a struct that has a scalar member of its own type, which would otherwise recurse
// without end.
constexpr int32_t in_MAX_NESTING = 500;

// Finds a definition by name and checks that it is of the wanted kind. The four-word minimum
// guarantees that code[3], a struct's member count, can be read by the callers. Both failures
// raise 3499 and give null.
tl_function* in_find_definition(const char* name, int32_t marker, const char* kind)
{
    tl_function* def = tl_find_function(name, "");
    char text[300];
    if (!def) {
        std::snprintf(text, sizeof text, "%s %s not found", kind, name);
        tl_fail_msg(3499, text);
        return nullptr;
    }
    if (def->rtype != marker || def->nwords < 4) {
        std::snprintf(text, sizeof text, "%s() not %s definition", name, kind);
        tl_fail_msg(3499, text);
        return nullptr;
    }
    return def;
}

// Smallest shape each organisation allows: scalar 1 x 1, vector and rowvector 1 x 0, colvector 0 x
// 1, anything else 0 x 0.
void in_shape_of(int32_t org, int32_t* r, int32_t* c)
{
    *r = org == TL_O_SCALAR || org == TL_O_VECTOR || org == TL_O_ROWVECTOR ? 1 : 0;
    *c = org == TL_O_SCALAR || org == TL_O_COLVECTOR ? 1 : 0;
}

// Stores without releasing what was in element k, so it is meant for a newly made array. The array
// takes its own reference on inst.
void in_put_instance(tl_matrix* arr, int64_t k, tl_matrix* inst)
{
    static_cast<void**>(arr->data)[k] = inst;
    ++inst->lc;
}

// One level deeper in a nest of instances; false, with code as the error,
// when that passes the limit.
bool in_enter(int32_t* counter, int32_t code)
{
    // With the counter at 499 the call succeeds and leaves 500; at 500 it fails and leaves the
    // counter as it was. A caller therefore lowers the counter only after a successful call.
    if (*counter + 1 > in_MAX_NESTING) {
        tl_errcode = code;
        return false;
    }
    ++*counter;
    return true;
}

// Gives each of the n slots of inst the empty value its declared type
// calls for; on failure frees inst and returns false.
template <class SlotType>
bool in_fill_declared(tl_matrix* inst, int32_t n, SlotType slot_type, int32_t* counter)
{
    auto** slots = static_cast<void**>(inst->data);
    for (int32_t i = 0; i < n; ++i) {
        tl_matrix* v = tl_new_declared(slot_type(i), counter);
        // The error code decides, not a null v: a TL_T_CLASSDEF slot gives null without an error
        // and simply stays unset. A non-null v can also come with an error, and as no slot holds
        // it yet it has to be freed apart from inst.
        if (tl_errcode) {
            if (v) tl_free_nodestruct(v);
            tl_free_nodestruct(inst);
            return false;
        }
        if (v) tl_ptr_slot_set(slots, i, v);
    }
    return true;
}

// A class instance's last slot holds its definition and each ancestor's
// last slot holds that ancestor's.
void in_link_definitions(tl_matrix* inst, int32_t n, tl_function* def)
{
    auto** slots = static_cast<void**>(inst->data);
    tl_ptr_slot_set(slots, n - 1, def);
    // Follows the parent links that tl_class_prepare sets, so def must be prepared by now. For a
    // class of 7 slots whose parent has 4, slot 6 gets def and slot 3 gets the parent.
    for (tl_function* a = tl_cd_parent(def); a; a = tl_cd_parent(a)) {
        const int32_t s = a->code[TL_CD_SLOTS] - 1;
        if (s >= 0 && s < n) tl_ptr_slot_set(slots, s, a);
    }
}

// Class variable slot i's type record position, 0 when none.
int32_t in_slot_type_pos(const tl_function* def, int32_t i)
{
    if (i < 0 || i >= def->code[TL_CD_SLOTS]) return 0;
    return def->code[tl_cd_slot_at(def, i) + TL_CD_TYPE];
}

tl_decl_type in_class_record_type(const tl_function* def, int32_t p)
{
    const int32_t* c = def->code;
    // Position 0 means no record. A record that would run past the code words or lacks the type
    // tag is read as transmorphic, so callers always get a usable type.
    if (p <= 0 || p + TL_CD_TYPE_WORDS > def->nwords || c[p] != TL_CD_TAG_TYPE) return {TL_T_TRANSMORPHIC, 0, nullptr};
    return {c[p + TL_CD_T_ELTYPE], c[p + TL_CD_T_ORG], tl_cd_text(def, c[p + TL_CD_T_NAME])};
}

}  // namespace

tl_function* tl_find_classdef(const char* name) { return in_find_definition(name, TL_T_CLASSDEF, "class"); }
tl_function* tl_find_structdef(const char* name) { return in_find_definition(name, TL_T_STRUCTDEF, "struct"); }

tl_decl_type tl_class_slot_type(const tl_function* def, int32_t i)
{
    return in_class_record_type(def, in_slot_type_pos(def, i));
}

// Member entries are three words each from word 4, with the type record's position in the second
// and the name's in the third. For i = 2 the type position is at 4 + 6 + 1 = 11 and the name at
// 12. A bad index or a record that does not fit in the code gives transmorphic.
tl_decl_type tl_struct_member_type(const tl_function* def, int32_t i)
{
    const int32_t* c = def->code;
    const int32_t p = 4 + 3 * i + 1;
    if (i < 0 || i >= c[3] || p >= def->nwords) return {TL_T_TRANSMORPHIC, 0, nullptr};
    const int32_t t = c[p];
    if (t < 0 || t + 6 > def->nwords || c[t] != 1) return {TL_T_TRANSMORPHIC, 0, nullptr};
    return {c[t + 1], c[t + 2], c[t + 4] > 0 ? tl_struct_text(def, c[t + 4]) : nullptr};
}

// The buffer's size is not passed, so the caller must supply enough room; in_saved_matches uses 40
// characters. An index out of range yields the name for transmorphic, as do the struct versions
// below.
int tl_class_slot_eltype_name(const tl_function* def, int32_t i, char* buffer)
{
    return tl_eltype_to_name(tl_class_slot_type(def, i).eltype, buffer);
}
int tl_class_slot_org_name(const tl_function* def, int32_t i, char* buffer)
{
    return tl_orgtype_to_name(tl_class_slot_type(def, i).orgtype, buffer);
}
int tl_struct_member_eltype_name(const tl_function* def, int32_t i, char* buffer)
{
    return tl_eltype_to_name(tl_struct_member_type(def, i).eltype, buffer);
}
int tl_struct_member_org_name(const tl_function* def, int32_t i, char* buffer)
{
    return tl_orgtype_to_name(tl_struct_member_type(def, i).orgtype, buffer);
}
const char* tl_struct_member_name(const tl_function* def, int32_t i)
{
    if (i < 0 || i >= def->code[3] || 4 + 3 * i + 2 >= def->nwords) return nullptr;
    return tl_struct_text(def, def->code[4 + 3 * i + 2]);
}

// Makes the empty value for a declaration. Null has two meanings: TL_T_CLASSDEF gives it with no
// error, an unknown type with 3999, so callers look at tl_errcode. The counter is handed on to
// nested struct and class members so that depth adds up through the whole nest.
tl_matrix* tl_new_declared(const tl_decl_type& t, int32_t* counter)
{
    int32_t r, c;
    in_shape_of(t.orgtype, &r, &c);
    const bool scalar = t.orgtype == TL_O_SCALAR;
    tl_matrix* v = nullptr;
    switch (t.eltype) {
    case TL_T_TRANSMORPHIC:
    case TL_T_REAL:
    case TL_T_NUMERIC:
        v = tl_new_matrix(TL_REAL, r, c);
        if (v && scalar) static_cast<double*>(v->data)[0] = MV_SYS;
        return v;
    case TL_T_STRING: return tl_new_matrix(TL_STRING, r, c);
    case TL_T_COMPLEX:
        v = tl_new_matrix(TL_COMPLEX, r, c);
        if (v && scalar) static_cast<double*>(v->data)[0] = static_cast<double*>(v->data)[1] = MV_SYS;
        return v;
    case TL_T_POINTER: return tl_new_matrix(TL_POINTER, r, c);
    case TL_T_STRUCT:
        v = tl_new_matrix(TL_STRUCT, r, c);
        // Only a scalar struct gets an instance at once; the other organisations start with no
        // elements, and their struct definition is not even looked up.
        if (v && scalar) {
            tl_matrix* inst = tl_new_struct_instance(t.name ? t.name : "", counter);
            if (!inst) {
                tl_free_nodestruct(v);
                return nullptr;
            }
            in_put_instance(v, 0, inst);
        }
        return v;
    // A class is looked up and prepared even when the array is empty, so an unknown class name
    // fails here where an unknown struct name in an empty matrix does not.
    case TL_T_CLASS: return tl_new_class_array(t.name ? t.name : "", r, c, counter);
    case TL_T_CLASSDEF: return nullptr;
    default: tl_errcode = 3999; return nullptr;
    }
}

tl_matrix* tl_new_struct_instance(const char* name, int32_t* counter)
{
    tl_function* def = tl_find_structdef(name);
    return def ? tl_struct_instance(def, counter) : nullptr;
}

// A null counter starts a new nest at depth 0. The counter goes back down on every exit after
// in_enter, so it measures depth and not the number of instances: ten struct members side by side
// use one level, not ten.
tl_matrix* tl_struct_instance(const tl_function* def, int32_t* counter)
{
    int32_t fresh = 0;
    if (!counter) counter = &fresh;
    if (!in_enter(counter, 3304)) return nullptr;
    const int32_t n = def->code[3];
    tl_matrix* inst = tl_new_matrix(TL_POINTER, n, 1);
    if (!inst) {
        --*counter;
        return nullptr;
    }
    tl_set_name(inst, "");
    if (!in_fill_declared(inst, n, [&](int32_t i) { return tl_struct_member_type(def, i); }, counter)) {
        // in_fill_declared has already freed inst, so only the level is given back.
        --*counter;
        return nullptr;
    }
    // Records which struct this is an instance of; a name longer than name2 is cut to fit.
    if (inst->name && def->name) std::snprintf(inst->name->name2, sizeof inst->name->name2, "%s", def->name->name);
    --*counter;
    return inst;
}

tl_matrix* tl_struct_instance_fresh(const tl_function* def) { return tl_struct_instance(def, nullptr); }

// Expects a prepared def. The instance's own constructor is not run here; tl_class_array does that
// once the whole array is filled.
tl_matrix* tl_class_instance(tl_function* def, int32_t* counter)
{
    int32_t fresh = 0;
    if (!counter) counter = &fresh;
    if (!in_enter(counter, 3305)) return nullptr;
    const int32_t n = def->code[TL_CD_SLOTS];
    tl_matrix* inst = tl_new_matrix(TL_POINTER, n, 1);
    if (!inst) {
        --*counter;
        return nullptr;
    }
    if (!in_fill_declared(inst, n, [&](int32_t i) { return tl_class_slot_type(def, i); }, counter)) {
        --*counter;
        return nullptr;
    }
    in_link_definitions(inst, n, def);
    --*counter;
    return inst;
}

tl_matrix* tl_class_array(tl_function* def, int32_t rows, int32_t cols, int32_t* counter)
{
    tl_matrix* arr = tl_new_matrix(TL_CLASS, rows, cols);
    if (!arr) return nullptr;
    // Widened before multiplying: 50000 x 50000 is 2500000000, more than an int32_t can hold.
    const int64_t n = int64_t(rows) * cols;
    for (int64_t k = 0; k < n; ++k) {
        tl_matrix* inst = tl_class_instance(def, counter);
        if (!inst) {
            tl_free_nodestruct(arr);
            return nullptr;
        }
        in_put_instance(arr, k, inst);
    }
    // An empty array has nothing to construct, so the stack is left alone.
    if (n == 0) return arr;
    // Pinned by the stack slot and one more reference while constructors,
    // which are Trelm code, run.
    if (tl_push(arr)) return arr;
    ++arr->lc;
    // What the constructors leave in tl_errcode is not looked at here, so arr can come back
    // non-null with an error pending.
    tl_class_run_constructors(arr);
    // The extra reference is still held during the pop, so the pop cannot take the last one. It is
    // then lowered by hand rather than released, which leaves arr alive for the caller even at a
    // count of zero.
    tl_pop();
    --arr->lc;
    return arr;
}

tl_matrix* tl_new_class_array(const char* name, int32_t rows, int32_t cols, int32_t* counter)
{
    tl_function* def = tl_find_classdef(name);
    if (!def || tl_class_prepare(def)) return nullptr;
    return tl_class_array(def, rows, cols, counter);
}

// Makes def ready for use: stamps it, links its parent by name and creates missing statics,
// working up the ancestor chain by recursion. Returns 0, or 1 after undoing its own preparation.
// Calling it again repeats the parent lookup but keeps statics that already have a value.
int tl_class_prepare(tl_function* def)
{
    int32_t* c = def->code;
    // Stamped before anything can fail, because tl_class_unprepare returns at once on a generation
    // of 0 and would leave a half-made parent link in place.
    c[TL_CD_GENERATION] = tl_generation;
    c[TL_CD_STMT_LEVEL] = tl_stmt_level;
    if (c[TL_CD_PARENT]) {
        const char* pname = tl_cd_parent_name(def);
        tl_function* parent = pname ? tl_find_classdef(pname) : nullptr;
        if (!parent || !tl_is_classdef(parent)) {
            tl_class_unprepare(def);
            return 1;
        }
        // def keeps the hash of the parent it was built against. A parent of the same name with
        // another hash may lay out its slots differently, so the pair is refused with 3020.
        if (parent->code[TL_CD_HASH] != c[TL_CD_PARENT_HASH]) {
            tl_errcode = 3020;
            tl_class_unprepare(def);
            return 1;
        }
        if (tl_class_prepare(parent)) {
            tl_class_unprepare(def);
            return 1;
        }
        // The new reference is taken before the old one is released. On a repeat call both are
        // usually the same function, and the other order could free it just before it is linked
        // again.
        ++parent->lc;
        if (tl_function* old = tl_cd_parent(def)) tl_release(old);
        tl_cd_set_ref(c + TL_CD_PARENT_REF, parent);
    }
    for (int32_t j = 0; j < c[TL_CD_NSTATIC]; ++j) {
        const int32_t p = tl_cd_static_at(def, j);
        // Static values outlive an unprepare, so one that exists is kept with its contents.
        if (tl_cd_ref(c + p + TL_CD_STATIC_REF)) continue;
        tl_matrix* v = tl_new_declared(in_class_record_type(def, c[p + TL_CD_TYPE]), nullptr);
        // Unlike an instance slot, a static must have a value, so null counts as failure even
        // without an error code.
        if (!v || tl_errcode) {
            if (v) tl_free_nodestruct(v);
            tl_class_unprepare(def);
            return 1;
        }
        // The definition owns this reference until tl_class_release_links gives it up.
        ++v->lc;
        tl_cd_set_ref(c + p + TL_CD_STATIC_REF, v);
    }
    return 0;
}

namespace {

// Forgets the resolved functions of own and virtual records. Each reference is cleared before its
// release, so that nothing run by the release can find the old pointer in the record.
void in_clear_function_records(tl_function* def)
{
    int32_t* c = def->code;
    auto clear = [&](int32_t p) {
        c[p + TL_CD_F_RESOLVED] = 0;
        if (void* f = tl_cd_ref(c + p + TL_CD_F_REF)) {
            tl_cd_set_ref(c + p + TL_CD_F_REF, nullptr);
            tl_release(f);
        }
    };
    for (int32_t k = 0; k < c[TL_CD_NOWN]; ++k) clear(tl_cd_own_at(def, k));
    for (int32_t k = 0; k < c[TL_CD_NVIRTUAL]; ++k) clear(tl_cd_virtual_at(def, k));
}

void in_drop_parent(tl_function* def)
{
    if (tl_function* parent = tl_cd_parent(def)) {
        tl_cd_set_ref(def->code + TL_CD_PARENT_REF, nullptr);
        tl_release(parent);
    }
}

}  // namespace

// Undoes the links made for the current generation; a def that is not prepared is left alone and
// counts as success. Static values are kept. A stamp from another generation is an internal error,
// 3999.
int tl_class_unprepare(tl_function* def)
{
    int32_t* c = def->code;
    if (c[TL_CD_GENERATION] == 0) return 0;
    if (c[TL_CD_GENERATION] != tl_generation) {
        {
            out_level_scope level(OUT_ERROR);
            out_text("attempt to unprepare syserror 2\n");
        }
        tl_errcode = 3999;
        return 1;
    }
    c[TL_CD_STMT_LEVEL] = 0;
    // Zeroed before the links are dropped, so a second call reached through those releases returns
    // at once.
    c[TL_CD_GENERATION] = 0;
    in_drop_parent(def);
    in_clear_function_records(def);
    return 0;
}

void tl_classes_unprepare_all()
{
    // Definitions stamped by another generation are passed over, so the internal error in
    // tl_class_unprepare is not raised from here.
    for (tl_function* f = tl_fn_next(nullptr); f; f = tl_fn_next(f))
        if (tl_is_classdef(f) && f->code[TL_CD_GENERATION] == tl_generation && f->code[TL_CD_GENERATION] != 0)
            tl_class_unprepare(f);
}

// Gives up every reference the definition holds, statics included, which tl_class_unprepare
// leaves. The generation stamp is not changed.
void tl_class_release_links(tl_function* def)
{
    int32_t* c = def->code;
    in_drop_parent(def);
    for (int32_t j = 0; j < c[TL_CD_NSTATIC]; ++j) {
        const int32_t p = tl_cd_static_at(def, j);
        if (void* v = tl_cd_ref(c + p + TL_CD_STATIC_REF)) {
            tl_cd_set_ref(c + p + TL_CD_STATIC_REF, nullptr);
            tl_release(v);
        }
    }
    in_clear_function_records(def);
}

// Works on bare code words and zeroes references without releasing them. On a definition that owns
// its links the counts would never come down; tl_class_release_links is the one to use there.
void tl_class_reset_runtime(int32_t* c, int32_t n)
{
    if (n <= TL_CD_HEADER) return;
    c[TL_CD_STMT_LEVEL] = 0;
    c[TL_CD_GENERATION] = 0;
    c[TL_CD_PARENT_REF] = c[TL_CD_PARENT_REF + 1] = 0;
    for (int32_t j = 0; j < c[TL_CD_NSTATIC]; ++j) {
        const int32_t p = c[TL_CD_FIRST_STATIC] + TL_CD_STATIC_WORDS * j + TL_CD_STATIC_REF;
        // A reference spans two words, so both must lie within n before either is written.
        if (p + 1 < n) c[p] = c[p + 1] = 0;
    }
    const int32_t nf = c[TL_CD_NOWN] + c[TL_CD_NVIRTUAL];
    for (int32_t k = 0; k < nf; ++k) {
        // Own and virtual records follow each other.
        const int32_t p = c[TL_CD_FIRST_OWN] + TL_CD_FUNC_WORDS * k;
        if (p + TL_CD_F_REF + 1 < n) c[p + TL_CD_F_RESOLVED] = c[p + TL_CD_F_REF] = c[p + TL_CD_F_REF + 1] = 0;
    }
}

// A vector may be empty along one side: 1 x 0 and 0 x 1 match, 0 x 0 does not. A 1 x 1 value fits
// all five organisations.
bool tl_org_matches(int32_t org, const tl_matrix* v)
{
    switch (org) {
    case TL_O_MATRIX: return true;
    case TL_O_SCALAR: return v->u1 == 1 && v->u2 == 1;
    case TL_O_VECTOR: return v->u1 == 1 || v->u2 == 1;
    case TL_O_ROWVECTOR: return v->u1 == 1;
    case TL_O_COLVECTOR: return v->u2 == 1;
    default: return false;
    }
}

// Compares storage types only, so a struct or class value passes whatever its definition. Numeric
// is taken as real, in line with tl_new_declared.
bool tl_eltype_matches(int32_t eltype, const tl_matrix* v)
{
    switch (eltype) {
    case TL_T_TRANSMORPHIC: return true;
    case TL_T_REAL:
    case TL_T_NUMERIC: return v->cu2 == TL_REAL;
    case TL_T_STRING: return v->cu2 == TL_STRING;
    case TL_T_COMPLEX: return v->cu2 == TL_COMPLEX;
    case TL_T_POINTER: return v->cu2 == TL_POINTER;
    case TL_T_STRUCT: return v->cu2 == TL_STRUCT;
    case TL_T_CLASS: return v->cu2 == TL_CLASS;
    default: return false;
    }
}

// Any definition that is not a class is treated as a struct, so the caller must pass one or the
// other. Each element starts its own nesting count.
tl_matrix* tl_definition_array(tl_function* def, int32_t rows, int32_t cols)
{
    if (def->rtype == TL_T_CLASSDEF) {
        if (tl_class_prepare(def)) return nullptr;
        return tl_class_array(def, rows, cols, nullptr);
    }
    tl_matrix* arr = tl_new_matrix(TL_STRUCT, rows, cols);
    if (!arr) return nullptr;
    for (int64_t k = 0, n = int64_t(rows) * cols; k < n; ++k) {
        tl_matrix* inst = tl_struct_instance(def, nullptr);
        if (!inst) {
            tl_free_nodestruct(arr);
            return nullptr;
        }
        in_put_instance(arr, k, inst);
    }
    return arr;
}


namespace {

// A borrowed view of a saved object: a pointer matrix of values beside three text tables, all
// indexed by member. Each table entry is width characters, and nothing here is freed.
struct in_saved_list {
    const tl_matrix* values;
    const char* names;
    const char* eltypes;
    const char* orgs;
    int32_t count, width;

    std::string text(const char* base, int32_t i) const
    {
        const char* p = base + static_cast<int64_t>(i) * width;
        // An entry that fills its whole width has no terminator, so the length is capped. With
        // width 33, entry 2 starts at character 66 and is read no further than 98.
        return std::string(p, strnlen(p, static_cast<size_t>(width)));
    }
    std::string name(int32_t i) const { return text(names, i); }
    tl_matrix* value(int32_t i) const
    {
        if (!values || values->cu2 != TL_POINTER || i >= int64_t(values->u1) * values->u2) return nullptr;
        return static_cast<tl_matrix*>(static_cast<void**>(values->data)[i]);
    }
    int32_t find(const char* member) const
    {
        // The first entry wins if a name occurs twice.
        for (int32_t i = 0; i < count; ++i)
            if (name(i) == member) return i;
        return -1;
    }
};

// Whether member i's saved name and type names are the declared ones.
bool in_saved_matches(const in_saved_list& s, int32_t i, const char* name, const tl_decl_type& t)
{
    char el[40], org[40];
    tl_eltype_to_name(t.eltype, el);
    tl_orgtype_to_name(t.orgtype, org);
    // Types are compared by their names as text. The name of the struct or class a member refers
    // to is not compared, only that it is a struct or class.
    return s.name(i) == (name ? name : "") && s.text(s.eltypes, i) == el && s.text(s.orgs, i) == org;
}

// With exact, whether the saved list has just the n declared members, each
// with its declared name and type names.
template <class SlotName, class SlotType>
bool in_saved_exact(const in_saved_list& s, int32_t n, SlotName slot_name, SlotType slot_type)
{
    // Checked first so that the loop stays within the saved tables. Members are compared position
    // by position, so the same members in another order do not count as exact.
    if (s.count != n) return false;
    for (int32_t i = 0; i < n; ++i)
        if (!in_saved_matches(s, i, slot_name(i), slot_type(i))) return false;
    return true;
}

// A saved value rebuilt in a new value that follows the declaration.
tl_matrix* in_rebuild(const tl_matrix* v, const tl_decl_type& t, int32_t* counter)
{
    if (t.eltype < TL_T_TRANSMORPHIC || t.eltype > TL_T_CLASS) {
        tl_errcode = 3999;
        return nullptr;
    }
    tl_matrix* fresh = nullptr;
    switch (t.eltype) {
    // A transmorphic member accepts any storage type, so the new value takes the saved one's; the
    // other cases take theirs from the declaration. The shape comes from the saved value
    // throughout.
    case TL_T_TRANSMORPHIC: fresh = tl_new_matrix(v->cu2, v->u1, v->u2); break;
    case TL_T_REAL:
    case TL_T_NUMERIC: fresh = tl_new_matrix(TL_REAL, v->u1, v->u2); break;
    case TL_T_STRING: fresh = tl_new_matrix(TL_STRING, v->u1, v->u2); break;
    case TL_T_COMPLEX: fresh = tl_new_matrix(TL_COMPLEX, v->u1, v->u2); break;
    case TL_T_POINTER: fresh = tl_new_matrix(TL_POINTER, v->u1, v->u2); break;
    case TL_T_STRUCT:
        fresh = tl_new_matrix(TL_STRUCT, v->u1, v->u2);
        // A single struct needs an instance in place for the copy to go into; larger struct arrays
        // are left without instances here.
        if (fresh && v->u1 == 1 && v->u2 == 1) {
            tl_matrix* inst = tl_new_struct_instance(t.name ? t.name : "", counter);
            if (inst) in_put_instance(fresh, 0, inst);
        }
        break;
    case TL_T_CLASS: fresh = tl_new_class_array(t.name ? t.name : "", v->u1, v->u2, counter); break;
    default: break;
    }
    // May return a value together with an error; in_from_saved tests tl_errcode and frees it.
    if (!fresh || tl_errcode) return fresh;
    if (tl_copy_block(fresh, 0, 0, v, 0, 0, v->u1, v->u2)) {
        tl_free_nodestruct(fresh);
        return nullptr;
    }
    return fresh;
}

// Fills the slots of inst and takes charge of it: on an error inst is freed and null returned.
// Saved members that the definition no longer declares are ignored, and declared members with no
// saved value get their empty one.
template <class SlotName, class SlotType>
tl_matrix* in_from_saved(tl_matrix* inst, const in_saved_list& s, int32_t n, bool exact, bool has_defslots, SlotName slot_name,
                      SlotType slot_type, int32_t* counter)
{
    auto** slots = static_cast<void**>(inst->data);
    for (int32_t i = 0; i < n; ++i) {
        const char* name = slot_name(i);
        const tl_decl_type t = slot_type(i);
        // Slots named &0 hold definitions, not data, and in_link_definitions sets them afterwards.
        if (has_defslots && name && std::strcmp(name, "&0") == 0) continue;
        int32_t from = exact ? i : (name ? s.find(name) : -1);
        const tl_matrix* v = from >= 0 ? s.value(from) : nullptr;
        // Outside exact mode a saved value that no longer fits is dropped for the declared empty
        // value. A saved 1 x 3 string under a member now declared real scalar becomes a 1 x 1
        // missing.
        if (v && !exact && (!tl_org_matches(t.orgtype, v) || !tl_eltype_matches(t.eltype, v))) v = nullptr;
        tl_matrix* value = v ? in_rebuild(v, t, counter) : tl_new_declared(t, counter);
        if (tl_errcode) {
            if (value) tl_free_nodestruct(value);
            tl_free_nodestruct(inst);
            return nullptr;
        }
        if (value) tl_ptr_slot_set(slots, i, value);
    }
    return inst;
}

}  // namespace

tl_matrix* tl_class_from_saved(const char* name, int32_t* counter, const tl_matrix* saved, const char* names,
                               const char* eltypes, const char* orgs, int32_t count, int32_t width, int exact)
{
    tl_function* def = tl_find_classdef(name);
    if (!def || tl_class_prepare(def)) return nullptr;
    const in_saved_list s{saved, names, eltypes, orgs, count, width};
    const int32_t n = def->code[TL_CD_SLOTS];
    auto slot_name = [&](int32_t i) { return tl_cd_text(def, def->code[tl_cd_slot_at(def, i) + TL_CD_VNAME]); };
    auto slot_type = [&](int32_t i) { return tl_class_slot_type(def, i); };
    // A mismatch gives null without setting an error code here, and it comes before in_enter, so
    // there is no level to give back.
    if (exact && !in_saved_exact(s, n, slot_name, slot_type)) return nullptr;
    int32_t fresh = 0;
    if (!counter) counter = &fresh;
    if (!in_enter(counter, 3305)) return nullptr;
    tl_matrix* inst = tl_new_matrix(TL_POINTER, n, 1);
    // Each listed member needs a value element, so 5 names against a 4 x 1 value matrix give null.
    if (inst && (!saved || count != int64_t(saved->u1) * saved->u2)) {
        tl_free_nodestruct(inst);
        inst = nullptr;
    }
    if (inst) inst = in_from_saved(inst, s, n, exact != 0, true, slot_name, slot_type, counter);
    // Has to follow the fill, which skipped the definition slots, and relies on the parent links
    // set by tl_class_prepare above.
    if (inst) in_link_definitions(inst, n, def);
    --*counter;
    return inst;
}

// Struct counterpart without preparation or definition links. There is no check of count against
// the value matrix: a member whose value is absent, or a null saved, ends up with the declared
// empty value.
tl_matrix* tl_struct_from_saved(const char* name, int32_t* counter, const tl_matrix* saved, const char* names,
                                const char* eltypes, const char* orgs, int32_t count, int32_t width, int exact)
{
    tl_function* def = tl_find_structdef(name);
    if (!def) return nullptr;
    const in_saved_list s{saved, names, eltypes, orgs, count, width};
    const int32_t n = def->code[3];
    auto member_name = [&](int32_t i) { return tl_struct_text(def, def->code[4 + 3 * i + 2]); };
    auto member_type = [&](int32_t i) { return tl_struct_member_type(def, i); };
    if (exact && !in_saved_exact(s, n, member_name, member_type)) return nullptr;
    int32_t fresh = 0;
    if (!counter) counter = &fresh;
    if (!in_enter(counter, 3304)) return nullptr;
    tl_matrix* inst = tl_new_matrix(TL_POINTER, n, 1);
    if (inst) tl_set_name(inst, "");
    // Struct members are always matched by name.
    if (inst) inst = in_from_saved(inst, s, n, false, false, member_name, member_type, counter);
    if (inst && inst->name && def->name)
        std::snprintf(inst->name->name2, sizeof inst->name->name2, "%s", def->name->name);
    --*counter;
    return inst;
}

namespace {

// The compile-time type of a class or struct value, its organisation by
// its shape (a pointer's target: a struct counts as a scalar, the element
// that -> reaches). -1 for anything else.
int32_t in_object_type(tl_type_table* types, const tl_matrix* v, bool target)
{
    // An empty array is refused because the type's name is read from element 0, which also speaks
    // for the whole array.
    if (!v || tl_is_function(v) || v->cu3 != 0 || v->u1 < 1 || v->u2 < 1) return -1;
    // The 1 x 1 test must come first, since such a value would also pass the row and column tests.
    // A 1 x 4 array gives a rowvector.
    const int org = v->u1 == 1 && v->u2 == 1 ? TL_O_SCALAR
                    : v->u1 == 1             ? TL_O_ROWVECTOR
                    : v->u2 == 1             ? TL_O_COLVECTOR
                                             : TL_O_MATRIX;
    if (v->cu2 == TL_CLASS) {
        const char* cls = tl_classname_of_element(v, 0);
        return cls ? tl_type_add_class(types, cls, org, 0) : -1;
    }
    if (v->cu2 == TL_STRUCT) {
        const char* s = tl_struct_name_at_lin(v, 0);
        return s ? tl_type_add_struct(types, s, target ? TL_O_SCALAR : org, 0) : -1;
    }
    return -1;
}

// External struct and class values, and 1 x 1 pointers to them, give the
// compiler their type, so that s.a, o.f() and p->n compile at the prompt.
int32_t in_external_type(tl_type_table* types, const char* name)
{
    const tl_matrix* v = tl_find_named_value(name);
    if (!v || tl_is_function(v) || v->cu3 != 0) return -1;
    if (v->cu2 == TL_POINTER) {
        if (v->u1 != 1 || v->u2 != 1) return -1;
        const void* target = static_cast<void* const*>(v->data)[0];
        // Functions are excluded before the cast, as the target is read as a tl_matrix from here
        // on. A pointer to another pointer ends as -1, because in_object_type knows only classes
        // and structs.
        if (!target || tl_is_function(target)) return -1;
        const int32_t t = in_object_type(types, static_cast<const tl_matrix*>(target), true);
        return t < 0 ? -1 : tl_type_pointer_to(types, TL_O_SCALAR, 0, t);
    }
    return in_object_type(types, v, false);
}

}  // namespace

// Until this has run, the compiler's hook does not reach in_external_type.
void tl_instance_install() { tlc_external_type = in_external_type; }
