// Connects the matrix language to the engine's hooks.
#include "trelm/trelm_install.h"

#include "core/hooks.h"
#include "trelm/tl_builtins.h"
#include "trelm/tl_vm.h"

void trelm_install()
{
    // The operand stack lives from here to shutdown; a statement run without
    // it reports that it is missing.
    tl_stack_init(1);
    // Without its table of built-ins the compiler could bind no call: the
    // engine does not start.
    engine_hooks.trelm_init = tlc_builtins_init;
}
