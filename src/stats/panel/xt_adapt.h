// Locations and scales for the adaptive quadrature of random-intercept
// panel models: for each panel the mode of the integrand over the random
// effect and the scale from its curvature there.
#pragma once
#include <cstdint>

struct syn_block;
struct tok_cursor;

// _GetAdap varlist [in], shat() hh() ivar() b() family [logF() offset()
// noconstant cvar()]: the two variables filled panel by panel.
int32_t xt_getadap_run(tok_cursor* cur, syn_block* b);
