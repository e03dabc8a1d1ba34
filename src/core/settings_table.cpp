/*
 * Builds one constant table that describes the settings of the set command and answers questions
 * about it: which row a typed word means, which row has a given name, and what a setting's current
 * value reads as. Small constexpr builders fill a set_entry from the inside out: row gives the
 * base, a typed builder adds the value pointer and default, and wrappers add storage, conditions,
 * flags or a preference group. Rows hold addresses of the global settings, not their values, so
 * set_value_text reads the live value on each call. The table is built on the first call of
 * set_table and is not changed afterwards. Availability is tested at lookup time against the
 * current version and debug settings, so the same word can lead to different rows as these change.
 */
#include "core/settings_table.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "core/events.h"
#include "core/mem_alloc.h"
#include "core/numparse.h"
#include "core/output.h"
#include "core/prefs.h"
#include "core/settings.h"
#include "core/strutil.h"
#include "core/tokenizer.h"

namespace {

// ---- Keyword tables -----------------------------------------------------------

constexpr set_word DP_WORDS[] = {{"period", 3, 0}, {"comma", 3, 1}, {nullptr, 0, 0}};
// The last number of a row is the code kept in the setting. The row with a null word ends the
// table, and set_word_of relies on it to stop.
constexpr set_word LOGTYPE_WORDS[] = {{"text", 1, 1}, {"ovtx", 1, 2}, {nullptr, 0, 0}};
constexpr set_word EOL_WORDS[] = {{"mac", 0, 0}, {"unix", 0, 1}, {nullptr, 0, 0}};
// set_value_text recognises colour settings by the address of this array, so a colour row must
// point at this table itself; an equal copy would lose the gs1 fallback.
constexpr set_word COLOR_WORDS[] = {{"automatic", 4, 0}, {"asis", 4, 1}, {"gs1", 3, 2},
                                    {"gs2", 3, 3},       {"gs3", 3, 4},  {nullptr, 0, 0}};
constexpr set_word FAVOR_WORDS[] = {{"space", 0, 0}, {"speed", 0, 1}, {nullptr, 0, 0}};
// Codes start at 1 here, so a setting that still holds 0 matches no word and set_value_text shows
// it as an empty text.
constexpr set_word SEARCH_WORDS[] = {{"local", 0, 1}, {"net", 0, 2}, {"all", 0, 3}, {nullptr, 0, 0}};
constexpr set_word RNG_WORDS[] = {{"default", 0, 1}, {"kiss32", 0, 2}, {"mt64", 0, 3}, {nullptr, 0, 0}};
// The order of the words is not the order of the codes: keep is 1 and drop is 0.
constexpr set_word EMPTYCELLS_WORDS[] = {{"keep", 0, 1}, {"drop", 0, 0}, {nullptr, 0, 0}};
constexpr set_word ODBCMGR_WORDS[] = {{"iodbc", 0, 1}, {"unixodbc", 0, 2}, {nullptr, 0, 0}};
constexpr set_word ODBCDRIVER_WORDS[] = {{"ansi", 0, 1}, {"unicode", 0, 2}, {"default", 0, 3}, {nullptr, 0, 0}};
constexpr set_word IMPORTCASE_WORDS[] = {
    {"preserve", 0, 0}, {"lower", 0, 1}, {"upper", 0, 2}, {"cmddefault", 0, 3}, {nullptr, 0, 0}};
// There is no word for code 1. The codes 0, 2 and 3 agree with the thresholds that show_output
// turns back into words, so the two must be changed together.
constexpr set_word OUTPUT_WORDS[] = {{"proc", 1, 0}, {"inform", 1, 2}, {"error", 1, 3}, {nullptr, 0, 0}};
constexpr set_word FVWRAPON_WORDS[] = {{"word", 0, 0}, {"width", 0, 1}, {nullptr, 0, 0}};
constexpr set_word CHARSET_WORDS[] = {{"mac", 0, 0}, {"latin1", 0, 1}, {nullptr, 0, 0}};

// ---- Values that need more than a pointer ----------------------------------------

char* put(char* dst, size_t n, const char* text)
{
    // A size of 0 leaves dst unwritten, not even terminated.
    if (n) str_lcopy(dst, text, n);
    return dst;
}

// Takes 64 bits so that the callers can pass int32_t settings and computed differences alike. A
// number that does not fit is cut off by snprintf, which still terminates the text.
char* putf_int(char* dst, size_t n, int64_t v)
{
    if (n) snprintf(dst, n, "%" PRId64, v);
    return dst;
}

// The sense is inverted: set_more holds 0 for "on" and 1 for "off". A value above 1 is shown as
// the number itself, so 5 reads "5".
char* show_more(char* dst, size_t n)
{
    if (set_more > 1) return putf_int(dst, n, set_more);
    return put(dst, n, set_more == 1 ? "off" : "on");
}

// The limit is kept relative to set_trace_base, so the depth is their difference: a limit of 12
// with a base of 2 shows 10.
char* show_tracedepth(char* dst, size_t n) { return putf_int(dst, n, set_trace_limit - set_trace_base); }

char* show_tracehilite(char* dst, size_t n)
{
    if (!n) return dst;
    // The word option is appended to the stored pattern, so a pattern abc reads "abc, word" when
    // the option is on and plain "abc" when it is off.
    snprintf(dst, n, "%s%s", set_tracehilite, set_tracehilite_word ? ", word" : "");
    return dst;
}

char* show_output(char* dst, size_t n)
{
    // Works on ranges rather than exact codes: 3 and above is error, exactly 2 is inform, and
    // everything below, including 1, is proc.
    return put(dst, n, out_threshold >= 3 ? "error" : out_threshold == 2 ? "inform" : "proc");
}

// Shows one star for each byte of the password, so the text itself never reaches dst though its
// length does.
char* show_password(char* dst, size_t n)
{
    // Must come first: with n at 0 the limit n - 1 below would wrap to a huge size and the memset
    // would run past dst.
    if (!n) return dst;
    size_t len = strlen(set_httpproxypw);
    // Keeps one byte for the terminator. A password of 6 bytes with n at 4 gives three stars and
    // the closing zero.
    if (len > n - 1) len = n - 1;
    memset(dst, '*', len);
    dst[len] = 0;
    return dst;
}

// Asks for the current generator at each call, so the text follows a change of generator.
char* show_rngstate(char* dst, size_t n) { return put(dst, n, set_rng_state_text(set_rng_current())); }

char* show_polltime(char* dst, size_t n) { return putf_int(dst, n, polltime); }
char* show_processors(char* dst, size_t n) { return put(dst, n, "1"); }

// ---- Row builders ----------------------------------------------------------------

constexpr set_entry row(const char* name, uint8_t min, uint8_t group, uint8_t a)
{
    // Value-initialised, so the fields that no later builder sets have a defined start. The null
    // tests on pref_group, words and show, and the |= in with_flags, depend on that.
    set_entry e{};
    e.name = name;
    e.min = min;
    e.group = group;
    e.action = a;
    return e;
}

// Stored under its own name when set with permanently; read back at
// start-up when reload is set.
constexpr set_entry stored_by_option(set_entry e, uint8_t reload = 0)
{
    // Leaves pref_text alone, so a setting that must be stored as a text also needs as_text or its
    // own assignment.
    e.perm = SET_PERM_OPTION;
    e.key = e.name;
    e.reload = reload;
    return e;
}

// Stored on every change (no permanently needed) and read back at start-up,
// under key or its own name; a text is stored as a text.
constexpr set_entry always_stored(set_entry e, const char* key = nullptr)
{
    e.perm = SET_PERM_ALWAYS;
    e.key = key ? key : e.name;
    e.reload = 1;
    // Derived from val, so the value type has to be set before this wrapper is applied. Changing
    // val afterwards does not change pref_text.
    e.pref_text = e.val == SET_VAL_TEXT;
    return e;
}

// A switch (uint8_t) with the given action.
constexpr set_entry sw(const char* name, uint8_t min, uint8_t group, uint8_t a, uint8_t* v, const char* dflt)
{
    // The action decides the storage: SET_A_SWITCH_PERM is stored on request but not reloaded,
    // SET_A_SWITCH_ALWAYS is stored and reloaded. With any other action the row has no storage
    // until the caller wraps it, as the httpproxy row does with always_stored.
    set_entry e = row(name, min, group, a);
    e.val = SET_VAL_SWITCH;
    e.value = v;
    e.cname = name;
    e.dflt = dflt;
    if (a == SET_A_SWITCH_PERM) return stored_by_option(e);
    if (a == SET_A_SWITCH_ALWAYS) return always_stored(e);
    return e;
}

// A switch stored with permanently and read back at start-up.
constexpr set_entry swr(const char* name, uint8_t min, uint8_t group, uint8_t* v, const char* dflt)
{
    // sw has already applied stored_by_option with reload 0; applying it again sets the same perm
    // and key and only turns reload on.
    return stored_by_option(sw(name, min, group, SET_A_SWITCH_PERM, v, dflt), 1);
}

// A keyword with permanently; val says whether the code is an int32_t
// (SET_VAL_CODE) or a uint8_t (SET_VAL_CODE8).
constexpr set_entry keyword(const char* name, uint8_t min, uint8_t group, uint8_t a, uint8_t val, void* v,
                            const set_word* words, const char* expected, const char* dflt, uint8_t reload)
{
    // v is untyped here, so val must match the width of the variable behind it: set_value_text
    // reads four bytes for SET_VAL_CODE and one for SET_VAL_CODE8. Rows go through the kw
    // overloads, which choose the pair from the pointer type.
    set_entry e = row(name, min, group, a);
    e.val = val;
    e.value = v;
    e.words = words;
    e.expected = expected;
    e.cname = name;
    e.dflt = dflt;
    // A keyword row therefore always starts as stored under its own name; a row that must not be
    // stored has to undo this, as rng does.
    return stored_by_option(e, reload);
}

// Overload for int32_t settings. Changing the type of a setting between int32_t and uint8_t
// switches the overload, and with it the tag, without touching the row.
constexpr set_entry kw(const char* name, uint8_t min, uint8_t group, uint8_t a, int32_t* v, const set_word* words,
                       const char* expected, const char* dflt, uint8_t reload)
{
    return keyword(name, min, group, a, SET_VAL_CODE, v, words, expected, dflt, reload);
}

constexpr set_entry kw(const char* name, uint8_t min, uint8_t group, uint8_t a, uint8_t* v, const set_word* words,
                       const char* expected, const char* dflt, uint8_t reload)
{
    return keyword(name, min, group, a, SET_VAL_CODE8, v, words, expected, dflt, reload);
}

// For values that cannot be read straight through a pointer. The show function must accept a size
// of 0 and return dst; value stays unset unless the row adds it.
constexpr set_entry special(const char* name, uint8_t min, uint8_t group, uint8_t a,
                            char* (*show)(char*, size_t), const char* dflt)
{
    set_entry e = row(name, min, group, a);
    e.val = SET_VAL_SPECIAL;
    e.show = show;
    e.cname = name;
    e.dflt = dflt;
    return e;
}

// Both ends of the range are only recorded here; this builder and set_value_text do not check the
// value against them.
constexpr set_entry integer(const char* name, uint8_t min, uint8_t group, uint8_t a, int32_t* v, int32_t lo,
                            int32_t hi, const char* dflt)
{
    set_entry e = row(name, min, group, a);
    e.val = SET_VAL_INT;
    e.value = v;
    e.lo = lo;
    e.hi = hi;
    e.cname = name;
    e.dflt = dflt;
    return e;
}

// An integer with permanently, range lo to hi.
constexpr set_entry intp(const char* name, uint8_t min, uint8_t group, int32_t* v, int32_t lo, int32_t hi,
                         const char* dflt, uint8_t reload)
{
    return stored_by_option(integer(name, min, group, SET_A_INT_PERM, v, lo, hi, dflt), reload);
}

// size is the capacity of the buffer behind v. The rows pass sizeof of an array; if a setting
// became a pointer, sizeof would silently give the size of the pointer instead.
constexpr set_entry text(const char* name, uint8_t min, uint8_t group, uint8_t a, char* v, size_t size,
                         const char* dflt)
{
    set_entry e = row(name, min, group, a);
    e.val = SET_VAL_TEXT;
    e.value = v;
    e.size = size;
    e.cname = name;
    e.dflt = dflt;
    return e;
}

// Takes the address of the pointer, not the text, because the list may be replaced by another
// allocation. set_value_text follows the pointer when it is asked, and a null pointer reads as an
// empty list.
constexpr set_entry list(const char* name, uint8_t min, uint8_t a, char** v)
{
    set_entry e = row(name, min, SET_GROUP_NONE, a);
    e.val = SET_VAL_LIST;
    e.value = v;
    e.cname = name;
    e.dflt = "";
    return e;
}

// Stored as a text, whatever the value reads as.
constexpr set_entry as_text(set_entry e)
{
    e.pref_text = 1;
    return e;
}

// A setting stored with permanently as a text under its own name.
constexpr set_entry textp(const char* name, uint8_t min, uint8_t group, uint8_t a, char* v, size_t size)
{
    // The storage wrappers run before flags is assigned. reload is 1, so these texts come back at
    // start-up, and the default is the empty text.
    set_entry e = as_text(stored_by_option(text(name, min, group, a, v, size, ""), 1));
    e.flags = SET_F_MSG_CMD;
    return e;
}

// The value lives with the interface, not in a variable of this program part: value carries the
// name of the interface preference, which set_value_text hands to set_ui_text or set_ui_switch.
// key stays unset.
constexpr set_entry ui(const char* name, uint8_t min, uint8_t group, uint8_t a, const char* key,
                       const char* dflt)
{
    set_entry e = row(name, min, group, a);
    e.val = SET_VAL_UI;
    // The cast only fits the literal into the untyped pointer. Nothing may write through value for
    // a SET_VAL_UI row, since writing to a string literal is undefined.
    e.value = const_cast<char*>(key);
    // Only the recorded action marks the row as stored on change; the silent ones and the window
    // string are marked SET_PERM_IGNORED.
    e.perm = a == SET_A_UI_RECORDED ? SET_PERM_ALWAYS : SET_PERM_IGNORED;
    e.cname = name;
    e.dflt = dflt;
    return e;
}

constexpr set_entry irr(const char* name, uint8_t min) { return row(name, min, SET_GROUP_IRRELEVANT, SET_A_IRRELEVANT); }

// Attaches the condition that set_available tests. It lets one name have several rows, such as
// prefix, which has one row for versions below 800 and one from 800 on.
constexpr set_entry when(uint8_t cond, set_entry e)
{
    e.cond = cond;
    return e;
}

// Adds to the flags already there, while the rows built in lambdas assign flags outright. Apply it
// outside a builder that assigns, or the added bits are lost.
constexpr set_entry with_flags(uint8_t flags, set_entry e)
{
    e.flags |= flags;
    return e;
}

// The typed builders copy name into cname, so this has to wrap them from outside; applied to a
// bare row before cname is filled it would be overwritten.
constexpr set_entry no_c(set_entry e)
{
    e.cname = nullptr;
    return e;
}

// Without it pref_group stays null and set_pref_group_of falls back to SET_PREF_GROUP.
constexpr set_entry in_group(const char* pref_group, set_entry e)
{
    e.pref_group = pref_group;
    return e;
}


// ---- The table ---------------------------------------------------------------------

using G = set_group;

// The preference key differs from the name: level is stored as cilevel and clevel as credlevel.
// reload is left unset because the levels have their own start-up step, set_load_levels, which
// also has to set a macro.
set_entry make_level(const char* name, uint8_t min, double* v, const char* key)
{
    set_entry e = row(name, min, G::SET_GROUP_OUTPUT, SET_A_LEVEL);
    e.val = SET_VAL_REAL;
    e.value = v;
    e.perm = SET_PERM_OPTION;
    e.key = key;
    e.pref_text = 1;
    e.cname = name;
    e.dflt = "95";
    return e;
}

// A memory setting of the dataset store: query shows it, set only says that
// it cannot be changed here.
set_entry memory_row(const char* name, uint8_t min, const char* dflt)
{
    set_entry e = row(name, min, SET_GROUP_MEMORY, SET_A_IRRELEVANT);
    // The value is not reachable from here, so set_value_text returns an empty text for
    // SET_VAL_STORE and the reader has to get it from the store.
    e.val = SET_VAL_STORE;
    e.cname = name;
    e.dflt = dflt;
    return e;
}

const set_entry* build_table(size_t* count)
{
    // Static because its address goes into the table, which outlives this call. The row for
    // virtual needs a real byte to point at, and through it the switch reads "off".
    static uint8_t set_virtual = 0;  // never changes; virtual memory is gone
    // Order matters, as set_lookup takes the first available row that matches. The seed row for
    // old versions stands before the unconditional one; swapped, the unconditional row would
    // always win. Minimum lengths separate neighbours: "li" is too short for linegap, which needs
    // 5 letters, and reaches linesize, which needs 2. A new row must not catch abbreviations that
    // belong to a later one.
    static const set_entry T[] = {
        // A
        when(SET_COND_BELOW_800, row("ANSI", 1, SET_GROUP_NONE, SET_A_IRRELEVANT_OLD)),
        // a
        intp("adosize", 1, SET_GROUP_EFFICIENCY, &set_adosize, 10, 10000, "1000", 1),
        irr("autotabgraphs", 12),
        // b
        no_c(sw("beep", 1, SET_GROUP_NONE, SET_A_SWITCH, &set_beep, "off")),
        no_c(sw("bmat", 0, SET_GROUP_NONE, SET_A_SWITCH, &set_bmat, "off")),
        sw("buildfvinfo", 0, SET_GROUP_NONE, SET_A_SWITCH_PERM, &set_buildfvinfo, "on"),
        // c
        kw("charset", 0, SET_GROUP_DEBUG, SET_A_CHARSET, &set_charset, CHARSET_WORDS, nullptr, "mac", 0),
        swr("checksum", 8, SET_GROUP_NETWORK, &set_checksum, "off"),
        make_level("clevel", 6, &set_clevel, "credlevel"),
        irr("conren", 6),
        kw("copycolor", 0, SET_GROUP_GRAPHICS, SET_A_COLOR, &set_copycolor, COLOR_WORDS, nullptr, "automatic", 1),
        text("curscm", 0, SET_GROUP_DEBUG, SET_A_CURSCM, set_curscm, sizeof set_curscm, ""),
        irr("copyaspict", 10),
        sw("coeftabresults", 0, SET_GROUP_OUTPUT, SET_A_SWITCH_PERM, &set_coeftabresults, "on"),
        irr("cmdtitle", 7),
        textp("cformat", 7, SET_GROUP_OUTPUT, SET_A_FMT, set_fmt_cformat, sizeof set_fmt_cformat),
        // d
        sw("debug", 0, SET_GROUP_DEBUG, SET_A_SWITCH, &set_debug, "off"),
        when(SET_COND_BELOW_700, row("display", 1, SET_GROUP_NONE, SET_A_DISPLAY_OLD)),
        kw("dp", 0, SET_GROUP_OUTPUT, SET_A_DP, &set_dp_comma, DP_WORDS, "{cmd:period} or {cmd:comma}", "period", 1),
        sw("di_g", 0, SET_GROUP_DEBUG, SET_A_SWITCH, &set_di_g, "off"),
        no_c(sw("dlgcert", 7, SET_GROUP_NONE, SET_A_SWITCH_LOOSE, &set_dlgcert, "off")),
        // e
        with_flags(SET_F_REQUIRED, kw("eolchar", 5, SET_GROUP_OUTPUT, SET_A_KEYWORD_PERM, &set_eol_unix, EOL_WORDS,
                                      "mac or unix", "unix", 1)),
        with_flags(SET_F_REQUIRED | SET_F_MSG_BF, kw("emptycells", 9, SET_GROUP_OTHER, SET_A_KEYWORD_PERM,
                                                       &set_emptycells, EMPTYCELLS_WORDS, "keep or drop", "keep", 1)),
        no_c(sw("excelxlsxlargefile", 18, SET_GROUP_NONE, SET_A_SWITCH, &set_excelxlsxlargefile, "off")),
        // f
        irr("fastscroll", 0),
        [] {
            // Starts as an integer from 0 to 1 to get the range and storage, then becomes a
            // keyword.
            set_entry e = intp("fvwrapon", 8, SET_GROUP_OUTPUT, &set_fvwrapon, 0, 1, "word", 1);
            e.action = SET_A_FVWRAPON;
            // SET_VAL_CODE fits because intp only accepts an int32_t pointer. From here 0 reads
            // "word" and 1 reads "width" instead of the bare numbers.
            e.val = SET_VAL_CODE;
            e.words = FVWRAPON_WORDS;
            e.flags = SET_F_MSG_CMD;
            return e;
        }(),
        [] {
            // Has a lower limit of 1 and no practical upper one. intp gives the general integer
            // action, so the row's own action must be assigned after it.
            set_entry e = intp("fvwrap", 6, SET_GROUP_OUTPUT, &set_fvwrap, 1, INT32_MAX, "1", 1);
            e.action = SET_A_FVWRAP;
            e.flags = SET_F_MSG_CMD;
            return e;
        }(),
        with_flags(SET_F_MSG_CMD,
                   as_text(stored_by_option(sw("fvlabel", 5, SET_GROUP_OUTPUT, SET_A_FVLABEL, &set_fvlabel, "on"), 1))),
        when(SET_COND_DEBUG, no_c(row("flag", 0, SET_GROUP_NONE, SET_A_FLAG))),
        // g
        irr("getsockopt", 0),
        sw("graphics", 1, SET_GROUP_GRAPHICS, SET_A_GRAPHICS, &set_graphics, "on"),
        sw("guixeqcmd", 0, SET_GROUP_DEBUG, SET_A_SWITCH, &set_guixeqcmd, "on"),
        no_c(sw("graphexttext", 12, SET_GROUP_NONE, SET_A_SWITCH, &set_graphexttext, "on")),
        // h
        when(SET_COND_BELOW_900, row("help", 1, SET_GROUP_NONE, SET_A_IRRELEVANT_OLD)),
        irr("helpcolor", 0),
        in_group(SET_PREF_INTERNET,
                 always_stored(sw("httpproxy", 9, SET_GROUP_NETWORK, SET_A_HTTPPROXY, &set_httpproxy, "off"))),
        in_group(SET_PREF_INTERNET, always_stored(text("httpproxyhost", 0, SET_GROUP_NETWORK, SET_A_HTTP_TEXT,
                                                       set_httpproxyhost, sizeof set_httpproxyhost, ""))),
        in_group(SET_PREF_INTERNET, always_stored(integer("httpproxyport", 0, SET_GROUP_NETWORK, SET_A_HTTPPROXYPORT,
                                                          &set_httpproxyport, 1, 32000, "80"))),
        in_group(SET_PREF_INTERNET, always_stored(sw("httpproxyauth", 10, SET_GROUP_NETWORK, SET_A_HTTP_SWITCH,
                                                     &set_httpproxyauth, "off"))),
        in_group(SET_PREF_INTERNET, always_stored(text("httpproxyuser", 0, SET_GROUP_NETWORK, SET_A_HTTP_TEXT,
                                                       set_httpproxyuser, sizeof set_httpproxyuser, ""))),
        in_group(SET_PREF_INTERNET,
                 [] {
                     // Stored scrambled under its own key; never shown.
                     set_entry e = always_stored(text("httpproxypw", 0, SET_GROUP_NETWORK, SET_A_HTTP_TEXT,
                                                      set_httpproxypw, sizeof set_httpproxypw, ""),
                                                 "httpproxy_pw");
                     // Changed only after always_stored has seen SET_VAL_TEXT, so pref_text stays
                     // 1 and the value is still stored as a text. Setting it earlier would turn
                     // that off. With SET_VAL_SPECIAL, set_value_text calls show_password rather
                     // than copying the buffer.
                     e.val = SET_VAL_SPECIAL;
                     e.show = show_password;
                     e.flags = SET_F_SECRET;
                     return e;
                 }()),
        in_group(SET_PREF_INTERNET,
                 always_stored(sw("httpsendport", 0, SET_GROUP_NETWORK, SET_A_HTTP_SWITCH, &set_httpsendport, "off"))),
        // i
        irr("inkey", 0),
        irr("icmap", 5),
        ui("include_bitmap", 14, SET_GROUP_OUTPUT, SET_A_UI_SILENT, "includeBitmapInClipboard", "on"),
        kw("importcase", 0, SET_GROUP_NONE, SET_A_KEYWORD_PERM, &set_importcase, IMPORTCASE_WORDS,
           "{cmd:preserve}, {cmd:lower}, {cmd:upper} or {cmd:cmddefault}", "cmddefault", 1),
        // j
        in_group("java", no_c(always_stored(integer("java_heapinit", 0, SET_GROUP_JAVA, SET_A_JAVA_HEAPINIT,
                                                    &set_java_heapinit, 0, INT32_MAX, "0"),
                                            "java_heapinit_64"))),
        in_group("java", no_c(always_stored(integer("java_heapmax", 0, SET_GROUP_JAVA, SET_A_JAVA_HEAPMAX,
                                                    &set_java_heapmax, 0, INT32_MAX, SET_JAVA_HEAP_DEFAULT_TEXT),
                                            "java_heapmax_64"))),
        in_group("java", no_c(always_stored(text("java_vmpath", 0, SET_GROUP_JAVA, SET_A_JAVA_VMPATH, set_java_vmpath,
                                                 sizeof set_java_vmpath, ""),
                                            "java_vmpath_64"))),
        when(SET_COND_DEBUG, sw("java_debugger", 0, SET_GROUP_NONE, SET_A_SWITCH, &set_java_debugger, "off")),
        when(SET_COND_DEBUG, sw("java_jconsole", 0, SET_GROUP_NONE, SET_A_SWITCH, &set_java_jconsole, "off")),
        // l
        make_level("level", 1, &set_level, "cilevel"),
        [] {
            // perm is set by hand instead of through always_stored, so key and reload stay unset
            // and this row does not ask for the table-driven reload.
            set_entry e = integer("linegap", 5, SET_GROUP_INTERFACE, SET_A_LINEGAP, &set_linegap, 0, 10, "1");
            e.perm = SET_PERM_ALWAYS;
            return e;
        }(),
        integer("linesize", 2, SET_GROUP_OUTPUT, SET_A_LINESIZE, &set_linesize, 40, 255, "79"),
        [] {
            set_entry e = text("locale_ui", 9, SET_GROUP_UNICODE, SET_A_LOCALE_UI, set_locale_ui,
                               sizeof set_locale_ui, "");
            // Sets perm, group and key without reload: the start-up code gets this locale through
            // set_pref_locale_ui.
            e.perm = SET_PERM_ALWAYS;
            e.pref_group = "localization";
            e.key = "locale_ui";
            e.pref_text = 1;
            return e;
        }(),
        [] {
            set_entry e = text("locale_functions", 8, SET_GROUP_UNICODE, SET_A_LOCALE_FUNCTIONS,
                               set_locale_functions, sizeof set_locale_functions, "");
            // Unlike locale_ui, this one is stored only with permanently. reload is unset here
            // too, since set_load_locale is the step that applies it, after the reloaded values.
            e.perm = SET_PERM_OPTION;
            e.pref_group = "icu";
            e.key = "locale_functions";
            e.pref_text = 1;
            return e;
        }(),
        when(SET_COND_BELOW_700, row("log", 2, SET_GROUP_NONE, SET_A_DISPLAY_OLD)),
        sw("loghelp", 0, SET_GROUP_DEBUG, SET_A_SWITCH, &set_loghelp, "off"),
        kw("logtype", 4, SET_GROUP_OUTPUT, SET_A_LOGTYPE, &set_logtype, LOGTYPE_WORDS, nullptr, "ovtx", 1),
        textp("lstretch", 8, SET_GROUP_OUTPUT, SET_A_SHOW, set_show_lstretch, sizeof set_show_lstretch),
        ui("locwindowstr", 0, SET_GROUP_DEBUG, SET_A_LOCWINDOWSTR, "localizedWindowString", ""),
        // m
        [] {
            // The one memory row whose value can be read here: it replaces SET_VAL_STORE with a
            // plain int32_t, while the action stays that of the other memory rows.
            set_entry e = memory_row("matsize", 3, "100");
            e.val = SET_VAL_INT;
            e.value = &matsize;
            return e;
        }(),
        [] {
            // Stored with permanently but with reload 0, so the stored number is not put back by
            // the table-driven reload. The action replaces the general one that intp assigned.
            set_entry e = intp("maxdb", 5, SET_GROUP_INTERFACE, &set_maxdb, 5, 500, "50", 0);
            e.action = SET_A_MAXDB;
            return e;
        }(),
        intp("maxiter", 7, SET_GROUP_OTHER, &set_maxiter, 0, 16000, "16000", 1),
        irr("maxobs", 4),
        memory_row("memory", 3, ""),
        [] {
            // Keeps SET_VAL_STORE, so set_value_text still gives an empty text; only the action
            // differs from memory_row.
            set_entry e = memory_row("maxvar", 6, "120");
            e.action = SET_A_MAXVAR;
            return e;
        }(),
        stored_by_option(special("more", 2, SET_GROUP_OUTPUT, SET_A_MORE, show_more, "on"), 1),
        irr("macgphengine", 6),
        [] {
            set_entry e = swr("mapsymbols", 0, SET_GROUP_GRAPHICS, &set_mapsymbols, "off");
            e.cname = "mapsymbols";
            return e;
        }(),
        memory_row("min_memory", 0, "0"),
        memory_row("max_memory", 0, "."),
        sw("marginscmd", 0, SET_GROUP_NONE, SET_A_SWITCH_PERM, &set_marginscmd, "off"),
        list("marginsatvars", 0, SET_A_MARGINS, &set_margins_atvars),
        list("marginsdxvars", 0, SET_A_MARGINS, &set_margins_dxvars),
        list("marginsmvars", 0, SET_A_MARGINS, &set_margins_mvars),
        list("marginsrevars", 0, SET_A_MARGINS, &set_margins_revars),
        // n
        sw("netdebug", 8, SET_GROUP_DEBUG, SET_A_SWITCH_PERM, &set_netdebug, "off"),
        memory_row("niceness", 0, "5"),
        ui("notifyuser", 10, SET_GROUP_OUTPUT, SET_A_UI_SILENT, "notifyuser", "on"),
        // o
        no_c(row("obs", 2, SET_GROUP_NONE, SET_A_OBS)),
        kw("odbcmgr", 0, SET_GROUP_OTHER, SET_A_KEYWORD_PERM, &set_odbcmgr, ODBCMGR_WORDS,
           "{cmd:iodbc} or {cmd:unixodbc}", "iodbc", 1),
        kw("odbcdriver", 0, SET_GROUP_OTHER, SET_A_KEYWORD_PERM, &set_odbcdriver, ODBCDRIVER_WORDS,
           "{cmd:unicode}, {cmd:ansi}, or {cmd:default}", "unicode", 1),
        [] {
            // words serves the reading of the typed keyword only. For SET_VAL_SPECIAL,
            // set_value_text ignores it and show_output makes the text from the threshold.
            set_entry e = special("output", 2, SET_GROUP_NONE, SET_A_OUTPUT, show_output, "proc");
            e.words = OUTPUT_WORDS;
            e.cname = nullptr;
            return e;
        }(),
        // p
        integer("pagesize", 2, SET_GROUP_OUTPUT, SET_A_PAGESIZE, &set_pagesize, 0, 32000, "23"),
        irr("postunlinktimeout", 0),
        special("processors", 9, SET_GROUP_OTHER, SET_A_PROCESSORS, show_processors, "1"),
        no_c(row("procs_use", 9, SET_GROUP_NONE, SET_A_PROCESSORS)),
        when(SET_COND_BELOW_800, no_c(sw("plot", 0, SET_GROUP_NONE, SET_A_SWITCH, &set_plot, "on"))),
        integer("pollrate", 8, SET_GROUP_DEBUG, SET_A_POLLRATE, &poll_every_fast, 1, INT32_MAX, "100"),
        special("polltime", 8, SET_GROUP_DEBUG, SET_A_POLLRATE, show_polltime, "10"),
        irr("piccomments", 6),
        ui("playsnd", 7, SET_GROUP_OUTPUT, SET_A_UI_SILENT, "playsnd", "off"),
        when(SET_COND_BELOW_800, [] {
            // The older prefix is a fixed text buffer, while the row from 800 on points at a list.
            // Their conditions exclude each other, so only one is available at a time, and the
            // older one accepts a single letter.
            set_entry e = text("prefix", 1, SET_GROUP_NONE, SET_A_OLD_PREFIX, set_old_prefix,
                               sizeof set_old_prefix, "");
            e.cname = nullptr;
            return e;
        }()),
        when(SET_COND_FROM_800, list("prefix", 6, SET_A_PREFIX, &set_prefix_list)),
        kw("printcolor", 0, SET_GROUP_GRAPHICS, SET_A_COLOR, &set_printcolor, COLOR_WORDS, nullptr, "automatic", 1),
        sw("profiling", 9, SET_GROUP_DEBUG, SET_A_PROFILING, &set_profiling, "off"),
        textp("pformat", 7, SET_GROUP_OUTPUT, SET_A_FMT, set_fmt_pformat, sizeof set_fmt_pformat),
        // r
        when(SET_COND_DEBUG, no_c(sw("regress", 7, SET_GROUP_NONE, SET_A_SWITCH, &set_regress, "off"))),
        swr("rmsg", 1, SET_GROUP_OUTPUT, &set_rmsg, "off"),
        no_c(sw("rssmat", 0, SET_GROUP_NONE, SET_A_SWITCH, &set_rssmat, "off")),
        [] {
            // Keeps the range, storage and reload from intp and replaces only the action, which
            // has to happen after the call.
            set_entry e = intp("reventries", 7, SET_GROUP_INTERFACE, &set_reventries, 5, 32000, "5000", 1);
            e.action = SET_A_REVENTRIES;
            return e;
        }(),
        irr("revwindow", 6),
        ui("revkeyboard", 6, SET_GROUP_INTERFACE, SET_A_UI_RECORDED, "revkeyboard", "off"),
        special("rngstate", 0, SET_GROUP_OTHER, SET_A_RNGSTATE, show_rngstate, ""),
        no_c(row("rngstate_kiss32", 0, SET_GROUP_NONE, SET_A_RNGSTATE)),
        no_c(row("rngstate_mt64", 0, SET_GROUP_NONE, SET_A_RNGSTATE)),
        [] {
            set_entry e = kw("rng", 0, SET_GROUP_OTHER, SET_A_RNG, &set_rng, RNG_WORDS,
                             "{cmd:default}, {cmd:mt64}, or {cmd:kiss32}", "default", 0);
            // kw has already marked the row as stored under its name. Both perm and key are
            // cleared so that the choice of generator is not kept between sessions.
            e.perm = SET_PERM_NO;
            e.key = nullptr;
            return e;
        }(),
        // s
        as_text(stored_by_option(
            text("scheme", 0, SET_GROUP_GRAPHICS, SET_A_SCHEME, set_scheme, sizeof set_scheme, "s2color"), 1)),
        integer("scrollbufsize", 13, SET_GROUP_INTERFACE, SET_A_SCROLLBUFSIZE, &set_scrollbufsize, 10000, 2048000,
                "200000"),
        ui("smoothfonts", 7, SET_GROUP_INTERFACE, SET_A_UI_SILENT, "antialias", "on"),
        irr("smoothsize", 7),
        kw("searchdefault", 7, SET_GROUP_OTHER, SET_A_KEYWORD_PERM, &set_searchdefault, SEARCH_WORDS,
           "{cmd:local}, {cmd:net}, or {cmd:all}", "all", 1),
        no_c(row("seed0", 5, SET_GROUP_NONE, SET_A_OLD_SEED)),
        when(SET_COND_OLD_SEED, no_c(row("seed", 2, SET_GROUP_NONE, SET_A_OLD_SEED))),
        special("seed", 2, SET_GROUP_NONE, SET_A_SEED, show_rngstate, ""),
        no_c(row("seed_kiss32", 0, SET_GROUP_NONE, SET_A_SEED)),
        no_c(row("seed_mt64", 0, SET_GROUP_NONE, SET_A_SEED)),
        memory_row("segmentsize", 0, "32m"),
        no_c(row("sortseed", 0, SET_GROUP_NONE, SET_A_SORTSEED)),
        irr("slash", 5),
        irr("smalldlg", 8),
        textp("sformat", 7, SET_GROUP_OUTPUT, SET_A_FMT, set_fmt_sformat, sizeof set_fmt_sformat),
        textp("showbaselevels", 8, SET_GROUP_OUTPUT, SET_A_SHOW, set_show_baselevels, sizeof set_show_baselevels),
        textp("showemptycells", 9, SET_GROUP_OUTPUT, SET_A_SHOW, set_show_emptycells, sizeof set_show_emptycells),
        textp("showomitted", 8, SET_GROUP_OUTPUT, SET_A_SHOW, set_show_omitted, sizeof set_show_omitted),
        // t
        irr("term", 0),
        integer("textsize", 2, SET_GROUP_GRAPHICS, SET_A_TEXTSIZE, &set_textsize, 1, 400, "100"),
        intp("timeout1", 0, SET_GROUP_NETWORK, &set_timeout1, 1, 32000, "30", 1),
        intp("timeout2", 0, SET_GROUP_NETWORK, &set_timeout2, 1, 32000, "180", 1),
        when(SET_COND_DEBUG, no_c(row("tol", 0, SET_GROUP_NONE, SET_A_TOL))),
        sw("trace", 2, SET_GROUP_TRACE, SET_A_TRACE, &set_trace, "off"),
        sw("tracecode", 0, SET_GROUP_DEBUG, SET_A_SWITCH, &set_tracecode, "on"),
        sw("tracetime", 0, SET_GROUP_DEBUG, SET_A_SWITCH, &set_tracetime, "off"),
        special("tracedepth", 6, SET_GROUP_TRACE, SET_A_TRACEDEPTH, show_tracedepth, "32000"),
        [] {
            set_entry e = special("tracehilite", 6, SET_GROUP_TRACE, SET_A_TRACEHILITE, show_tracehilite, "");
            // Showing goes through show_tracehilite and does not use these two fields; they give
            // other users of the row the pattern buffer and its capacity.
            e.value = set_tracehilite;
            e.size = sizeof set_tracehilite;
            return e;
        }(),
        swr("traceindent", 6, SET_GROUP_TRACE, &set_traceindent, "on"),
        swr("traceexpand", 6, SET_GROUP_TRACE, &set_traceexpand, "on"),
        swr("tracenumber", 6, SET_GROUP_TRACE, &set_tracenumber, "off"),
        swr("tracesep", 6, SET_GROUP_TRACE, &set_tracesep, "on"),
        stored_by_option(special("type", 2, SET_GROUP_OTHER, SET_A_TYPE, set_type_name, "float"), 1),
        intp("trelmcache", 5, SET_GROUP_TRELM, &set_trelmcache, 10, 5000, "2000", 1),
        sw("trelmlnum", 0, SET_GROUP_TRELM, SET_A_SWITCH_PERM, &set_trelmlnum, "off"),
        sw("trelmdebug", 0, SET_GROUP_DEBUG, SET_A_SWITCH_PERM, &set_trelmdebug, "off"),
        swr("trelmstrict", 0, SET_GROUP_TRELM, &set_trelmstrict, "off"),
        swr("trelmmofirst", 0, SET_GROUP_TRELM, &set_trelmmofirst, "off"),
        sw("trelmoptimize", 0, SET_GROUP_TRELM, SET_A_SWITCH_PERM, &set_trelmoptimize, "on"),
        kw("trelmfavor", 5, SET_GROUP_TRELM, SET_A_KEYWORD_PERM, &set_trelmfavor, FAVOR_WORDS,
           "{cmd:space} or {cmd:speed}", "space", 1),
        text("trelmlibs", 0, SET_GROUP_TRELM, SET_A_TRELMLIBS, set_trelmlibs, sizeof set_trelmlibs, ""),
        // u
        irr("unlinktimeout", 0),
        when(SET_COND_DEBUG, sw("update_oride", 0, SET_GROUP_NONE, SET_A_SWITCH, &set_update_oride, "off")),
        sw("update_query", 0, SET_GROUP_UPDATE, SET_A_SWITCH_ALWAYS, &set_update_query, "on"),
        always_stored(
            integer("update_interval", 0, SET_GROUP_UPDATE, SET_A_INT_ALWAYS, &set_update_interval, 0, 100, "7")),
        sw("update_prompt", 0, SET_GROUP_UPDATE, SET_A_SWITCH_ALWAYS, &set_update_prompt, "on"),
        irr("use_qd_text", 11),
        irr("use_atsui_graph", 15),
        [] {
            // swr always assigns SET_A_SWITCH_PERM, so the special action has to replace it
            // afterwards. Storage and reload stay as swr set them.
            set_entry e = swr("usecharalignment", 16, SET_GROUP_NONE, &set_usecharalignment, "on");
            e.action = SET_A_USECHARALIGNMENT;
            return e;
        }(),
        // v
        swr("varabbrev", 0, SET_GROUP_OTHER, &set_varabbrev, "on"),
        irr("varlabelpos", 6),
        irr("varwindow", 6),
        ui("varkeyboard", 6, SET_GROUP_INTERFACE, SET_A_UI_RECORDED, "varkeyboard", "on"),
        when(SET_COND_BELOW_800, row("video", 1, SET_GROUP_NONE, SET_A_IRRELEVANT_OLD)),
        no_c(sw("virtual", 3, SET_GROUP_NONE, SET_A_VIRTUAL, &set_virtual, "off")),
        // x
        irr("xptheme", 0),
    };
    *count = sizeof T / sizeof T[0];
    // T is static, so the pointer, and pointers to single rows, stay valid for the rest of the
    // program.
    return T;
}

}  // namespace

