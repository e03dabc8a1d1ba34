// The ends of SEM connections: where a dragged end lands on the outline
// of the object it is attached to, how Shift straightens it, and the
// signal that reports the new attachment when the drag ends. Positions
// are view pixels, y downwards.
//
// A connection's control points: a line has 0 at its start (attached to
// `from`) and 1 at its end (attached to `to`); a curve has 0 at its
// start, 1 and 2 at its control points and 3 at its end.
#pragma once
#include <cstdint>

#include "gui/cmd/sem/sem_canvas_iface.h"

// Object kinds with an outline an end can land on, besides lines.
enum : int32_t { SEM_KIND_BOX = 3, SEM_KIND_ELLIPSE = 4, SEM_KIND_FRAME = 6 };

// Where segment a0-a1 crosses segment b0-b1, touching ends included;
// false for parallel segments, which never cross.
bool sem_segment_intersect(sem_point a0, sem_point a1, sem_point b0, sem_point b1, sem_point* at);

// The first crossing of the segment p0-p1 with the outline of o: a line's
// own segment, a box's edges (top, right, bottom, left) or the ellipse in
// its box; false for objects without an outline.
bool sem_clip_segment(const sem_object& o, sem_point p0, sem_point p1, sem_point* at);

// Where the grabbed end of connection conn lands with the pointer at p: the
// object the end is attached to, the point on its outline and a value (the
// place along a target line, 0 to 1, or the direction from a box's or
// ellipse's centre in radians, 0 to 2 pi). False when nothing can be
// placed: conn is no connection, ctlpoint is neither end, the target is
// missing or has no outline. Outputs may be null.
bool sem_endpoint_on_target(const sem_canvas& canvas, const sem_object& conn, int32_t ctlpoint, sem_point p,
                            int32_t* target, sem_point* at, double* value);

// The Shift-straightened place of the grabbed point: a curve's control
// point moves only across or up and down from the press point; an end
// goes where the horizontal or vertical line from the fixed end meets the
// target (whichever lies nearer the target's centre line). False when
// there is none.
bool sem_snap_endpoint(const sem_canvas& canvas, const sem_object& conn, int32_t ctlpoint, sem_point press,
                       sem_point p, sem_point* at);

// The end of an end drag with the pointer at p: tells the model the new
// attachment of the selected connection's grabbed point ("MoveLineEndpoint"
// onto a line, "MoveEndpoint" with the angle in degrees onto a box or an
// ellipse, "EditBezier" for a curve's control point). Sends nothing when
// nothing is selected or nothing can be placed.
void sem_finish_endpoint(sem_canvas* canvas, int32_t ctlpoint, sem_point p);
