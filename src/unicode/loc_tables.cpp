/*
 * Finds interface texts by key in resource tables chosen by language and country, and fills
 * messages with arguments through ICU's MessageFormat. The slot functions pick a buffer and go
 * through loc_lookup to loc_store_lookup, which settles the locale, loads a table on first use and
 * keeps it in the cache. loc_format_v looks its pattern up the same way, then formats the
 * arguments into it. Locale, cache, language list and buffers are shared by the whole file, so
 * changing the locale also empties the cache. A lookup that finds no text gives back the key.
 */
#include "unicode/loc_tables.h"

#include <unicode/fmtable.h>
#include <unicode/msgfmt.h>
#include <unicode/uloc.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "core/hooks.h"
#include "core/settings_store.h"
#include "core/startup.h"
#include "core/strutil.h"
#include "unicode/encoding_conv.h"
#include "unicode/function_locale.h"

// Numbered result buffers, made on first use. Each is held by its own pointer, so a text already
// handed out stays where it is when the vector grows. The fallback is shared by all requests that
// get no slot.
struct loc_slots {
    long size;
    std::vector<std::unique_ptr<char[]>> bufs;
    std::unique_ptr<char[]> fallback;
    explicit loc_slots(long n) : size(n), fallback(new char[static_cast<size_t>(n)]()) {}
};

namespace loctab_impl {

constexpr long FORMAT_BUFFER = 10584;

struct store {
    std::map<std::string, loc_table> cache;
    std::string locale;
    std::string language = "en", country = "US";
    bool resolved = false;
    bool scanned = false;
    std::set<std::string> languages;
    // Must stay below languages: members are initialised in the order of their declaration, and
    // this one takes languages.end().
    std::set<std::string>::const_iterator read_pos = languages.end();
};
store st;

loc_slots menu_slots(256), core_slots(256), ex_slots(1024), ex_fmt_slots(1024);
char shared_format[FORMAT_BUFFER];

// Copies text into buf, cut to size - 1 bytes and terminated.
void copy_into(char* buf, long size, const char* text, size_t n)
{
    if (size <= 0) return;
    const size_t room = static_cast<size_t>(size - 1);
    if (n > room) n = room;
    // memmove, because text and buf may overlap.
    std::memmove(buf, text, n);
    buf[n] = 0;
}

void copy_into(char* buf, long size, const std::string& text) { copy_into(buf, size, text.data(), text.size()); }

// Language and country of the interface locale; the locale itself comes
// from the setting, the stored preference or the system, in that order.
void resolve()
{
    if (st.locale.empty()) {
        char pref[80] = "";
        set_pref_locale_ui(pref, sizeof pref);
        if (*pref) {
            st.locale = pref;
        } else if (const char* id = gui_hooks.locale_id ? gui_hooks.locale_id() : nullptr; id && *id) {
            st.locale = id;
        } else {
            u8_icu_data_dir_set();
            st.locale = loc_system_locale();
        }
    }
    char part[79];
    UErrorCode e = U_ZERO_ERROR;
    int32_t n = uloc_getCountry(st.locale.c_str(), part, sizeof part, &e);
    // A locale without a country, such as "de", gives length 0 and so "US"; its language is still
    // "de". A part that fills the array without room for a terminator is treated like a failure.
    st.country = U_FAILURE(e) || e == U_STRING_NOT_TERMINATED_WARNING || n <= 0 ? "US" : std::string(part, n);
    u8_icu_data_dir_set();
    // Reset because ICU returns at once when it is passed an earlier failure, and a bad country
    // must not cost the language.
    e = U_ZERO_ERROR;
    n = uloc_getLanguage(st.locale.c_str(), part, sizeof part, &e);
    st.language = U_FAILURE(e) || e == U_STRING_NOT_TERMINATED_WARNING || n <= 0 ? "en" : std::string(part, n);
    st.resolved = true;
}

// Without an installed hook nothing is found, and lookups then answer with the key.
int default_finder(const char* name, char* out) { return resource_hooks.find ? resource_hooks.find(name, out) : 0; }

// The text of a resource line after its key, escapes resolved.
std::string unescape(const char* p, const char* end)
{
    std::string text;
    text.reserve(static_cast<size_t>(end - p));
    for (; p < end; ++p) {
        if (*p != '\\') {
            text += *p;
            continue;
        }
        // A lone backslash at the end of the line is dropped. Before any character but n, r and t
        // it just yields that character, so a doubled backslash gives one.
        if (++p == end) break;
        switch (*p) {
        case 'n': text += '\n'; break;
        case 'r': text += '\r'; break;
        case 't': text += '\t'; break;
        default: text += *p; break;
        }
    }
    return text;
}

// Whether a text reads wholly as a number of type T (an optional sign, then
// digits for an integer); a "+" may not be followed by a "-".
template <class T>
bool as_number(const std::string& t, T* v)
{
    const char* p = t.data();
    const char* end = p + t.size();
    // from_chars does not accept a leading "+", so it is skipped here: "+5" reads as 5, "-5" goes
    // through as it is, and "+-5" is refused by the next line.
    if (p < end && *p == '+') ++p;
    if (p == end || (p != t.data() && *p == '-')) return false;
    const auto r = std::from_chars(p, end, *v);
    // The whole text must be used up, so "12abc" is no number; a value too large for T fails
    // through ec.
    return r.ec == std::errc() && r.ptr == end;
}

}  // namespace loctab_impl

