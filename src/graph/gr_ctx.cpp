// The graph context's minimal services for the devices.
#include "graph/gr_ctx.h"

#include <cmath>

#include "core/missing.h"
#include "graph/gr_settings.h"

void gr_dev_setup(gr_ctx* c, int32_t scheme, bool thick)
{
    const gr_scheme* s = gr_scheme_get(scheme);
    for (int i = 0; i < 10; ++i) {
        c->pens[i].r = s->pens[i].r;
        c->pens[i].g = s->pens[i].g;
        c->pens[i].b = s->pens[i].b;
        c->pens[i].width = thick ? s->pens[i].thick : 1;
    }
    c->symmag[0] = s->symmag[0];
    for (int i = 1; i < 8; ++i) c->symmag[i] = static_cast<int32_t>(s->symmag[0] * s->symmag[i] / 100.0 + 0.5);
    c->usepens = s->usepens;
}

void gr_ctx_set_colors(gr_ctx* c)
{
    c->bg_r = static_cast<int32_t>(c->pens[0].r);
    c->bg_g = static_cast<int32_t>(c->pens[0].g);
    c->bg_b = static_cast<int32_t>(c->pens[0].b);
}

namespace {

double ctx_axis(double v, uint8_t logflag, double scale, double off)
{
    if (logflag == 2) v = (v > 0 && v < MV_SYS) ? std::log(v) : -749.5;
    return v * scale + off;
}

}  // namespace

double gr_data_x(const gr_ctx* c, double v) { return ctx_axis(v, c->xlog, c->xscale, c->xoff); }
double gr_data_y(const gr_ctx* c, double v) { return ctx_axis(v, c->ylog, c->yscale, c->yoff); }
double gr_units_to_points(const gr_ctx* c, double v) { return v * 72 * c->page_h_in / c->yextent; }

void gdev_color_mode(const gr_ctx* c, int32_t* r, int32_t* g, int32_t* b, int32_t mode)
{
    double v;
    switch (mode) {
    case 1: return;
    case 0:
        if (c->reverse != 2) return;
        v = 255 - (*r + *g + *b) / 3.0;
        *r = *g = *b = static_cast<int32_t>(v);
        return;
    case 3: v = std::min(255.0, 0.299 * *r + 0.587 * *g + 0.114 * *b); break;
    case 4: v = std::max(*r, std::max(*g, *b)); break;
    default: v = (*r + *g + *b) / 3.0; break;
    }
    int32_t grey = static_cast<int32_t>(v);
    if (c->reverse == 2) grey = 255 - grey;
    *r = *g = *b = grey;
}

void gr_linmap(double p, double q, double a, double b, double* slope, double* offset)
{
    *slope = p == q ? 0 : (a - b) / (p - q);
    *offset = a - *slope * p;
}
