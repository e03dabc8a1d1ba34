// Child dialogs: creation, loading under the family's numbering, and the
// members of d_child and d_parent.
#include "dialog/dlg_child.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/output.h"
#include "core/settings.h"
#include "core/tokenizer.h"
#include "dialog/dlg_args.h"
#include "dialog/dlg_bridge.h"
#include "dialog/dlg_load.h"
#include "dialog/dlg_message.h"
#include "dialog/dlg_open.h"
#include "interp/class/class_obj.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"

namespace {

// The option buffer is allocated one byte larger than this, leaving room for the terminator.
constexpr int MESSAGE_MAX = 5400;

// The text appears only while set_debug is on; the code is returned either way, so with debugging
// off the caller learns of the failure from rc alone.
int32_t child_debug_fail(int32_t rc, const char* text)
{
    if (set_debug) out_error(text);
    return rc;
}

// Prints unconditionally and hands rc back untouched. dlg_fv_button passes 0 here because it
// reports trouble to the user without returning an error code.
int32_t child_error_fail(int32_t rc, const std::string& text)
{
    out_error(text.c_str());
    return rc;
}

// A null text becomes an empty string, so a missing member and an empty one look the same to the
// caller. strnlen stops the scan at max bytes.
std::string cut_to(const char* t, size_t max) { return t ? std::string(t, strnlen(t, max)) : ""; }

// The child's object name: the base's name without its final "_dlg",
// then "_c" and the family's count.
std::string child_name(const std::string& base, int n)
{
    std::string stem = base;
    // With n = 2, "reg_dlg" gives "reg_c2", and so does a plain "reg", which has no suffix to
    // drop.
    const size_t at = stem.find("_dlg");
    if (at != std::string::npos && at + 4 == stem.size()) stem.resize(at);
    // The 32 spare bytes hold "_c", the digits and the terminator, so a stem of full length is not
    // truncated by snprintf; the limit is applied afterwards by cut_to.
    char buf[DLG_NAME_MAX + 32];
    snprintf(buf, sizeof buf, "%s_c%d", stem.c_str(), n);
    return cut_to(buf, DLG_NAME_MAX);
}

// One word or a quoted text, its leading double quote removed.
std::string child_word_arg(const std::string& args)
{
    // The word is returned as a copy because the cursor is local to this function. Callers treat
    // an empty result as a missing argument.
    tok_cursor c;
    tok_init(&c, args.c_str());
    const char* w = tok_next(&c, tok_delims_std);
    if (*w == '"') ++w;
    return w;
}

// The d_child or d_parent object's dialog, or null after its diagnostic.
cls_key linked_dialog(const char* who, const char* what, int32_t* rc)
{
    *rc = 0;
    // The name is read from the class system's current object, so this works only while the
    // d_child or d_parent whose member was called is still current.
    const char* n = cls_member_string(cls_cur_object, "_dlg_rsrcname");
    char m[128];
    if (!n) {
        snprintf(m, sizeof m, "%s dialog %s rsrcname key not found\n", who, what);
        *rc = child_debug_fail(111, m);
        return CLS_NULL;
    }
    // An empty name is not looked up; it ends in the same "resource not found" branch as a name
    // that no longer resolves. Both failures give 111 and differ only in their debug text.
    const cls_key k = *n ? cls_find(n) : CLS_NULL;
    if (!k) {
        snprintf(m, sizeof m, "%s dialog %s resource not found\n", who, what);
        *rc = child_debug_fail(111, m);
    }
    return k;
}

// Shared by both directions: a parent reaches its child through d_child, a child reaches its
// parent through d_parent, and who only changes the wording of the diagnostics.
int32_t link_callthru(const char* who, const std::string& args)
{
    int32_t rc = 0;
    const cls_key res = linked_dialog(who, "callthru", &rc);
    if (!res) return rc;
    const std::string msg = child_word_arg(args);
    if (msg.empty()) return child_error_fail(111, std::string(who) + " dialog callthru call not specified\n");
    dlg_ctrlinfo info;
    dlg_ctrlinfo_init(&info);
    // Only the resource is filled in, so the message goes to the dialog as a whole with no
    // control, page or widget named. The outcome of sending is not passed on: once there is a
    // target and a message, the result is 0.
    info.resource = res;
    dlg_send_message(&info, msg.c_str());
    return 0;
}

int32_t child_callthru(const std::string& args) { return link_callthru("child", args); }
int32_t parent_callthru(const std::string& args) { return link_callthru("parent", args); }
// Lets "new" and "destructor" resolve to something callable that succeeds, where a null from the
// resolver would mean the member does not exist.
int32_t child_noop(const std::string&) { return 0; }

// Stores one word in one or two members of the child dialog, not of the d_child object it is
// called on. m2 is null when a single member is meant; if writing m1 fails, m2 is left alone.
int32_t set_link(const char* what, const std::string& args, const char* m1, const char* m2)
{
    char m[128];
    const char* n = cls_member_string(cls_cur_object, "_dlg_rsrcname");
    if (!n) {
        snprintf(m, sizeof m, "child dialog %s rsrcname key not found\n", what);
        return child_debug_fail(111, m);
    }
    const cls_key child = *n ? cls_find(n) : CLS_NULL;
    if (!child) {
        snprintf(m, sizeof m, "child dialog %s CLSRNAME not found\n", what);
        return child_debug_fail(111, m);
    }
    const std::string v = child_word_arg(args);
    if (v.empty()) {
        snprintf(m, sizeof m, "child dialog %s value not found\n", what);
        return child_error_fail(111, m);
    }
    if (int32_t rc = dlg_set_member_string(child, m1, v.c_str())) return rc;
    return m2 ? dlg_set_member_string(child, m2, v.c_str()) : 0;
}

int32_t set_exit_string(const std::string& a) { return set_link("setExitString", a, "_dlg_cmdExitString", nullptr); }
int32_t set_exit_action(const std::string& a)
{
    // One word goes to both the OK and the Submit action, so a later setOkAction or
    // setSubmitAction replaces just its own half.
    return set_link("setExitAction", a, "_dlg_cmdOkAction", "_dlg_cmdSubmitAction");
}
int32_t set_ok_action(const std::string& a) { return set_link("setOkAction", a, "_dlg_cmdOkAction", nullptr); }
int32_t set_submit_action(const std::string& a) { return set_link("setSubmitAction", a, "_dlg_cmdSubmitAction", nullptr); }

int32_t child_settitle(const std::string& args)
{
    const char* n = cls_member_string(cls_cur_object, "_dlg_rsrcname");
    if (!n) return child_debug_fail(111, "Unable to obtain resource name\n");
    const cls_key child = *n ? cls_find(n) : CLS_NULL;
    // The test is for the presence of the handle member, not for its value, so a null widget does
    // not stop the title from being set.
    if (!child || !cls_member(child, "_dlg_hwnd", nullptr))
        return child_debug_fail(111, "child_dlg_settitle handle for resource not found\n");
    tok_cursor c;
    tok_init(&c, args.c_str());
    const char* p = tok_skip_blanks(&c);
    // A quoted title is taken as one token and the +1 steps over its first character. An unquoted
    // title is the whole rest of the line, so a title of several words needs no quotes.
    const std::string text = *p == '"' || (p[0] == '`' && p[1] == '"')
                                 ? dlg_resolve_text_arg(tok_next(&c, tok_delims_std) + 1)
                                 : dlg_resolve_text_arg(p);
    dlg_set_title(child, text.c_str());
    return 0;
}

// create KIND name on a d_child: a value member of the child's resource.
int32_t child_create(const std::string& args)
{
    // The P kinds share the diagnostic word of their plain form, and text decides whether a new
    // value member starts as an empty string or as 0.
    static const struct {
        const char* word;
        const char* cls;
        const char* missing;
        bool text;
    } kinds[] = {
        {"BOOLEAN", "d_boolean", "BOOLEAN", false}, {"PBOOLEAN", "d_pboolean", "BOOLEAN", false},
        {"DOUBLE", "d_double", "DOUBLE", false},    {"PDOUBLE", "d_pdouble", "DOUBLE", false},
        {"STRING", "d_string", "STRING", true},     {"PSTRING", "d_pstring", "STRING", true},
    };
    const char* n = cls_member_string(cls_cur_object, "_dlg_rsrcname");
    const cls_key child = n && *n ? cls_find(n) : CLS_NULL;
    if (!child) return 111;
    const std::string cname = n;
    tok_cursor c;
    tok_init(&c, args.c_str());
    const std::string kind = tok_next(&c, tok_delims_std);
    const std::string name = tok_next(&c, tok_delims_std);
    for (const auto& k : kinds) {
        if (kind != k.word) continue;
        if (name.empty()) return child_debug_fail(198, (std::string("child_create missing name for ") + k.missing + "\n").c_str());
        // Creating a name that is already there keeps the member and its current value; only
        // _parent is written again. Repeating the same create is therefore harmless to what the
        // user has entered.
        cls_key obj = cls_member(child, name.c_str(), nullptr);
        if (!obj) {
            if (int32_t rc = cls_add_instance(child, name.c_str(), k.cls, &obj)) return rc;
            if (k.text) dlg_set_member_string(obj, "value", "");
            else dlg_set_member_double(obj, "value", 0);
        }
        return dlg_set_member_string(obj, "_parent", cname.c_str());
    }
    // Both words make the same kind of array. An existing member of that name counts as success
    // and keeps its contents.
    if (kind == "LIST" || kind == "ARRAY") {
        if (name.empty()) return child_debug_fail(198, "child_create missing name for LIST or ARRAY\n");
        // The array goes where the child's controls look for their lists.
        if (cls_member(child, name.c_str(), nullptr)) return 0;
        return cls_add_array(child, name.c_str());
    }
    // Reached for a kind that matches no word exactly, including lower-case spellings and an empty
    // argument.
    return child_debug_fail(198, "child_create missing or improper name\n");
}

}  // namespace

