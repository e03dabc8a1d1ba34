/*
 * Diagram edits leave here as a property, a value string and a title: a gr_sem_send_ function
 * converts pixels to graph units where needed, formats the numbers and passes them through
 * sem_send to gw_sem_signal under the context's name. What is sent for a drawn object depends on
 * c->sem.tool, whose codes index the tables here. Separately, gr_sem_statement and
 * gr_sem_statement_now build the command text of a signal by way of sem_form, and write their
 * output only on success. The remaining functions translate names and codes, open dialogs and
 * switch the busy state.
 */
#include "graph/editor/ed_sem.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "core/mem_alloc.h"
#include "graph/gr_ctx.h"
#include "graph/devices/gdev_view.h"
#include "graph/devices/gdev_window.h"
#include "numeric/geo_plane.h"

int32_t gr_sem_debug = 0;
int32_t gr_sem_cert = 0;

namespace {

// The position is the code: entry i has tool code 100 + i, so Path is 107. Moving or inserting an
// entry shifts the ranges 103 to 108 and 109 to 114 that the add functions test, and the bound 116
// in gr_sem_tool_name.
constexpr const char* sem_tools[] = {
    "Pointer", "Zoom", "Move", "ObservedVariable", "GeneralizedResponseVariable", "LatentVariable",
    "MultilevelLatentVariable", "Path", "Covariance", "MeasurementModel", "ObservedVariablesSet",
    "LatentVariablesSet", "RegressionModel", "MultivariateRegression", "SimultaneousSystem", "mSemAddText", "Area",
};

// The kind is the position plus one, from 1 for sg__latvar to 14 for sg__properties, so an entry
// inserted before the end renumbers those after it.
constexpr const char* sem_nodes[] = {
    "sg__latvar", "sg__obsvar", "sg__glmresp", "sg__mllatvar", "sg__latvarm", "sg__obsvarm", "sg__glmrespm",
    "sg__mllatvarm", "sg__path", "sg__cov", "sg__errvar", "sg__text", "sg__area", "sg__properties",
};

std::string sem_fmt(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string sem_fmt(const char* fmt, ...)
{
    // vsnprintf cuts a longer text at 5299 characters; the callers format only a few numbers and a
    // short word.
    char buf[5300];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    return buf;
}

void sem_send(ginfodf* c, const char* property, const std::string& value, const char* title)
{
    gw_sem_signal(c->name, property, value.c_str(), title);
}

}  // namespace

void gr_sem_reset(sedidf* s) { *s = sedidf{}; }

// Gives 0 for no node (null, empty or "none") and -1 for a name that is not in the table, so a
// caller can tell the two apart.
int32_t gr_sem_node_kind(const char* name)
{
    if (!name || !*name || strcmp(name, "none") == 0) return 0;
    for (size_t i = 0; i < std::size(sem_nodes); ++i)
        if (strcmp(name, sem_nodes[i]) == 0) return static_cast<int32_t>(i) + 1;
    return -1;
}

int32_t gr_sem_tool_code(const char* name)
{
    for (size_t i = 0; i < std::size(sem_tools); ++i)
        if (strcmp(name, sem_tools[i]) == 0) return 100 + static_cast<int32_t>(i);
    return 0;
}

const char* gr_sem_tool_name(int32_t code)
{
    return code >= 100 && code <= 116 ? sem_tools[code - 100] : "";
}

void gr_sem_set_busy(ginfodf* c, int flag)
{
    sedidf& s = c->sem;
    const uint8_t f = flag ? 1 : 0;
    // The flag is a state and not a count: one call with 0 ends the busy state however many calls
    // with 1 came before. Returning here also keeps a repeated call from restarting the timer and
    // its ticks.
    if (f == s.busy) return;
    s.busy = f;
    if (s.busy_timer) gw_busy_timer_stop(c);
    s.busy_timer = 0;
    s.busy_ticks = 0;
    gw_mouse_ignore(c, f);
    if (f) {
        gw_busy_timer_start(c);
        s.busy_timer = 1;
    }
    gw_set_busy_cursor(f);
}

int32_t gr_sem_open_dialog(ginfodf* c, const char* dialog, const char* args)
{
    if (!c) return 0;
    // This one dialog has its own entry point; args plays no part and the result is 0.
    if (strcmp(dialog, "sg__textedit") == 0) {
        gw_sem_run_text_dialog(c, 1, 0, 0);
        return 0;
    }
    return gw_open_dialog(c, dialog, args);
}

int gr_sem_msgbox(ginfodf* c, int type, const char* message, const char* informative)
{
    return gw_msgbox(c, type, message, informative, nullptr);
}

namespace {

// The room a signal's fixed words and quotes may take beside its texts.
constexpr size_t sem_signal_slack = 100;

size_t sem_len(const char* s) { return s ? strlen(s) : 0; }

// A name or a description stands between plain double quotes.
bool sem_plain_text(const char* s) { return !strpbrk(s ? s : "", "\"\r\n"); }

// Whether the value's own compound quotes pair off, each "\"'" closing a
// "`\"" before it: only then does the value keep the compound quotes around
// it open to their end (a text the model gets in compound quotes of its own).
bool sem_compound_balanced(const std::string& v)
{
    int depth = 0;
    for (size_t i = 0; i + 1 < v.size(); ++i) {
        if (v[i] == '`' && v[i + 1] == '"') {
            ++depth;
            // Stepping over the second character keeps one quote from serving two pairs. In `"'
            // the quote belongs to the opening pair, so the depth ends at 1 and the value is
            // refused.
            ++i;
        } else if (v[i] == '"' && v[i + 1] == '\'') {
            // A closing pair with nothing open is refused at once, since a later opening pair
            // could bring the depth back to 0.
            if (--depth < 0) return false;
            ++i;
        }
    }
    return depth == 0;
}

// The value between compound quotes: a "\"'" of its own that closes no
// "`\"" of its own would end them, a line end would end the command. A
// typed-in line has its macros expanded before it runs, so there "$" and
// "`" get a backslash (escape); a line run at once is not expanded and goes
// as it stands.
bool sem_quoted_value(const std::string& v, bool escape, std::string* out)
{
    if (!sem_compound_balanced(v) || v.find_first_of("\r\n") != std::string::npos) return false;
    out->clear();
    out->reserve(v.size() + 8);
    for (char ch : v) {
        if (escape && (ch == '$' || ch == '`')) out->push_back('\\');
        out->push_back(ch);
    }
    return true;
}

// The text is built in a local string and moved to out as the last step, so a refused signal
// leaves *out as it was. A null name, signal or description becomes an empty pair of quotes.
bool sem_form_text(const char* objname, const char* signal, const std::string& value, const char* description,
                   bool escape, std::string* out)
{
    std::string quoted;
    if (!sem_plain_text(objname) || !sem_plain_text(signal) || !sem_plain_text(description)) return false;
    if (!sem_quoted_value(value, escape, &quoted)) return false;
    std::string text;
    // The fixed words and quotes take 42 bytes, so 48 covers them and the appends need no further
    // allocation.
    text.reserve(quoted.size() + sem_len(objname) + sem_len(signal) + sem_len(description) + 48);
    text += "trelm: sg__global.signal(\"";
    text += objname ? objname : "";
    text += "\", \"";
    text += signal ? signal : "";
    text += "\", `\"";
    text += quoted;
    text += "\"', \"";
    text += description ? description : "";
    text += "\")";
    // The command line holds conslen bytes with its terminator.
    if (text.size() >= static_cast<size_t>(conslen)) return false;
    *out = std::move(text);
    return true;
}

// Without memory for the text the signal is dropped, as one too long is.
bool sem_form(const char* objname, const char* signal, const char* value, size_t value_len, const char* description,
              bool escape, std::string* out)
{
    try {
        return sem_form_text(objname, signal, std::string(value, value_len), description, escape, out);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace

bool gr_sem_statement(const char* graph, const char* property, const char* value, const char* title,
                      std::string* out)
{
    if (!value || strstr(value, "<multiple>")) return false;
    const size_t value_len = strlen(value);
    // An early limit on the raw lengths, before anything is copied. It leaves out the title and
    // the backslashes that escaping adds, so the test of the finished text in sem_form_text is
    // still needed.
    if (sem_len(graph) + sem_len(property) + value_len + sem_signal_slack >= static_cast<size_t>(conslen))
        return false;
    // Trimmed in a copy: the caller's text may be a control's buffer.
    size_t b = 0, e = value_len;
    while (b < e && value[b] == ' ') ++b;
    while (e > b && value[e - 1] == ' ') --e;
    // Only spaces are trimmed, not tabs. A value made of spaces alone becomes empty and still
    // forms a signal.
    return sem_form(graph, property, value + b, e - b, title, true, out);
}

bool gr_sem_statement_now(const char* graph, const char* property, const char* value, const char* title,
                          std::string* out)
{
    // A null value stands for an empty one here, whereas gr_sem_statement refuses it.
    const char* v = value ? value : "";
    const size_t value_len = strlen(v);
    if (sem_len(graph) + sem_len(property) + value_len + sem_signal_slack >= static_cast<size_t>(conslen))
        return false;
    return sem_form(graph, property, v, value_len, title, false, out);
}

// Maps the view's width to 0 through xmetric: with l = 0, r = 401 and xmetric 4, pixel 100 gives 4
// * 100 / 400 = 1. Without a view the bounds stay 0, the width test fails and the result is 0.
double gr_sem_px_to_x(const ginfodf* c, double px)
{
    double l = 0, t = 0, r = 0, b = 0;
    if (gw_view* v = gw_view_of(const_cast<ginfodf*>(c))) v->bounds(&l, &t, &r, &b);
    return r - l - 1 > 0 ? c->regs.xmetric * (px - l) / (r - l - 1) : 0;
}

// Uses the same horizontal scale as gr_sem_px_to_x, so a pixel is worth the same on both axes, but
// measures upward from the bottom edge: with that view and b = 301, pixel 101 gives 4 * 200 / 400
// = 2.
double gr_sem_px_to_y(const ginfodf* c, double py)
{
    double l = 0, t = 0, r = 0, b = 0;
    if (gw_view* v = gw_view_of(const_cast<ginfodf*>(c))) v->bounds(&l, &t, &r, &b);
    return r - l - 1 > 0 ? c->regs.xmetric * (b - py) / (r - l - 1) : 0;
}

void gr_sem_send_mode_change(ginfodf* c) { sem_send(c, "ModeChange", gr_sem_tool_name(c->sem.tool), ""); }

void gr_sem_send_estmode(ginfodf* c)
{
    // Requests the opposite of the current mode; estmode itself is not changed here.
    sem_send(c, "EstMode", c->sem.estmode == 0 ? "1" : "0", "estimation method");
}

void gr_sem_send_add_object(ginfodf* c, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t a, int32_t b)
{
    // One row for each tool from 103 to 108, in code order. A null tail marks the path and
    // covariance rows, whose value ends with a and b.
    struct row {
        const char *prop, *tail, *title;
    };
    static const row rows[] = {
        {"AddObserved", "", "Add observed variable"}, {"AddObserved", " 1", "Add observed variable"},
        {"AddLatent", "", "Add latent variable"},     {"AddLatent", " 1", "Add latent variable"},
        {"AddPath", nullptr, "Add path"},             {"AddCov", nullptr, "Add covariance"},
    };
    const int32_t tool = c->sem.tool;
    if (tool < 103 || tool > 108) return;
    const row& r = rows[tool - 103];
    std::string v = sem_fmt("%lf %lf %lf %lf", gr_sem_px_to_x(c, x0), gr_sem_px_to_y(c, y0), gr_sem_px_to_x(c, x1),
                            gr_sem_px_to_y(c, y1));
    // Tool 104 adds " 1" after the four coordinates, which tells it from 103 under the same
    // property. Tool 107 with a = 5 and b = 6 adds " 5 6"; for tools 103 to 106 a and b are
    // ignored.
    v += r.tail ? r.tail : sem_fmt(" %d %d", a, b);
    sem_send(c, r.prop, v, r.title);
}

void gr_sem_send_add_composite(ginfodf* c, int32_t x, int32_t y)
{
    static const char* const words[] = {"measurement", "observed", "latent", "regression", "mvreg", "simultaneous"};
    const int32_t tool = c->sem.tool;
    // Keeps the index inside words: 109 picks "measurement", 114 "simultaneous", and other tools
    // send nothing.
    if (tool < 109 || tool > 114) return;
    sem_send(c, "AddComposite", sem_fmt("%s %lf %lf", words[tool - 109], gr_sem_px_to_x(c, x), gr_sem_px_to_y(c, y)),
             "add composite");
}

void gr_sem_send_add_area(ginfodf* c, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    sem_send(c, "AddArea",
             sem_fmt("%lf %lf %lf %lf", gr_sem_px_to_x(c, x0), gr_sem_px_to_y(c, y0), gr_sem_px_to_x(c, x1),
                     gr_sem_px_to_y(c, y1)),
             "add area");
}

void gr_sem_send_delete(ginfodf* c) { sem_send(c, "Delete", "", ""); }

void gr_sem_send_moved_by(ginfodf* c, double dx, double dy)
{
    // dx and dy go out as given, without the pixel conversion the add functions make.
    sem_send(c, "MovedBy", sem_fmt("%lf %lf", dx, dy), "move selection");
}

// The angles are taken after conversion to graph units, where y grows upward; in raw pixels they
// would come out mirrored. Values for both control points are computed, but only the dragged one's
// are sent, with the angle in degrees.
void gr_sem_send_edit_bezier(ginfodf* c, int which, const double curve[8], int32_t x, int32_t y)
{
    double p[8];
    for (int i = 0; i < 8; i += 2) {
        p[i] = gr_sem_px_to_x(c, curve[i]);
        p[i + 1] = gr_sem_px_to_y(c, curve[i + 1]);
    }
    // p holds x, y pairs in the order P0, C1, C2, P3, so control point 1 starts at index 2 and
    // control point 2 at 4. The mouse point must be stored after the loop, which would otherwise
    // overwrite it.
    const int k = which == 1 ? 2 : 4;
    p[k] = gr_sem_px_to_x(c, x);
    p[k + 1] = gr_sem_px_to_y(c, y);
    double a1 = 0, r1 = 0, a2 = 0, r2 = 0;
    geo_ctrl_angles(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], &a1, &r1, &a2, &r2);
    const double a = which == 1 ? a1 : a2, r = which == 1 ? r1 : r2;
    sem_send(c, "EditBezier", sem_fmt("%d %lf %lf", which, r, a * 180 / M_PI), "change covariance curvature");
}

void gr_sem_send_move_endpoint(ginfodf* c, int end, double angle)
{
    // The angle arrives in radians and leaves in degrees: M_PI / 2 is sent as 90.000000.
    sem_send(c, "MoveEndpoint", sem_fmt("%d %lf", end, angle * 180 / M_PI), "move attachment point");
}

void gr_sem_send_move_line_endpoint(ginfodf* c, double value)
{
    sem_send(c, "MoveLineEndpoint", sem_fmt("%lf", value), "move attachment point");
}
