// Smoothing of floating-point outlines before their integer conversion:
// curves are split at their extrema and at zigzags, runs of short or nearly
// collinear pieces are joined (the concise pass) and nearly axis-parallel
// curves become exact lines. The geometry of the concise pass (ray
// intersection, distances, curve scoring and fitting) serves the bitmap
// tracer too.
#pragma once
#include <cstdint>

#include "font/t1_outline.h"

// Classes of a t1_join_rec (flags).
constexpr uint32_t T1_J_LINE3 = 0x100;      // straight pieces nearly on one line
constexpr uint32_t T1_J_LEVEL200 = 0x200;
constexpr uint32_t T1_J_AXIS = 0x400;       // a curve once one piece is taken axis-parallel
constexpr uint32_t T1_J_STRAIGHT = 0x800;   // a curve once a straight piece follows its chord
constexpr uint32_t T1_J_TANG = 0x1000;      // the tangents meet ahead of both
constexpr uint32_t T1_J_AXIS_THIS = 0x8000;
constexpr uint32_t T1_J_AXIS_NEXT = 0x10000;
constexpr uint32_t T1_J_STR_THIS = 0x20000;
constexpr uint32_t T1_J_STR_NEXT = 0x40000;
constexpr uint32_t T1_J_NEARV = 0x100000;
constexpr uint32_t T1_J_NEARH = 0x200000;
constexpr uint32_t T1_J_ISSTRAIGHT = 0x400000;
constexpr uint32_t T1_J_SAMPLED = 0x1000000;

struct t1_fit_sample {
    double x = 0, y = 0;
    double dist2 = 0;
    int16_t seg = 0;
};

void t1_split_extrema(t1_glyph& g);
void t1_split_zigzags(t1_glyph& g);
int t1_force_concise(t1_glyph& g);
void t1_straighten(t1_glyph& g);
// The smoothing step after integer conversion: it has nothing left to do
// and changes nothing; the pass order keeps its place.
void t1_smooth_int(t1_glyph& g);

void t1_set_tangents(t1_pathel* e);
void t1_classify_element(t1_pathel* e);
void t1_classify_joint(t1_pathel* e);

// The rays p1 + t (p2 - p1) and p3 + u (p4 - p3): 1 with *t, *u of their
// intersection, or 0 (parallel, or meeting behind either first point).
int t1_isect_rays(const double p1[2], const double p2[2], const double p3[2], const double p4[2],
                  double* t, double* u);
// Front tangent of first (from its start) against rear tangent of last (from
// its end): 1 when they meet ahead of both, the meeting point stored as both
// control points of *res (whose start and end are first's start and last's
// end).
int t1_isect_tangents(const t1_pathel* first, const t1_pathel* last, double* t, double* u,
                      double res[4][2]);
double t1_dist_to_segment(double x1, double y1, double x2, double y2, double px, double py);
// Curve p[0..3] against samples: the mean over segment groups of the mean
// squared distance; the largest squared distance to *maxd when given.
double t1_curve_score(const double p[4][2], t1_fit_sample* s, int n, double* maxd);
void t1_fit_curve(double p[4][2], t1_fit_sample* s, int n);

// The point of element e (start taken from its predecessor) at parameter t.
void t1_point_at(const t1_pathel* e, double t, double* x, double* y);
// Splits curve e at t by subdivision; the second piece follows e. Returns
// it, or nullptr when memory runs out.
t1_pathel* t1_split_curve(t1_pathel* e, double t);
