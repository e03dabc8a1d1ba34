/*
 * Builds the object system's values and edits its classes and objects: it makes nodes, adds
 * members, copies, inherits, and binds top-level names to instances. An instance is made by
 * copying a class's prototype object and then running its "new" member, so members reach new
 * objects through the prototype. Named members are reference nodes that hold a value, kept in
 * arrays whose count field is also the next free index. A new node starts unheld, and most failure
 * paths unlink or release what was built so far. Positive return codes are errors; several callers
 * treat negative ones as "nothing to do".
 */
#include "interp/class/class_obj.h"

#include <cstring>

#include "core/errors.h"
#include "core/results.h"
#include "interp/class/class_path.h"
#include "interp/class/class_scan.h"
#include "interp/exec/dofile.h"
#include "interp/syntax/names.h"

namespace {

// Follows references in *key, so on success the caller's key names the object itself. A null
// result comes with *rc set to 4010 when no node is reached and 4005 when the node is not an
// object.
cls_node* object_of(cls_key* key, int32_t* rc)
{
    cls_node* n = cls_deref(key);
    if (!n) *rc = 4010;
    else if (n->type != CLS_OBJECT) *rc = 4005;
    else *rc = 0;
    return *rc ? nullptr : n;
}

}  // namespace

int32_t cls_new_double(cls_key* out, const char* name, double value)
{
    if (int32_t rc = cls_node_new(CLS_DOUBLE, name, out)) return rc;
    cls_get(*out)->d = value;
    return 0;
}

// The terminating zero counts towards the payload, so the longest accepted text is 33554430 bytes.
// The recorded length is at least 8: "abc" needs 4 and is recorded as 8, while a ten-character
// text is recorded as 11.
int32_t cls_new_string(cls_key* out, const char* name, const char* text)
{
    size_t n = strlen(text);
    if (n + 1 > static_cast<size_t>(CLS_MAX_PAYLOAD)) return 4052;
    if (int32_t rc = cls_node_new(CLS_STRING, name, out)) return rc;
    cls_node* node = cls_get(*out);
    node->s.assign(text, n);
    node->length = std::max<int32_t>(8, static_cast<int32_t>(n) + 1);
    return 0;
}

// Unlike a string, a blob counts exactly the given bytes, with no terminator and no minimum of 8.
// The bytes may contain zeros because the length, not a terminator, bounds the copy.
int32_t cls_new_blob(cls_key* out, const char* name, const void* bytes, int32_t length)
{
    if (length > CLS_MAX_PAYLOAD) return 4052;
    if (int32_t rc = cls_node_new(CLS_BLOB, name, out)) return rc;
    cls_node* node = cls_get(*out);
    node->s.assign(static_cast<const char*>(bytes), static_cast<size_t>(length));
    node->length = length;
    return 0;
}

// Made as an ordinary string and then retagged, so the size limit and the length rule of
// cls_new_string apply here too.
int32_t cls_new_tmpstring(const char* text, cls_key* out)
{
    if (int32_t rc = cls_new_string(out, nullptr, text)) return rc;
    cls_get(*out)->type = CLS_TMPSTRING;
    return 0;
}

// Takes charge of target: when the name is refused or the node can't be made, target is unlinked
// here, so a caller must not unlink it again after an error. On success the reference counts as
// one holder of target, but nothing holds the reference itself yet.
int32_t cls_new_ref(cls_key* out, cls_key target, const char* name)
{
    *out = CLS_NULL;
    if (!target) return 4312;
    if (name && *name)
        if (int32_t rc = cls_check_member_name(name, true)) {
            cls_unlink(target);
            return rc;
        }
    // A raised nesting counter keeps the named reference off the name table, so a member's name
    // does not become a top-level name.
    cls_nest_scope nest;
    if (int32_t rc = cls_node_new(CLS_REF, name, out)) {
        cls_unlink(target);
        return rc;
    }
    cls_get(*out)->ref = target;
    cls_ref_inc(target);
    return 0;
}