// Settles the child's name first, then loads it, ties parent and child together by name, and
// finally shows it. The names are stored as strings and looked up again on use, so neither side
// keeps the other's key.
int32_t dlg_load_child(dlg_rsrc& r, cls_key parent, const char* file, const char* designation, const char* message,
                       bool modal)
{
    const std::string pname = cut_to(cls_member_string(parent, "_dlg_rsrcname"), DLG_NAME_MAX);
    cls_key base = parent;
    std::string base_name = pname;
    // An absent member reads as missing, which is not 0, so the second test is what keeps a
    // top-level dialog out of this branch. For a child, numbering moves to the family's base: if
    // "reg_dlg" has count 1, a child opened from "reg_c1" becomes "reg_c2".
    if (dlg_member_double(parent, "_dlg_isChild") != 0 && cls_member(parent, "_dlg_isChild", nullptr)) {
        const char* b = cls_member_string(parent, "_dlg_baseParent");
        if (!b) return child_error_fail(111, "unexpected error, unable to obtain name of baseParent\n");
        base_name = b;
        base = cls_find(b);
        if (!base) return child_error_fail(111, "unexpected error, unable to obtain key for base parent\n");
    }
    cls_key counter = CLS_NULL;
    // The counter is created on the base when the family gets its first child; later calls find it
    // and follow the reference to the object.
    if (!cls_member(base, "_dlg_childCount", nullptr)) {
        if (int32_t rc = cls_add_instance(base, "_dlg_childCount", "d_child_cnt", &counter)) return rc;
    } else {
        counter = cls_member(base, "_dlg_childCount", nullptr);
        cls_deref(&counter);
    }
    cls_key value = counter ? cls_member(counter, "value", nullptr) : CLS_NULL;
    if (!value || !cls_deref(&value)) return child_debug_fail(111, "dlg_create unable to get number of children\n");
    const cls_node* vn = cls_get(value);
    const int k = vn->type == CLS_DOUBLE ? static_cast<int>(vn->d) : 0;
    std::string cname;
    // A designation already in use by a d_child means the same child again: its stored name is
    // reused and the count does not move. Any other kind of member under that name is refused with
    // 4009.
    cls_key link = cls_member(parent, designation, nullptr);
    if (link) {
        cls_deref(&link);
        if (cls_type_of(link) != CLS_OBJECT || !cls_isa(link, "d_child"))
            return child_error_fail(4009, std::string("dialog error: ") + designation + " already used by a different object type\n");
        const char* rn = cls_member_string(link, "_dlg_rsrcname");
        if (!rn) return child_debug_fail(111, "dlg_create unable to get rsrcname");
        cname = rn;
    }
    const bool fresh = !link;
    if (!link) {
        if (int32_t rc = cls_add_instance(parent, designation, "d_child", &link)) return rc;
        // With a count of 2 the counter becomes 3 and the child's name ends in "_c3". The old
        // count stays in k so that it can be put back below.
        cls_set_double(value, k + 1);
        cname = child_name(base_name, k + 1);
    }
    r.rsrc_name = file;
    r.obj_name = cname;
    dlg_load_request req;
    req.child = true;
    req.check = true;
    req.message = message && *message ? message : nullptr;
    if (int32_t rc = dlg_load(r, req)) {
        // 9100 is answered with the busy alert and a result of 0, so success from this function
        // does not prove that a child exists. dlg_fv_button looks the link up again for that
        // reason.
        if (rc == 9100) {
            // No child came of it: the family stays as it was.
            if (fresh) dlg_drop_member(parent, designation), cls_set_double(value, k);
            dlg_busy_alert(nullptr);
            return 0;
        }
        return child_debug_fail(rc, "Failed to load child dialog box\n");
    }
    dlg_set_member_string(link, "_dlg_rsrcname", cname.c_str());
    dlg_set_member_string(link, "_parent", pname.c_str());
    const cls_key child = cls_find(cname.c_str());
    if (!child) return child_error_fail(111, "dlg_create unable get key for" + cname + "\n");
    if (dlg_set_member_double(child, "_dlg_isChild", 1)) return child_error_fail(111, "dlg_create unable to set child status\n");
    if (r.varlist_child && dlg_set_member_double(child, "_dlg_isVLChild", 1))
        return child_error_fail(111, "dlg_create unable to set vlchild status\n");
    if (dlg_set_member_string(child, "_parent", pname.c_str()))
        return child_error_fail(111, "dlg_create unable to set child parent name\n");
    // This object is what parent_callthru runs on: linked_dialog reads the _dlg_rsrcname set here
    // to find the parent.
    cls_key back = CLS_NULL;
    if (dlg_member_instance(child, "PARENT", "d_parent", &back) || dlg_set_member_string(back, "_dlg_rsrcname", pname.c_str()))
        return child_error_fail(111, "dlg_create unable to set child parent name\n");
    // The name comes from the base, not from the direct parent, so a child at any depth records
    // the family's top dialog. The next call made from that child reads it back to find the
    // counter.
    const char* bn = cls_member_string(base, "_dlg_rsrcname");
    if (!bn) return child_error_fail(111, "dlg_create unable to get rsrcfname of base parent\n");
    if (dlg_set_member_string(child, "_dlg_baseParent", bn))
        return child_error_fail(111, "dlg_create unable to set child base parent name\n");
    // Has to be set before dlg_show, which receives only the name and must find the flag on the
    // object.
    if (modal) dlg_set_member_double(child, "_dlg_modal", 1);
    return dlg_show(cname.c_str(), false, nullptr, false);
}

