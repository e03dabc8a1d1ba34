// The built-in member functions every value answers, the classes made by the
// engine (dialog controls and properties), and the member
// functions implemented in the engine.
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <unordered_map>

#include "core/errors.h"
#include "core/missing.h"
#include "core/numparse.h"
#include "core/results.h"
#include "interp/class/class_obj.h"
#include "interp/class/class_path.h"
#include "interp/class/class_scan.h"
#include "interp/exec/dispatch.h"
#include "interp/exec/dofile.h"
#include "interp/hooks.h"

namespace {

// Answers the member functions that values have built in, creates the engine's own classes from a
// table, and finds the engine functions behind class members. cls_builtin_call offers a name to
// one group after another; a group puts its answer in the cls_result and returns -1, returns an
// error code, or returns 0 to let the next group try. cls_builtin_class turns a table entry into a
// real class, adding its members, then its parents, then running its class program. Results lean
// on shared state such as cls_last_slot and cls_ref_flag, and texts answered through set_text are
// cut to 128 bytes.
void set_text(cls_result* r, const std::string& t)
{
    r->text = t.substr(0, 128);
    r->has_text = true;
}

// The text argument of Arrpush: a quoted text alone, or the rest unchanged.
int32_t push_text(const std::string& rest, std::string* out)
{
    // The trimmed copy serves only to find and take apart quotes; an unquoted text is passed on
    // with its blanks.
    std::string t = cls_trim(rest);
    if (!t.empty() && (t[0] == '"' || (t[0] == '`' && t.size() > 1 && t[1] == '"'))) {
        const char* e = cls_match_close(t.c_str());
        if (!e) {
            err_rc(198);
            return 198;
        }
        // end is the index of the last closing character. For "ab" it is 3 and two characters from
        // index 1 are taken; for the compound form `"ab"' it is 5 and two characters from index 2
        // are taken.
        size_t end = static_cast<size_t>(e - t.c_str());
        // Only blanks may follow the closing quote; a second word gives 198.
        if (!cls_trim(t.substr(end + 1)).empty()) return err_rc(198);
        *out = t[0] == '"' ? t.substr(1, end - 1) : t.substr(2, end - 3);
        return 0;
    }
    *out = rest;
    return 0;
}

// Takes the last command off the object's __LOG array: a whole block if the log ends with an end
// marker, otherwise a single entry. An object whose __LOG is no array is left alone.
void undo_log(cls_key obj)
{
    cls_key arr = *cls_instance_member("__LOG", obj);
    if (cls_type_of(arr) != CLS_ARRAY) return;
    cls_deref(&arr);
    // While logging applies (level 2, or level 1 outside a program), one entry is popped before
    // the search for the command to undo.
    if (cls_log_level == 2 || (cls_log_level == 1 && !cmd_in_program)) cls_array_pop(arr);
    // An entry without a blank is its own first word, because find then returns npos and substr
    // takes the whole text.
    auto first_word = [&](int32_t i) {
        std::string t = cls_trim(cls_array_text(arr, i));
        return t.substr(0, t.find(' '));
    };
    // cls_array_last gives the highest index, so a negative value means the array is empty.
    int32_t last = cls_array_last(arr);
    if (last < 0) return;
    // A log of "<BeginCmd> x", "a", "b", "<EndCmd>" loses all four entries. If no begin marker is
    // found, the loop stops only when the array is empty.
    if (first_word(last) == "<EndCmd>") {
        while ((last = cls_array_last(arr)) >= 0) {
            bool begin = first_word(last) == "<BeginCmd>";
            cls_array_pop(arr);
            if (begin) break;
        }
    } else {
        cls_array_pop(arr);
    }
}

// The value of the object itself (a member called with no name), in macro
// mode only.
int32_t builtin_own_value(const cls_node* n, int type, bool macro_mode, cls_result* res)
{
    // Outside macro mode the 0 tells the caller that nothing was answered.
    if (!macro_mode || !n) return 0;
    if (type == CLS_DOUBLE) {
        res->d = n->d;
        res->from_double = true;
        return -1;
    }
    // The text is assigned directly and not through set_text, so a long string is not cut to 128
    // bytes here.
    if (type == CLS_STRING || type == CLS_BLOB) {
        res->text = n->s;
        res->has_text = true;
        return -1;
    }
    // Code counts as answered, but the result stays without a value.
    if (type == CLS_CODE) return -1;
    return 0;
}

// What the object is: classname, objtype, isa, _typecode, uname.
int32_t builtin_describe(const std::string& name, cls_key key, int type, cls_result* res)
{
    if (name == "classname") {
        if (type != CLS_OBJECT && type != CLS_CLASS) return err_rc(4014);
        set_text(res, cls_class_name(key));
        return -1;
    }
    // Unlike classname, this works on values of other types too: they answer with their type word
    // instead of error 4014.
    if (name == "objtype") {
        set_text(res, type == CLS_OBJECT || type == CLS_CLASS ? cls_class_name(key) : cls_type_word(type));
        return -1;
    }
    if (name == "isa") {
        set_text(res, cls_type_word(type));
        return -1;
    }
    if (name == "_typecode") {
        res->d = type;
        return -1;
    }
    if (name == "uname") {
        char buf[64];
        // The K in front makes the result begin with a letter: key 0x1f gives "K1f".
        snprintf(buf, sizeof buf, "K%" PRIx64, key);
        set_text(res, buf);
        return -1;
    }
    return 0;
}

// Keys and references: objkey, ref, _lref, oncopy_src, ref_n, isofclass.
int32_t builtin_reference(const std::string& name, cls_key key, int type, cls_node* n, const std::string& rest,
                          bool macro_mode, cls_result* res)
{
    if (name == "objkey") {
        // A null key is answered like an unknown name, so the remaining groups are still asked.
        if (!key) return 0;
        cls_key_register(key);
        set_text(res, cls_key_text(key));
        cls_ref_flag = false;
        return -1;
    }
    if (name == "ref") {
        res->key = key;
        res->has_key = true;
        cls_ref_flag = false;
        return -1;
    }
    if (name == "_lref") {
        cls_slot_rec s = cls_last_slot;
        if (!s.owner) return -1;
        cls_key_register(s.owner);
        set_text(res, cls_slot_text(s.owner, s.index));
        // Outside macro mode a slot with index -1 is answered with the owner's key, and the text
        // set just above is withdrawn.
        if (s.index == -1 && !macro_mode) {
            res->key = s.owner;
            res->has_key = true;
            res->has_text = false;
        }
        cls_ref_flag = false;
        return -1;
    }
    if (name == "oncopy_src") {
        // With no copy source the call still succeeds, with an empty result.
        if (!cls_copy_source) return -1;
        cls_key_register(cls_copy_source);
        set_text(res, cls_key_text(cls_copy_source));
        return -1;
    }
    if (name == "ref_n") {
        std::string a = cls_trim(rest);
        // A signed argument changes the count before it is reported: with a count of 3, "-1" gives
        // 2. Fractions are dropped, so "+1.9" adds 1. An argument without a sign only reads the
        // count.
        if (n && !a.empty() && (a[0] == '+' || a[0] == '-')) {
            double v;
            std::string num = cls_trim(a.substr(1));
            // A number that is malformed or missing leaves the count untouched and returns without
            // a value.
            if (!num.empty() && syn_str_to_num(num.c_str(), &v, 0) == 0 && !mv_is_missing(v))
                n->refcount += static_cast<int32_t>(a[0] == '+' ? v : -v);
            else return -1;
        }
        res->d = n ? n->refcount : 0;
        return -1;
    }
    if (name == "isofclass") {
        // A value that is neither object nor class belongs to no class, which is the answer 0 and
        // not an error.
        if (type != CLS_OBJECT && type != CLS_CLASS) {
            res->d = 0;
            return -1;
        }
        cls_value_src src{rest, 0};
        std::string cname = cls_token(src, " \t");
        res->d = !cname.empty() && cls_isa(key, cname.c_str()) ? 1 : 0;
        return -1;
    }
    return 0;
}

// .Declare: a member added to the object at run time.
int32_t builtin_declare(const std::string& name, cls_key key, int type, const std::string& rest, cls_result* res)
{
    if (name == "Declare") {
        if (type != CLS_OBJECT) return err_rc(4014);
        res_r_clear();
        // With no argument the null key stays and its text is what gets posted.
        cls_key v = CLS_NULL;
        if (!cls_trim(rest).empty()) {
            cls_value_src src{rest, 0};
            std::string mname;
            int32_t rc;
            {
                // The nesting scope covers the parse alone; it has ended by the time the member is
                // attached below.
                cls_nest_scope nest;
                rc = cls_parse_member(&v, &mname, src);
            }
            // A positive code is an error. A negative one skips the attaching, yet the key is
            // still posted and returned.
            if (rc > 0) return rc;
            if (rc == 0 && (rc = cls_add_dynamic(key, v, mname.c_str(), true))) return rc;
        }
        std::string kt = cls_key_text(v);
        res_r_post_macro("key", kt.c_str(), RES_ORDINARY);
        set_text(res, kt);
        return -1;
    }
    return 0;
}

// The array functions: arrnels, arrindexof, Arrpush, ArrpushR, Arrpop,
// Arrdropall, Arrdropel.
int32_t builtin_array(const std::string& name, cls_key key, int type, cls_node* n, const std::string& rest,
                      cls_result* res)
{
    if (name == "arrnels" || name == "arrindexof" || name == "Arrpush" || name == "ArrpushR" || name == "Arrpop" ||
        name == "Arrdropall") {
        // Checked once for the whole group, before the array fields of the node are read.
        if (type != CLS_ARRAY) return err_rc(4020);
        // nels is the highest index, not a count: -1 for an empty array becomes 0, and 2 becomes 3
        // elements.
        if (name == "arrnels") res->d = n->arr().nels + 1;
        else if (name == "arrindexof") {
            std::string w;
            std::string t = cls_trim(rest);
            // A quoted argument is searched for as a whole; without quotes only the first word
            // counts.
            if (!t.empty() && (t[0] == '"' || t[0] == '`')) {
                if (push_text(t, &w)) return 198;
            } else {
                cls_value_src src{t, 0};
                w = cls_token(src, " \t");
            }
            // Positions are reported from 1, so index 0 becomes 1 and an index of -1 becomes 0.
            res->d = cls_array_index_of(key, w.c_str()) + 1;
        } else if (name == "Arrpush" || name == "ArrpushR") {
            std::string t;
            if (int32_t rc = push_text(rest, &t)) return rc;
            cls_nest_scope nest;
            if (int32_t rc = cls_array_push_string(key, t.c_str())) return err_rc(rc);
        } else if (name == "Arrpop") {
            cls_array_pop(key);
        } else {
            while (cls_array_last(key) >= 0) cls_array_pop(key);
        }
        return -1;
    }
    if (name == "Arrdropel") {
        // The element comes from cls_last_slot and not from key, which is why this name stands
        // outside the array type check above.
        cls_slot_rec s = cls_last_slot;
        if (int32_t rc = cls_array_drop(s.owner, s.index)) return err_rc(rc);
        return -1;
    }
    return 0;
}

// The active context and the log: _set_to_active_context,
// _clear_active_context, _loglevel, _undoLOG.
int32_t builtin_context(const std::string& name, cls_key key, int type, cls_result* res)
{
    if (name == "_set_to_active_context") {
        if (type != CLS_OBJECT && type != CLS_CLASS) return err_rc(4014);
        cls_context_set(key);
        return -1;
    }
    if (name == "_clear_active_context") {
        cls_context_clear();
        return -1;
    }
    if (name == "_loglevel") {
        static const char* const words[] = {"off", "on", "allon"};
        // A level outside 0 to 2 is shown as "off", which also keeps the index inside the table.
        set_text(res, words[cls_log_level < 0 || cls_log_level > 2 ? 0 : cls_log_level]);
        return -1;
    }
    if (name == "_undoLOG") {
        if (type == CLS_OBJECT) undo_log(key);
        return -1;
    }
    return 0;
}

}  // namespace