// ---- Files ---------------------------------------------------------------------------

void loc_read_resource_file(const char* path, loc_table* table)
{
    using namespace loctab_impl;
    FILE* f = path ? std::fopen(path, "rb") : nullptr;
    // A file that cannot be opened leaves the table as it was.
    if (!f) return;
    std::string line;
    for (int c = 0; c != EOF;) {
        line.clear();
        while ((c = std::fgetc(f)) != EOF && c != '\n') line += static_cast<char>(c);
        // Ends the loop after a final newline; a last line without one still gets parsed.
        if (c == EOF && line.empty()) break;
        const char* p = line.data();
        const char* end = p + line.size();
        while (p < end && (*p == ' ' || *p == '\t')) ++p;
        if (p < end && *p == '#') continue;
        // The key runs to the first space or "=", and the run of both after it is skipped. The
        // line "ok = Save=all" gives the key "ok" and the text "Save=all".
        const char* k = p;
        while (p < end && *p != ' ' && *p != '=') ++p;
        std::string key(k, static_cast<size_t>(p - k));
        while (p < end && (*p == ' ' || *p == '=')) ++p;
        // The first entry for a key wins, within a file and across files read into the same table.
        // loc_store_lookup depends on this when it reads the most specific file first.
        if (table->find(key) == table->end()) table->emplace(std::move(key), unescape(p, end));
    }
    std::fclose(f);
}

void loc_register_file(const char* path)
{
    using namespace loctab_impl;
    if (!path) return;
    const char* base = path;
    for (const char* p = path; *p; ++p)
        if (*p == '/' || *p == '\\') base = p + 1;
    std::string name = base;
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.resize(dot);
    static const char* const PREFIXES[] = {"dlg_", "menu_", "ui_core_", "ui_ex_"};
    std::string language = "en";
    // What follows the prefix is the language: "menu_de_CH.resource" gives "de_CH". A name with
    // none of the prefixes, such as "menu.resource", counts as "en".
    for (const char* prefix : PREFIXES) {
        const size_t at = name.find(prefix);
        if (at != std::string::npos) language = name.substr(at + std::strlen(prefix));
    }
    st.languages.insert("default");
    st.languages.insert(language);
    // Starts the walk again, since a new name may sort before the place already reached.
    st.read_pos = st.languages.begin();
}

void loc_lang_rewind() { loctab_impl::st.read_pos = loctab_impl::st.languages.begin(); }

long loc_lang_count() { return static_cast<long>(loctab_impl::st.languages.size()); }

char* loc_lang_next(char* buf, long size)
{
    using namespace loctab_impl;
    // Once the end is reached this returns null until loc_lang_rewind or a new registration sets
    // the position back.
    if (!buf || size <= 0 || st.read_pos == st.languages.end()) return nullptr;
    copy_into(buf, size, *st.read_pos);
    ++st.read_pos;
    return buf;
}

// ---- Lookups -------------------------------------------------------------------------------

namespace {
// A scripted session reads every text as its key, whatever tables are found.
bool keys_only = false;
}  // namespace

void loc_keys_only(int on) { keys_only = on != 0; }

char* loc_store_lookup(const char* table, const char* key, char* buf, long size, loc_finder finder)
{
    using namespace loctab_impl;
    if (!key || !buf || size <= 0) return nullptr;
    // The key goes in first as the default answer, so each later return can hand back buf as it
    // is.
    copy_into(buf, size, key, std::strlen(key));
    if (keys_only) return buf;
    if (st.locale.empty() || !st.resolved) resolve();
    if (!table) return buf;
    auto it = st.cache.find(table);
    if (it == st.cache.end()) {
        // Nothing is cached here or when no file is found, so a later call tries the table again.
        if (!finder) return buf;
        // From specific to general: for "menu" with de and CH these are menu_de_CH, menu_de and
        // menu. All that are found are merged, so a text lacking in the first comes from the next.
        const std::string names[] = {std::string(table) + "_" + st.language + "_" + st.country + ".resource",
                                     std::string(table) + "_" + st.language + ".resource",
                                     std::string(table) + ".resource"};
        loc_table t;
        bool any = false;
        for (const std::string& n : names) {
            std::vector<char> path(PATH_MAX_ORVEL, 0);
            if (!finder(n.c_str(), path.data())) continue;
            path.back() = 0;
            any = true;
            loc_read_resource_file(path.data(), &t);
        }
        if (!any) return buf;
        it = st.cache.emplace(table, std::move(t)).first;
    }
    const auto hit = it->second.find(key);
    if (hit != it->second.end()) copy_into(buf, size, hit->second);
    return buf;
}

