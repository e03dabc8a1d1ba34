// A Viewer page's filler: the output of the request runs into the record's
// page instead of the Results window.
#pragma once
#include <cstdint>

#include "help/text_window.h"

// Fills w's page for a page request of the kind with its target: nonzero
// on success (for a package page, the package browser's state). Help pages
// (12) and search results (14) are filled here; the package, update and
// news pages fail until their commands come.
uint32_t view_fill(wininfodf* w, int kind, const char* target, int flag);