// Makes two nodes, the class and an empty prototype object that will collect the instance
// attributes. If the prototype can't be made, the class is freed again and *out goes back to null,
// so no class exists without its prototype.
int32_t cls_new_class(cls_key* out, const char* name)
{
    *out = CLS_NULL;
    if (int32_t rc = cls_check_member_name(name, true)) return rc;
    if (int32_t rc = syn_check_reserved(name)) return rc;
    int32_t saved = cls_nesting;
    // The counter is forced to 0 so that the class is made at top level even when the call comes
    // from nested code, and put back before the result is looked at.
    cls_nesting = 0;
    int32_t rc = cls_node_new(CLS_CLASS, name, out);
    cls_nesting = saved;
    if (rc) return rc;
    cls_key proto;
    {
        cls_nest_scope nest;
        rc = cls_node_new(CLS_OBJECT, nullptr, &proto);
    }
    if (rc) {
        cls_node_free(*out);
        *out = CLS_NULL;
        return rc;
    }
    // If both sides counted each other, neither count could reach zero and the pair would never be
    // destroyed.
    cls_get(proto)->obj.classtype = *out;  // not counted: the class holds its prototype
    cls_node* c = cls_get(*out);
    c->cls.prototype = proto;
    cls_ref_inc(proto);
    return 0;
}

// Wraps value in a named reference and appends it to the class's own list (classwide) or to the
// prototype's attributes, from where later instances copy it. value is used up even on the early
// errors, through cls_new_ref or by unlinking the reference. *out receives the reference node, not
// value.
int32_t cls_add_member(cls_key* out, cls_key cls, cls_key value, const char* name, bool classwide)
{
    if (out) *out = CLS_NULL;
    cls_key ref;
    if (int32_t rc = cls_new_ref(&ref, value, name)) return rc;
    cls_node* c = cls_get(cls);
    if (!c || c->type != CLS_CLASS) {
        cls_unlink(ref);
        return err_rc(c ? 4013 : 4010);
    }
    // A failed lookup returns the shared null cell rather than a null pointer, so the result can
    // be dereferenced directly. A name the class already has is refused with 4017.
    if (*cls_class_member(name, cls)) {
        cls_unlink(ref);
        return err_rc_msg(name, 4017, 1);
    }
    cls_key* array;
    int32_t* count;
    if (classwide) {
        array = &c->cls.class_attrib_array;
        count = &c->cls.num_class_attribs;
    } else {
        cls_node* p = cls_get(c->cls.prototype);
        if (!p) {
            cls_unlink(ref);
            return err_rc(4010);
        }
        if (p->type != CLS_OBJECT) {
            cls_unlink(ref);
            return err_rc(4014);
        }
        array = &p->obj.attrib_array;
        count = &p->obj.num_attribs;
    }
    // The array is made when the first member arrives, so a class without members of this sort
    // keeps a null key here. The array is counted because the record holds it.
    if (!*array) {
        cls_nest_scope nest;
        cls_key a;
        if (int32_t rc = cls_new_array(&a, nullptr)) {
            cls_unlink(ref);
            return rc;
        }
        cls_ref_inc(a);
        *array = a;
    }
    if (int32_t rc = cls_array_store(*array, *count, ref)) return rc;
    ++*count;
    if (out) *out = ref;
    return 0;
}

