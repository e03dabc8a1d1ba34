// Start-up of the Unicode layer: the `set locale_functions` machinery stores
// the function locale through this layer. ICU's data are linked into the
// library, so no data directory needs setting. `set locale_ui` tells the
// string tables to read the files of the new language.
#include "unicode/unicode_install.h"

#include "core/hooks.h"
#include "unicode/function_locale.h"
#include "unicode/loc_tables.h"

void unicode_install()
{
    set_service_hooks.locale_functions_set = loc_set_functions_locale;
    set_service_hooks.locale_ui_set = loc_set_ui_locale;
}
