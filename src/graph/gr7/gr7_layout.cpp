/*
 * Computes where the parts of an old-style plot sit, by cutting integer row and column boxes out
 * of one another, and draws texts and tick lines at those places. A box from gr7_box_init can
 * serve as the region that gr7_grid_cell divides into panels, or as the plot box of a frame. For a
 * frame, gr7_frame_clear comes first because it wipes the slot flags and sizes; the caller then
 * sets these, and gr7_frame_layout turns them into slot boxes and a data region. Rows grow
 * downward, so a box's bottom edge has the larger row.
 */
#include "graph/gr7/gr7_layout.h"

#include <cmath>
#include <cstring>
#include <string>

#include "core/platform.h"
#include "core/settings.h"
#include "graph/text/text_stroke.h"
#include "graph/gr7/gr7_layer.h"

int32_t gr7_round(double a, double b, double c)
{
    // A zero divisor yields 0 rather than an error, so callers get an empty extent.
    if (c == 0) return 0;
    return static_cast<int32_t>(std::floor(util_scale_round(a, b, c)));
}

void gr7_box_init(gr7_box* box, gr7_box* note, int32_t rows, int32_t columns)
{
    box->v[0] = 0;
    box->v[1] = 0;
    box->v[2] = rows;
    box->v[3] = columns;
    // Text sizes come from the full page, before the note strip is cut: at a setting of 100, 23063
    // rows give height 923 and 32000 columns give width 444.
    box->v[4] = gr7_round(rows, set_textsize, 2500);
    box->v[5] = gr7_round(columns, set_textsize, 7200);
    box->v[6] = 0;
    if (!note) return;
    // The product is taken in 64 bits because rows * 298 can pass the int32 range. The division
    // truncates: 23063 rows give a strip of 687.
    gr7_box_split(*box, 2, static_cast<int32_t>(static_cast<int64_t>(rows) * 298 / 10000), note, box);
    // The note's text ignores the text-size setting and depends on the page alone.
    note->v[4] = static_cast<int32_t>(static_cast<int64_t>(rows) * 10 / 336);
    note->v[5] = static_cast<int32_t>(static_cast<int64_t>(columns) * 10 / 963);
}

void gr7_box_scale_text(gr7_box* box, int32_t percent)
{
    box->v[4] = gr7_round(box->v[4], percent, 100);
    box->v[5] = gr7_round(box->v[5], percent, 100);
}

void gr7_box_inset(gr7_box* dst, const gr7_box& src, int32_t percent)
{
    // The width sets the margin for the rows as well, so the four margins are equal: 32000 columns
    // at 2 percent give 640.
    const int32_t d = gr7_round(src.v[3] - src.v[1], percent, 100);
    *dst = src;
    dst->v[0] += d;
    dst->v[1] += d;
    dst->v[2] -= d;
    dst->v[3] -= d;
}

void gr7_box_put_text(const gr7_box& b, const char* text, int alignment)
{
    const int32_t* v = b.v;
    // For rotated text the two sizes trade places in the call.
    if (v[6]) gr7_text_size(v[5], v[4]);
    else gr7_text_size(v[4], v[5]);
    // The baseline is raised by 21.5 percent of the text height, which leaves room for descenders
    // inside the box: height 923 gives 198.
    const int32_t lift = gr7_round(v[4], 215, 1000);
    if (!v[6]) {
        // Each edge is halved before adding, so the sum cannot overflow; two odd edges lose one
        // unit.
        const int32_t c = alignment < 0 ? v[1] : alignment == 0 ? v[1] / 2 + v[3] / 2 : v[3];
        gr7_text(text, v[2] - lift, c, 0, alignment);
    } else {
        // Rotated text runs up the page, so alignment -1 anchors at the bottom row and 1 at the
        // top row.
        const int32_t r = alignment < 0 ? v[2] : alignment == 0 ? v[0] / 2 + v[2] / 2 : v[0];
        gr7_text(text, r, v[3] - lift, 1, alignment);
    }
}

void gr7_axis_text(const gr7_box& b, const char* text, int32_t pos, int side)
{
    std::string t = text;
    while (!t.empty() && t.back() == ' ') t.pop_back();
    size_t k = 0;
    while (k < t.size() && t[k] == ' ') ++k;
    t.erase(0, k);
    gr7_text_size(b.v[4], b.v[5]);
    if (side == -1 || side == 1) {
        // Half a text height is added to the row because the text is placed by its baseline; the
        // side doubles as the alignment.
        gr7_text(t.c_str(), pos + b.v[4] / 2, side < 0 ? b.v[1] : b.v[3], 0, side);
        return;
    }
    const int32_t r = b.v[2] - gr7_round(b.v[4], 215, 1000);
    // A centred label that would pass the right edge is right-aligned to it instead. With the edge
    // at 32000, a label 3000 wide at 31000 would reach 32500, so it ends at 32000.
    if (pos + gr7_text_width(t.c_str(), 0) / 2 > b.v[3]) gr7_text(t.c_str(), r, b.v[3], 0, 1);
    else gr7_text(t.c_str(), r, pos, 0, 0);
}

void gr7_axis_tick(const gr7_box& b, int32_t pos, int side)
{
    if (side == -1 || side == 1) gr7_line(pos, b.v[3], pos, b.v[1]);
    else gr7_line(b.v[2], pos, b.v[0], pos);
}

