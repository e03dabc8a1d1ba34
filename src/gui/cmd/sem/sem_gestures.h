// The SEM canvas's gestures without the pointer code: the canvas's mouse
// and key handlers pass each press, motion, release and arrow key here with
// the position in view pixels and the Shift and Option states. These keep
// the gesture's state, set the feedback the canvas draws (the drag
// rectangle, the moving selection, the highlighted object) and, when the
// gesture ends, send at most one signal: a selection, a move, a new
// variable, connection, composite or area, or a connection end's new
// attachment. The diagram itself changes only when the model answers.
#pragma once
#include <cstdint>
#include <string>

#include "gui/cmd/sem/sem_canvas_iface.h"

// The canvas's tools (the graph context's sem.tool).
enum : int32_t {
    SEM_TOOL_POINTER = 100,
    SEM_TOOL_ZOOM = 101,
    SEM_TOOL_MOVE = 102,
    SEM_TOOL_OBSERVED = 103,
    SEM_TOOL_GENERALIZED = 104,
    SEM_TOOL_LATENT = 105,
    SEM_TOOL_MULTILEVEL = 106,
    SEM_TOOL_PATH = 107,
    SEM_TOOL_COVARIANCE = 108,
    SEM_TOOL_COMPOSITE_FIRST = 109,
    SEM_TOOL_COMPOSITE_LAST = 114,
    SEM_TOOL_TEXT = 115,
    SEM_TOOL_AREA = 116,
};

// How far the pointer must leave the press point before a selection moves,
// and how large a dragged box must be to give a new object its size.
inline constexpr int32_t SEM_DRAG_THRESHOLD = 7;

// One gesture, press to release.
struct sem_gesture {
    sem_point press;     // clamped into the device rectangle
    sem_point cur;       // the last position (a moving selection is drawn there)
    int32_t handle = -1;   // the resize handle grabbed, 1..8 (0 about the centre)
    int32_t ctlpoint = -1; // the selected connection's point grabbed
    bool moving = false;   // the selection follows the pointer
    int32_t conn_from = -1, conn_to = -1;  // a new connection's ends
    int32_t hover = -1;    // the connectable object under a free pointer
    bool last_shift = false, last_option = false;
    bool seen = false;     // a motion has been stored since the press
    // The pointer was found outside the canvas by the button timer: the
    // next motion goes on (and scrolls) even where nothing else changed.
    bool pointer_outside = false;
    sem_rect drag;         // the rubber band, new object's box or line
    std::string resize_text;  // the last resize: anchor name and point, scales
};

// What the canvas's own hit tests find at the press point: the selection's
// resize handle and the selected connection's control point, -1 for none.
struct sem_press_hits {
    int32_t handle = -1;
    int32_t ctlpoint = -1;
};

// The point held inside the context's device rectangle.
sem_point sem_clamp_point(const sem_canvas& canvas, sem_point p);

// The object under the point, the topmost where several overlap; -1 none.
int32_t sem_object_at(const sem_canvas& canvas, sem_point p);

// "Selected" with the selection's numbers, each after a blank; an empty
// value for no selection.
void sem_send_selection(sem_canvas* canvas);

// The gesture's steps. Motion gets the button state (held while dragging)
// and the drag threshold; the release returns 0 when a rubber band sent no
// selection, else 1.
void sem_mouse_down(sem_canvas* canvas, sem_gesture* g, sem_point p, bool shift, bool option,
                    const sem_press_hits& hits);
void sem_mouse_dragged(sem_canvas* canvas, sem_gesture* g, sem_point p, bool shift, bool option, bool button,
                       int32_t threshold = SEM_DRAG_THRESHOLD);
int32_t sem_mouse_up(sem_canvas* canvas, sem_gesture* g, sem_point p, bool shift, bool option);

// An arrow key (0 left, 1 right, 2 up, 3 down) moves the selection by a
// pixel, ten with Shift: 1 when it moved, 0 when nothing could move.
int32_t sem_key_nudge(sem_canvas* canvas, sem_gesture* g, int32_t direction, bool shift, bool option);