// Accepts a file name, optionally AS and a designation, then optionally a comma and options.
// Without AS the file name doubles as the designation, the member of the parent that holds the
// child.
int32_t dlg_create_child(tok_cursor* cur)
{
    const std::string file = cut_to(tok_next(cur, tok_delims_std), DLG_NAME_MAX);
    if (file.empty()) return child_debug_fail(198, "dlg_create missing name for CHILD\n");
    std::string designation = file;
    const cls_key parent = cls_cur_object;
    dlg_rsrc r;
    const char* p = tok_skip_blanks(cur);
    // Nothing after the file name means the defaults: modal, no message, and neither submit nor
    // copy kept.
    if (!*p) return dlg_load_child(r, parent, file.c_str(), designation.c_str(), "", true);
    if (*p != ',') {
        const std::string w = tok_next(cur, tok_delims_std);
        if (w != "AS") return child_debug_fail(198, "dlg_create invalid token where AS or , expected\n");
        designation = cut_to(tok_next(cur, tok_delims_std), DLG_NAME_MAX);
        if (designation.empty()) return child_error_fail(198, "dlg_create missing name designation for CHILDDLG\n");
    }
    syn_local_block b;
    if (b.init_rc()) return b.init_rc();
    if (int32_t rc = syn_parse_as(cur, b.get(), SYN_OPTIONS_ONLY)) return rc;
    r.keep_submit = syn_opt_onoff(b.get(), "allowsubmit", 11, 0) == 1;
    r.keep_copy = syn_opt_onoff(b.get(), "allowcopy", 9, 0) == 1;
    const bool nomodal = syn_opt_onoff(b.get(), "nomodal", 7, 0) == 1;
    std::vector<char> message(MESSAGE_MAX + 1);
    message[0] = 0;
    syn_opt_words(b.get(), "message", 7, message.data(), static_cast<int>(message.size()), 1);
    // Comes after all the option reads, so that only options none of them took are left to be
    // reported.
    if (int32_t rc = syn_opts_leftover(b.get())) return rc;
    return dlg_load_child(r, parent, file.c_str(), designation.c_str(), message.data(), !nomodal);
}