// Adds a member to one object, not to its class. A repeated name is no error: the values gather in
// an array under that name. Adding x three times gives a plain x, then an array with the old value
// at 0 and the new one at 1, then a third element at 2. With post set, the names posted are x,
// x[2] and x[3]. An empty name falls back to the name of the object's class.
int32_t cls_add_dynamic(cls_key obj, cls_key value, const char* name_in, bool post)
{
    cls_node* o = cls_deref(&obj);
    if (!o || o->type != CLS_OBJECT) {
        cls_unlink(value);
        return 4014;
    }
    std::string name = name_in && *name_in ? name_in : cls_class_name(obj);
    cls_key cls = o->obj.classtype;
    // Class members take precedence: a dynamic member may not share a name with one of them,
    // otherwise a lookup by name would be ambiguous.
    if (*cls_class_member(name.c_str(), cls)) {
        cls_unlink(value);
        return err_rc_msg(name.c_str(), 4017, 1);
    }
    int32_t idx = -1;
    if (o->obj.dynamic_array)
        cls_array_find_name(name.c_str(), o->obj.dynamic_array, o->obj.num_dynamics, &idx);
    if (idx < 0) {
        if (!o->obj.dynamic_array) {
            cls_nest_scope nest;
            cls_key a;
            if (int32_t rc = cls_new_array(&a, nullptr)) {
                cls_unlink(value);
                return rc;
            }
            cls_ref_inc(a);
            o = cls_get(obj);
            o->obj.dynamic_array = a;
        }
        cls_key ref;
        if (int32_t rc = cls_new_ref(&ref, value, name.c_str())) return rc;
        o = cls_get(obj);
        if (int32_t rc = cls_array_store(o->obj.dynamic_array, o->obj.num_dynamics, ref)) return rc;
        ++cls_get(obj)->obj.num_dynamics;
        if (post) res_r_post_macro("name", name.c_str(), RES_ORDINARY);
        return 0;
    }
    cls_key member = cls_array_get(o->obj.dynamic_array, idx);
    cls_node* m = cls_get(member);
    cls_key old = m ? m->ref : CLS_NULL;
    cls_node* ov = cls_get(old);
    // A reference whose target is gone is filled in place, so the name keeps its position and no
    // array is made.
    if (!ov) {
        if (m) {
            m->ref = value;
            cls_ref_inc(value);
        }
        return 0;
    }
    if (ov->type != CLS_ARRAY) {
        cls_key a;
        {
            cls_nest_scope nest;
            if (int32_t rc = cls_new_array(&a, nullptr)) return rc;
        }
        // The old value goes into the array before the old reference at idx is replaced. That way
        // it has a new holder when the old one lets go, and isn't destroyed in between.
        cls_array_store(a, 0, old);
        cls_array_store(a, 1, value);
        cls_key ref;
        if (int32_t rc = cls_new_ref(&ref, a, name.c_str())) return rc;
        cls_array_store(cls_get(obj)->obj.dynamic_array, idx, ref);
        if (post) res_r_post_macro("name", (name + "[2]").c_str(), RES_ORDINARY);
        return 0;
    }
    // nels is the highest index in use, -1 when empty, so the next index is nels + 1. Posted names
    // count from 1: with nels at 1 the value goes to index 2 and is posted as [3]. A member that
    // was an empty array from the start gets its first element at 0, posted as [1].
    int32_t n = ov->arr().nels + 1;
    cls_array_store(old, n, value);
    if (post) res_r_post_macro("name", (name + "[" + std::to_string(n + 1) + "]").c_str(), RES_ORDINARY);
    return 0;
}

// ---- Duplicating -------------------------------------------------------------------------------

