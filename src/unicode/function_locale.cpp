/*
 * Reads and stores the function locale directly in the settings buffer, and refuses a null or
 * overlong text before anything is written.
 */
#include "unicode/function_locale.h"

#include <cstring>

#include "core/settings.h"

namespace {
// Longest function locale, in bytes.
constexpr size_t LOCALE_MAX = 156;
static_assert(LOCALE_MAX < sizeof set_locale_functions, "the settings buffer holds the longest locale");
}  // namespace

const char* loc_functions_locale() { return set_locale_functions; }

int loc_set_functions_locale(const char* locale)
{
    if (!locale) return -1;
    const size_t len = strlen(locale);
    if (len > LOCALE_MAX) return -1;
    // Copies the terminator too; memmove permits a locale that points into this same buffer.
    memmove(set_locale_functions, locale, len + 1);
    return 0;
}

const char* loc_system_locale() { return set_locale_default(); }
