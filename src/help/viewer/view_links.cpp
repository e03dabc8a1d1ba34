/*
 * Takes the text of a link or typed request and turns it into pieces a caller can act on: a
 * target, a link kind, a PDF name with its destination, or a URL. A typed request has its first
 * word matched against a table, which also says what becomes of the remaining words. Manual and
 * browse arguments are then checked more closely, and only the browse case looks at the disk.
 * Results go into buffers of the caller and nothing is kept between calls.
 */
#include "help/viewer/view_links.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/strutil.h"

namespace {

// How a link word takes the rest of its text.
enum link_arg : uint8_t {
    ARG_NONE,       // the word alone
    ARG_REST,       // the rest, possibly empty
    ARG_REST_HELP,  // the rest; nothing after the word asks for the word's help
};

struct link_word_row {
    const char* word;
    int kind;
    link_arg arg;
};

// Words are compared whole and with case, so "ado" and "ado_d" cannot hide each other, and the
// order of rows does not matter while each word appears once. Several words may share a kind.
constexpr link_word_row link_words[] = {
    {"adorm", VK_ADORM, ARG_REST_HELP},
    {"back", VK_BACK, ARG_NONE},
    {"clearmore", VK_CLEARMORE, ARG_NONE},
    {"netfrom_d", VK_NETFROM_DIALOG, ARG_NONE},
    {"nfdialog", VK_NETFROM_DIALOG, ARG_NONE},
    {"rnethelp", VK_RNETHELP, ARG_REST},
    {"orvel", VK_COMMAND, ARG_REST},
    {"trelmcmd", VK_TRELM, ARG_REST},
    {"manpage", VK_MANPAGE, ARG_REST_HELP},
    {"mansection", VK_MANSECTION, ARG_REST_HELP},
    {"file", VK_VIEW, ARG_REST_HELP},
    {"view", VK_VIEW, ARG_REST_HELP},
    {"help", VK_HELP, ARG_REST},
    {"search", VK_SEARCH, ARG_REST_HELP},
    {"news", VK_NEWS, ARG_NONE},
    {"browse", VK_BROWSE, ARG_REST},
    {"browser", VK_BROWSE, ARG_REST},
    {"web", VK_BROWSE, ARG_REST},
    {"net", VK_NET, ARG_REST},
    {"ado", VK_ADO, ARG_REST},
    {"update", VK_UPDATE, ARG_REST},
    {"view_d", VK_VIEW_DIALOG, ARG_NONE},
    {"vdialog", VK_VIEW_DIALOG, ARG_NONE},
    {"help_d", VK_HELP_DIALOG, ARG_NONE},
    {"cdialog", VK_HELP_DIALOG, ARG_NONE},
    {"search_d", VK_SEARCH_DIALOG, ARG_NONE},
    {"sdialog", VK_SEARCH_DIALOG, ARG_NONE},
    {"net_d", VK_NETSEARCH_DIALOG, ARG_NONE},
    {"nsdialog", VK_NETSEARCH_DIALOG, ARG_NONE},
    {"ado_d", VK_ADO_DIALOG, ARG_NONE},
    {"asdialog", VK_ADO_DIALOG, ARG_NONE},
    {"update_d", VK_UPDATE_DIALOG, ARG_NONE},
    {"ufdialog", VK_UPDATE_DIALOG, ARG_NONE},
    {"netpref_d", VK_NETPREF, ARG_NONE},
    {"dialog", VK_DIALOG, ARG_REST_HELP},
};

// The manuals a manual link may open.
constexpr const char* manual_names[] = {"bayes", "d", "fn", "g", "gsm", "gsu", "gsw", "i", "irt", "m", "me", "mi",
                                        "mv", "p", "pss", "r", "sem", "st", "svy", "te", "ts", "u", "xt"};

// dst needs max + 1 bytes, for the terminator. n must stay within src, because memcpy does not
// stop at a NUL.
void copy_cut(char* dst, const char* src, size_t n, int max)
{
    if (n > static_cast<size_t>(max)) n = static_cast<size_t>(max);
    memcpy(dst, src, n);
    dst[n] = '\0';
}

// The part of s up to its first blank or comma.
size_t until_blank_or_comma(const char* s) { return strcspn(s, " ,"); }

// The cast matters: isalnum is undefined for a negative char, which a byte above 0x7f can be.
bool is_scheme_char(char c) { return isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.'; }

// The length of a URL scheme at the start of s ("http" of "http:..."), or
// 0 when s does not start with one.
size_t scheme_length(const char* s)
{
    // A scheme begins with a letter, so "12:30" gives 0 while "mailto:x" gives 6.
    if (!isalpha(static_cast<unsigned char>(s[0]))) return 0;
    size_t n = 1;
    while (is_scheme_char(s[n])) ++n;
    return s[n] == ':' ? n : 0;
}

// Whether every byte may stand in a URL (blanks have become %20 already).
bool url_chars_ok(const char* s)
{
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(s); *p; ++p) {
        // The loop ends before the NUL, so strchr cannot match its own terminator. Bytes above
        // 0x7f pass.
        if (*p <= ' ' || *p == 0x7f || strchr("\"<>\\^`{|}", *p)) return false;
    }
    return true;
}

// Whether a web address's authority ([user@]host[:port]) names a host: a
// name of letters, digits, '-', '.', '_', '~' and escapes, or a bracketed
// address; a port of digits only. "::::" names none.
bool authority_ok(const std::string& a)
{
    // The last '@' ends the user part, so a user name that itself holds an '@' does not become
    // part of the host.
    const size_t at = a.rfind('@');
    const std::string hp = at == std::string::npos ? a : a.substr(at + 1);
    size_t end = 0;
    if (!hp.empty() && hp[0] == '[') {
        end = hp.find(']');
        // An unclosed bracket is refused, and so is "[]", where end is 1.
        if (end == std::string::npos || end < 2) return false;
        for (size_t i = 1; i < end; ++i)
            if (!isxdigit(static_cast<unsigned char>(hp[i])) && hp[i] != ':' && hp[i] != '.') return false;
        ++end;
    } else {
        while (end < hp.size() && hp[end] != ':') {
            const unsigned char c = static_cast<unsigned char>(hp[end]);
            if (!isalnum(c) && !strchr("-._~%", c)) return false;
            ++end;
        }
        // Without this, ":80" would pass as a port with no host.
        if (end == 0) return false;
    }
    if (end == hp.size()) return true;
    // Only a port may follow the closing bracket: "[::1]:80" goes on to the digit check, "[::1]x"
    // stops here.
    if (hp[end] != ':') return false;
    for (size_t i = end + 1; i < hp.size(); ++i)
        if (!isdigit(static_cast<unsigned char>(hp[i]))) return false;
    return true;
}

bool scheme_is_web(const char* url, size_t n)
{
    // The length is compared first, so "httpx" is not web although its first four letters match;
    // "HTTP" is.
    return (n == 4 && strncasecmp(url, "http", 4) == 0) || (n == 5 && strncasecmp(url, "https", 5) == 0);
}

// Percent-escapes what a file URL's path cannot hold as it is.
std::string file_url(const char* path)
{
    std::string out = "file://";
    static const char hex[] = "0123456789ABCDEF";
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(path); *p; ++p) {
        if (isalnum(*p) || strchr("/-._~!$&'()*+,;=:@", *p)) {
            out += static_cast<char>(*p);
        } else {
            out += '%';
            // High half of the byte first, then the low half: a blank, 0x20, gives '2' and '0'.
            out += hex[*p >> 4];
            out += hex[*p & 15];
        }
    }
    return out;
}

}  // namespace