int32_t cls_copy(cls_key* out, cls_key source, bool keep_names)
{
    *out = CLS_NULL;
    cls_node* s = cls_get(source);
    if (!s) return 4010;
    const char* name = keep_names && s->has_name ? s->name.c_str() : nullptr;
    int32_t rc;
    switch (s->type) {
    case CLS_DOUBLE: rc = cls_new_double(out, name, s->d); break;
    case CLS_STRING: rc = cls_new_string(out, name, s->s.c_str()); break;
    case CLS_TMPSTRING: rc = cls_new_tmpstring(s->s.c_str(), out); break;
    case CLS_BLOB: rc = cls_new_blob(out, name, s->s.data(), static_cast<int32_t>(s->s.size())); break;
    case CLS_OBJECT: {
        cls_object_rec rec = s->obj;
        if ((rc = cls_copy_object(out, rec, false))) break;
        // "oncopy" runs on the new object and can find the original through cls_copy_source. The
        // previous source is restored afterwards because an "oncopy" member may itself copy
        // objects. Its outcome does not affect the result.
        cls_key saved = cls_copy_source;
        cls_copy_source = source;
        cls_call_member_safe("oncopy", *out);
        cls_copy_source = saved;
        return 0;
    }
    // With keep_names, a named reference becomes a new reference of the same name to the copied
    // target. Otherwise the reference dissolves and the caller gets the copied target directly.
    case CLS_REF: {
        // The name outlives the node should the target's copy free it.
        std::string nm = name ? name : "";
        cls_key target = s->ref;
        cls_key copy;
        if ((rc = cls_copy(&copy, target, keep_names))) return rc;
        if (keep_names && !nm.empty()) return cls_new_ref(out, copy, nm.c_str());
        *out = copy;
        return 0;
    }
    case CLS_ARRAY: return cls_copy_elements(out, source, false, keep_names);
    case CLS_CLASS: {
        cls_node* p = cls_get(s->cls.prototype);
        if (!p) return 4010;
        return cls_copy_object(out, p->obj, false);
    }
    case CLS_CODE: return -1;
    default: return 4305;
    }
    if (rc) err_rc(rc);
    return rc;
}

// The lighter counterpart of cls_copy: doubles, strings and blobs are shared by handing back the
// source key, while objects and arrays get new containers around them. No "oncopy" member runs on
// this path. Since the result may be the source itself, changing a cloned value in place also
// changes the original.
int32_t cls_clone(cls_key* out, cls_key source, bool keep_names)
{
    *out = CLS_NULL;
    cls_node* s = cls_get(source);
    if (!s) return 4010;
    switch (s->type) {
    case CLS_DOUBLE:
    case CLS_STRING: *out = source; return 0;
    case CLS_BLOB:
        *out = source;
        cls_ref_inc(source);
        return 0;
    case CLS_REF: {
        std::string nm = s->has_name ? s->name : "";
        cls_key c;
        if (int32_t rc = cls_clone(&c, s->ref, keep_names)) return rc;
        if (keep_names && !nm.empty()) return cls_new_ref(out, c, nm.c_str());
        *out = c;
        return 0;
    }
    case CLS_ARRAY: return cls_copy_elements(out, source, true, keep_names);
    case CLS_CLASS: {
        cls_node* p = cls_get(s->cls.prototype);
        if (!p) return 4010;
        return cls_copy_object(out, p->obj, true);
    }
    case CLS_OBJECT: return cls_copy_object(out, s->obj, true);
    case CLS_CODE: return -1;
    default: return 4305;
    }
}

// Builds the whole record first and creates the object node last, so a failure leaves no
// half-filled object. The new object counts as a holder of its class, which keeps the class alive
// while instances exist; a prototype made by cls_new_class does not.
int32_t cls_copy_object(cls_key* out, const cls_object_rec& src, bool clone)
{
    *out = CLS_NULL;
    cls_object_rec rec = src;
    rec.attrib_array = rec.dynamic_array = CLS_NULL;
    if (src.num_attribs) {
        // Attributes are copied without names, so a prototype entry that is a reference x to 5
        // becomes a bare 5 in the instance. Dynamic members below keep theirs, because the
        // reference is where their name is stored.
        if (int32_t rc = cls_copy_elements(&rec.attrib_array, src.attrib_array, clone, false)) return rc;
        cls_ref_inc(rec.attrib_array);
    }
    if (src.num_dynamics) {
        if (int32_t rc = cls_copy_elements(&rec.dynamic_array, src.dynamic_array, clone, true)) {
            cls_release(rec.attrib_array);
            return rc;
        }
        cls_ref_inc(rec.dynamic_array);
    }
    if (int32_t rc = cls_node_new(CLS_OBJECT, nullptr, out)) {
        cls_release(rec.attrib_array);
        cls_release(rec.dynamic_array);
        return rc;
    }
    cls_get(*out)->obj = rec;
    cls_ref_inc(rec.classtype);
    return 0;
}

