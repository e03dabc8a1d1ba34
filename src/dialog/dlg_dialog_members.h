// The member functions of a whole dialog (d_resource) and of its pages
// (d_dialog), which share one set.
#pragma once

#include "interp/hooks.h"

// The member function of that name, or null.
cls_engine_fn dlg_dialog_resolve(const char* member);