void view_split_target(const char* text, view_target& out)
{
    // Clears what an earlier call left in out, so a text without "##" returns an empty fragment
    // and window name.
    out = view_target{};
    char copy[VIEW_TARGET_MAX + 1];
    str_lcopy(copy, text, sizeof copy);
    char* hashes = nullptr;
    // Stepping by one byte finds overlapping pairs, and the last wins: "a###b" splits into the
    // target "a#" and the fragment "b".
    for (char* p = strstr(copy, "##"); p; p = strstr(p + 1, "##")) hashes = p;
    if (!hashes) {
        str_lcopy(out.target, copy, sizeof out.target);
        return;
    }
    *hashes = '\0';
    str_lcopy(out.target, copy, sizeof out.target);
    char* frag = hashes + 2;
    // With a bar the fragment keeps its blanks and only the name is cut: "regress##my opts|w2, x"
    // gives the fragment "my opts" and the name "w2".
    if (char* bar = strrchr(frag, '|')) {
        *bar = '\0';
        const char* name = bar + 1;
        copy_cut(out.winname, name, until_blank_or_comma(name), VIEW_WINNAME_MAX);
        copy_cut(out.fragment, frag, strlen(frag), VIEW_FRAGMENT_MAX);
    } else {
        copy_cut(out.fragment, frag, until_blank_or_comma(frag), VIEW_FRAGMENT_MAX);
    }
}

