// The debug dump of a parsed resource: every field of every block, as
// plain output lines, so that a definition file's author sees what the
// parser made of it.
#include <cstdio>
#include <string>

#include "core/output.h"
#include "dialog/dlg_rsrc.h"

namespace {

void field(const char* name, const std::string& value)
{
    std::string n = std::string(name) + ":";
    if (n.size() < 17) n.resize(17, ' ');
    else n += ' ';
    out_text(("    " + n + value + "\n").c_str());
}
void field(const char* name, int32_t value) { field(name, std::to_string(value)); }

std::string pos_text(const dlg_pos& p)
{
    char buf[64];
    snprintf(buf, sizeof buf, "%d %d %d %d", p.x, p.y, p.w, p.h);
    return buf;
}

const char* align_word(int32_t a) { return a == 1 ? "center" : a == 2 ? "right" : "left"; }

const char* type_word(int32_t t)
{
    switch (t) {
    case DLG_CHECKBOX: return "checkbox";
    case DLG_BUTTON: return "button";
    case DLG_HLINK:
    case DLG_TEXT:
    case DLG_TEXTBOX: return "text";
    case DLG_RADIO: return "radio";
    case DLG_GROUPBOX: return "groupbox";
    case DLG_EDIT: return "edit";
    case DLG_LISTBOX: return "listbox";
    case DLG_COMBOBOX: return "combobox";
    case DLG_COLOR: return "color";
    case DLG_VARLIST: return "varlist";
    case DLG_SPINNER: return "spinner";
    case DLG_BROWSE: return "browse";
    case DLG_EXP: return "exp";
    case DLG_FRAME: return "frame";
    case DLG_TREEVIEW: return "treeview";
    default: return nullptr;
    }
}

void control(const dlg_control_def& c)
{
    const char* w = type_word(c.type);
    if (!w) {
        out_textf("unknown type %d!\n", c.type);
        return;
    }
    out_textf("%s %s\n", w, c.name.c_str());
    field("position", pos_text(c.pos));
    field("label", c.label);
    const int32_t t = c.type;
    const bool plain_text = t == DLG_HLINK || t == DLG_TEXTBOX;
    if (!plain_text) field("error", c.error);
    switch (t) {
    case DLG_CHECKBOX:
        field("groupbox", c.groupbox);
        field("default", c.deflt);
        field("nomemory", c.nomemory);
        field("option", c.option);
        field("tooltip", c.tooltip);
        field("onclickon", c.onclickon);
        field("onclickoff", c.onclickoff);
        break;
    case DLG_BUTTON: field("onpush", c.onpush); break;
    case DLG_HLINK:
    case DLG_TEXTBOX:
    case DLG_TEXT: field("alignment", align_word(c.alignment)); break;
    case DLG_RADIO:
        field("default", c.deflt);
        field("nomemory", c.nomemory);
        field("option", c.option);
        field("tooltip", c.tooltip);
        field("loc", c.loc);
        field("onclickon", c.onclickon);
        field("onclickoff", c.onclickoff);
        break;
    case DLG_EDIT:
        field("default", c.deflt);
        field("nomemory", c.nomemory);
        field("option", c.option);
        field("tooltip", c.tooltip);
        field("onclick", c.onclick);
        field("onchange", c.onchange);
        field("onreturnkey", c.onreturnkey);
        field("max", c.max);
        field("numonly", c.numonly);
        field("password", c.password);
        break;
    case DLG_LISTBOX:
        field("vdefault", c.deflt);
        field("nomemory", c.nomemory);
        field("option", c.option);
        field("tooltip", c.tooltip);
        field("contents", c.contents);
        field("values", c.values);
        field("ondblclick", c.ondblclick);
        field("onselchange", c.onselchange);
        field("onselchangelist", c.onselchangelist);
        break;
    case DLG_COMBOBOX:
        field("default", c.deflt);
        field("nomemory", c.nomemory);
        field("option", c.option);
        field("tooltip", c.tooltip);
        field("contents", c.contents);
        field("values", c.values);
        field("dropdown", c.dropdown);
        field("dropdownlist", c.dropdownlist);
        field("append", c.append);
        field("onselchange", c.onselchange);
        field("onselchangelist", c.onselchangelist);
        break;
    case DLG_COLOR:
        field("default", c.deflt);
        field("option", c.option);
        field("tooltip", c.tooltip);
        field("nomemory", c.nomemory);
        field("onchange", c.onchange);
        break;
    case DLG_VARLIST:
        field("default", c.deflt);
        field("nomemory", c.nomemory);
        field("option", c.option);
        field("tooltip", c.tooltip);
        field("allowcat", c.allowcat);
        field("allowts", c.allowts);
        field("varname", c.varname);
        field("vtype", c.vtype);
        break;
    case DLG_SPINNER:
        field("default", c.deflt);
        field("nomemory", c.nomemory);
        field("option", c.option);
        field("tooltip", c.tooltip);
        field("onchange", c.onchange);
        field("min", c.min_v);
        field("max", c.max_v);
        break;
    case DLG_BROWSE:
    case DLG_EXP:
        field("dialogtitle", c.dialogtitle);
        field("buttonwidth", c.buttonwidth);
        field("default", c.deflt);
        field("nomemory", c.nomemory);
        field("option", c.option);
        field("tooltip", c.tooltip);
        field("onchange", c.onchange);
        if (t == DLG_BROWSE) {
            field("save", c.save);
            field("filter", c.filter);
            field("defext", c.defext);
        } else {
            field("parameter", c.parameter);
            field("matrixonly", c.matrixonly);
            field("simple", c.simple);
            field("bayes", c.bayes);
            field("bayessum", c.bayessum);
        }
        break;
    case DLG_TREEVIEW:
        field("vdefault", c.deflt);
        field("nomemory", c.nomemory);
        field("idx_by_parent", c.idx_by_parent);
        field("collapse", c.collapse);
        field("option", c.option);
        field("tooltip", c.tooltip);
        field("contents", c.contents);
        field("values", c.values);
        field("ondblclick", c.ondblclick);
        field("onselchange", c.onselchange);
        field("onselchangelist", c.onselchangelist);
        break;
    default: break;  // groupbox and frame: position, label, error
    }
}

void blocks(const char* what, const char* one, const char* count, const std::vector<dlg_block_def>& v)
{
    out_textf("num%s: %zu\n", what, v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        out_textf("%s %zu: %s\n", one, i, v[i].name.c_str());
        out_textf("    %s: %zu\n", count, v[i].lines.size());
        out_text("    BEGIN\n");
        for (const auto& l : v[i].lines) out_text(("    " + l + "\n").c_str());
        out_text("    END\n");
    }
}

}  // namespace

void dlg_rsrc_dump(const dlg_rsrc& r)
{
    out_textf("resource %s, from %s\n", r.obj_name.c_str(), r.rsrc_name.c_str());
    out_text(("    position: " + pos_text(r.position) + "\n").c_str());
    out_textf("    defck: %llx\n", static_cast<unsigned long long>(r.defs));
    out_textf("    version: %d\n", r.version);
    out_textf("numdialogs: %zu\n", r.dialogs.size());
    for (size_t i = 0; i < r.dialogs.size(); ++i) {
        const dlg_dialog_def& d = r.dialogs[i];
        out_textf("dialog %zu: %s\n", i, d.name.c_str());
        out_text(("    label:       " + d.title + "\n").c_str());
        out_text(("    tabtitle: " + d.tabtitle + "\n").c_str());
        out_textf("    numcontrols: %zu\n", d.controls.size());
        for (const auto& c : d.controls) control(c);
    }
    blocks("scripts", "script", "numactions", r.scripts);
    blocks("lists", "list", "numitems", r.lists);
    blocks("pgms", "pgm", "numplines", r.programs);
}
