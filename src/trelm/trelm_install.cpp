// Connects the matrix language to the engine's hooks.
#include "trelm/trelm_install.h"

#include "core/hooks.h"
#include "data/hooks.h"
#include "interp/hooks.h"
#include "matrix/hooks.h"
#include "trelm/builtins/tlb_table.h"
#include "trelm/vm/tlv_calls.h"
#include "trelm/front/tlf_front.h"
#include "trelm/front/tlf_housekeep.h"
#include "trelm/vm/tlv_instance.h"
#include "trelm/vm/tlv_library.h"
#include "trelm/vm/tlv_view.h"
#include "trelm/vm/tlv_vm.h"
#include "trelm/front/tlf_wishart_classic.h"
#include "trelm/compiler/tlc_driver.h"

void trelm_install()
{
    // The operand stack lives from here to shutdown; a statement run without
    // it reports that it is missing.
    tl_stack_init(1);
    tl_library_init();
    tl_wishart_classic_install();
    tl_instance_install();
    // Without its table of built-ins the compiler could bind no call: the
    // engine does not start.
    engine_hooks.trelm_init = tl_startup;
    engine_hooks.trelm_at_exit = tl_shutdown;
    // discard: functions autoloaded from object files and libraries are
    // read afresh at their next use.
    discard_hooks.trelm_discard = tl_unload_autoloaded;
    // What an ado-file compiled goes with its programs.
    discard_hooks.trelm_drop_namespace = tl_drop_namespace;
    engine_hooks.trelm_reset = tl_session_reset;
    // Views read their factor-variable tables until those are swept.
    matrix_hooks.fv_view_tables_freed = tl_views_drop_contexts;
    // A dropped variable takes its views' columns with it.
    ds_upcalls.vars_dropped = tl_views_vars_dropped;
    // And a variable that moves takes them to its new place.
    ds_upcalls.var_moved = tl_views_var_moved_to;
    // Variables that come back from a kept copy (restore) bring back the
    // columns that stood on them.
    ds_upcalls.vars_copy = tl_views_vars_copy;
    // Functions compiled while an ado-file's programs run are private to it.
    tlc_current_scope = []() -> const char* { return *tl_namespace() ? tl_namespace() : nullptr; };
}
