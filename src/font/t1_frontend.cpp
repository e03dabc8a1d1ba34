/*
 * Keeps the scale factor, the character map forcing and the input descriptor in one state shared
 * by all callers, and finds the output code of a Unicode value in an encoding map.
 */
#include "font/t1_frontend.h"

namespace {
struct frontend_state {
    double scale = 1.0;
    t1_cmap_force force;
    int input_fd = -1;
};
frontend_state FE;
}  // namespace

void t1_set_scale(double s) { FE.scale = s; }
double t1_scale_factor() { return FE.scale; }
double t1_scale(double v) { return v * FE.scale; }

int32_t t1_scale_round(int32_t v)
{
    double r = v * FE.scale;
    return (int32_t)(r >= 1 ? r + 0.5 : r - 0.5);
}

void t1_unicode_bitmap(t1_map& map)
{
    for (uint8_t& b : map.blocks) b = 0;
    int32_t n = map.count < 0 ? 0 : (map.count > 1024 ? 1024 : map.count);
    for (int32_t c = 0; c < n; ++c) {
        int32_t u = map.uni[c];
        if (u < 0 || (u >> 8) > 255) continue;
        map.blocks[u >> 8] |= (uint8_t)(1u << ((u & 0xFF) >> 5));
    }
}

int32_t t1_unicode_code(const t1_map& map, int32_t u)
{
    if (u < 0 || (u >> 8) > 255) return -1;
    // The bitmap turns away values of absent blocks before the linear scan, so it must be rebuilt
    // after map.uni changes. U+0451 tests bit 2 (0x51 >> 5) of blocks[4].
    if (!(map.blocks[u >> 8] & (1u << ((u & 0xFF) >> 5)))) return -1;
    int32_t n = map.count > 1024 ? 1024 : map.count;
    for (int32_t c = 0; c < n; ++c)
        if (map.uni[c] == u) return c;
    return -1;
}

t1_cmap_force& t1_forced_cmap() { return FE.force; }
void t1_set_input_fd(int fd) { FE.input_fd = fd; }
int t1_input_fd() { return FE.input_fd; }