int32_t cls_copy_elements(cls_key* out, cls_key array, bool clone, bool keep_names)
{
    *out = CLS_NULL;
    cls_node* a = cls_deref(&array);
    if (!a || a->type != CLS_ARRAY) return 4307;
    cls_nest_scope nest;
    // Works from a snapshot of the keys, since copying an object element can run an "oncopy"
    // member that changes the source array. The range ends at nels + 1: nels of 2 takes three
    // keys, and an empty array with -1 takes none.
    std::vector<cls_key> el(a->arr().el.begin(), a->arr().el.begin() + (a->arr().nels + 1));
    if (int32_t rc = cls_new_array(out, nullptr)) return rc;
    cls_node* n = cls_get(*out);
    n->arr().el.reserve(el.size());
    for (size_t i = 0; i < el.size(); ++i) {
        if (i + 1 < el.size()) cls_prefetch(el[i + 1]);
        if (!el[i]) continue;
        cls_key c;
        int32_t rc = clone ? cls_clone(&c, el[i], keep_names) : cls_copy(&c, el[i], keep_names);
        // A positive code abandons the partial array with what it holds. A negative one skips the
        // element, and since stores use the original index, later elements keep their positions.
        if (rc > 0) {
            cls_array_release(*out);
            *out = CLS_NULL;
            return rc;
        }
        if (rc == 0) cls_array_store(*out, static_cast<int32_t>(i), c);
    }
    return 0;
}

// Copies the parent's member lists into the child instead of chaining to them, so members the
// parent itself inherited come along. The copied entries are the parent's own reference nodes, not
// duplicates. A name the child already has is skipped: if the parent has a and b and the child has
// b, just a is appended. With several parents, the one inherited first therefore wins. Both
// classes and prototypes are checked before anything changes.
int32_t cls_inherit(cls_key child, cls_key parent)
{
    cls_node* c = cls_get(child);
    cls_node* p = cls_get(parent);
    if (!c || c->type != CLS_CLASS || !p || p->type != CLS_CLASS) return err_rc(4313);
    cls_node* pp = cls_get(p->cls.prototype);
    cls_node* cp = cls_get(c->cls.prototype);
    if (!pp || pp->type != CLS_OBJECT || !cp || cp->type != CLS_OBJECT) return err_rc(4313);
    auto ensure = [](cls_key* a) -> int32_t {
        if (*a) return 0;
        cls_nest_scope nest;
        if (int32_t rc = cls_new_array(a, nullptr)) return rc;
        cls_ref_inc(*a);
        return 0;
    };
    // Classwide members, shared with the parent.
    for (int32_t i = 0; i < p->cls.num_class_attribs; ++i) {
        cls_key m = cls_array_get(p->cls.class_attrib_array, i);
        cls_node* mn = cls_get(m);
        if (!mn || *cls_class_member(mn->name.c_str(), child)) continue;
        c = cls_get(child);
        if (int32_t rc = ensure(&c->cls.class_attrib_array)) return rc;
        cls_array_store(c->cls.class_attrib_array, c->cls.num_class_attribs++, m);
    }
    p = cls_get(parent);
    pp = cls_get(p->cls.prototype);
    for (int32_t i = 0; i < pp->obj.num_attribs; ++i) {
        cls_key m = cls_array_get(pp->obj.attrib_array, i);
        cls_node* mn = cls_get(m);
        if (!mn || *cls_class_member(mn->name.c_str(), child)) continue;
        cp = cls_get(cls_get(child)->cls.prototype);
        if (int32_t rc = ensure(&cp->obj.attrib_array)) return rc;
        cls_array_store(cp->obj.attrib_array, cp->obj.num_attribs++, m);
    }
    c = cls_get(child);
    if (int32_t rc = ensure(&c->cls.inherits_array)) return rc;
    cls_array_store(c->cls.inherits_array, c->cls.num_inherits++, parent);
    return 0;
}