const set_entry* set_table(size_t* count)
{
    // n is filled through the pointer while t is being initialised, which happens once, on the
    // first call. Later calls skip build_table and find both ready. count may be null when only
    // the table is wanted.
    static size_t n = 0;
    static const set_entry* t = build_table(&n);
    if (count) *count = n;
    return t;
}

// Reads the version and debug settings afresh each time, so an answer should not be kept across a
// version or debug change. Rows without a condition fall to the default and are always available.
bool set_available(const set_entry& e)
{
    switch (e.cond) {
    case SET_COND_BELOW_700: return set_version < 700;
    case SET_COND_BELOW_800: return set_version < 800;
    case SET_COND_BELOW_900: return set_version < 900;
    case SET_COND_FROM_800: return set_version >= 800;
    case SET_COND_DEBUG: return set_debug != 0;
    // Either test is enough: with set_version at 800 and set_userversion at 319 the old seed rows
    // are available.
    case SET_COND_OLD_SEED: return set_version < 320 || set_userversion <= 319;
    default: return true;
    }
}

// Finds the row for a word as typed, which may be shortened. Returns null for a null or empty word
// and when no available row matches; the caller can't tell an unknown setting from one that is
// unavailable at present.
const set_entry* set_lookup(const char* word)
{
    if (!word || !*word) return nullptr;
    size_t n = 0;
    const set_entry* t = set_table(&n);
    for (size_t i = 0; i < n; ++i) {
        const set_entry& e = t[i];
        // The first letter is compared exactly, so "ansi" does not reach the ANSI row. The
        // comparison comes first to spare most rows the condition and the abbreviation match.
        if (e.name[0] != word[0] || !set_available(e)) continue;
        // A minimum of 0 means the whole name is needed: scheme has 0, so its minimum becomes 6.
        const int min = e.min ? e.min : static_cast<int>(strlen(e.name));
        if (tok_abbrev_match(word, e.name, min)) return &e;
    }
    return nullptr;
}