// Each group answers -1 (done), a return code, or 0 for a name it does not
// know; the names of the groups differ, so 0 from one means none knows it.
int32_t cls_builtin_call(const std::string& name, cls_key key, int type, const std::string& rest, bool macro_mode,
                         cls_result* res)
{
    // May be null; the groups that accept a null key test n before using it.
    cls_node* n = cls_get(key);
    if (name.empty()) return builtin_own_value(n, type, macro_mode, res);
    if (int32_t r = builtin_describe(name, key, type, res)) return r;
    if (int32_t r = builtin_reference(name, key, type, n, rest, macro_mode, res)) return r;
    if (int32_t r = builtin_declare(name, key, type, rest, res)) return r;
    if (int32_t r = builtin_array(name, key, type, n, rest, res)) return r;
    return builtin_context(name, key, type, res);
}

// ---- Built-in classes --------------------------------------------------------------------------

namespace {

// value is used for CLS_DOUBLE only; strings start empty and arrays are newly made.
struct member_decl {
    const char* name;
    int type;  // CLS_DOUBLE, CLS_STRING, CLS_ARRAY
    double value;
};

// One engine class as data. The names in parents are inherited in the order listed, after the
// class's own members have been added.
struct builtin_class {
    const char* name;
    std::vector<member_decl> members;
    std::vector<const char*> parents;
    bool null_programs;  // "new" and "destructor" that do nothing
};

// The starting value of check boxes, radio buttons and spinners, so an unset control differs from
// one set to 0.
const double DOT = MV_SYS;

const std::vector<builtin_class>& classes()
{
    static const std::vector<builtin_class> table = {
        {"d_control", {{"disabled", CLS_DOUBLE, 0}, {"hidden", CLS_DOUBLE, 0}}, {}, false},
        {"d_button", {}, {"d_control"}, false},
        {"d_frame", {}, {"d_control"}, false},
        {"d_groupbox", {}, {"d_control"}, false},
        {"d_hyperlink", {}, {"d_control"}, false},
        {"d_text", {}, {"d_control"}, false},
        {"d_textbox", {}, {"d_control"}, false},
        {"d_browse", {{"value", CLS_STRING, 0}}, {"d_control"}, false},
        {"d_color", {{"value", CLS_STRING, 0}}, {"d_control"}, false},
        {"d_combobox", {{"value", CLS_STRING, 0}}, {"d_control"}, false},
        {"d_edit", {{"value", CLS_STRING, 0}}, {"d_control"}, false},
        {"d_exp", {{"value", CLS_STRING, 0}}, {"d_control"}, false},
        {"d_listbox", {{"value", CLS_STRING, 0}}, {"d_control"}, false},
        {"d_treeview", {{"value", CLS_STRING, 0}}, {"d_control"}, false},
        {"d_varlist", {{"value", CLS_STRING, 0}}, {"d_control"}, false},
        {"d_checkbox", {{"value", CLS_DOUBLE, DOT}}, {"d_control"}, false},
        {"d_radio", {{"value", CLS_DOUBLE, DOT}}, {"d_control"}, false},
        {"d_spinner", {{"value", CLS_DOUBLE, DOT}}, {"d_control"}, false},
        {"d_property", {}, {}, true},
        {"d_persistent", {}, {}, true},
        {"d_dialog", {}, {}, false},
        {"d_rsrcbtn", {}, {}, true},
        {"d_resource", {}, {}, false},
        {"d_boolean", {{"value", CLS_DOUBLE, 0}}, {"d_property"}, false},
        {"d_double", {{"value", CLS_DOUBLE, 0}}, {"d_property"}, false},
        {"d_string", {{"value", CLS_STRING, 0}}, {"d_property"}, false},
        {"d_svector", {{"values", CLS_ARRAY, 0}, {"size", CLS_DOUBLE, 0}, {"position", CLS_DOUBLE, 0}}, {"d_property"}, false},
        {"d_pboolean", {}, {"d_persistent", "d_boolean"}, false},
        {"d_pdouble", {}, {"d_persistent", "d_double"}, false},
        {"d_pstring", {}, {"d_persistent", "d_string"}, false},
        {"d_psvector", {}, {"d_persistent", "d_svector"}, false},
        {"d_child", {{"_dlg_rsrcname", CLS_STRING, 0}}, {}, false},
        {"d_child_cnt", {{"value", CLS_DOUBLE, 0}}, {"d_child"}, true},
        {"d_parent", {{"_dlg_rsrcname", CLS_STRING, 0}}, {"d_persistent"}, false},
        {"d_position", {{"xloc", CLS_DOUBLE, 0}, {"yloc", CLS_DOUBLE, 0}}, {"d_persistent"}, true},
    };
    return table;
}

// Looked up at every member call of every object: by a table of names.
const builtin_class* find_builtin(const char* name)
{
    // The map points into the table and its keys view the literals there; both last for the whole
    // run and never change, so the pointers stay valid.
    static const auto index = [] {
        std::unordered_map<std::string_view, const builtin_class*> m;
        for (const auto& c : classes()) m.emplace(c.name, &c);
        return m;
    }();
    const auto it = index.find(name);
    return it == index.end() ? nullptr : it->second;
}

int32_t do_nothing(const std::string&) { return 0; }

// "_shift_at" of class grid: path, name, number.
int32_t shift_at(const std::string& args)
{
    cls_value_src src{args, 0};
    std::string path = cls_token(src, " \t"), name = cls_token(src, " \t"), num = cls_token(src, " \t");
    if (path.size() >= 5292 || name.size() > 128) return err_rc(198);
    double at;
    if (num.empty() || syn_str_to_num(num.c_str(), &at, 1) != 0) return err_rc(198);
    cls_key obj = cls_find(path.c_str());
    // A path that leads to no object is not an error; nothing is shifted.
    if (cls_type_of(obj) != CLS_OBJECT || name.size() > 126) return 0;
    // With name "row" and number 3, minrow 3 and maxrow 5 become 4 and 6, while a minrow of 2
    // stays. Members that are absent, missing or not doubles are passed over.
    for (const char* pre : {"min", "max"}) {
        cls_key m = cls_member(obj, (pre + name).c_str(), nullptr);
        const double* v = m && cls_type_of(m) == CLS_DOUBLE ? cls_get_double(m) : nullptr;
        if (v && !mv_is_missing(*v) && *v >= at) cls_set_double(m, *v + 1);
    }
    return 0;
}

}  // namespace

