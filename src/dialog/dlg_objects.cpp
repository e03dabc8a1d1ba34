// Building a dialog's objects from its parsed resource.
#include "dialog/dlg_objects.h"

#include <cstring>
#include <string>

#include "core/errors.h"
#include "dialog/dlg_args.h"
#include "dialog/dlg_lists.h"
#include "interp/class/class_obj.h"
#include "interp/class/class_path.h"
#include "interp/macro/macro.h"

namespace {

// Number and string members that a repeated load may find already there.
int32_t put_num(cls_key obj, const char* name, double v)
{
    // The type is tested before setting, so only a double is overwritten in place. A missing
    // member, or one of another type, goes to cls_add_double, and whatever code that returns is
    // the caller's to handle.
    int type = 0;
    const cls_key k = cls_member(obj, name, &type);
    if (k && cls_type_of(k) == CLS_DOUBLE) return cls_set_double(k, v);
    return cls_add_double(obj, name, v);
}
// The string twin of put_num. dlg_build uses it on the __MESSAGE object, which may still be there
// with its members when the resource object is reused.
int32_t put_str(cls_key obj, const char* name, const std::string& v)
{
    int type = 0;
    const cls_key k = cls_member(obj, name, &type);
    if (k && cls_type_of(k) == CLS_STRING) return cls_set_string(k, v.c_str());
    return cls_add_string(obj, name, v.c_str());
}
// Packs the position into one 16-byte blob of four int32_t in the order x, y, w, h. Readers depend
// on that order and width. The resource object and the controls share this layout.
int32_t put_pos(cls_key obj, const dlg_pos& p)
{
    const int32_t v[4] = {p.x, p.y, p.w, p.h};
    return cls_add_blob(obj, "pos", v, sizeof v);
}

// The member object name of class cls: found when it exists with that
// class, added otherwise.
int32_t member_object(cls_key owner, const std::string& name, const char* cls, cls_key* out)
{
    // The object test comes before the class test: a name held by a plain number or string gives
    // 4018, an object of another class gives 4015. Only a name that is free reaches
    // cls_add_instance.
    int type = 0;
    const cls_key k = cls_member(owner, name.c_str(), &type);
    if (k) {
        if (cls_type_of(k) != CLS_OBJECT) return err_rc(4018);
        if (cls_class_name(k) != cls) return err_rc(4015);
        *out = k;
        return 0;
    }
    return cls_add_instance(owner, name.c_str(), cls, out);
}

// Gives the class a control's object is made with. Null for a type not listed makes build_dialog
// stop with 9999 before it adds an object, so a new control type needs a case here and one in
// control_members.
const char* class_of(int32_t type)
{
    switch (type) {
    case DLG_CHECKBOX: return "d_checkbox";
    case DLG_BUTTON: return "d_button";
    case DLG_HLINK: return "d_hyperlink";
    case DLG_TEXT: return "d_text";
    case DLG_RADIO: return "d_radio";
    case DLG_GROUPBOX: return "d_groupbox";
    case DLG_EDIT: return "d_edit";
    case DLG_LISTBOX: return "d_listbox";
    case DLG_COMBOBOX: return "d_combobox";
    case DLG_COLOR: return "d_color";
    case DLG_VARLIST: return "d_varlist";
    case DLG_SPINNER: return "d_spinner";
    case DLG_BROWSE: return "d_browse";
    case DLG_EXP: return "d_exp";
    case DLG_FRAME: return "d_frame";
    case DLG_TEXTBOX: return "d_textbox";
    case DLG_TREEVIEW: return "d_treeview";
    default: return nullptr;
    }
}

// The members of one control, in the order its class's readers expect.
int32_t control_members(cls_key res, cls_key o, const dlg_control_def& c, const std::string& tab, int32_t index)
{
    int32_t rc = 0;
    // S and N do nothing once rc is set, which lets the comma chains below run on after a failure
    // and still return the first code. The commas also fix the order in which members are added,
    // left to right.
    auto S = [&](const char* n, const std::string& v) {
        if (!rc) rc = cls_add_string(o, n, v.c_str());
    };
    // R is for text that dlg_resolve_text_arg must work out first, S for text kept as written. The
    // same member can differ by control: "default" goes through R for a combobox, color, varlist,
    // browse or exp control, and through S for the others that have one.
    auto R = [&](const char* n, const std::string& v) { S(n, dlg_resolve_text_arg(v)); };
    auto N = [&](const char* n, double v) {
        if (!rc) rc = cls_add_double(o, n, v);
    };
    // Adds one of two members, never both: onselchange when it has text, otherwise
    // onselchangelist, even when that is empty.
    auto selchange = [&] {
        if (!c.onselchange.empty()) S("onselchange", c.onselchange);
        else S("onselchangelist", c.onselchangelist);
    };
    // A built-in list fills arrays of the resource object and the control
    // keeps their names; any other text names a LIST block and stays.
    auto lists = [&] {
        // The _spec members keep the text as the resource gave it, because contents and values may
        // be replaced below by the names of generated arrays.
        S("contents_spec", c.contents);
        S("values_spec", c.values);
        std::string contents = c.contents, values = c.values;
        // cr_lists works on the local copies, since c is const. With no contents it is not called,
        // and values is then stored as it stands.
        if (!rc && !contents.empty()) rc = cr_lists(res, contents, values, DLG_LISTS_CREATE, "", "");
        S("contents", contents);
        S("values", values);
    };
    switch (c.type) {
    case DLG_CHECKBOX:
        R("label", c.label), R("error", c.error), N("groupbox", c.groupbox), S("default", c.deflt);
        N("nomemory", c.nomemory), S("altvalue", c.option), R("tooltip", c.tooltip);
        // The counter starts at zero for dlg_send_guarded, which refuses a third nested message of
        // one control. Here only checkboxes and radio buttons are given it.
        S("onclickon", c.onclickon), S("onclickoff", c.onclickoff), N("msgcount", 0);
        break;
    case DLG_BUTTON: R("label", c.label), R("error", c.error), R("tooltip", c.tooltip), S("onpush", c.onpush); break;
    case DLG_HLINK: R("label", c.label), N("align", c.alignment), S("onpush", c.onpush); break;
    case DLG_TEXT: R("label", c.label), R("error", c.error), N("align", c.alignment); break;
    case DLG_RADIO:
        R("label", c.label), R("error", c.error), S("default", c.deflt), N("nomemory", c.nomemory);
        N("panebutton", c.panebutton), S("altvalue", c.option), R("tooltip", c.tooltip), N("loc", c.loc);
        S("onclickon", c.onclickon), S("onclickoff", c.onclickoff), N("msgcount", 0);
        break;
    case DLG_GROUPBOX:
    case DLG_FRAME: R("label", c.label), R("error", c.error); break;
    case DLG_EDIT:
        R("label", c.label), R("error", c.error), S("default", c.deflt), N("nomemory", c.nomemory);
        S("altvalue", c.option), R("tooltip", c.tooltip), S("onclick", c.onclick), S("onchange", c.onchange);
        S("onreturnkey", c.onreturnkey);
        // A zero max leaves the member out altogether, so a reader of an edit field must cope with
        // its absence. The spinner differs: its max and min are stored even when they are zero.
        if (c.max) N("max", c.max);
        N("numonly", c.numonly), N("password", c.password);
        break;
    case DLG_LISTBOX:
        R("label", c.label), R("error", c.error), S("default", c.deflt), N("nomemory", c.nomemory);
        N("multiselect", c.multiselect);
        lists();
        S("altvalue", c.option), R("tooltip", c.tooltip), S("ondblclick", c.ondblclick);
        selchange();
        break;
    case DLG_COMBOBOX:
        R("label", c.label), R("error", c.error), R("default", c.deflt), N("nomemory", c.nomemory);
        S("altvalue", c.option), R("tooltip", c.tooltip);
        lists();
        N("dropdown", c.dropdown), N("dropdownlist", c.dropdownlist), N("appendtxt", c.append);
        N("editreadonly", c.editreadonly);
        selchange();
        break;
    case DLG_COLOR:
        R("default", c.deflt), N("nomemory", c.nomemory), S("altvalue", c.option), R("tooltip", c.tooltip);
        R("label", c.label), R("error", c.error), S("onchange", c.onchange);
        break;
    case DLG_VARLIST:
        // The page's name and the control's zero-based place on it. build_dialog passes its loop
        // index, so the third control of a page gets 2.
        S("_dlg_name", tab), N("_dlg_control_index", index);
        R("label", c.label), R("error", c.error), R("default", c.deflt), N("nomemory", c.nomemory);
        S("altvalue", c.option), R("tooltip", c.tooltip), N("allowcat", c.allowcat), N("allowts", c.allowts);
        N("fv", c.fv), N("ts", c.ts), N("fvanova", c.fvanova), N("vtype", c.vtype), N("varname", c.varname);
        break;
    case DLG_SPINNER:
        R("label", c.label), R("error", c.error), S("default", c.deflt), N("nomemory", c.nomemory);
        S("altvalue", c.option), R("tooltip", c.tooltip), S("onchange", c.onchange);
        N("max", c.max_v), N("min", c.min_v);
        break;
    case DLG_BROWSE:
    case DLG_EXP:
        R("label", c.label), R("error", c.error), R("default", c.deflt), N("nomemory", c.nomemory);
        S("altvalue", c.option), R("tooltip", c.tooltip), S("onchange", c.onchange);
        N("buttonwidth", c.buttonwidth), R("dialogtitle", c.dialogtitle);
        // Browse and exp controls share the members above and part here: file choice settings for
        // the one, expression settings for the other.
        if (c.type == DLG_BROWSE) {
            N("save", c.save), S("filter", c.filter), S("defext", c.defext), N("multiselect", c.multiselect);
            N("directory", c.directory);
        } else {
            N("parameter", c.parameter), N("matrixonly", c.matrixonly), N("simple", c.simple);
            N("bayes", c.bayes), N("bayessum", c.bayessum);
        }
        break;
    case DLG_TEXTBOX: R("label", c.label), N("align", c.alignment); break;
    case DLG_TREEVIEW:
        R("label", c.label), R("error", c.error), S("default", c.deflt), N("nomemory", c.nomemory);
        N("idx_by_parent", c.idx_by_parent), N("collapse", c.collapse);
        lists();
        S("altvalue", c.option), R("tooltip", c.tooltip), S("ondblclick", c.ondblclick);
        selchange();
        break;
    default: return 9999;
    }
    return rc;
}

// Only the label is resolved; uaction and target are stored as they are. For a child dialog,
// dlg_build has by then replaced the target of OK and Submit.
int32_t build_button(cls_key res, const dlg_button_def& b)
{
    cls_key o = CLS_NULL;
    if (int32_t rc = member_object(res, b.name, "d_rsrcbtn", &o)) return rc;
    if (int32_t rc = cls_add_string(o, "label", dlg_resolve_text_arg(b.label).c_str())) return rc;
    if (int32_t rc = cls_add_string(o, "uaction", b.uaction.c_str())) return rc;
    return cls_add_string(o, "target", b.target.c_str());
}

int32_t build_dialog(cls_key res, const dlg_dialog_def& d)
{
    cls_key tab = CLS_NULL;
    if (int32_t rc = member_object(res, d.name, "d_dialog", &tab)) return rc;
    // The page keeps the resource's key as the raw bytes of a cls_key. The value belongs to this
    // one object, which is why strip_handles has to replace the blob in a copy.
    const cls_key key = res;
    if (int32_t rc = cls_add_blob(tab, "_dlg_resource", &key, sizeof key)) return rc;
    // dlg_build stores _dlg_rsrcname on the resource before it builds any page, and it is handed
    // down from there to the page and its controls. Without it they simply go without the member.
    const char* rname = cls_member_string(res, "_dlg_rsrcname");
    if (rname)
        if (int32_t rc = cls_add_string(tab, "_dlg_rsrcname", rname)) return rc;
    if (int32_t rc = cls_add_string(tab, "label", dlg_resolve_text_arg(d.title).c_str())) return rc;
    if (int32_t rc = cls_add_string(tab, "tabtitle", dlg_resolve_text_arg(d.tabtitle).c_str())) return rc;
    if (int32_t rc = cls_add_double(tab, "_dlg_numcontrols", static_cast<double>(d.controls.size()))) return rc;
    for (size_t i = 0; i < d.controls.size(); ++i) {
        const dlg_control_def& c = d.controls[i];
        const char* cls = class_of(c.type);
        if (!cls) return 9999;
        cls_key o = CLS_NULL;
        if (int32_t rc = member_object(tab, c.name, cls, &o)) return rc;
        if (int32_t rc = put_pos(o, c.pos)) return rc;
        if (rname)
            if (int32_t rc = cls_add_string(o, "_dlg_rsrcname", rname)) return rc;
        if (int32_t rc = control_members(res, o, c, d.name, static_cast<int32_t>(i))) return rc;
        // postnew runs last, when the control already has its position and all its members. Only a
        // positive code ends the build; a negative one is passed over.
        const int32_t rc = cls_call_member("postnew", o);
        if (rc > 0) return rc;
    }
    return 0;
}

}  // namespace