// Returns at the first row whose word matches. Empty text matches no row and comes out as an empty
// help topic, or an empty file name when given is -2.
int view_link_word(const char* text, int given, char* arg)
{
    while (*text == ' ') ++text;
    const size_t wlen = strcspn(text, " ");
    const char* rest = text + wlen;
    for (const link_word_row& row : link_words) {
        // Both tests are needed: strncmp alone would let "view" match the start of a longer row
        // such as "view_d".
        if (strlen(row.word) != wlen || strncmp(row.word, text, wlen) != 0) continue;
        arg[0] = '\0';
        // Words after such a link word are dropped, and arg stays empty.
        if (row.arg == ARG_NONE) return row.kind;
        str_lcopy(arg, rest, VIEW_TARGET_MAX + 1);
        str_trim(arg);
        // "search" alone becomes a help request for "search", while "search mean" stays a search
        // for "mean". A bare "help" is ARG_REST and returns with an empty arg.
        if (row.arg == ARG_REST_HELP && !arg[0]) {
            str_lcopy(arg, row.word, VIEW_TARGET_MAX + 1);
            return VK_HELP;
        }
        return row.kind;
    }
    str_lcopy(arg, text, VIEW_TARGET_MAX + 1);
    str_trim(arg);
    return given == -2 ? VK_VIEW : VK_HELP;
}

// The case numbers are the values of view_link_kind and must change with them. A kind with neither
// a fixed text nor a word, such as 21, shows the text alone; -1 gives an empty status.
void view_link_status_text(int kind, const char* text, char* dst, int cap)
{
    char cut[510];
    str_lcopy(cut, text, sizeof cut);
    const char* fixed = nullptr;
    const char* word = nullptr;
    switch (kind) {
    case 1: fixed = "dialog (ado search)"; break;
    case 2: fixed = "dialog (command)"; break;
    case 3: fixed = "dialog (net search)"; break;
    case 4: fixed = "dialog (net from)"; break;
    case 5: fixed = "dialog (search)"; break;
    case 6: fixed = "dialog (update from)"; break;
    case 7: fixed = "dialog (view)"; break;
    case 8: fixed = "clear --more-- condition"; break;
    case 11: fixed = "back"; break;
    case 20: fixed = "news"; break;
    case 26: fixed = "dialog (Internet Preferences)"; break;
    case -1: fixed = ""; break;
    case 10: word = "adorm"; break;
    case 12: word = "help"; break;
    case 14: word = "search"; break;
    case 15: word = "net"; break;
    case 16: word = "ado"; break;
    case 17: word = "update"; break;
    case 18: word = "rnethelp"; break;
    case 19: word = "view"; break;
    case 25: word = "dialog"; break;
    case 28: word = "manpage"; break;
    case 29: word = "mansection"; break;
    default: break;
    }
    char line[600];
    if (fixed) str_lcopy(line, fixed, sizeof line);
    else if (word) snprintf(line, sizeof line, "%s %s", word, cut);
    else str_lcopy(line, cut, sizeof line);
    // The word was put in front after the text was cut, so the whole is cut again: "help " and 509
    // bytes make 514. In a shorter line this lands behind the terminator and changes nothing.
    line[509] = '\0';
    str_lcopy(dst, line, static_cast<size_t>(cap));
}

