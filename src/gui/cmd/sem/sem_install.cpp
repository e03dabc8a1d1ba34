#include "gui/cmd/sem/sem_install.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/hooks.h"
#include "core/output.h"
#include "graph/devices/gdev_window.h"
#include "graph/gr_ctx.h"
#include "gui/cmd/sem/sem_actions.h"
#include "gui/cmd/sem/sem_bridge.h"
#include "gui/cmd/sem/sem_signal.h"
#include "gui/cmd/sem/sem_strip.h"
#include "gui/cmd/sem/sem_stub_canvas.h"

namespace {

int (*sem_close_asker)() = nullptr;
int (*sem_prev_ui_action)(const char* line) = nullptr;

// The text after a line's action word and its blanks, null when the line
// is another action.
const char* sem_after_word(const char* line, const char* word)
{
    const size_t n = strlen(word);
    if (strncmp(line, word, n) != 0 || (line[n] != ' ' && line[n] != 0)) return nullptr;
    const char* p = line + n;
    while (*p == ' ') ++p;
    return p;
}

// The current SEM diagram, null when the current graph is none.
ginfodf* sem_stub_diagram()
{
    ginfodf* c = gr_cur_graph(3);
    return c && gr_find_graph(c->name, 3) == c ? c : nullptr;
}

void say(const std::string& text)
{
    out_text(text.c_str());
    out_flush();
}

// The stand-in's window slots: each runs the stand-in's own report first,
// then the builder's logic behind it.
gw_window_t sem_prev;
struct text_dialog {
    bool open = false;
    int edit = 0;
    int32_t x = 0, y = 0;
} sem_text;

int32_t stub_select(ginfodf* c, const char* numbers)
{
    if (sem_prev.sem_select_objects) sem_prev.sem_select_objects(c, numbers);
    sem_stub_canvas_sync(c);
    return sem_select_objects(c, numbers);
}
void stub_toolbar(ginfodf* c)
{
    if (sem_prev.sem_ctx_toolbar_update) sem_prev.sem_ctx_toolbar_update(c);
    sem_ctx_toolbar_update(c);
}
void stub_set_properties(ginfodf* c, const char* g, const char* p, const char* v, const char* h)
{
    if (sem_prev.sem_set_properties) sem_prev.sem_set_properties(c, g, p, v, h);
    sem_bridge_set_properties(c, g, p, v, h);
}
#define SEM_CHAIN(slot, fn)                           \
    void stub_##slot(ginfodf* c)                      \
    {                                                 \
        if (sem_prev.slot) sem_prev.slot(c);          \
        fn(c);                                        \
    }
SEM_CHAIN(sem_clear_properties, sem_bridge_clear_properties)
SEM_CHAIN(sem_reset_properties, sem_bridge_reset_properties)
SEM_CHAIN(sem_reload_properties, sem_bridge_reload_properties)
SEM_CHAIN(sem_update_groups, sem_bridge_update_groups)
#undef SEM_CHAIN
void stub_text_dialog(ginfodf* c, int edit, int32_t x, int32_t y)
{
    if (sem_prev.sem_run_text_dialog) sem_prev.sem_run_text_dialog(c, edit, x, y);
    sem_text = {true, edit, x, y};
}

// "@semstrip show": a line per tagged control, "TAG KIND TEXT"; "@semstrip
// all": every control with its keys, gaps and choices; "@semstrip edit TAG
// TEXT": the control's editing ended with the text.
bool strip_action(ginfodf* c, const char* rest)
{
    sem_strip* strip = sem_strip_of(c);
    static const char* const kinds[] = {"caption", "field", "combo", "combo", "button", "button", "image"};
    const std::string verb(rest, strcspn(rest, " "));
    if (verb == "show" || verb == "all") {
        for (const sem_strip_control& k : strip->controls) {
            if (verb == "show" && !k.tag) continue;
            std::string t = std::to_string(k.tag) + " " + kinds[k.kind] + " " + k.text;
            if (verb == "all") {
                t += " |" + k.caption + "|" + k.tooltip + "|" + k.image + "| +" +
                     std::to_string(static_cast<int>(k.pad_before)) + " " +
                     std::to_string(static_cast<int>(k.gap_after));
                for (const std::string& i : k.items) t += " [" + i + "]";
            }
            say(t + "\n");
        }
        return true;
    }
    if (verb == "edit") {
        const char* p = rest + verb.size();
        while (*p == ' ') ++p;
        const int32_t tag = atoi(p);
        p += strcspn(p, " ");
        if (*p == ' ') ++p;
        sem_strip_control_action(c, strip, tag, p, sem_settings_source());
        return true;
    }
    return false;
}

// "@semwindow show": the property sheet (categories, rows, what the last
// refresh opened), the group pop-up and the edited mark.
void window_show(ginfodf* c)
{
    const sem_window_state* s = sem_window_state_of(c);
    for (const sem_property_category& k : s->sheet.categories) {
        bool open = false;
        for (const std::string& o : s->open) open = open || o == k.name;
        say("category " + k.name + (open ? " [open]" : " [closed]") + "\n");
        for (const sem_property& r : k.rows) say("  " + r.name + " = " + r.value + " | " + r.long_description + "\n");
    }
    std::string g = std::string("groups ") + (s->groups.enabled ? "enabled" : "disabled") + " selected " +
                    std::to_string(s->groups.selected);
    for (const std::string& i : s->groups.items) g += " [" + i + "]";
    say(g + "\n");
}

// A context freed is a diagram closed: what the strip and the window kept
// for it goes, so that a later diagram at the same address starts afresh.
void (*sem_prev_destroy)(ginfodf* c) = nullptr;
void sem_graph_destroy(ginfodf* c)
{
    sem_strip_forget(c);
    sem_window_state_forget(c);
    if (sem_prev_destroy) sem_prev_destroy(c);
}

int sem_stub_action(const char* line)
{
    ginfodf* c = sem_stub_diagram();
    if (const char* rest = sem_after_word(line, "@semact")) {
        std::string name(rest, strcspn(rest, " "));
        const char* arg = rest + name.size();
        if (!c || !sem_act_by_name(c, name.c_str(), atoi(arg))) return 0;
        return 1;
    }
    if (const char* rest = sem_after_word(line, "@semcanvas")) return c && sem_stub_canvas_action(c, rest) ? 1 : 0;
    if (const char* rest = sem_after_word(line, "@semsignal")) {
        if (!c) return 0;
        const std::string signal(rest, strcspn(rest, " "));
        const char* value = rest + signal.size();
        if (*value == ' ') ++value;
        sem_signal(c->name, signal.c_str(), value, "");
        return 1;
    }
    if (const char* rest = sem_after_word(line, "@semsave")) {
        if (!c) return 0;
        const std::string said = "save " + std::to_string(sem_save_diagram(c, rest)) + "\n";
        out_text(said.c_str());
        out_flush();
        return 1;
    }
    if (const char* rest = sem_after_word(line, "@semstrip")) return c && strip_action(c, rest) ? 1 : 0;
    if (const char* rest = sem_after_word(line, "@semwindow")) {
        if (!c || strcmp(rest, "show") != 0) return 0;
        window_show(c);
        return 1;
    }
    // "@semtext ok TEXT" (a "\\n" in it a line end) or "@semtext cancel":
    // the text dialog that the model opened closes; "@semtext add X Y" opens
    // it for a new text at the point, as the canvas's text tool does.
    if (const char* rest = sem_after_word(line, "@semtext")) {
        if (c && strncmp(rest, "add ", 4) == 0) {
            char* end = nullptr;
            const long x = strtol(rest + 4, &end, 10);
            gw_sem_run_text_dialog(c, 0, static_cast<int32_t>(x), static_cast<int32_t>(strtol(end, nullptr, 10)));
            return 1;
        }
        if (!c || !sem_text.open) return 0;
        sem_text.open = false;
        if (strncmp(rest, "ok", 2) != 0) return 1;
        std::string t = rest[2] == ' ' ? rest + 3 : "";
        for (size_t at = 0; (at = t.find("\\n", at)) != std::string::npos; ++at) t.replace(at, 2, "\n");
        sem_text_dialog_accept(c, sem_text.edit != 0, sem_text.x, sem_text.y, t);
        return 1;
    }
    return sem_prev_ui_action ? sem_prev_ui_action(line) : 0;
}

}  // namespace

