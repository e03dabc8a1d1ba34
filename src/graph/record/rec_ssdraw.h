// Drawing a whole serset at once: scatters, connected lines, values and
// labels at points, weighted markers, contours and areas. Each expands the
// serset into ordinary point, line, polygon and text records, so a recorded
// graph replays without it. Variables are numbered from 0; a slot that
// cannot be selected draws nothing, and the serset current before is made
// current again in every case.
#pragma once
#include <cstdint>

#include "graph/gr_ctx.h"

void gr_ss_scatter(ginfodf* c, int32_t serset, int32_t xvar, int32_t yvar);
void gr_ss_scatterline(ginfodf* c, int32_t serset, int32_t xvar, int32_t yvar);
void gr_ss_scattervalue(ginfodf* c, int32_t serset, int32_t xvar, int32_t yvar, int32_t var, const char* format,
                        bool ext = false);
// labels: the class-system object whose members __D_... hold the labels
// (gr_coded_member).
void gr_ss_scatterlabel(ginfodf* c, int32_t serset, int32_t xvar, int32_t yvar, int32_t var, uint64_t labels,
                        bool ext = false);
void gr_ss_scatterweight(ginfodf* c, int32_t serset, int32_t xvar, int32_t yvar, int32_t wvar, double scale);
void gr_ss_filledcontour(ginfodf* c, int32_t serset, int32_t xvar, int32_t yvar, int32_t levelvar);
void gr_ss_linecontour(ginfodf* c, int32_t serset, int32_t xvar, int32_t yvar, int32_t levelvar, int use_colors);
void gr_ss_areas(ginfodf* c, int32_t serset, int32_t xvar, int32_t yvar, int64_t first, int64_t last, double base,
                 int vertical, int gaps_break, int to_base, int outline_only);

// Contour tables; indexes outside 0-499 are ignored.
void gr_cshadeclear(ginfodf* c);
void gr_clinepenclear(ginfodf* c);
void gr_cshadeset(ginfodf* c, int32_t i, int32_t r, int32_t g, int32_t b);
void gr_clinepenset(ginfodf* c, int32_t i, int32_t r, int32_t g, int32_t b);
double gr_clinepenwidth(ginfodf* c, int32_t i, double w);
