#include "bridges/bridges_install.h"

#include "bridges/docx/docx_builtins.h"
#include "bridges/hooks.h"
#include "bridges/java_host.h"
#include "bridges/pdf/pdf_builtins.h"
#include "bridges/project/proj_builtins.h"
#include "bridges/java_main_queue.h"
#include "bridges/plugin_slots.h"
#include "interp/hooks.h"

bridges_hooks_t bridges_hooks;

void bridges_install()
{
    interp_hooks.plugin_invoke = plugin_invoke;
    interp_hooks.java_initialized = java_vm_exists;
    discard_hooks.java_gc = java_gc;
    // Start-up runs on the engine's thread: Java code on other threads
    // hands its engine work to this one.
    java_main_mark();
    // The Word document built-ins of Trelm are handled here.
    docx_install();
    // And the PDF document built-ins, over the builder of pdf/.
    pdf_install();
    // And the project store built-ins, over the Java store.
    proj_install();
}
