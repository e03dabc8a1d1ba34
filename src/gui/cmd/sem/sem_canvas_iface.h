// The SEM canvas as the builder's Qt-free logic sees it: the drawn
// objects of the current rendering, the selection, hit tests, the cursor,
// the two timers, redraws of a rectangle and the zoom. The desktop's
// canvas (a view over the diagram's image cache) and the headless
// stand-in implement it; the action commands, gestures and property
// setters of src/gui/cmd/sem reach the canvas only through it.
//
// All rectangles and points are view pixels, y downwards. Object numbers
// are the places of the objects in the drawing order of the current
// rendering and are valid only until the next one.
#pragma once
#include <cstdint>

struct ginfodf;

// An axis-aligned rectangle; w and h may be negative for a rubber band
// dragged up or to the left.
struct sem_rect {
    double x = 0, y = 0, w = 0, h = 0;
};

struct sem_point {
    double x = 0, y = 0;
};

// Object kinds the canvas tells apart; every other kind is a variable,
// a text or an area.
enum sem_object_kind : int32_t { SEM_KIND_LINE = 1, SEM_KIND_CURVE = 2 };

// One object of the current rendering.
struct sem_object {
    int32_t number = 0;   // its place in the drawing order, from 0
    int32_t kind = 0;     // SEM_KIND_LINE, SEM_KIND_CURVE or another object
    int32_t from = -1;    // a connection's end objects; negative when free
    int32_t to = -1;
    sem_rect bounds;      // what it drew
    sem_rect hit_bounds;  // the same grown by the pen width (at least 1)
    // A connection's first segment: a line's start and end in points[0]
    // and points[1]; a curve's start, both control points and end.
    sem_point points[4];
    bool points_set = false;
    int32_t position = 0;  // of its object-begin record in the graph stream
};

inline bool sem_is_connection(const sem_object& o) { return o.kind == SEM_KIND_LINE || o.kind == SEM_KIND_CURVE; }

enum sem_cursor : int32_t {
    SEM_CURSOR_ARROW = 0,
    SEM_CURSOR_WATCH,
    SEM_CURSOR_CROSSHAIR,
    SEM_CURSOR_OPEN_HAND,
    SEM_CURSOR_CLOSED_HAND,
    SEM_CURSOR_ZOOM_IN,
    SEM_CURSOR_ZOOM_OUT,
    SEM_CURSOR_RESIZE_H,     // left-right
    SEM_CURSOR_RESIZE_V,     // up-down
    SEM_CURSOR_RESIZE_FDIAG, // top-left to bottom-right
    SEM_CURSOR_RESIZE_BDIAG, // bottom-left to top-right
    SEM_CURSOR_IBEAM,
    SEM_CURSOR_ARROW_OBJECT, // over an object the pointer would select
    SEM_CURSOR_MOVE,         // over a selection that a drag moves
    SEM_CURSOR_MOVE_POINT,   // over a connection's end or control point
};

// The canvas's two repeating timers; each tick comes back to the logic
// through sem_canvas_tick.
enum sem_timer : int32_t {
    SEM_TIMER_PRESSED = 0,  // 0.1 s while a mouse button is held (auto-scroll)
    SEM_TIMER_BUSY = 1,     // 1 s while the builder is busy (the watchdog)
};

struct sem_canvas {
    virtual ~sem_canvas() = default;

    // The diagram's graph context; never null while the canvas lives.
    virtual ginfodf* ginfo() const = 0;

    // The objects of the current rendering, numbered 0 to count - 1.
    virtual int32_t object_count() const = 0;
    // Null for a number outside the list.
    virtual const sem_object* object_at(int32_t number) const = 0;

    // The selection: the numbers of the selected objects in ascending order.
    virtual int32_t selection_count() const = 0;
    virtual int32_t selection_at(int32_t i) const = 0;
    virtual bool is_selected(int32_t number) const = 0;
    // Replaces the selection (numbers outside the list are left out) and
    // redraws what changed; n 0 clears it.
    virtual void set_selection(const int32_t* numbers, int32_t n) = 0;
    // The union of the bounds of the selected objects that are not
    // connections; all zero when there are none.
    virtual sem_rect selected_rect() const = 0;

    // The topmost object under the point (its hit mask), -1 for none.
    virtual int32_t hit_test(double x, double y) const = 0;
    // The objects the rectangle hits (those whose bounds meet it; the
    // desktop's canvas takes one that only partly meets it when it draws
    // there), ascending, at most cap into out; their count.
    virtual int32_t hit_rect(const sem_rect& r, int32_t* out, int32_t cap) const = 0;

    virtual void set_cursor(int32_t cursor) = 0;

    virtual void start_timer(int32_t timer) = 0;
    virtual void stop_timer(int32_t timer) = 0;
    virtual bool timer_running(int32_t timer) const = 0;

    // Marks a rectangle for repainting: the cached image is copied there
    // and the feedback drawn over it.
    virtual void redraw_rect(const sem_rect& r) = 0;
    // Drops the image cache: the next paint renders the diagram again.
    virtual void redraw_all() = 0;

    // The zoom percentage, 50 to 800, and the window's zoom box showing it.
    virtual int32_t zoom() const = 0;
    virtual void show_zoom(int32_t percent) = 0;

    // The part of the canvas shown (scrolled diagrams show less).
    virtual sem_rect visible_rect() const = 0;

    // Scrolls the workspace by a line along an axis (0 across, 1 down)
    // as the scroller's arrows do: part 5 towards the workspace's end, 4
    // towards its start. A canvas that cannot scroll ignores it.
    virtual void scroll_line(int32_t axis, int32_t part)
    {
        (void)axis;
        (void)part;
    }
};

// The canvas of a diagram's context; null when it has none. A canvas
// registers itself when it takes its context and leaves when it goes.
sem_canvas* sem_canvas_of(const ginfodf* c);
void sem_canvas_register(sem_canvas* canvas);
void sem_canvas_unregister(sem_canvas* canvas);

// A tick of a running timer, sent by the canvas that runs it.
void sem_canvas_tick(sem_canvas* canvas, int32_t timer);
