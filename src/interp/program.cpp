#include "interp/program.h"

#include "core/object_store.h"
#include "interp/autoload.h"
#include "interp/dispatch.h"

void* prog_find(const char* name, const char* /*scope*/, int kinds)
{
    if (kinds & 1)
        if (void* p = obj_find_plain(name, OBJ_PROGRAM)) return p;
    if (kinds & 2)
        if (void* p = obj_find_plain(name, OBJ_PLUGIN)) return p;
    return nullptr;
}

int32_t cls_dot_command()
{
    // The class system is not part of this build yet.
    return cmd_autoload(cmd_word, "ado", 1);
}

int32_t cmd_shell_bang() { return cmd_autoload(cmd_word, "ado", 1); }