// Takes the full name only and, unlike set_lookup, also returns a row that is not available now,
// so a caller that cares must ask set_available itself. An available row is preferred: "prefix"
// gives the list row at version 800 and the text row at 700. Returns null only for a name with no
// row; name must not be null.
const set_entry* set_find(const char* name)
{
    size_t n = 0;
    const set_entry* t = set_table(&n);
    const set_entry* first = nullptr;
    for (size_t i = 0; i < n; ++i) {
        if (strcmp(t[i].name, name) != 0) continue;
        if (set_available(t[i])) return &t[i];
        // Remembers the first row of that name as the fallback, in case none of its rows is
        // available.
        if (!first) first = &t[i];
    }
    return first;
}

const char* set_pref_group_of(const set_entry& e) { return e.pref_group ? e.pref_group : SET_PREF_GROUP; }

// Returns null both for a missing word table and for a code without a word, and leaves the choice
// of a substitute to the caller.
const char* set_word_of(const set_word* words, int32_t code)
{
    if (!words) return nullptr;
    for (const set_word* w = words; w->word; ++w)
        if (w->code == code) return w->word;
    return nullptr;
}

// Writes the current value as text, cut to n bytes with the terminator. The cast of value in each
// case trusts val, so a row whose val does not match its variable would read the wrong memory.
char* set_value_text(const set_entry& e, char* dst, size_t n)
{
    if (!n) return dst;
    // Gives an empty text in advance for the cases below that return dst without writing to it.
    dst[0] = 0;
    switch (e.val) {
    case SET_VAL_SWITCH: return put(dst, n, *static_cast<const uint8_t*>(e.value) ? "on" : "off");
    case SET_VAL_INT: return putf_int(dst, n, *static_cast<const int32_t*>(e.value));
    case SET_VAL_CODE:
    case SET_VAL_CODE8: {
        // Reads the variable at its true width and widens it, so both kinds of code go through the
        // same word search.
        const int32_t code = e.val == SET_VAL_CODE ? *static_cast<const int32_t*>(e.value)
                                                   : *static_cast<const uint8_t*>(e.value);
        const char* w = set_word_of(e.words, code);
        // Colour modes outside their range read as gs1.
        if (!w && e.words == COLOR_WORDS) w = "gs1";
        return put(dst, n, w ? w : "");
    }
    case SET_VAL_REAL: {
        // Only a work area for the formatted level: put copies the text into dst before the buffer
        // goes out of scope.
        char level[130];
        return put(dst, n, syn_level_text(level, *static_cast<const double*>(e.value)));
    }
    case SET_VAL_TEXT: return put(dst, n, static_cast<const char*>(e.value));
    case SET_VAL_LIST: {
        const char* text = *static_cast<char* const*>(e.value);
        return put(dst, n, text ? text : "");
    }
    case SET_VAL_UI:
        // This key is the one interface preference read as a text. The others are taken as
        // switches, so another text preference would need its own test here or it would show as on
        // or off.
        if (strcmp(static_cast<const char*>(e.value), "localizedWindowString") == 0)
            return set_ui_text(static_cast<const char*>(e.value), dst, static_cast<int>(n));
        return put(dst, n, set_ui_switch(static_cast<const char*>(e.value)) ? "on" : "off");
    // A special row without a show function gives the empty text set at the start.
    case SET_VAL_SPECIAL: return e.show ? e.show(dst, n) : dst;
    // Also reached by SET_VAL_STORE rows such as memory and niceness, so an empty result there
    // means the value is kept elsewhere, not that it is blank.
    default: return dst;
    }
}