// ---- Named objects -------------------------------------------------------------------------------

int32_t cls_new_instance(cls_key* out, const char* name, const char* class_name, bool replace)
{
    if (out) *out = CLS_NULL;
    int type = 0;
    cls_key existing;
    if (!replace && cls_lookup_name(name, &type, &existing)) return err_rc_msg(name, 4031, 0);
    cls_key cls;
    if (int32_t rc = cls_find_class(&cls, class_name)) {
        cls_ret_clear();
        return rc;
    }
    if (!cls) {
        cls_ret_clear();
        return 4010;
    }
    cls_key obj;
    if (int32_t rc = cls_copy(&obj, cls, false)) return rc;
    cls_ref_inc(obj);  // held while new runs
    int32_t rc = cls_call_member("new", obj);
    cls_ret_clear();
    if (rc > 0) {
        cls_release(obj);
        return rc;
    }
    // The old name is dropped after "new" has succeeded, so a failing constructor leaves the
    // existing object in place. It must still come before the new reference takes the same name.
    if (replace) cls_drop(name, false);
    int32_t saved = cls_nesting;
    cls_nesting = 0;
    cls_key ref;
    rc = cls_node_new(CLS_REF, name, &ref);
    cls_nesting = saved;
    if (rc) {
        cls_release(obj);
        return rc;
    }
    cls_get(ref)->ref = obj;  // takes over the count raised above
    // This count stands for the name itself; cls_drop gives it back.
    cls_ref_inc(ref);
    if (out) *out = ref;
    return 0;
}

// Like cls_new_instance but without a name: the object is handed out without a holder, so the
// caller must store it somewhere that counts it.
int32_t cls_instantiate(const char* class_name, cls_key* out)
{
    if (out) *out = CLS_NULL;
    cls_key cls;
    if (int32_t rc = cls_find_class(&cls, class_name)) return rc;
    if (!cls) return 4010;
    cls_key obj;
    if (int32_t rc = cls_copy(&obj, cls, false)) return rc;
    cls_ref_inc(obj);
    int32_t rc = cls_call_member("new", obj);
    // Lowers the count without destroying the object, which cls_release would do at zero. The
    // count goes 0, 1, 0 around "new", and the object is still there to be returned, or unlinked
    // on failure.
    cls_ref_dec(obj);
    cls_ret_clear();
    if (rc > 0) {
        cls_unlink(obj);
        return rc;
    }
    if (out) *out = obj;
    return 0;
}

int32_t cls_find_or_new(cls_key* out, const char* name, const char* class_name, bool replace)
{
    cls_key k = cls_find(name);
    if (k) {
        *out = k;
        return 0;
    }
    return cls_new_instance(out, name, class_name, replace);
}

// Makes a new top-level reference instead of changing the old node's name. The new one points at
// the end of the reference chain, not at the old reference, and counts the target before the old
// name is released, so the target always has a holder.
int32_t cls_rename(const char* new_name, const char* old_name)
{
    int type = 0;
    cls_key old;
    cls_node* n = cls_lookup_name(old_name, &type, &old);
    if (!n) return err_rc_msg(old_name, 4012, 1);
    cls_key target = old;
    cls_deref(&target);
    int32_t saved = cls_nesting;
    cls_nesting = 0;
    cls_key ref;
    int32_t rc = cls_node_new(CLS_REF, new_name, &ref);
    cls_nesting = saved;
    if (rc) return rc;
    cls_get(ref)->ref = target;
    cls_ref_inc(target);
    cls_ref_inc(ref);
    return cls_release(old);
}

