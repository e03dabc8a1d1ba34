// The graph editor's contextual toolbar: the controls shown for the
// toolbar object, as a toolkit-neutral list that a window lays out.
#pragma once
#include <cstdint>

struct ginfodf;

// Names the toolbar object (type word, object name, index inside its plot,
// -1 none) and rebuilds the controls.
void gr_ed_set_toolbar_object(ginfodf* c, const char* type, const char* obj, int32_t index);
void gr_tbt_rebuild(ginfodf* c);