// Names are compared exactly, case included; null tells the caller that d_child has no such
// built-in member.
cls_engine_fn dlg_child_resolve(const char* member)
{
    static const struct {
        const char* name;
        cls_engine_fn fn;
    } members[] = {
        {"create", child_create},           {"callthru", child_callthru},       {"destructor", child_noop},
        {"new", child_noop},                      {"settitle", child_settitle},       {"setExitString", set_exit_string},
        {"setExitAction", set_exit_action}, {"setOkAction", set_ok_action},     {"setSubmitAction", set_submit_action},
    };
    for (const auto& m : members)
        if (strcmp(member, m.name) == 0) return m.fn;
    return nullptr;
}

cls_engine_fn dlg_parent_resolve(const char* member)
{
    if (strcmp(member, "callthru") == 0) return parent_callthru;
    if (strcmp(member, "new") == 0 || strcmp(member, "destructor") == 0) return child_noop;
    return nullptr;
}

// Opens the helper dialog that suits a variable-list field. The result is 1 only when the helper
// is open and knows the field it has to fill; every other outcome is 0, with a message in some
// cases.
int32_t dlg_fv_button(const dlg_ctrlinfo& info)
{
    const cls_key c = info.control, res = info.resource;
    if (!c || !res) return 0;
    dlg_rsrc r;
    r.keep_submit = r.keep_copy = r.varlist_child = true;
    // Only a value of exactly 1 switches a flag on; an absent member counts as off.
    auto set = [c](const char* m) { return cls_member(c, m, nullptr) && dlg_member_double(c, m) == 1; };
    const bool ts = set("ts"), fv = set("fv"), fvanova = set("fvanova"), varname = set("varname");
    const char* value = cls_member_string(c, "value");
    const char* page = cls_member_string(c, "_dlg_name");
    if (!page) {
        child_error_fail(0, "An error occurred while looking up varlist tab name.\n");
        return 0;
    }
    // Page "main" and control index 4 give "main_vc4". Pressing the button again on the same
    // control thus finds the same child instead of adding to the family.
    std::string designation = std::string(page) + "_vc" + std::to_string(static_cast<int>(dlg_member_double(c, "_dlg_control_index")));
    // The excess is cut from the front because the index at the end is what tells the controls of
    // a page apart.
    if (designation.size() > DLG_NAME_MAX) designation.erase(0, designation.size() - DLG_NAME_MAX);
    const char* helper = nullptr;
    // Without fv or fvanova, ts alone decides, and varname then picks the single-name helper.
    // Without ts, fvanova wins over fv. With ts and either of them the combined helper is used,
    // and with no flag at all there is no helper.
    if (!fv && !fvanova) helper = !ts ? nullptr : varname ? "_vn_ts_internal" : "_vl_ts_internal";
    else if (!ts) helper = fvanova ? "_vl_fvanova_internal" : "_vl_fv_internal";
    else helper = "_vl_fvts_internal";
    if (!helper) return 0;
    if (dlg_load_child(r, res, helper, designation.c_str(), value ? value : "", true)) {
        child_error_fail(0, "An error occurred while loading an internal varlist dialog\n");
        return 0;
    }
    cls_key link = cls_member(res, designation.c_str(), nullptr);
    if (!link || !cls_deref(&link)) return 0;
    const char* rn = cls_member_string(link, "_dlg_rsrcname");
    const cls_key child = rn ? cls_find(rn) : CLS_NULL;
    void* field = dlg_member_widget(c, "cwnd");
    if (!child || !field) return 0;
    // The helper's OK puts its term into this field.
    cls_key k = cls_member(child, "_dlg_vl_target", nullptr);
    // The blob holds the bytes of the widget pointer itself, not of what it points to. A reused
    // child already has the member, so its contents are overwritten to aim at the current field.
    if (k && cls_deref(&k) && cls_type_of(k) == CLS_BLOB) {
        cls_get(k)->s.assign(reinterpret_cast<const char*>(&field), sizeof field);
        return 1;
    }
    return cls_add_blob(child, "_dlg_vl_target", &field, sizeof field) == 0;
}