void gr7_grid_pos(int32_t i, int32_t n, bool totals, int32_t* size, int32_t* row, int32_t* col)
{
    // The side is the smallest d whose square holds the m ordinary cells. Six cells with totals
    // give m = 5 and d = 3, and the totals cell takes the last place, row 3, column 3.
    const int32_t m = totals ? n - 1 : n;
    int32_t d = 1;
    while (d * d < m) ++d;
    *size = d;
    int32_t k = i;
    if (totals) {
        if (d * d == m) {
            // A full square: the totals cell opens a row and a column of
            // its own, the others keep their places.
            *size = d + 1;
            if (i == n) {
                *row = d + 1;
                *col = d + 1;
                return;
            }
        } else if (i == n) {
            k = d * d;
        }
    }
    *row = (k - 1) / d + 1;
    *col = (k - 1) % d + 1;
}

void gr7_grid_cell(int32_t i, int32_t n, bool totals, const gr7_box& region, gr7_box* cell, uint8_t edges[4])
{
    int32_t size, row, col;
    gr7_grid_pos(i, n, totals, &size, &row, &col);
    const int32_t w = region.v[3] - region.v[1], h = region.v[2] - region.v[0];
    *cell = region;
    // Both edges are computed from the region's origin, so neighbours share the same rounded edge
    // and no error builds up: width 100 in three columns splits at 33 and 67.
    cell->v[1] = region.v[1] + gr7_round(col - 1, w, size);
    cell->v[3] = region.v[1] + gr7_round(col, w, size);
    cell->v[0] = region.v[0] + gr7_round(row - 1, h, size);
    cell->v[2] = region.v[0] + gr7_round(row, h, size);
    // Text shrinks with the grid: 75 percent at size 2, then 2/size, so half at size 4. A single
    // cell keeps the region's sizes.
    if (size == 2) gr7_box_scale_text(cell, 75);
    else if (size > 2) {
        cell->v[4] = gr7_round(region.v[4], 2, size);
        cell->v[5] = gr7_round(region.v[5], 2, size);
    }
    if (!edges) return;
    for (int k = 0; k < 4; ++k) edges[k] = 1;
    // A flag survives unless another cell lies further out in the same row or column. With 5 cells
    // in a 3 by 3 grid, cell 3 has nothing below it and keeps its bottom flag although it is in
    // the first row.
    for (int32_t j = 1; j <= n; ++j) {
        if (j == i) continue;
        int32_t s2, r2, c2;
        gr7_grid_pos(j, n, totals, &s2, &r2, &c2);
        if (c2 == col) {
            if (r2 < row) edges[0] = 0;
            if (r2 > row) edges[2] = 0;
        }
        if (r2 == row) {
            if (c2 < col) edges[1] = 0;
            if (c2 > col) edges[3] = 0;
        }
    }
}

void gr7_frame_clear(gr7_frame* f, const gr7_box& plot)
{
    *f = gr7_frame{};
    f->plot = plot;
    f->region = plot;
    f->data = plot;
    for (auto& side : f->slot)
        for (auto& s : side) s = plot;
}

void gr7_frame_layout(gr7_frame* f)
{
    // Slots are cut in the order top, left, bottom, right, and from the outside inward, each from
    // what the earlier ones left.
    gr7_box region = f->plot;
    const int32_t ts = set_textsize > 0 ? set_textsize : 100;
    for (int side = 0; side < 4; ++side)
        for (int k = 0; k < 5; ++k) {
            if (!f->used[side][k]) continue;
            int32_t d = f->size[side][k];
            if (d <= 0) d = k == 4 ? 45 : (k == 0 && side == 2 ? 100 : 70);
            // Text heights from gr7_box_init already carry the text-size setting; dividing it out
            // here keeps tick lengths independent of it. At a setting of 200, 70 becomes 35.
            if (k >= 3) d = gr7_round(d, 100, ts);
            const bool lr = side == 1 || side == 3;
            int32_t extent, gap;
            uint8_t rot = 0;
            // Labels beside the plot stay horizontal, so their slot is sized by characters: with
            // text width 444 and the default 70 percent, w is 311 and eight characters need 3284
            // columns.
            if (lr && k == 2) {
                const int32_t w = gr7_round(region.v[5], d, 100);
                extent = gr7_round(static_cast<double>(w) * f->base_chars, 132, 100);
                gap = w;
            } else {
                extent = gr7_round(region.v[4], d, 100);
                gap = k == 4 ? 0 : gr7_round(extent, 20, 100);
                rot = lr ? 1 : 0;
            }
            gr7_box s;
            gr7_box_split(region, side, extent, &s, &region);
            gr7_box_split(region, side, gap, nullptr, &region);
            s.v[4] = gr7_round(region.v[4], d, 100);
            s.v[5] = gr7_round(region.v[5], d, 100);
            s.v[6] = rot;
            f->slot[side][k] = s;
        }
    // A second pass is needed because early slots were cut while the region was still larger: a
    // left slot still reaches down into the rows later given to the bottom slots.
    for (int side = 0; side < 4; ++side)
        for (int k = 0; k < 5; ++k) {
            gr7_box& s = f->slot[side][k];
            if (!f->used[side][k]) {
                // Unused slots are the bare edges of the region, so that a
                // caller drawing into one still lands beside the data.
                gr7_box_split(region, side, 0, &s, nullptr);
                s.v[4] = region.v[4];
                s.v[5] = region.v[5];
            }
            if (side == 1 || side == 3) {
                s.v[0] = region.v[0];
                s.v[2] = region.v[2];
            } else if (side == 2 && k == 0) {
                s.v[1] = f->plot.v[1];
                s.v[3] = f->plot.v[3];
            } else {
                s.v[1] = region.v[1];
                s.v[3] = region.v[3];
            }
        }
    f->region = region;
    // The margin is based on the plot box, not the region, so it does not change with the slots in
    // use.
    const int32_t d = gr7_round(f->plot.v[3] - f->plot.v[1], 2, 100);
    f->data = region;
    f->data.v[0] += d;
    f->data.v[1] += d;
    f->data.v[2] -= d;
    f->data.v[3] -= d;
}
