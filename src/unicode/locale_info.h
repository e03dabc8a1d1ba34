// What ICU knows about locales: ISO codes, display names, and the locales
// it offers (for collation too). UTF-8 results; -1 or null on error.
#pragma once

// The three-letter language and country codes of a locale ("" when ICU
// has none); null for a null name.
const char* loc_iso3_language(const char* locale);
const char* loc_iso3_country(const char* locale);
// The two-letter codes into buf (size bytes): their length, or -1.
long loc_language(const char* locale, char* buf, long size);
long loc_country(const char* locale, char* buf, long size);
// The name of a locale's language (country) in the display locale, into
// buf as UTF-8: its length, or -1.
long loc_display_language(const char* locale, const char* display, char* buf, long size);
long loc_display_country(const char* locale, const char* display, char* buf, long size);
long loc_count_available();
// The name of locale i; null out of range.
const char* loc_available(long i);
// The locales with collation data, and the name of locale i (null out of
// range).
long loc_coll_count();
const char* loc_coll_available(long i);