int32_t cls_drop(const char* name_in, bool report)
{
    const std::string name = cls_strip_scope(name_in);
    int type = 0;
    cls_key key;
    cls_node* n = cls_lookup_name(name.c_str(), &type, &key);
    if (!n) return report ? err_rc_msg(name.c_str(), 4012, 1) : 4012;
    // A class has no count for its own name, so one is added for the release to take away. Unused,
    // it goes 0, 1, 0 and is destroyed; with two instances it goes 2, 3, 2 and stays. A reference
    // already carries its name's count, and other node types are left alone with result 0.
    if (n->type == CLS_CLASS) cls_ref_inc(key);
    else if (n->type != CLS_REF) return 0;
    int32_t rc = cls_release(key);
    if (rc && report) err_rc(rc);
    return rc;
}

namespace {
// Shared tail of the helpers below. made is the result of creating value and is passed straight
// through on failure, when there is no value to clean up. If obj doesn't lead to an object, value
// is unlinked here, so the helpers need no cleanup of their own.
int32_t add_value(cls_key obj, const char* name, int32_t made, cls_key value)
{
    if (made) return made;
    int32_t rc;
    cls_key o = obj;
    object_of(&o, &rc);
    if (rc) {
        cls_unlink(value);
        return rc;
    }
    return cls_add_dynamic(o, value, name, false);
}
}  // namespace

int32_t cls_add_string(cls_key obj, const char* name, const char* text)
{
    cls_key v = CLS_NULL;
    // Stays raised through add_value as well, so the value and the nodes made while adding it are
    // all created as nested.
    cls_nest_scope nest;
    int32_t made = cls_new_string(&v, nullptr, text);
    return add_value(obj, name, made, v);
}

int32_t cls_add_double(cls_key obj, const char* name, double value)
{
    cls_key v = CLS_NULL;
    cls_nest_scope nest;
    int32_t made = cls_new_double(&v, nullptr, value);
    return add_value(obj, name, made, v);
}

int32_t cls_add_blob(cls_key obj, const char* name, const void* bytes, int32_t length)
{
    cls_key v = CLS_NULL;
    cls_nest_scope nest;
    int32_t made = cls_new_blob(&v, nullptr, bytes, length);
    return add_value(obj, name, made, v);
}

int32_t cls_add_array(cls_key obj, const char* name)
{
    cls_key v = CLS_NULL;
    cls_nest_scope nest;
    int32_t made = cls_new_array(&v, nullptr);
    return add_value(obj, name, made, v);
}

// The target object is checked before the instance is built, so "new" doesn't run when there is
// nowhere to put the result. The instance is attached after "new" succeeds, so its constructor
// runs before it is a member of obj. If the name already exists it joins the array under that
// name, and *out is still the instance, not the array.
int32_t cls_add_instance(cls_key obj, const char* name, const char* class_name, cls_key* out)
{
    if (out) *out = CLS_NULL;
    int32_t rc;
    cls_key o = obj;
    object_of(&o, &rc);
    if (rc) return rc;
    cls_key cls;
    if (int32_t rc = cls_find_class(&cls, class_name)) return rc;
    if (!cls) return 4010;
    cls_key v;
    {
        cls_nest_scope nest;
        if ((rc = cls_copy(&v, cls, false))) return rc;
    }
    cls_ref_inc(v);
    rc = cls_call_member("new", v);
    // The temporary hold ends before the instance is attached, which leaves the member as its
    // lasting holder. Keeping the hold would stop the instance from being destroyed along with
    // obj.
    cls_ref_dec(v);
    if (rc <= 0) {
        rc = cls_add_dynamic(o, v, name, false);
        if (rc == 0 && out) *out = v;
    } else {
        cls_unlink(v);
    }
    cls_ret_clear();
    return rc < 0 ? 0 : rc;
}