char* loc_lookup(const char* table, const char* key, char* buf, long size, loc_finder finder)
{
    using namespace loctab_impl;
    char* r = loc_store_lookup(table, key, buf, size, finder);
    // The languages are taken from the installed tables, so nothing is
    // scanned before the installation is known.
    if (!st.scanned && install_dir[0]) {
        // Set before the hook runs, so a lookup made during the scan does not start another one.
        st.scanned = true;
        if (resource_hooks.scan) resource_hooks.scan(loc_register_file);
    }
    return r;
}

// Null for a number outside 0 to 65535 or when memory runs out. The size counts only when the slot
// is first made, so a slot has to be asked for with the same size each time.
char* loc_slot(loc_slots& slots, int s, long size)
{
    if (s < 0 || s > 65535) return nullptr;
    const size_t i = static_cast<size_t>(s);
    if (i >= slots.bufs.size()) slots.bufs.resize(i + 1);
    if (!slots.bufs[i]) slots.bufs[i].reset(new (std::nothrow) char[static_cast<size_t>(size)]());
    return slots.bufs[i].get();
}

namespace loctab_impl {

char* slot_or_fallback(loc_slots& slots, int s)
{
    char* b = loc_slot(slots, s, slots.size);
    return b ? b : slots.fallback.get();
}

// The result stays valid until the same slot is used again; longer texts are cut to the slot size
// less one.
const char* slot_lookup(loc_slots& slots, int s, const char* table, const char* key)
{
    return loc_lookup(table, key, slot_or_fallback(slots, s), slots.size, default_finder);
}

}  // namespace loctab_impl

const char* loc_ui_core(int slot, const char* key)
{
    return loctab_impl::slot_lookup(loctab_impl::core_slots, slot, "ui_core", key);
}

const char* loc_ui_ex(int slot, const char* key)
{
    return loctab_impl::slot_lookup(loctab_impl::ex_slots, slot, "ui_ex", key);
}

const char* loc_menu_text(int slot, const char* key)
{
    using namespace loctab_impl;
    char text[256];
    if (!loc_lookup("menu", key, text, sizeof text, default_finder)) return nullptr;
    char* out = slot_or_fallback(menu_slots, slot);
    long n = 0;
    for (const char* p = text; *p && n < menu_slots.size - 1; ++p) {
        // A "&" marks the next character and is dropped itself: "&File" becomes "File", and "A &&
        // B" becomes "A & B".
        if (*p == '&') {
            if (!*++p) break;  // a marker at the very end
        }
        out[n++] = *p;
    }
    out[n] = 0;
    return out;
}

const char* loc_ui_ex_fmt(int slot, const char* key, const char* fmt, ...)
{
    using namespace loctab_impl;
    va_list args;
    va_start(args, fmt);
    char* r = loc_format_v(slot_or_fallback(ex_fmt_slots, slot), ex_fmt_slots.size, "ui_ex", key, fmt, args);
    va_end(args);
    return r;
}

// ---- Messages -----------------------------------------------------------------------------

int loc_message_format(const char* pattern, const std::string* args, int count, char* buf, long size)
{
    using namespace loctab_impl;
    // Without arguments ICU is not involved, so braces and apostrophes in the pattern stay as they
    // are.
    if (count <= 0) {
        copy_into(buf, size, pattern, std::strlen(pattern));
        return 0;
    }
    const icu::UnicodeString p = icu::UnicodeString::fromUTF8(pattern);
    std::vector<icu::Formattable> values(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        int64_t whole;
        double number;
        // Numbers are passed as numbers so that ICU formats them for the locale: "1234567" for {0}
        // comes out as "1,234,567" in English. An integer beyond 64 bits is tried as a double, and
        // the rest is passed as text.
        if (as_number(args[i], &whole)) values[static_cast<size_t>(i)].setInt64(whole);
        else if (as_number(args[i], &number)) values[static_cast<size_t>(i)].setDouble(number);
        else values[static_cast<size_t>(i)].setString(icu::UnicodeString::fromUTF8(args[i]));
    }
    UErrorCode e = U_ZERO_ERROR;
    icu::MessageFormat mf(p, icu::Locale(st.language.c_str(), st.country.c_str()), e);
    if (U_FAILURE(e)) return -1;
    icu::UnicodeString out;
    icu::FieldPosition pos;
    mf.format(values.data(), count, out, pos, e);
    if (U_FAILURE(e) || out.isBogus()) return -1;
    std::string text;
    out.toUTF8String(text);
    copy_into(buf, size, text);
    return 0;
}

