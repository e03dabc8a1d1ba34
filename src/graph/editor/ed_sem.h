// The SEM builder, engine side: its state in each graph context (tool,
// estimation mode, contextual-toolbar class, node sizes, undo and redo,
// estimate display, group, busy), the tool and node-class tables, and the
// signals that carry the user's diagram edits to the builder's
// matrix-language model ("trelm: sg__global.signal(...)").
#pragma once
#include <cstdint>
#include <string>

constexpr int GR_SEM_CLASS_BYTES = 130;
constexpr int GR_SEM_TITLE_BYTES = 5293;

struct sedidf {
    int32_t estmode = 0;
    int32_t tool = 100;
    int32_t tb_kind = 0;
    char tb_class[GR_SEM_CLASS_BYTES] = {};
    uint8_t busy = 0;
    int32_t position = -1;  // the resize handle dragged, 1..8; -1 none
    double latent_w = 0, latent_h = 0;
    double observed_w = 0, observed_h = 0;
    uint8_t can_redo = 0;
    char redo_title[GR_SEM_TITLE_BYTES] = {};
    uint8_t can_undo = 0;
    char undo_title[GR_SEM_TITLE_BYTES] = {};
    uint8_t dirty = 0;
    uint8_t est_stale = 0;
    int32_t estimates = 0;  // 0 none, 1 hide, 2 show
    int32_t group = -1;
    uint8_t stdized = 0;
    uint8_t busy_timer = 0;
    int32_t busy_ticks = 0;
    uint8_t resize = 0;
    // Set while the diagram is printed or exported as a bitmap: the canvas
    // then draws no feedback over it.
    uint8_t printing = 0, exporting_bitmap = 0;
};

struct ginfodf;

// The builder's debug level (0 to 4) and the certification switch.
extern int32_t gr_sem_debug;
extern int32_t gr_sem_cert;

void gr_sem_reset(sedidf* s);
int32_t gr_sem_node_kind(const char* name);
int32_t gr_sem_tool_code(const char* name);
// The tool's name, empty for a code not in the table.
const char* gr_sem_tool_name(int32_t code);
void gr_sem_set_busy(ginfodf* c, int flag);
int32_t gr_sem_open_dialog(ginfodf* c, const char* dialog, const char* args);
int gr_sem_msgbox(ginfodf* c, int type, const char* message, const char* informative);

// The command text of a signal, a call of the model's sg__global.signal
// typed in as if by the user; false when nothing may be sent: the value
// holds "<multiple>" (a placeholder of a mixed selection), the names and
// the value together are too long for a command line, the value holds a
// line end or a "\"'" that closes no "`\"" of its own (or one of those that
// none closes), a name or the title holds a double quote or a line end, or
// the text formed would not fit the command line. Blanks at both ends of
// the value are dropped, and "$" and "`" in it get a backslash so that the
// typed line's macro expansion hands them to the model as they stand.
bool gr_sem_statement(const char* graph, const char* property, const char* value, const char* title,
                      std::string* out);
// The same for a line run at once, which is not macro-expanded: the value
// goes as it stands, neither trimmed, escaped nor read for placeholders.
bool gr_sem_statement_now(const char* graph, const char* property, const char* value, const char* title,
                          std::string* out);

// Builder-view pixels to graph units.
double gr_sem_px_to_x(const ginfodf* c, double px);
double gr_sem_px_to_y(const ginfodf* c, double py);

void gr_sem_send_mode_change(ginfodf* c);
void gr_sem_send_estmode(ginfodf* c);
void gr_sem_send_add_object(ginfodf* c, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t a, int32_t b);
void gr_sem_send_add_composite(ginfodf* c, int32_t x, int32_t y);
void gr_sem_send_add_area(ginfodf* c, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
void gr_sem_send_delete(ginfodf* c);
void gr_sem_send_moved_by(ginfodf* c, double dx, double dy);
// The path's curve as P0, C1, C2, P3 in pixels; the mouse point replaces
// control point which (1 or 2).
void gr_sem_send_edit_bezier(ginfodf* c, int which, const double curve[8], int32_t x, int32_t y);
void gr_sem_send_move_endpoint(ginfodf* c, int end, double angle);
void gr_sem_send_move_line_endpoint(ginfodf* c, double value);
