#include "gui/cmd/sem/sem_signal.h"

#include "graph/editor/ed_sem.h"
#include "graph/gr_ctx.h"
#include "interp/prefix.h"

namespace {

int sem_echo() { return gr_sem_debug > 2 ? 1 : 0; }

}  // namespace

void sem_signal(const char* objname, const char* signal, const char* value, const char* description)
{
    std::string text;
    if (gr_sem_statement(objname, signal, value, description, &text)) exec_type_in(text.c_str(), sem_echo());
}

int32_t sem_save_diagram(ginfodf* c, const char* path)
{
    if (!c) return 0;
    const char* p = path ? path : "";
    std::string text;
    // The path goes as it stands: neither trimmed nor read for placeholders.
    if (!gr_sem_statement_now(c->name, "Save", p, "", &text)) return 1;
    int32_t rc = 0;
    if (!exec_from_gui(text.c_str(), &rc, sem_echo())) return 1;
    return rc;
}
