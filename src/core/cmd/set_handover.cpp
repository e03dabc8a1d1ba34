// The settings of the set command that belong to other subsystems: the
// graph scheme and colours, the random-number generators, the locales,
// Java, the HTTP proxy, Trelm's libraries, the margins lists and the
// command prefixes. Their values are kept in the settings until those
// subsystems take them over.
#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/cmd/set_cmd.h"
#include "core/cmd/set_parts.h"
#include "core/errors.h"
#include "core/numparse.h"
#include "core/output.h"
#include "core/prefs.h"
#include "core/settings.h"
#include "core/strutil.h"
#include "core/tokenizer.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/syntax/names.h"
#include "interp/sys/searchpath.h"
#include "interp/rng/sortseed.h"
#include "numeric/rng.h"
#include "unicode/function_locale.h"
#include "unicode/loc_tables.h"

using namespace set_parts;

namespace {

// The language part of a locale: up to its first "_", "-", "." or "@".
size_t language_length(const char* locale) { return strcspn(locale, "_-.@"); }

// Appends name to a blank-separated list on the heap.
int32_t list_append(char** list, const char* name)
{
    // A null list and an empty one both count as length 0, so the first name goes in without a
    // leading blank. For the list "a b" and the name "cd", old is 3 and add is 3 (blank plus two
    // letters), so 7 bytes are allocated with the terminator and "cd" is written at offset 4.
    const size_t old = *list ? strlen(*list) : 0;
    const size_t add = strlen(name) + (old ? 1 : 0);
    if (old + add > static_cast<size_t>(SET_LIST_MAX)) return err_rc(1000);
    // The result goes into a separate pointer because a failed realloc leaves the old block
    // allocated; *list still owns it and keeps its names when 950 is returned.
    char* grown = static_cast<char*>(realloc(*list, old + add + 1));
    if (!grown) return err_rc(950);
    if (old) grown[old] = ' ';
    // The count of strlen(name) + 1 copies the terminator too, which ends the grown list.
    memcpy(grown + old + (old ? 1 : 0), name, strlen(name) + 1);
    *list = grown;
    return 0;
}

// The text of the rest of the line without blanks at either end.
std::string rest_trimmed(tok_cursor* cur)
{
    // The text is copied before skip_line moves the cursor to the end of the line.
    std::string text = tok_skip_blanks(cur);
    skip_line(cur);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

}  // namespace

// Each check runs before set_scheme is touched, so a bad name, a missing file or a refused option
// leaves the scheme in force as it was. The name is held as a std::string because set_parse_perm
// reads on from the same cursor before the name is used for the last time.
int32_t set_h_scheme(cmd_ctx& ctx, const set_entry& e)
{
    tok_cursor* cur = &ctx.cur;
    const std::string name = next_std(cur);
    if (name.empty()) return err_rc(198);
    int32_t rc = syn_check_name(name.c_str(), 1);
    if (rc) return rc;
    // Room is kept for the terminator; a longer name is refused here instead of being cut by the
    // copy below.
    if (name.size() > static_cast<size_t>(SET_SCHEME_SIZE - 1)) return err_rc(198);
    // A scheme is a file along the ado-path, scheme-NAME.scheme or else
    // NAME.scheme; without one the scheme in force stays.
    char found[PATH_MAX_ORVEL];
    const std::string file = "scheme-" + name;
    // The second search runs when the first finds nothing, so scheme-NAME.scheme wins where both
    // files exist. The path written to found is not used further; the setting keeps the name, not
    // the location.
    if (!path_find_ado(file.c_str(), "scheme", 1, found) && !path_find_ado(name.c_str(), "scheme", 1, found)) {
        out_level_scope lv(OUT_ERROR);
        out_text(("scheme " + name + " not found\n").c_str());
        return 111;
    }
    uint8_t perm;
    if ((rc = set_parse_perm(ctx, &perm))) return rc;
    str_lcopy(set_scheme, name.c_str(), sizeof set_scheme);
    if (perm) record_text(e, set_scheme);
    return 0;
}

// The word is translated to its code through the row's keyword table, and finish_keyword then
// reads the permanently option and stores the code. An unknown word gets its own two-line message
// here, so the options are not looked at in that case.
int32_t set_h_color(cmd_ctx& ctx, const set_entry& e)
{
    tok_cursor* cur = &ctx.cur;
    const char* t = next_std(cur);
    if (!*t) return err_rc(198);
    int32_t code;
    if (!match_word(e.words, t, &code)) {
        out_level_scope lv(OUT_ERROR);
        out_textf("invalid %s value\n", e.name);
        out_textf("    %s may be -automatic-, -asis-, -gs1-, -gs2-, or -gs3-\n", e.name);
        return 198;
    }
    return finish_keyword(ctx, e, code);
}

// The code is stored after set_parse_rest has accepted the remainder with options disallowed, so
// trailing text leaves set_rng unchanged. Nothing is written to the preference store.
int32_t set_h_rng(cmd_ctx& ctx, const set_entry& e)
{
    tok_cursor* cur = &ctx.cur;
    const char* t = next_std(cur);
    int32_t code;
    if (!match_word(e.words, t, &code)) return err_found_where(t, 1, e.expected, 0);
    int32_t rc = set_parse_rest(ctx, 0);
    if (rc) return rc;
    set_rng = code;
    return 0;
}

namespace {

// Whether a seed or state setting reaches MT64 (else KISS32): the _kiss32
// and _mt64 forms their own generator, the plain forms the one in effect.
bool to_mt64(const set_entry& e)
{
    // The name decides first: rngstate_kiss32 goes to KISS32 even while the current generator is
    // 3. The plain names seed and rngstate contain neither suffix and fall through to the current
    // generator.
    if (strstr(e.name, "_mt64")) return true;
    if (strstr(e.name, "_kiss32")) return false;
    return set_rng_current() == 3;
}

// The one operand of a seed or state setting: 0 and *out, or the message
// for a missing, overlong or followed token.
// A KISS32 operand is shorter than 256 bytes; an MT64 state text is 5011.
int32_t read_rng_operand(tok_cursor* cur, const char* expected, bool mt64, std::string* out)
{
    const char* t = next_value(cur);
    if (!*t) return err_found_where(nullptr, 1, expected, 0);
    // The limit depends on the target generator, which is why to_mt64 must be settled before the
    // operand is read. A text of exactly RNG_MT64_STATE_LEN bytes passes for MT64, and one of 255
    // bytes passes for KISS32.
    if (strlen(t) >= (mt64 ? static_cast<size_t>(RNG_MT64_STATE_LEN) + 1 : 256u))
        return err_found_where(t, 1, expected, 0);
    *out = t;
    // The operand has already been copied to *out, so this further read on the same cursor cannot
    // affect it. A second token is reported by its own text, and the caller then installs nothing.
    const char* more = next_value(cur);
    if (*more) return err_found_where(more, 1, nullptr, 0);
    return 0;
}

// Reports a state text its generator refused and returns 198. The user's text goes through
// out_text while the paragraph directives go through out_ovtx, and rng_state_abbrev prepares the
// text for display, since an MT64 state can run to thousands of characters.
int32_t invalid_state(const std::string& text, bool mt64)
{
    out_level_scope lv(OUT_ERROR);
    out_ovtx("{p}\n");
    out_text("'");
    out_text(rng_state_abbrev(text.c_str()).c_str());
    out_text("'");
    out_ovtx("{break}");
    out_text(mt64 ? "is an invalid mt64 state\n" : "is an invalid kiss32 state\n");
    out_ovtx("{p_end}\n");
    return 198;
}

// The generator's own setter judges the text; any nonzero result becomes the error message, with
// the wording for the generator that was tried.
int32_t install_state(const std::string& text, bool mt64)
{
    const int bad = mt64 ? rng_mt64_set_state(text.c_str()) : rng_kiss32_set_state(text.c_str());
    return bad ? invalid_state(text, mt64) : 0;
}

}  // namespace

// rngstate, rngstate_kiss32, rngstate_mt64: a state text to install.
int32_t set_h_rngstate(cmd_ctx& ctx, const set_entry& e)
{
    const bool mt64 = to_mt64(e);
    std::string text;
    int32_t rc = read_rng_operand(&ctx.cur, mt64 ? "mt64 state" : "kiss32 state", mt64, &text);
    if (rc) return rc;
    return install_state(text, mt64);
}

// seed, seed_kiss32, seed_mt64: a whole number below 2^31 in absolute
// value, or a state text beginning with X.
int32_t set_h_seed(cmd_ctx& ctx, const set_entry& e)
{
    const bool mt64 = to_mt64(e);
    std::string text;
    int32_t rc = read_rng_operand(&ctx.cur, "integer < 2^31", mt64, &text);
    if (rc) return rc;
    // Reading text[0] needs no length test, as read_rng_operand has refused an empty operand. Both
    // kinds of operand share one length limit, so an MT64 state text also fits through the seed
    // command.
    if (text[0] == 'X') return install_state(text, mt64);
    int32_t v;
    // INT32_MIN parses as an int32_t, but its absolute value is exactly 2^31, one past the
    // permitted range, so it is refused separately. A value such as -5 is accepted and passed on
    // with its sign.
    if (!is_int_text(text.c_str(), &v) || v == INT32_MIN) return err_found_where(text.c_str(), 1, "integer < 2^31", 0);
    if (mt64) rng_mt64_seed(v);
    else rng_kiss32_seed(v);
    return 0;
}

// Turns any integer into a positive odd seed. Zero becomes 1001, a negative value loses its sign,
// and the final OR sets the lowest bit: -6 becomes 6 and then 7, while 0 gives 1001, which is odd
// already.
int32_t set_h_old_seed(cmd_ctx& ctx, const set_entry&)
{
    int32_t v;
    // The flags are 1 + 2 + 8: nothing may follow the number, and negatives and zero are allowed.
    // With out16 null the 16-bit limit does not apply.
    int32_t rc = set_parse_int_flags(ctx, &v, nullptr, 11);
    if (rc) return rc;
    if (v == 0) v = 1001;
    else if (v < 0) v = v == INT32_MIN ? INT32_MAX : -v;
    set_old_seed = v | 1;
    return 0;
}

// The seed is copied before next_std looks for a second token. A missing seed, one of 256 bytes or
// more, or any following token gives 198; otherwise the text is passed on uninterpreted and
// sortseed_set's code is the result.
int32_t set_h_sortseed(cmd_ctx& ctx, const set_entry&)
{
    tok_cursor* cur = &ctx.cur;
    const std::string seed = next_value(cur);
    if (seed.empty() || seed.size() >= 256 || *next_std(cur)) return err_rc(198);
    return sortseed_set(seed.c_str());
}

namespace {
// The locale value of locale_ui and locale_functions: one token, its
// leading quote skipped; a comma means empty. 198 past 199 characters.
int32_t read_locale(tok_cursor* cur, std::string* out)
{
    const char* t = next_value(cur);
    // The comma is put back so that the option parser, which runs next in both callers, still
    // finds the start of the options. The value is then empty, and an empty value fails
    // language_ok in the callers.
    if (strcmp(t, ",") == 0) {
        tok_unget(cur);
        t = "";
    }
    // A leading quote arrives as part of the token and is dropped before the length is measured.
    if (*t == '"') ++t;
    if (strlen(t) > static_cast<size_t>(SET_LOCALE_SIZE - 1)) return err_rc(198);
    *out = t;
    return 0;
}

int32_t invalid_locale(const std::string& locale)
{
    out_level_scope lv(OUT_ERROR);
    out_ovtx("invalid locale {bf:");
    out_text_keepclass(locale.c_str());
    out_ovtx("}\n");
    return 198;
}

// Checks the length of the language part, not whether the language exists. "en_US" has a part of
// length 2 and passes; "_US" and an empty text have length 0 and fail.
bool language_ok(const std::string& locale)
{
    const size_t n = language_length(locale.c_str());
    return n >= 1 && n <= 79;
}
}  // namespace

int32_t set_h_locale_ui(cmd_ctx& ctx, const set_entry& e)
{
    tok_cursor* cur = &ctx.cur;
    std::string value;
    int32_t rc = read_locale(cur, &value);
    if (rc) return rc;
    // The word default is noted before it is replaced by the actual locale, because the preference
    // store gets a different value for it below. The comparison is case-sensitive here, unlike in
    // set_h_locale_functions, which lowers the letters first.
    const bool is_default = value == "default";
    if (is_default) value = set_locale_default();
    if ((rc = set_parse_rest(ctx, 1))) return rc;
    const int perm = opt_onoff(ctx, "permanently", 4, 1) == 1;
    if ((rc = opts_leftover(ctx))) return rc;
    // The check comes after the options, so an option error is reported ahead of a bad locale. It
    // also covers the locale that default was replaced by.
    if (!language_ok(value)) return invalid_locale(value);
    str_lcopy(set_locale_ui, value.c_str(), sizeof set_locale_ui);
    loc_set_ui_locale(set_locale_ui);
    if (perm) {
        // For default an empty text is stored instead of the locale it resolved to, so the store
        // does not pin the locale found in this session.
        set_pref_put_str(set_pref_group_of(e), key_of(e), is_default ? "" : value.c_str());
        out_level_scope lv(OUT_TEXT);
        out_ovtxf("({cmd:%s} preference recorded; restart required to take effect)\n", e.name);
    }
    return 0;
}

int32_t set_h_locale_functions(cmd_ctx& ctx, const set_entry& e)
{
    tok_cursor* cur = &ctx.cur;
    std::string value;
    int32_t rc = read_locale(cur, &value);
    if (rc) return rc;
    uint8_t perm;
    if ((rc = set_parse_perm(ctx, &perm))) return rc;
    for (char& c : value)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    // The letters were lowered above, so "Default" is recognised as well. The resolved default
    // skips the language check, which applies to a locale the user typed.
    const bool is_default = value == "default";
    if (is_default) value = set_locale_default();
    else if (!language_ok(value)) return invalid_locale(value);
    // The locale is installed before the setting is written; when that fails, set_locale_functions
    // and the preference store both keep their earlier values.
    if (loc_set_functions_locale(value.c_str()) != 0) {
        error_line("failed to update the function locale setting");
        return 198;
    }
    str_lcopy(set_locale_functions, value.c_str(), sizeof set_locale_functions);
    if (perm) {
        set_pref_put_str(set_pref_group_of(e), key_of(e), is_default ? "" : value.c_str());
        set_msg_recorded(e.name);
    }
    return 0;
}

// The steps are chained through rc, so the first failure is the one returned and the setting stays
// untouched. The size is then compared with the current set_java_heapmax, which means that raising
// both limits calls for java_heapmax first.
int32_t set_h_java_heapinit(cmd_ctx& ctx, const set_entry& e)
{
    tok_cursor* cur = &ctx.cur;
    int32_t v;
    int32_t rc = set_parse_number(cur, &v);
    if (!rc) rc = set_parse_rest(ctx, 0);
    // 0 asks for the bridge's own initial heap; a negative size is none.
    if (!rc) rc = set_check_range(e.name, v, e.lo, e.hi);
    if (rc) return rc;
    if (v != 0 && v > set_java_heapmax) {
        error_line("java_heapinit must be less than java_heapmax");
        return 198;
    }
    set_java_heapinit = v;
    // The constant 1 takes the place of the permanently option: this setting is recorded on every
    // successful change, and set_parse_rest was told to refuse options.
    record(e, 1, v);
    return 0;
}

// With no value the default is restored and written to the store as a number; with a value the
// number is checked and recorded. Neither path has a permanently option, as both record at once.
int32_t set_h_java_heapmax(cmd_ctx& ctx, const set_entry& e)
{
    tok_cursor* cur = &ctx.cur;
    const char* t = next_value(cur);
    if (!*t) {
        set_java_heapmax = SET_JAVA_HEAP_DEFAULT;
        set_pref_put_int(set_pref_group_of(e), key_of(e), set_java_heapmax);
        out_level_scope lv(OUT_TEXT);
        out_ovtxf("({cmd:%s} preference reset to default; restart required to take effect)\n", e.name);
        return 0;
    }
    int32_t v;
    // The token was already taken by next_value to test for an empty line, so it is converted
    // directly here; set_parse_number would read the token after it.
    if (!is_int_text(t, &v)) return err_found_where(t, 0, "number", 0);
    int32_t rc = set_parse_rest(ctx, 0);
    if (rc) return rc;
    if (v < SET_JAVA_HEAP_MIN) {
        out_level_scope lv(OUT_ERROR);
        out_textf("%s must be greater than %d\n", e.name, SET_JAVA_HEAP_MIN);
        return 198;
    }
    set_java_heapmax = v;
    set_pref_put_int(set_pref_group_of(e), key_of(e), v);
    out_level_scope lv(OUT_TEXT);
    out_ovtxf("({cmd:%s} preference recorded; restart required to take effect)\n", e.name);
    return 0;
}

int32_t set_h_java_vmpath(cmd_ctx& ctx, const set_entry& e)
{
    tok_cursor* cur = &ctx.cur;
    std::string path;
    int32_t rc = read_path_token(cur, &path);
    if (!rc) rc = set_parse_rest(ctx, 0);
    if (rc) return rc;
    // An empty path clears the setting and stores an empty text, without the existence test and
    // without the recorded message.
    if (path.empty()) {
        set_java_vmpath[0] = 0;
        set_pref_put_str(set_pref_group_of(e), key_of(e), "");
        return 0;
    }
    struct stat st {};
    // Only existence is tested: a file and a directory both pass, and st is not examined
    // afterwards. A path that cannot be reached returns 601 before either the setting or the store
    // changes.
    if (stat(path.c_str(), &st) != 0) {
        out_level_scope lv(OUT_ERROR);
        out_text("\n");
        out_text(path.c_str());
        out_text(" is not a valid path.\n");
        return 601;
    }
    str_lcopy(set_java_vmpath, path.c_str(), sizeof set_java_vmpath);
    set_pref_put_str(set_pref_group_of(e), key_of(e), set_java_vmpath);
    set_msg_recorded(e.name);
    return 0;
}

namespace {
// The operating system's proxy, as the environment gives it
// (http_proxy=http://host:port/).
bool system_proxy(std::string* host, int32_t* port)
{
    const char* env = getenv("http_proxy");
    // An empty http_proxy counts as unset, so HTTP_PROXY is then consulted.
    if (!env || !*env) env = getenv("HTTP_PROXY");
    if (!env || !*env) return false;
    std::string text = env;
    const size_t scheme = text.find("://");
    if (scheme != std::string::npos) text.erase(0, scheme + 3);
    const size_t at = text.rfind('@');
    if (at != std::string::npos) text.erase(0, at + 1);
    const size_t slash = text.find('/');
    if (slash != std::string::npos) text.erase(slash);
    const size_t colon = text.rfind(':');
    // Port 80 stands when the text has no colon. A port that is present must parse and lie in 1 to
    // 65535, otherwise the whole value is rejected.
    int32_t p = 80;
    if (colon != std::string::npos) {
        if (syn_str_to_int(text.c_str() + colon + 1, &p) != 0 || p < 1 || p > 65535) return false;
        text.erase(colon);
    }
    if (text.empty() || text.size() >= static_cast<size_t>(PATH_MAX_ORVEL)) return false;
    *host = text;
    *port = p;
    return true;
}

// Writes a row's current value to the preference store, choosing the form by the row's type. It
// reads the value through the row, so callers must assign the setting before calling it.
void store_internet(const set_entry& e)
{
    const char* group = set_pref_group_of(e);
    switch (e.val) {
    case SET_VAL_SWITCH: set_pref_put_int(group, key_of(e), switch_of(e)); break;
    case SET_VAL_INT: set_pref_put_int(group, key_of(e), int_of(e)); break;
    default: {
        const char* text = static_cast<const char*>(e.value);
        if (e.flags & SET_F_SECRET) {
            char scrambled[PREF_SCRAMBLED_SIZE];
            // A row marked SET_F_SECRET is stored in scrambled form. If scrambling fails, the
            // stored entry is removed, so neither the plain text nor an outdated value stays under
            // the key.
            if (pref_scramble(scrambled, text) == 0) set_pref_put_str(group, key_of(e), scrambled);
            else set_pref_remove(group, key_of(e));
        } else {
            set_pref_put_str(group, key_of(e), text);
        }
    }
    }
}
}  // namespace

// Turning the proxy on may also fill in host and port from the environment; turning it off leaves
// them alone. If the environment yields no usable proxy, the switch is still set and recorded,
// with the host and port unchanged.
int32_t set_h_httpproxy(cmd_ctx& ctx, const set_entry& e)
{
    tok_cursor* cur = &ctx.cur;
    uint8_t v;
    // The last argument is 0 so that options may follow the word; they are parsed below for on,
    // and the rest of the line is passed over unread for off.
    int32_t rc = set_parse_onoff(ctx, &v, 0);
    if (rc) return rc;
    if (v) {
        if ((rc = set_parse_rest(ctx, 1))) return rc;
        // The default for init depends on the host: with no host set the lookup happens unasked,
        // and with one set it takes an explicit init to overwrite it. noinit suppresses the lookup
        // in either case.
        const int init = opt_onoff(ctx, "init", 4, set_httpproxyhost[0] ? 0 : 1) == 1;
        if ((rc = opts_leftover(ctx))) return rc;
        std::string host;
        int32_t port;
        if (init && system_proxy(&host, &port)) {
            str_lcopy(set_httpproxyhost, host.c_str(), sizeof set_httpproxyhost);
            set_httpproxyport = port;
            // Host and port have rows of their own in the settings table, so each is stored under
            // its own key and not under that of httpproxy.
            store_internet(*set_find("httpproxyhost"));
            store_internet(*set_find("httpproxyport"));
            text_line("(httpproxyhost and port obtained from operating system)");
        }
    } else {
        skip_line(cur);
    }
    set_httpproxy = v;
    store_internet(e);
    set_msg_recorded(e.name);
    return 0;
}

int32_t set_h_http_text(cmd_ctx& ctx, const set_entry& e)
{
    tok_cursor* cur = &ctx.cur;
    std::string text;
    int32_t rc = read_path_token(cur, &text);
    if (!rc) rc = set_parse_rest(ctx, 0);
    if (rc) return rc;
    // The copy is bounded by the size in the row, which lets one handler serve text settings of
    // different lengths. store_internet then reads the same buffer, so the store receives what the
    // setting holds.
    str_lcopy(static_cast<char*>(e.value), text.c_str(), e.size);
    store_internet(e);
    set_msg_recorded(e.name);
    return 0;
}

int32_t set_h_http_switch(cmd_ctx& ctx, const set_entry& e)
{
    // set_h_switch parses the word and updates the row's value; on an error its code is returned
    // and nothing is recorded.
    if (int32_t rc = set_h_switch(ctx, e)) return rc;
    store_internet(e);
    set_msg_recorded(e.name);
    return 0;
}

int32_t set_h_httpproxyport(cmd_ctx& ctx, const set_entry& e)
{
    int32_t v;
    // No perm pointer is passed, so nothing may follow the number, and the change is recorded
    // without an option.
    if (int32_t rc = parse_int_in_range(ctx, e, &v)) return rc;
    set_httpproxyport = v;
    store_internet(e);
    set_msg_recorded(e.name);
    return 0;
}

// Takes one quoted list, in plain or compound quotes, with nothing but blanks after it. The text
// between the quotes is trimmed at both ends; an empty result returns to the default libraries
// through the flag set_trelmlibs_default.
int32_t set_h_trelmlibs(cmd_ctx& ctx, const set_entry&)
{
    tok_cursor* cur = &ctx.cur;
    const char* p = tok_skip_blanks(cur);
    const char *start, *end;
    int open = 0;
    if (p[0] == '"') {
        start = p + 1;
        end = tok_quote_end(p, &open);
        // The end returned lies past the closing delimiter, so it is moved back to the last
        // position of the content: one byte for a plain quote, two for a compound one. If the
        // quote is still open there is no delimiter to step over, and the line is refused below.
        if (!open) --end;
    } else if (p[0] == '`' && p[1] == '"') {
        start = p + 2;
        end = tok_compound_end(p, &open);
        if (!open) end -= 2;
    } else {
        return err_rc(198);
    }
    if (open) return err_rc(198);
    // Steps over the closing delimiter again, so that the cursor resumes after it and trailing
    // text can be detected.
    const char* after = end + (p[0] == '"' ? 1 : 2);
    cur->pos = after;
    if (*tok_skip_blanks(cur)) return err_rc(198);
    std::string list(start, end);
    const size_t first = list.find_first_not_of(' ');
    // A list of blanks alone has no first non-blank and becomes empty. For " a b " the first is at
    // 1 and the last at 3, so three characters are kept and the inner blank survives.
    list = first == std::string::npos ? "" : list.substr(first, list.find_last_not_of(' ') - first + 1);
    if (list.size() >= static_cast<size_t>(SET_TRELMLIBS_SIZE)) return err_rc(198);
    if (list.empty()) {
        set_trelmlibs[0] = 0;
        set_trelmlibs_default = 1;
        return 0;
    }
    str_lcopy(set_trelmlibs, list.c_str(), sizeof set_trelmlibs);
    set_trelmlibs_default = 0;
    return 0;
}

// Appends one name to the list the row points to. The tests for "#" and "e." come before the
// general name check so that these forms get their own messages. A second word after the name
// gives 198, while trailing blanks are accepted.
int32_t set_h_margins(cmd_ctx& ctx, const set_entry& e)
{
    tok_cursor* cur = &ctx.cur;
    const std::string text = tok_skip_blanks(cur);
    skip_line(cur);
    if (text.empty()) return err_found_where(nullptr, 0, strcmp(e.name, "marginsrevars") == 0 ? "revar name" : "mvar name", 0);
    // An element is one name (the factor-variable stripes of margins come
    // with the estimation commands).
    const size_t n = strcspn(text.c_str(), " ");
    const std::string word = text.substr(0, n);
    if (word.find('#') != std::string::npos) {
        error_line("interactions not allowed");
        return 198;
    }
    if (word.compare(0, 2, "e.") == 0) {
        error_line("e. operator not allowed");
        return 198;
    }
    if (int32_t rc = syn_check_name(word.c_str(), 1)) return rc;
    char element[151];
    str_lcopy(element, word.c_str(), sizeof element);
    const char* rest = text.c_str() + n;
    while (*rest == ' ') ++rest;
    if (*rest) return err_rc(198);
    // e.value is the address of a heap pointer, not of a character buffer: list_append may move
    // the block and updates the pointer through it.
    return list_append(static_cast<char**>(e.value), element);
}

// Each call adds one prefix to the row's list and replaces none. The whole trimmed rest of the
// line is taken as the name, so options are not split off, and syn_check_name judges the text in
// one piece.
int32_t set_h_prefix(cmd_ctx& ctx, const set_entry& e)
{
    tok_cursor* cur = &ctx.cur;
    const std::string name = rest_trimmed(cur);
    if (name.empty()) return err_found_where(nullptr, 0, "prefix name", 0);
    if (name.size() > 128) {
        error_line("invalid prefix name");
        return 198;
    }
    int32_t rc = syn_check_name(name.c_str(), 1);
    if (rc) return rc;
    return list_append(static_cast<char**>(e.value), name.c_str());
}

int32_t set_h_old_prefix(cmd_ctx& ctx, const set_entry&)
{
    tok_cursor* cur = &ctx.cur;
    char word[PATH_MAX_ORVEL];
    int32_t rc = tok_get_word(cur, word);
    // A nonzero code with an empty word is not an error here: it means no word was given, and the
    // copy below then clears the prefix.
    if (rc && word[0]) return err_rc(rc);
    if ((rc = set_parse_rest(ctx, 0))) return rc;
    str_lcopy(set_old_prefix, word, sizeof set_old_prefix);
    return 0;
}

// Pattern and word flag are set together once the options have been accepted, so a refused option
// leaves the earlier pair in force. Without the word option the flag returns to 0, whatever an
// earlier command had set.
int32_t set_h_tracehilite(cmd_ctx& ctx, const set_entry&)
{
    tok_cursor* cur = &ctx.cur;
    std::string pattern;
    int32_t rc = read_path_token(cur, &pattern);
    if (!rc) rc = set_parse_rest(ctx, 1);
    if (rc) return rc;
    const int word = opt_onoff(ctx, "word", 4, 0) == 1;
    if ((rc = opts_leftover(ctx))) return rc;
    str_lcopy(set_tracehilite, pattern.c_str(), sizeof set_tracehilite);
    set_tracehilite_word = static_cast<uint8_t>(word);
    return 0;
}

