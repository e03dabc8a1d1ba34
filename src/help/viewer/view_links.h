// What a Viewer request says, taken apart without touching any window: the
// link kinds, the link words of a typed request, the target's "##"
// fragment and window name, the status text a link shows under the
// pointer, the manuals a manual link may name, and the URL an external
// link becomes.
#pragma once
#include <cstdint>

// Link kinds, as the renderer stores them with links.
enum view_link_kind : int {
    VK_ADO_DIALOG = 1,
    VK_HELP_DIALOG = 2,
    VK_NETSEARCH_DIALOG = 3,
    VK_NETFROM_DIALOG = 4,
    VK_SEARCH_DIALOG = 5,
    VK_UPDATE_DIALOG = 6,
    VK_VIEW_DIALOG = 7,
    VK_CLEARMORE = 8,
    VK_BROWSE = 9,
    VK_ADORM = 10,
    VK_BACK = 11,
    VK_HELP = 12,
    VK_SEARCH = 14,
    VK_NET = 15,
    VK_ADO = 16,
    VK_UPDATE = 17,
    VK_RNETHELP = 18,
    VK_VIEW = 19,
    VK_NEWS = 20,
    VK_COMMAND = 21,
    VK_COMMAND_ASK = 22,
    VK_TRELM = 23,
    VK_TRELM_ASK = 24,
    VK_DIALOG = 25,
    VK_NETPREF = 26,
    VK_SEARCH_AGAIN = 27,
    VK_MANPAGE = 28,
    VK_MANSECTION = 29,
};

constexpr int VIEW_TARGET_MAX = 254;    // bytes of a request's target
constexpr int VIEW_FRAGMENT_MAX = 128;  // bytes of a "##" fragment
constexpr int VIEW_WINNAME_MAX = 128;   // bytes of a window name

// A request's text taken apart: "target##fragment|name". The text after
// the last "##" is the fragment, the last bar in it starts the window name;
// the name (or, without a bar, the fragment) ends at a blank or comma.
struct view_target {
    char target[VIEW_TARGET_MAX + 1] = "";
    char fragment[VIEW_FRAGMENT_MAX + 1] = "";
    char winname[VIEW_WINNAME_MAX + 1] = "";
};
void view_split_target(const char* text, view_target& out);

// A typed request (negative kind): the first word picks the kind, the rest
// (trimmed) is the argument (arg holds VIEW_TARGET_MAX + 1 bytes). A word
// that wants an argument and has none asks for its own help page; an
// unknown word makes the whole text a help topic, or a file to view when
// given is -2. The kind.
int view_link_word(const char* text, int given, char* arg);

// The status text of a link of the kind with the text (dst holds cap
// bytes; the text is cut to 509 bytes).
void view_link_status_text(int kind, const char* text, char* dst, int cap);

// A manual link's argument: "manual [page or section]". True with the
// file name ("r.pdf") and the destination ("page=12", "nameddest=rregress",
// or empty without a second word); false for a manual not in the list.
bool view_manual_target(int kind, const char* arg, char* file, int file_cap, char* dest, int dest_cap);

// What an external link opens.
enum view_url_kind : int {
    VIEW_URL_NONE = 0,    // no URL results: the text is refused
    VIEW_URL_WEB = 1,     // http or https: opened at once
    VIEW_URL_OTHER = 2,   // another scheme: opened only when the user agrees
    VIEW_URL_FILE = 3,    // an existing local file, as a file URL: the same
};
// The URL a link's text stands for (dst holds cap bytes): blanks become
// "%20", one pair of enclosing double quotes goes, a text with a scheme is
// taken as it is, an existing local path (with "~" expanded) becomes a
// file URL, and anything else is read as [scheme://]host[/path] with the
// scheme http and the path "/" by default.
view_url_kind view_browse_url(const char* text, char* dst, int cap);