cls_engine_fn cls_builtin_functions(const char* class_name, const char* member)
{
    if (const builtin_class* c = find_builtin(class_name)) {
        // The hook is asked first, so a dialog function for "new" or "destructor" takes precedence
        // over the one that does nothing.
        if (interp_hooks.dialog_member)
            if (cls_engine_fn fn = interp_hooks.dialog_member(class_name, member)) return fn;
        if (c->null_programs && (strcmp(member, "new") == 0 || strcmp(member, "destructor") == 0)) return do_nothing;
        // A class in the table ends here; the name tests below are for other classes.
        return nullptr;
    }
    if (strcmp(class_name, "grid") == 0 && strcmp(member, "_shift_at") == 0) return shift_at;
    if (strcmp(class_name, "null") == 0 && strcmp(member, "new") == 0) return do_nothing;
    if (strcmp(class_name, "style") == 0) {
        static const char* const names[] = {"new",      "setting",  "snm",         "stylename",
                                            "setstyle", "_reset_attrib", "_restyle", "_unabbrev"};
        // Only the members listed are passed to cls_style_function; another name yields a null
        // pointer.
        for (const char* n : names)
            if (strcmp(member, n) == 0) return cls_style_function(member);
    }
    return nullptr;
}

// Returns 0 when the engine has no class of this name, -1 when the class is ready, and otherwise
// an error code.
int32_t cls_builtin_class(const char* name)
{
    const builtin_class* bc = find_builtin(name);
    if (!bc) return 0;
    int type = CLS_CLASS;
    cls_key cls;
    // If the class exists already, members and parents are not added again; only its class program
    // is defined.
    if (cls_lookup_name(name, &type, &cls)) {
        int32_t rc = cls_define_class_program_here(name);
        return rc > 0 ? rc : -1;
    }
    int32_t saved = cls_nesting;
    // The class is created at nesting level 0 whatever the caller's level; the old level is put
    // back before the error test, so a failure restores it too.
    cls_nesting = 0;
    int32_t rc = cls_new_class(&cls, name);
    cls_nesting = saved;
    if (rc) return rc;
    for (const member_decl& m : bc->members) {
        cls_key v;
        {
            // The value is made inside a nesting scope that ends before cls_add_member attaches it
            // to the class.
            cls_nest_scope nest;
            if (m.type == CLS_DOUBLE) rc = cls_new_double(&v, nullptr, m.value);
            else if (m.type == CLS_STRING) rc = cls_new_string(&v, nullptr, "");
            else rc = cls_new_array(&v, nullptr);
        }
        if (rc) return rc;
        if ((rc = cls_add_member(nullptr, cls, v, m.name, false))) return rc;
    }
    for (const char* p : bc->parents) {
        cls_key parent;
        if ((rc = cls_find_class(&parent, p))) return rc;
        // The lookup can succeed and still find nothing, so the null key needs its own test; the
        // message names the parent.
        if (!parent) return err_rc_msg(p, 4018, 1);
        if ((rc = cls_inherit(cls, parent))) return rc;
    }
    // Runs last, when the class has all its members and parents. If it fails, the new class is
    // freed again.
    rc = cls_define_class_program_here(name);
    if (rc > 0) {
        cls_force_free(cls);
        return rc;
    }
    return -1;
}