char* loc_format_v(char* buf, long size, const char* table, const char* key, const char* fmt, va_list args)
{
    using namespace loctab_impl;
    // A null buf selects one shared buffer, whose text lasts until the next such call. A size that
    // is not positive or exceeds the buffer becomes its full 10584 bytes.
    if (!buf) {
        buf = shared_format;
        if (size > FORMAT_BUFFER || size <= 0) size = FORMAT_BUFFER;
    }
    if (!key || size <= 0) return nullptr;
    if (!loc_lookup(table, key, buf, size, default_finder)) return nullptr;
    // Copied out because buf receives the finished message later.
    const std::string pattern = buf;
    // The conversions of fmt, each formatted on its own and kept apart by a
    // separator byte: the pattern never passes through printf, so a "%" in
    // a translated text cannot consume an argument.
    constexpr char SEP = '\x1f';
    std::string conversions;
    int words = 0;
    const std::string f = fmt ? fmt : "";
    for (size_t i = 0; i < f.size();) {
        while (i < f.size() && f[i] == ' ') ++i;
        size_t j = i;
        while (j < f.size() && f[j] != ' ') ++j;
        // Only words that begin with "%" are kept: "%s of %d" becomes two conversions with one
        // separator between them, and "of" is dropped.
        if (j > i && f[i] == '%') {
            if (words++) conversions += SEP;
            conversions.append(f, i, j - i);
        }
        i = j;
    }
    // With no such word the whole of fmt is formatted as a single value, as for "(%d)".
    if (!words) conversions = f;
    va_list copy;
    // The measuring call uses up its argument list, so it gets a copy and the original remains for
    // the real formatting.
    va_copy(copy, args);
    const int need = std::vsnprintf(nullptr, 0, conversions.c_str(), copy);
    va_end(copy);
    if (need < 0) return nullptr;
    std::vector<char> formatted(static_cast<size_t>(need) + 1);
    std::vsnprintf(formatted.data(), formatted.size(), conversions.c_str(), args);
    std::vector<std::string> values;
    const char* p = formatted.data();
    for (const char* q; (q = std::strchr(p, SEP)); p = q + 1) values.emplace_back(p, static_cast<size_t>(q - p));
    // The piece after the last separator; values therefore has at least one entry, which is empty
    // when fmt is null.
    values.emplace_back(p);
    if (keys_only) {
        // The key and its arguments, so that a script sees what was asked for.
        std::string text = key;
        if (words)
            for (const std::string& v : values) text += " " + v;
        copy_into(buf, size, text.data(), text.size());
        return buf;
    }
    if (loc_message_format(pattern.c_str(), values.data(), static_cast<int>(values.size()), buf, size)) return nullptr;
    return buf;
}

char* loc_format(char* buf, long size, const char* table, const char* key, const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    char* r = loc_format_v(buf, size, table, key, fmt, args);
    va_end(args);
    return r;
}

// ---- The interface locale -------------------------------------------------------------------

const char* loc_ui_locale() { return loctab_impl::st.locale.c_str(); }

// Settles the locale if that has not happened yet, unlike loc_ui_locale, which returns an empty
// text until then.
const char* loc_ui_language()
{
    if (!loctab_impl::st.resolved) loctab_impl::resolve();
    return loctab_impl::st.language.c_str();
}

const char* loc_ui_country()
{
    if (!loctab_impl::st.resolved) loctab_impl::resolve();
    return loctab_impl::st.country.c_str();
}

void loc_set_ui_locale(const char* locale)
{
    using namespace loctab_impl;
    // An empty locale makes resolve() choose again from the preference, the hook or the system.
    st.locale = locale ? locale : "";
    resolve();
    // The cache is keyed by table name alone, so tables loaded for the former language would
    // otherwise still answer.
    st.cache.clear();
}

void loc_drop_tables(const char* table)
{
    using namespace loctab_impl;
    // Null or an empty name drops all tables. The next lookup reads a dropped table from its files
    // again; texts already handed out are copies and stay valid.
    if (!table || !*table) st.cache.clear();
    else st.cache.erase(table);
}