// For VK_MANSECTION, "U 11.1" gives "u.pdf" and "nameddest=u11.1"; for VK_MANPAGE, "U 12" gives
// "page=12". When the result is false, file and dest have not been written.
bool view_manual_target(int kind, const char* arg, char* file, int file_cap, char* dest, int dest_cap)
{
    while (*arg == ' ') ++arg;
    char manual[VIEW_TARGET_MAX + 1];
    size_t n = strcspn(arg, " ");
    copy_cut(manual, arg, n, VIEW_TARGET_MAX);
    // The names in the list are lower case, and the lowered form also goes into the file name and
    // the destination.
    for (char* p = manual; *p; ++p) *p = static_cast<char>(tolower(static_cast<unsigned char>(*p)));
    // "r-" style words stand for the manual of their first letter.
    if (manual[0] && manual[1] == '-') manual[1] = '\0';
    bool known = false;
    for (const char* name : manual_names) known = known || strcmp(name, manual) == 0;
    if (!known) return false;
    const char* second = arg + n;
    while (*second == ' ') ++second;
    char where[VIEW_TARGET_MAX + 1];
    // Only the second word counts; later ones are ignored.
    copy_cut(where, second, strcspn(second, " "), VIEW_TARGET_MAX);
    snprintf(file, static_cast<size_t>(file_cap), "%s.pdf", manual);
    if (!where[0]) dest[0] = '\0';
    else if (kind == VK_MANPAGE) snprintf(dest, static_cast<size_t>(dest_cap), "page=%s", where);
    else snprintf(dest, static_cast<size_t>(dest_cap), "nameddest=%s%s", manual, where);
    return true;
}

// Tries three readings in order: a text with a scheme, an existing local path, then a host with an
// optional scheme and path.
view_url_kind view_browse_url(const char* text, char* dst, int cap)
{
    // Emptied first, so that each refusal leaves an empty string in dst.
    dst[0] = '\0';
    std::string s;
    // Escaping comes before the checks because url_chars_ok refuses a plain blank.
    for (const char* p = text; *p; ++p) {
        if (*p == ' ') s += "%20";
        else s += *p;
    }
    if (s.size() > 1 && s.front() == '"') s.erase(0, 1);
    if (s.size() > 1 && s.back() == '"') s.pop_back();
    if (s.empty()) return VIEW_URL_NONE;

    std::string url;
    view_url_kind kind = VIEW_URL_NONE;
    // Something must follow the colon: "http:" alone has no more than n + 1 characters and goes on
    // to the path test.
    if (size_t n = scheme_length(s.c_str()); n && url_chars_ok(s.c_str()) && s.size() > n + 1) {
        url = s;
        // A web address that fails the host test below is refused outright; it is not tried again
        // as a local path.
        kind = scheme_is_web(s.c_str(), n) ? VIEW_URL_WEB : VIEW_URL_OTHER;
        // A web address names a host.
        if (kind == VIEW_URL_WEB &&
            (s.compare(n, 3, "://") != 0 || !authority_ok(s.substr(n + 3, s.find_first_of("/?#", n + 3) - (n + 3)))))
            kind = VIEW_URL_NONE;
    } else {
        // A local path: the blanks it had are blanks again.
        std::string local;
        for (size_t i = 0; i < s.size(); ++i) {
            // The two extra steps and the loop's own pass over all three characters of "%20".
            if (s.compare(i, 3, "%20") == 0) local += ' ', i += 2;
            else local += s[i];
        }
        char path[PATH_MAX_ORVEL];
        str_lcopy(path, local.c_str(), sizeof path);
        struct stat st;
        // The length test has to come first: str_lcopy would have shortened a longer path, and
        // stat could then find a different file.
        if (local.size() < sizeof path && util_expand_tilde(path, 0) == 0 && stat(path, &st) == 0) {
            url = file_url(path);
            kind = VIEW_URL_FILE;
        } else {
            const size_t sep = s.find("://");
            std::string scheme = sep == std::string::npos ? "http" : s.substr(0, sep);
            std::string rest = sep == std::string::npos ? s : s.substr(sep + 3);
            const size_t slash = rest.find('/');
            std::string host = rest.substr(0, slash);
            std::string upath = slash == std::string::npos ? "/" : rest.substr(slash);
            url = scheme + "://" + host + upath;
            if (authority_ok(host) && url_chars_ok(url.c_str()) && scheme_length((scheme + ":").c_str()) == scheme.size())
                kind = scheme_is_web(scheme.c_str(), scheme.size()) ? VIEW_URL_WEB : VIEW_URL_OTHER;
        }
    }
    // A URL that does not fit is refused rather than cut, since a shortened one would point
    // somewhere else.
    if (kind == VIEW_URL_NONE || url.size() >= static_cast<size_t>(cap)) return VIEW_URL_NONE;
    str_lcopy(dst, url.c_str(), static_cast<size_t>(cap));
    return kind;
}
