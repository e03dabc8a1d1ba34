// What the SEM canvas's pointer, keys and commands decide without Qt: the
// resize handle and the connection point under the pointer, the cursor a
// position calls for, the pressed button's timer tick, and the selection
// commands (select all, clear, delete) with the signals they send. The
// canvas's event handlers and menu commands call these with the position
// in view pixels.
#pragma once
#include <cstdint>
#include <string>

#include "gui/cmd/sem/sem_canvas_iface.h"
#include "gui/cmd/sem/sem_gestures.h"

// The resize handle (1 to 8, top left to bottom right by rows) of the
// selection's box whose 4 x 4 square holds the point, -1 for none (and
// always for a box without width and height).
int32_t sem_handle_at(const sem_canvas& canvas, sem_point p);
// The point of the one selected connection whose 6 x 6 square holds p: 0
// the start, 1 a line's end or a curve's first control point, 3 a curve's
// end; -1 for none, and for the curve's second control point, which has
// no handle.
int32_t sem_ctlpoint_at(const sem_canvas& canvas, sem_point p);
// What a press at p finds for the gesture: the Pointer looks at the raw
// point, the other tools at the point held inside the device rectangle.
sem_press_hits sem_press_hits_at(const sem_canvas& canvas, sem_point p);

// The cursor for the pointer at p; nothing while the button is held.
void sem_set_cursor(sem_canvas* canvas, sem_point p, bool button);

// The button timer's tick: the pointer, read outside the event stream, is
// handed on as a drag with the button held, so that a drag resting near
// or beyond an edge keeps scrolling and a change of Shift shows.
void sem_pointer_tick(sem_canvas* canvas, sem_gesture* g, sem_point p, bool inside, bool shift, bool option);

// "Selected" with the text as it stands.
void sem_send_selected(sem_canvas* canvas, const std::string& list);
// Clears the selection; with notify the model hears an empty "Selected"
// first, when there was a selection.
void sem_clear_selection(sem_canvas* canvas, bool notify);
// Selects every object (the Pointer tool only): the list sent stops
// before the first number that would fill the command line, and the
// selection holds the numbers sent. False when the tool is another.
bool sem_select_all(sem_canvas* canvas);
// The selected connections.
int32_t sem_selected_lines(const sem_canvas& canvas);
// With a selection: the selection goes and the model hears "Delete".
bool sem_delete_selection(sem_canvas* canvas);
// A double click with the Pointer: the model's selections dialog.
void sem_open_selections_dialog(sem_canvas* canvas);