int32_t dlg_build(dlg_rsrc& r, const dlg_build_request& req, cls_key* out)
{
    cls_key res = CLS_NULL;
    // The key goes to the caller straight after this call, so that a later failure leaves it
    // something to drop. When this call itself fails, out is not written.
    if (int32_t rc = cls_find_or_new(&res, r.obj_name.c_str(), "d_resource", false)) return rc;
    *out = res;
    int32_t rc = 0;
    // Keeps the first failure and tells whether all went well so far. Its argument is evaluated
    // before the call, so a step after a failure still does its work; the explicit returns below
    // are what stop the build.
    auto step = [&](int32_t v) {
        if (!rc) rc = v;
        return rc == 0;
    };
    step(put_num(res, "_dlg_dialog_cmd_call", req.dialog_cmd_call ? 1 : 0));
    // The member has the opposite sense of the field: synchronous_only true stores 0.
    step(put_num(res, "_dlg_asynchronous", r.synchronous_only ? 0 : 1));
    step(put_num(res, "_dlg_modal", r.modal ? 1 : 0));
    // This edits r itself and must come before the button loop, which reads target and defined.
    // Submit and Copy survive in a child only when the resource defines them and also asks to keep
    // them: defined with keep_submit false means no Submit button is built.
    if (r.child) {
        step(put_num(res, "_dlg_isChild", 1));
        if (r.varlist_child) step(put_num(res, "_dlg_isVLChild", 1));
        const char* target = r.varlist_child ? "varlist" : "_parent";
        r.buttons[DLG_BTN_OK].target = target;
        r.buttons[DLG_BTN_SUBMIT].target = target;
        r.buttons[DLG_BTN_SUBMIT].defined = r.buttons[DLG_BTN_SUBMIT].defined && r.keep_submit;
        r.buttons[DLG_BTN_COPY].defined = r.buttons[DLG_BTN_COPY].defined && r.keep_copy;
    } else {
        step(put_num(res, "_dlg_isChild", 0));
    }
    // Two names are kept apart: _dlg_rsrcname holds the object's name, _dlg_rsrcfname the name the
    // resource was loaded under. They differ when a dialog is opened under an instance name.
    step(cls_add_string(res, "_dlg_rsrcname", r.obj_name.c_str()));
    step(cls_add_string(res, "_dlg_rsrcfname", r.rsrc_name.c_str()));
    step(cls_add_double(res, "_dlg_version", r.version));
    if (rc) return rc;
    cls_key msg = CLS_NULL;
    int type = 0;
    // A reused resource object may already hold __MESSAGE, so it is looked up before one is added.
    // Its value is written only when the request brings a message; otherwise an earlier value
    // stays.
    msg = cls_member(res, "__MESSAGE", &type);
    if (!msg && !step(cls_add_instance(res, "__MESSAGE", "d_pstring", &msg))) return rc;
    step(put_str(msg, "_parent", r.obj_name));
    if (req.message) step(put_str(msg, "value", req.message));
    // Indexed by the DLG_BTN_ constants, so the entries must follow their numbering. The order
    // array below separately fixes the sequence in which the buttons are created.
    static const char* const btn_members[DLG_NBUTTONS] = {"_dlg_btnok",    "_dlg_btncancel", "_dlg_btnsubmit",
                                                          "_dlg_btnreset", "_dlg_btnhelp",   "_dlg_btncopy"};
    static const int order[DLG_NBUTTONS] = {DLG_BTN_OK,    DLG_BTN_CANCEL, DLG_BTN_SUBMIT,
                                            DLG_BTN_RESET, DLG_BTN_HELP,   DLG_BTN_COPY};
    for (int i : order) {
        if (!r.buttons[i].defined) continue;
        if (!step(build_button(res, r.buttons[i]))) return rc;
        // The member holds the button's name, not its key; reaching the object takes a second
        // lookup in the resource, as dlg_at_prompt does.
        step(cls_add_string(res, btn_members[i], r.buttons[i].name.c_str()));
    }
    step(put_pos(res, r.position));
    if (rc) return rc;
    for (const auto& d : r.dialogs)
        if (!step(build_dialog(res, d))) return rc;
    // Each block becomes a string array named after it, one element per line. The blocks come
    // after the pages, whose built-in lists have by then filled their own arrays.
    for (const auto* blocks : {&r.scripts, &r.lists, &r.programs})
        for (const auto& b : *blocks) {
            // A block may not share its name with anything already in the resource, be it a
            // button, a page, a generated list or an earlier block: that gives 110.
            if (cls_member(res, b.name.c_str(), &type)) return err_rc(110);
            if (!step(cls_add_array(res, b.name.c_str()))) return rc;
            const cls_key a = cls_member(res, b.name.c_str(), &type);
            for (const auto& line : b.lines)
                if (!step(cls_array_push_string(a, line.c_str()))) return rc;
        }
    return rc;
}
