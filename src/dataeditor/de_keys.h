// What a key, a mouse-down and a drag step do to the grid: where the
// current cell goes, how the selection grows or shrinks, and when a pending
// cell edit is committed. The window maps its events to these codes and
// flags and then shows what the record says (the in-cell editor is open
// exactly while `editing` is set).
#pragma once
#include <cstdint>

struct deGrid;
struct de_cell;

// Key codes.
enum : int32_t {
    DE_KEY_TAB = 9,
    DE_KEY_RETURN = 10,
    DE_KEY_BACKTAB = 25,
    DE_KEY_ESCAPE = 27,
    DE_KEY_DELETE = 127,
    DE_KEY_UP = 0xF700,
    DE_KEY_DOWN = 0xF701,
    DE_KEY_LEFT = 0xF702,
    DE_KEY_RIGHT = 0xF703,
    DE_KEY_FORWARD_DELETE = 0xF728,
    DE_KEY_HOME = 0xF729,
    DE_KEY_END = 0xF72B,
    DE_KEY_PAGE_UP = 0xF72C,
    DE_KEY_PAGE_DOWN = 0xF72D,
};
// Modifier flags.
constexpr uint32_t DE_MOD_SHIFT = 0x20000;
constexpr uint32_t DE_MOD_CONTROL = 0x40000;

// What the record asks of the window during a key (the window fills it;
// empty slots do nothing).
struct de_key_ui {
    void* ctx = nullptr;
    // Forward delete on a selection the drop test passes: drop it.
    void (*drop_selection)(void* ctx) = nullptr;
};

// True when the key was handled; false lets the window begin an edit by
// typing. Browse mode's Delete and Forward delete only beep.
bool deg_key_command(deGrid* g, int32_t key, uint32_t flags, const de_key_ui* ui = nullptr);

// A mouse-down at view coordinates; extend is Shift, toggle Ctrl. False
// when the point is on no cell.
bool deg_click_cell(deGrid* g, double x, double y, bool extend, bool toggle);

// One step of a drag to the absolute cell under the mouse. True when the
// selection changed.
bool deg_drag_select(deGrid* g, de_cell mouse);

// The Data Editor's drop test: edit mode, at least one variable, and the
// selection whole variables, whole observations, or a block over every row
// and every variable column.
bool deg_drop_allowed(const deGrid* g);

// The top row that shows the last row at the bottom, and the left column
// that shows the last variable column at the right.
int32_t deg_top_for_last_row(const deGrid* g);
int32_t deg_left_for_last_col(const deGrid* g);
