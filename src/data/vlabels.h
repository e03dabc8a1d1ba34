// Value-label sets: named maps between integers (and .a to .z) and texts.
//
// Not built yet: no set exists, so every lookup finds nothing.
#pragma once

struct vl_set;

// The set of that name, or null (an empty name gives null).
const vl_set* vl_find(const char* name);
// The value the set gives the text, or . when the set is null or the text
// is not in it.
double vl_value_of_text(const vl_set* set, const char* text);
