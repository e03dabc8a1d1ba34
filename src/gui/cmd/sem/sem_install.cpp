#include "gui/cmd/sem/sem_install.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/hooks.h"
#include "core/output.h"
#include "graph/devices/gdev_window.h"
#include "graph/gr_ctx.h"
#include "gui/cmd/sem/sem_actions.h"
#include "gui/cmd/sem/sem_signal.h"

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

int sem_stub_action(const char* line)
{
    ginfodf* c = sem_stub_diagram();
    if (const char* rest = sem_after_word(line, "@semact")) {
        std::string name(rest, strcspn(rest, " "));
        const char* arg = rest + name.size();
        if (!c || !sem_act_by_name(c, name.c_str(), atoi(arg))) return 0;
        return 1;
    }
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
    return sem_prev_ui_action ? sem_prev_ui_action(line) : 0;
}

}  // namespace

int sem_can_close() { return sem_close_asker ? sem_close_asker() : 1; }

void sem_set_close_asker(int (*ask)()) { sem_close_asker = ask; }

void sem_gui_install()
{
    gw_window.sem_signal = sem_signal;
    gui_hooks.sem_can_close = sem_can_close;
}

void sem_stub_install()
{
    if (engine_hooks.ui_action == sem_stub_action) return;
    sem_prev_ui_action = engine_hooks.ui_action;
    engine_hooks.ui_action = sem_stub_action;
}
