// Styles and schemes: the engine's member functions of the class "style",
// which give graph objects their attributes from the named styles of the
// current scheme.
#include <cstring>

#include "core/errors.h"
#include "core/events.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/settings.h"
#include "interp/class/class_obj.h"
#include "interp/class/class_path.h"
#include "interp/class/class_scan.h"
#include "core/tokenizer.h"
#include "interp/exec/dofile.h"

namespace {

void note(const std::string& body)
{
    out_level_scope lv(OUT_COMMAND);
    out_ovtx(("{p 0 4 2}\n{txt}(note:  " + body + "{p_end}\n").c_str());
}

// The current scheme: the object whose key text is the setting curscm.
cls_key scheme()
{
    cls_key k;
    std::string text = cls_trim(set_curscm);
    // The setting may keep the quotes it was typed with.
    if (!text.empty() && text.front() == '"') text.erase(0, 1);
    if (!text.empty() && text.back() == '"') text.pop_back();
    if (cls_key_parse(&k, text.c_str()) != 0) return CLS_NULL;
    cls_deref(&k);
    return cls_type_of(k) == CLS_OBJECT ? k : CLS_NULL;
}

// The scheme's member for the class: an object holding "_styles" and "_refs".
cls_key scheme_member(cls_key scm, const std::string& cls, bool create)
{
    cls_key m = cls_member(scm, cls.c_str(), nullptr);
    if (m || !create) return m;
    cls_key made;
    if (cls_add_instance(scm, cls.c_str(), "null", &made)) return CLS_NULL;
    return made;
}

cls_key ensure_array(cls_key obj, const char* name)
{
    cls_key a = cls_member(obj, name, nullptr);
    if (a) return cls_type_of(a) == CLS_ARRAY ? a : CLS_NULL;
    if (cls_add_array(obj, name)) return CLS_NULL;
    return cls_member(obj, name, nullptr);
}

std::string current_class() { return cls_class_name(cls_cur_object); }

int32_t call_with(const char* prog, cls_key obj, const std::string& args)
{
    return cls_call_member(prog, obj, args.c_str());
}

// Copies one attribute of a style object into the current object.
int32_t copy_attribute(cls_key source, const std::string& name)
{
    if (!source) {
        out_level_scope lv(OUT_COMMAND);
        out_text("(note:  in style._restyle source class not specified or found.)\n");
        return 0;
    }
    if (name.empty()) {
        out_level_scope lv(OUT_COMMAND);
        out_text("(note:  in style._restyle attribute not specified.)\n");
        return 0;
    }
    if (name == "styledex" || name == "from_scheme") return 0;
    cls_key value = cls_member(source, name.c_str(), nullptr);
    if (!value) return err_rc(4012);
    cls_deref(&value);
    cls_key obj = cls_cur_object;
    cls_last_slot = {};
    cls_key mine = cls_member(obj, name.c_str(), nullptr);
    if (!mine) {
        cls_ref_inc(value);
        int32_t rc = cls_add_dynamic(obj, value, name.c_str(), false);
        cls_ref_dec(value);
        if (rc) return rc;
    } else {
        cls_slot_rec slot = cls_last_slot;
        cls_node* owner = cls_get(slot.owner);
        if (owner && slot.index == -1 && owner->type == CLS_REF) {
            cls_key old = owner->ref;
            owner->ref = value;
            cls_ref_inc(value);
            cls_release(old);
        } else if (owner && owner->type == CLS_ARRAY) {
            cls_array_store(slot.owner, slot.index, value);
        }
    }
    if (name.size() <= 128) {
        cls_key has = cls_member(obj, (name + "_hasset").c_str(), nullptr);
        const double* v = has ? cls_get_double(has) : nullptr;
        if (v && !mv_is_missing(*v) && *v != 0) return call_with("_Set_Attrib", obj, name);
    }
    return 0;
}

int32_t restyle(int32_t n)
{
    std::string cls = current_class();
    cls_key scm = scheme();
    cls_key member = scm && !cls.empty() ? scheme_member(scm, cls, false) : CLS_NULL;
    cls_key refs = member ? cls_member(member, "_refs", nullptr) : CLS_NULL;
    cls_key style = refs && n >= 1 ? cls_array_get(refs, n - 1) : CLS_NULL;
    if (!style) {
        note("_restyle could not find style indexed \n" + std::to_string(n) + " in the current scheme for class\n" + cls +
             ")\n");
        return 0;
    }
    cls_key dex = cls_member(cls_cur_object, "styledex", nullptr);
    if (dex) cls_set_double(dex, n);
    cls_key dyn = cls_dynamics_of(style);
    int32_t count = cls_array_last(dyn) + 1;
    for (int32_t i = 0; i < count; ++i) {
        std::string name = cls_member_name_at(dyn, i);
        if (int32_t rc = copy_attribute(style, name)) return rc;
    }
    return 0;
}

int32_t apply_named(const std::string& name, cls_key names, cls_key objects)
{
    std::string cls = current_class();
    int32_t pos = -1;
    cls_key list = cls_find(".__STYLES");
    cls_key own = list ? cls_member(list, cls.c_str(), nullptr) : CLS_NULL;
    if (own && cls_type_of(own) == CLS_ARRAY) pos = cls_array_index_of(own, name.c_str());
    else pos = cls_array_index_of(names, name.c_str());
    if (pos < 0) {
        cls_key obj = cls_find(name.c_str());
        if (obj && cls_isa(obj, "style")) return call_with("Restyle", cls_cur_object, name);
        note("named style\n" + name + " not found in class\n" + cls + ",  default attributes used)\n");
        return -1;
    }
    if (!cls_array_get(objects, pos)) {
        if (int32_t rc = call_with("_read_style", cls_cur_object, name + " " + std::to_string(pos + 1))) return rc;
    }
    return restyle(pos + 1);
}

int32_t set_style(const std::string& text)
{
    int32_t rc = 0;
    std::string name = cls_trim(cls_macroexpand(("_unabbrev " + text).c_str(), &rc));
    if (name.empty()) return 0;
    std::string cls = current_class();
    if (cls.empty()) return 0;
    std::string proxy = cls_member_string(cls_cur_object, "proxy") ? cls_member_string(cls_cur_object, "proxy") : "";
    if (proxy.empty()) proxy = cls;
    cls_key scm = scheme();
    std::string fail_note = "could not create style for class \n" + cls + " in the current scheme)\n";
    if (!scm) {
        note(fail_note);
        return 0;
    }
    cls_key member = scheme_member(scm, cls, true);
    cls_key styles = member ? ensure_array(member, "_styles") : CLS_NULL;
    cls_key refs = member ? ensure_array(member, "_refs") : CLS_NULL;
    if (!styles || !refs) {
        note(fail_note);
        return 0;
    }
    int32_t result = -1;
    bool fallback = false;
    if (cls_array_last(styles) < 0) {
        rc = call_with("_populate_stylenames", cls_cur_object, "");
        if (rc > 0) return break_flag ? 1 : 0;
        if (rc < 0) fallback = true;
    }
    if (!fallback) {
        cls_value_src src{name, 0};
        std::string first = cls_token(src, " \t");
        if (first != "scheme") {
            result = apply_named(name, styles, refs);
        } else {
            cls_ret_clear();
            rc = call_with("style", scm, proxy + " " + name);
            const char* t = cls_ret_kind_of() == 2 ? cls_ret_as_text() : nullptr;
            if (rc == 0 && t && *t) result = apply_named(t, styles, refs);
        }
    }
    // Whatever failed on the way is passed over, but a Break ends the
    // command as Break: the style is not looked for further.
    if (break_flag) return 1;
    if (result == -1 && name != "scheme") set_style("scheme");
    return break_flag ? 1 : 0;
}

int32_t fn_new(const std::string&)
{
    call_with("setstyle", cls_cur_object, "");
    cls_ret_clear();
    return break_flag ? 1 : 0;
}

int32_t fn_setstyle(const std::string& args)
{
    cls_value_src src{args, 0};
    std::string tok = cls_token(src);
    if (tok.empty()) return 0;
    if (tok != ",") return err_rc(198);
    std::string opt = cls_trim(args.substr(src.pos));
    size_t paren = opt.find('(');
    std::string word = opt.substr(0, paren);
    if (paren == std::string::npos || opt.back() != ')' || !tok_abbrev_match(word.c_str(), "style", 1))
        return err_rc_msg(("option " + word + " not allowed").c_str(), 198, 0);
    std::string text = cls_trim(opt.substr(paren + 1, opt.size() - paren - 2));
    if (text.size() > 5291) return err_rc(198);
    return text.empty() ? 0 : set_style(text);
}

int32_t fn_stylename(const std::string&)
{
    cls_ret_clear();
    cls_key dex = cls_member(cls_cur_object, "styledex", nullptr);
    if (cls_type_of(dex) != CLS_DOUBLE) return 0;
    cls_key list = cls_find(".__STYLES");
    std::string cls = current_class();
    if (cls_type_of(list) != CLS_OBJECT || cls.empty()) return 0;
    cls_key names = cls_member(list, cls.c_str(), nullptr);
    if (cls_type_of(names) != CLS_ARRAY) return 0;
    int32_t n = static_cast<int32_t>(*cls_get_double(dex));
    if (cls_array_last(names) + 1 < n) {
        cls_key scm = scheme();
        cls_key member = scm ? scheme_member(scm, cls, false) : CLS_NULL;
        names = member ? cls_member(member, "_styles", nullptr) : CLS_NULL;
        if (!names) return 0;
    }
    cls_key el = cls_array_get(names, n - 1);
    if (const char* t = cls_get_string(el)) {
        if (cls_ret_set_text(t, t + strlen(t))) return 4050;
    }
    return 0;
}

int32_t fn_reset_attrib(const std::string& args)
{
    cls_value_src src{args, 0};
    std::string source = cls_token(src, " \t"), attr = cls_token(src, " \t");
    return copy_attribute(source.empty() ? CLS_NULL : cls_find(source.c_str()), attr);
}

int32_t fn_restyle(const std::string& args)
{
    std::string t = cls_trim(args);
    char* end = nullptr;
    long n = strtol(t.c_str(), &end, 10);
    if (t.empty() || *end) return err_rc(198);
    return restyle(static_cast<int32_t>(n));
}

int32_t fn_unabbrev(const std::string& args)
{
    size_t b = args.find_first_not_of(" \t");
    std::string t = b == std::string::npos ? "" : args.substr(b);
    if (cls_ret_set_text(t.data(), t.data() + t.size())) return 950;
    return 0;
}

}  // namespace

cls_engine_fn cls_style_function(const char* member)
{
    std::string m = member;
    if (m == "new") return fn_new;
    if (m == "setstyle") return fn_setstyle;
    if (m == "setting" || m == "snm" || m == "stylename") return fn_stylename;
    if (m == "_reset_attrib") return fn_reset_attrib;
    if (m == "_restyle") return fn_restyle;
    if (m == "_unabbrev") return fn_unabbrev;
    return nullptr;
}
