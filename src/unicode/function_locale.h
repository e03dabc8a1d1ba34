// The locale of the locale-sensitive string functions (`set locale_functions`)
// and the system's locale identifier.
//
// The function locale lives in the settings (set_locale_functions), so that
// `set`, `query`, c(locale_functions), start-up and the execution contexts
// that save and restore it all see the one value; these functions are its
// accessors for the Unicode layer, with the layer's length limit.
#pragma once

// The function locale (empty means ICU's default locale).
const char* loc_functions_locale();
// Stores the function locale: 0, or -1 for NULL or a text longer than 156
// bytes (the setting is then unchanged).
int loc_set_functions_locale(const char* locale);
// The operating system's current locale identifier, such as "en_US" (the
// settings' answer, set_locale_default; do not install this function as that
// answer's hook).
const char* loc_system_locale();
