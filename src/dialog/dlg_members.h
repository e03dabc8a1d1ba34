// The value objects a dialog keeps beside its controls: numbers
// (d_double), truth values (d_boolean), texts (d_string) and vectors of
// texts (d_svector), each with a persistent variant whose values outlive a
// re-creation of the dialog. A dialog's create member makes them; scripts
// change them through the member functions the resolvers hand the class
// system, and programs read their "value".
#pragma once
#include <cstddef>
#include <cstdint>

#include "interp/class/class_node.h"
#include "interp/hooks.h"

struct tok_cursor;

// The longest text a value object's members handle.
constexpr size_t DLG_VALUE_MAX = 5399;

// The member function of that name, or null (the search then goes on with
// the class's programs and its parents). Each serves its class and the
// persistent variant: d_boolean, d_double, d_string; d_psvector reaches
// d_svector's through inheritance.
cls_engine_fn dlg_boolean_resolve(const char* member);
cls_engine_fn dlg_double_resolve(const char* member);
cls_engine_fn dlg_string_resolve(const char* member);
cls_engine_fn dlg_svector_resolve(const char* member);

// Makes the member object whose name the cursor holds next, of class
// class_name (d_double ... d_psvector), on the dialog object (a d_resource
// or one of its d_dialog pages); a member of that name that is of the class
// (or derives from it) is kept as it is. 0, 198 without a name, 4009 when
// the name holds something else, or the class system's code.
int32_t dlg_create_value_object(cls_key dialog, const char* class_name, tok_cursor* cur);
