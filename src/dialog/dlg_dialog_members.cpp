// The member functions of a dialog and its pages: create (the value
// objects and arrays a dialog keeps), new and destructor.
#include "dialog/dlg_dialog_members.h"

#include <cstring>
#include <string>

#include "core/output.h"
#include "core/settings.h"
#include "core/tokenizer.h"
#include "dialog/dlg_members.h"
#include "interp/class_node.h"
#include "interp/class_obj.h"

namespace {

int32_t dialog_noop(const std::string&) { return 0; }

// create KIND NAME: a value object (DOUBLE ... PSVECTOR) or an empty array
// (LIST, ARRAY) as a member of the current object.
int32_t dlg_create(const std::string& args)
{
    static const struct {
        const char* word;
        const char* cls;
    } kinds[] = {
        {"DOUBLE", "d_double"},   {"PDOUBLE", "d_pdouble"}, {"BOOLEAN", "d_boolean"}, {"PBOOLEAN", "d_pboolean"},
        {"STRING", "d_string"},   {"PSTRING", "d_pstring"}, {"SVECTOR", "d_svector"}, {"PSVECTOR", "d_psvector"},
    };
    tok_cursor c;
    tok_init(&c, args.c_str());
    const std::string word = tok_next(&c, tok_delims_std);
    const cls_key dialog = cls_cur_object;
    for (const auto& k : kinds)
        if (word == k.word) return dlg_create_value_object(dialog, k.cls, &c);
    if (word == "LIST" || word == "ARRAY") {
        const std::string name = tok_next(&c, tok_delims_std);
        if (name.empty()) {
            if (set_debug) out_error("dlg_create missing name for LIST or ARRAY\n");
            return 198;
        }
        // A name already in use keeps what it holds.
        if (cls_member(dialog, name.c_str(), nullptr)) return 0;
        return cls_add_array(dialog, name.c_str());
    }
    if (set_debug) out_error("dlg_create missing or improper name\n");
    return 198;
}

}  // namespace

cls_engine_fn dlg_dialog_resolve(const char* member)
{
    if (strcmp(member, "create") == 0) return dlg_create;
    if (strcmp(member, "new") == 0 || strcmp(member, "destructor") == 0) return dialog_noop;
    return nullptr;
}
