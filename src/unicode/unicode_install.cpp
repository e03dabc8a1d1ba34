// Start-up of the Unicode layer: the `set locale_functions` machinery stores
// the function locale through this layer. At start-up ICU is
// pointed at the installation's data directory; its data are linked into
// the library, so the check finds them and stays silent.
#include "unicode/unicode_install.h"

#include "core/hooks.h"
#include "unicode/encoding_conv.h"
#include "unicode/function_locale.h"

void unicode_install()
{
    set_service_hooks.locale_functions_set = loc_set_functions_locale;
    engine_hooks.icu_data_init = [] {
        u8_icu_data_dir_set();
        u8_icu_data_check(1);
    };
}
