/*
 * Answers locale questions by handing them to ICU and reshaping the results for callers that use
 * plain buffers and long lengths. Codes are written straight into the caller's buffer, while
 * display names arrive as UTF-16 and are converted to UTF-8 first. Both routes end in one length
 * check, so a cut result comes back as -1. The list functions check the index before they touch
 * ICU's arrays.
 */
#include "unicode/locale_info.h"

#include <unicode/coll.h>
#include <unicode/uloc.h>
#include <unicode/ustring.h>

#include <cstring>

namespace locinfo_impl {

long fits(int32_t n, UErrorCode e, long size)
{
    // A result that exactly fills the buffer has no NUL, so it is refused too: "en" needs size 3,
    // and with size 2 ICU returns 2 with the not-terminated warning.
    if (U_FAILURE(e) || e == U_STRING_NOT_TERMINATED_WARNING || n < 0 || n >= size) return -1;
    return n;
}

template <typename Get>
long display(const char* locale, const char* shown_in, char* buf, long size, Get get)
{
    if (!locale || !buf || size <= 0 || size > INT32_MAX) return -1;
    UChar name[256];
    UErrorCode e = U_ZERO_ERROR;
    const int32_t n = get(locale, shown_in ? shown_in : "", name, 256, &e);
    // A name of exactly 256 units is accepted although it lacks a NUL, because its length n is
    // passed on to the conversion.
    if (U_FAILURE(e) || n > 256) return -1;
    int32_t len = 0;
    u_strToUTF8(buf, static_cast<int32_t>(size), &len, name, n, &e);
    return fits(len, e, size);
}

}  // namespace locinfo_impl

const char* loc_iso3_language(const char* locale) { return locale ? uloc_getISO3Language(locale) : nullptr; }

const char* loc_iso3_country(const char* locale) { return locale ? uloc_getISO3Country(locale) : nullptr; }

long loc_language(const char* locale, char* buf, long size)
{
    if (!locale || !buf || size <= 0 || size > INT32_MAX) return -1;
    UErrorCode e = U_ZERO_ERROR;
    const int32_t n = uloc_getLanguage(locale, buf, static_cast<int32_t>(size), &e);
    return locinfo_impl::fits(n, e, size);
}

long loc_country(const char* locale, char* buf, long size)
{
    if (!locale || !buf || size <= 0 || size > INT32_MAX) return -1;
    UErrorCode e = U_ZERO_ERROR;
    const int32_t n = uloc_getCountry(locale, buf, static_cast<int32_t>(size), &e);
    return locinfo_impl::fits(n, e, size);
}

long loc_display_language(const char* locale, const char* display, char* buf, long size)
{
    return locinfo_impl::display(locale, display, buf, size, uloc_getDisplayLanguage);
}

long loc_display_country(const char* locale, const char* display, char* buf, long size)
{
    return locinfo_impl::display(locale, display, buf, size, uloc_getDisplayCountry);
}

long loc_count_available() { return uloc_countAvailable(); }

const char* loc_available(long i)
{
    if (i < 0 || i >= uloc_countAvailable()) return nullptr;
    return uloc_getAvailable(static_cast<int32_t>(i));
}

long loc_coll_count()
{
    int32_t n = 0;
    icu::Collator::getAvailableLocales(n);
    return n;
}

const char* loc_coll_available(long i)
{
    int32_t n = 0;
    const icu::Locale* all = icu::Collator::getAvailableLocales(n);
    // n is filled in by the ICU call above, so the range check must come after it.
    if (!all || i < 0 || i >= n) return nullptr;
    return all[i].getName();
}
