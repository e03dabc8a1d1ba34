/*
 * Reads bounding boxes and page sizes from a command's options, checks them, and publishes boxes
 * as text. gr7_parse_bbox fetches the numbers and hands them to gr7_bbox_from_values, which uses
 * gr7_box_split to carve the data box off the bottom. The post functions turn a box into one
 * comma-separated string and store it under both a result name and a macro. No state is kept here
 * between calls; results go out through pointers.
 */
#include "graph/gr7/gr7_box.h"

#include <cstdio>

#include "core/events.h"
#include "core/output.h"
#include "core/results.h"
#include "interp/macro/macro.h"
#include "interp/syntax/options.h"

void gr7_box_split(const gr7_box& box, int side, int32_t w, gr7_box* strip, gr7_box* rest)
{
    // Working on copies lets strip or rest point at box itself, as gr7_bbox_from_values does. Rows
    // 0 to 100 cut by 10 on side 2 give 90 to 100 and 0 to 90, sharing row 90; an unknown side
    // yields two plain copies.
    gr7_box s = box, r = box;
    switch (side) {
    case 0: s.v[2] = box.v[0] + w; r.v[0] = box.v[0] + w; break;
    case 1: s.v[3] = box.v[1] + w; r.v[1] = box.v[1] + w; break;
    case 2: s.v[0] = box.v[2] - w; r.v[2] = box.v[2] - w; break;
    case 3: s.v[1] = box.v[3] - w; r.v[3] = box.v[3] - w; break;
    default: break;
    }
    if (strip) *strip = s;
    if (rest) *rest = r;
}

std::string gr7_box_text(const gr7_box& b)
{
    // Seven ints of up to 11 characters, six commas and the terminator need 84 bytes.
    char buf[96];
    snprintf(buf, sizeof buf, "%d,%d,%d,%d,%d,%d,%d", b.v[0], b.v[1], b.v[2], b.v[3], b.v[4], b.v[5], b.v[6]);
    return buf;
}

int32_t gr7_bbox_from_values(const double* values, int n, gr7_box* box, gr7_box* data)
{
    // A wrong count returns before either box is touched.
    if (n != 7) return 198;
    for (int i = 0; i < 7; ++i) {
        const double v = values[i];
        // Values no int holds are out of range whatever they truncate to.
        box->v[i] = v > -2147483648.0 && v < 2147483648.0 ? static_cast<int32_t>(v) : -1;
    }
    // About 2.98% of the height: rows 0 to 23063 give w 687, so data gets 22376 to 23063 and box
    // ends at 22376.
    const int32_t w = static_cast<int32_t>((box->v[2] - box->v[0]) * 298.0 / 10000 + 0.5);
    gr7_box_split(*box, 2, w, data, box);
    const int32_t* b = box->v;
    const bool ok = b[0] >= 0 && b[0] <= 23063 && b[1] >= 0 && b[1] <= 32000 && b[0] <= b[2] && b[2] <= 23063 &&
                    b[1] <= b[3] && b[3] <= 32000 && values[4] > 0 && values[4] <= 32000 && values[5] > 0 &&
                    values[5] <= 32000 && (b[6] == 0 || b[6] == 1);
    return ok ? 0 : 198;
}

int32_t gr7_parse_bbox(syn_block* sb, gr7_box* box, gr7_box* data, int* given)
{
    *given = 0;
    if (syn_opt_onoff(sb, "bbox", 4, 0)) return break_flag;
    double v[8];
    const int n = syn_opt_reals(sb, "bbox", 4, v, 7, 0);
    if (n == 0) return break_flag;
    if (n != 7) return 198;
    const int32_t rc = gr7_bbox_from_values(v, n, box, data);
    *given = 1;
    // An error code takes precedence over a pending break, and given is already set by then
    // because the boxes were filled.
    return rc ? rc : break_flag;
}

namespace {
int32_t gr7_post(const gr7_box& box, const char* r_name, const char* macro)
{
    const std::string t = gr7_box_text(box);
    // If posting the result fails, the macro is left as it was.
    if (int32_t rc = res_r_post_macro(r_name, t.c_str(), RES_ORDINARY)) return rc;
    return mac_set(macro, t.c_str());
}
}  // namespace

int32_t gr7_post_gbox(const gr7_box& box) { return gr7_post(box, "gbox", "S_G1"); }
int32_t gr7_post_dbox(const gr7_box& box) { return gr7_post(box, "dbox", "S_G2"); }

int32_t gr7_size_opts(syn_block* sb, double* xsize, double* ysize)
{
    *xsize = 6;
    *ysize = 4;
    const struct {
        const char* name;
        double* out;
    } opts[2] = {{"ysize", ysize}, {"xsize", xsize}};
    for (const auto& o : opts) {
        double v[2];
        // Unless exactly one number is read the default stays, and it passes the check below.
        // ysize is tested first, so it is the one reported when both are out of range.
        if (syn_opt_reals(sb, o.name, 5, v, 1, 0) == 1) *o.out = v[0];
        if (*o.out < 0.5 || *o.out > 20) {
            out_set_level(OUT_ERROR);
            out_textf("%s() must be between .5 and 20.0\n", o.name);
            return 198;
        }
    }
    return 0;
}
