/*
 * Passes a usable label language name with 0 and turns down others with 198 or, when reporting,
 * err_name's code.
 */
#include "trelm/front/tlf_langname.h"

#include "core/errors.h"
#include "data/label_lang.h"

int32_t dm_lang_name_check(const char* name, int report)
{
    if (name && dm_lang_name_ok(name)) return 0;
    if (report) return err_name(1, name ? name : "");
    return 198;
}
