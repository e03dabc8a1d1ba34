// Connects the matrix language to the engine's hooks.
#include "trelm/trelm_install.h"

#include "trelm/tl_vm.h"
#include "trelm/tl_wishart_classic.h"

void trelm_install()
{
    // The operand stack lives from here to shutdown; a statement run without
    // it reports that it is missing.
    tl_stack_init(1);
    tl_wishart_classic_install();
}
