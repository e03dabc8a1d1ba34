// The class-system objects of a loaded dialog: the resource object (named
// by the object name) with its buttons, tabs, controls and block arrays,
// built from a parsed resource.
#pragma once
#include <cstdint>

#include "dialog/dlg_rsrc.h"

struct dlg_build_request {
    bool dialog_cmd_call = true;     // loaded by _dialog (not a child's check load)
    const char* message = nullptr;   // __MESSAGE's value, when one was given
};

// Builds the objects of r under r.obj_name (reusing an object of that name
// that exists); 0 or the first failure's code. On failure the caller drops
// the object.
int32_t dlg_build(dlg_rsrc& r, const dlg_build_request& req, cls_key* out);