int sem_can_close() { return sem_close_asker ? sem_close_asker() : 1; }

void sem_set_close_asker(int (*ask)()) { sem_close_asker = ask; }

void sem_forget_install()
{
    if (gw_window.graph_destroy == sem_graph_destroy) return;
    sem_prev_destroy = gw_window.graph_destroy;
    gw_window.graph_destroy = sem_graph_destroy;
}

void sem_gui_install()
{
    gw_window.sem_signal = sem_signal;
    gui_hooks.sem_can_close = sem_can_close;
    sem_forget_install();
}

void sem_stub_install()
{
    if (engine_hooks.ui_action == sem_stub_action) return;
    sem_prev_ui_action = engine_hooks.ui_action;
    engine_hooks.ui_action = sem_stub_action;
    sem_stub_canvas_attach(&gr_builtin_ctx);
    sem_prev = gw_window;
    sem_forget_install();
    gw_window.sem_select_objects = stub_select;
    gw_window.sem_ctx_toolbar_update = stub_toolbar;
    gw_window.sem_set_properties = stub_set_properties;
    gw_window.sem_clear_properties = stub_sem_clear_properties;
    gw_window.sem_reset_properties = stub_sem_reset_properties;
    gw_window.sem_reload_properties = stub_sem_reload_properties;
    gw_window.sem_update_groups = stub_sem_update_groups;
    gw_window.sem_run_text_dialog = stub_text_dialog;
}
