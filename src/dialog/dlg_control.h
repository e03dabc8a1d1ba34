// The member functions every dialog control has (class d_control): the
// defaults applied after a load (postnew), setdefault, setoption,
// settooltip and withvalue. They run with the control as the class
// system's current object and read their arguments from the text after
// the member name.
#pragma once
#include <cstdint>
#include <string>

#include "interp/class/class_node.h"

// The control kind of an object: the type code of its exact class
// (d_checkbox 1 ... d_treeview 21, as dlg_ctl_type), 0 for anything else.
int32_t dlg_control_kind(cls_key key);
// A colour "R G B": three integers 0 to 255 separated by single blanks
// (the text cut to 11 characters first).
bool dlg_parse_rgb(const std::string& text);

using dlg_member_fn = int32_t (*)(const std::string& args);
// The d_control function of that member name, or null.
dlg_member_fn dlg_control_resolve(const char* member);
