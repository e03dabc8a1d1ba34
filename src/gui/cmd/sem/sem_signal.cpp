/*
 * Forms the model's command line for a user action and either queues it with exec_type_in or, for
 * a save, runs it at once with exec_from_gui. With a teller set, queued signals first pass
 * sem_model_ready, whose single flag keeps the teller quiet until the model is found, a teller is
 * set or the flag is rearmed.
 */
#include "gui/cmd/sem/sem_signal.h"

#include "graph/editor/ed_sem.h"
#include "graph/gr_ctx.h"
#include "interp/exec/prefix.h"
#include "trelm/vm/tlv_value.h"

namespace {

int sem_echo() { return gr_sem_debug > 2 ? 1 : 0; }

void (*sem_missing_teller)() = nullptr;
bool sem_missing_told = false;

}  // namespace

bool sem_model_loaded()
{
    const tl_matrix* m = tl_find_external("sg__global");
    // The name alone is not enough: an object of another type, or one whose u1 and u2 are not both
    // 1, counts as not loaded.
    return m && (m->cu2 == TL_CLASS || m->cu2 == TL_STRUCT) && m->u1 == 1 && m->u2 == 1;
}

void sem_set_model_missing_teller(void (*tell)())
{
    sem_missing_teller = tell;
    sem_missing_told = false;
}

void sem_model_missing_rearm() { sem_missing_told = false; }

bool sem_model_ready()
{
    if (!sem_missing_teller) return true;
    if (sem_model_loaded()) {
        sem_missing_told = false;
        return true;
    }
    // One word for each thing the user tried, not a Trelm error for each
    // signal it would have sent.
    if (!sem_missing_told) {
        sem_missing_told = true;
        sem_missing_teller();
    }
    return false;
}

bool sem_model_ready_quietly() { return !sem_missing_teller || sem_model_loaded(); }

bool sem_model_ready_to_save()
{
    if (!sem_missing_teller || sem_model_loaded()) return true;
    sem_missing_teller();
    return false;
}

void sem_signal(const char* objname, const char* signal, const char* value, const char* description)
{
    if (!sem_model_ready()) return;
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
    // Only a line that was accepted has a return code of its own; a refused one answers 1.
    if (!exec_from_gui(text.c_str(), &rc, sem_echo())) return 1;
    return rc;
}
