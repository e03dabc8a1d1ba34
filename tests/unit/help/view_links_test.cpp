// Taking Viewer requests apart: link words, "##" fragments and window
// names, link status texts, manual links and the URLs of external links.
#include "help/viewer/view_links.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/temp_files.h"

namespace {

TEST(TextWinLinks, TargetSplitsIntoFragmentAndWindowName)
{
    struct row {
        const char* text;
        const char* target;
        const char* fragment;
        const char* winname;
    };
    // The split goes in two steps. "a##b##c|x|y" is first cut at its last "##" into "a##b" and
    // "c|x|y", and the rest at its last bar into "c|x" and "y". A blank ends a fragment that has
    // no window name, so "frag more" gives "frag", but one before a bar is kept, as in "f g".
    const row rows[] = {
        {"help regress", "help regress", "", ""},
        {"help regress##syntax", "help regress", "syntax", ""},
        {"help regress##|_new", "help regress", "", "_new"},
        {"help regress##syntax|mine", "help regress", "syntax", "mine"},
        // the last "##" and the last bar count; names end at a blank or comma
        {"a##b##c|x|y", "a##b", "c|x", "y"},
        {"help x##frag more", "help x", "frag", ""},
        {"help x##f g|name, rest", "help x", "f g", "name"},
    };
    for (const row& r : rows) {
        view_target t;
        view_split_target(r.text, t);
        EXPECT_STREQ(t.target, r.target) << r.text;
        EXPECT_STREQ(t.fragment, r.fragment) << r.text;
        EXPECT_STREQ(t.winname, r.winname) << r.text;
    }
}

TEST(TextWinLinks, FirstWordChoosesTheKind)
{
    struct row {
        const char* text;
        int given;
        int kind;
        const char* arg;
    };
    // The second column matters for words that are not link words: with -1 they become a help
    // topic, with -2 a file to view. Link words are matched by case, so "Help regress" is unknown
    // and the whole text, not just "regress", becomes the topic.
    const row rows[] = {
        {"help regress", -1, VK_HELP, "regress"},
        {"  help   regress  ", -1, VK_HELP, "regress"},
        {"help", -1, VK_HELP, ""},
        // words that want an argument ask for their own help without one
        {"search", -1, VK_HELP, "search"},
        {"mansection", -2, VK_HELP, "mansection"},
        {"search ols fit", -1, VK_SEARCH, "ols fit"},
        {"mansection u intro", -2, VK_MANSECTION, "u intro"},
        {"back ignored", -1, VK_BACK, ""},
        {"news", -1, VK_NEWS, ""},
        {"orvel display 1", -1, VK_COMMAND, "display 1"},
        {"browse a b", -1, VK_BROWSE, "a b"},
        {"cdialog", -1, VK_HELP_DIALOG, ""},
        {"netpref_d", -1, VK_NETPREF, ""},
        // an unknown word: a help topic, or a file for the view command
        {"regress", -1, VK_HELP, "regress"},
        {"notes.txt", -2, VK_VIEW, "notes.txt"},
        {"Help regress", -1, VK_HELP, "Help regress"},
    };
    for (const row& r : rows) {
        // One byte more than the longest target, for the terminating NUL.
        char arg[VIEW_TARGET_MAX + 1];
        EXPECT_EQ(view_link_word(r.text, r.given, arg), r.kind) << r.text;
        EXPECT_STREQ(arg, r.arg) << r.text;
    }
}

TEST(TextWinLinks, StatusTextByKind)
{
    struct row {
        int kind;
        const char* text;
        const char* status;
    };
    // The kind supplies the leading word and the text follows it. Kind 2 drops the text, kinds 21
    // and 9 show the text alone, and -1 gives an empty status.
    const row rows[] = {
        {12, "regress", "help regress"}, {14, "ols", "search ols"}, {10, "pkg", "adorm pkg"},
        {2, "ignored", "dialog (command)"}, {8, "", "clear --more-- condition"}, {-1, "x", ""},
        {21, "display 1", "display 1"}, {9, "http://x/", "http://x/"},
        {26, "", "dialog (Internet Preferences)"}, {29, "r regress", "mansection r regress"},
    };
    for (const row& r : rows) {
        char s[600];
        view_link_status_text(r.kind, r.text, s, sizeof s);
        EXPECT_STREQ(s, r.status) << r.kind;
    }
    // the text is cut to 509 bytes
    std::string longtext(700, 'x');
    char s[600];
    // The buffer has room for 599 characters, so the cut at 509 is the function's own limit and
    // not the size passed in.
    view_link_status_text(21, longtext.c_str(), s, sizeof s);
    EXPECT_EQ(std::string(s).size(), 509u);
}

TEST(TextWinLinks, ManualLinks)
{
    struct row {
        int kind;
        const char* arg;
        bool ok;
        const char* file;
        const char* dest;
    };
    // The first word names the manual and, in lower case, its file: "R regress" gives r.pdf. A
    // section's destination is that name and the next word run together, "rregress". Whatever
    // follows a hyphen in the first word is dropped, so "r-regress x" leaves "rx". An unknown
    // manual or an empty argument fails.
    const row rows[] = {
        {VK_MANSECTION, "u intro", true, "u.pdf", "nameddest=uintro"},
        {VK_MANSECTION, "R regress", true, "r.pdf", "nameddest=rregress"},
        {VK_MANPAGE, "xt 12", true, "xt.pdf", "page=12"},
        {VK_MANPAGE, "u", true, "u.pdf", ""},
        {VK_MANSECTION, "r-regress x", true, "r.pdf", "nameddest=rx"},
        {VK_MANSECTION, "r- regress", true, "r.pdf", "nameddest=rregress"},
        {VK_MANSECTION, "zz intro", false, "", ""},
        {VK_MANPAGE, "", false, "", ""},
    };
    for (const row& r : rows) {
        char file[64] = "", dest[300] = "";
        EXPECT_EQ(view_manual_target(r.kind, r.arg, file, sizeof file, dest, sizeof dest), r.ok) << r.arg;
        // After a refusal the two buffers are not looked at, so no particular content is promised
        // to callers in that case.
        if (!r.ok) continue;
        EXPECT_STREQ(file, r.file) << r.arg;
        EXPECT_STREQ(dest, r.dest) << r.arg;
    }
}

TEST(TextWinLinks, BrowseTextsBecomeUrls)
{
    struct row {
        const char* text;
        view_url_kind kind;
        const char* url;
    };
    const row rows[] = {
        {"a b", VIEW_URL_WEB, "http://a%20b/"},
        {"example.org/docs/x.html", VIEW_URL_WEB, "http://example.org/docs/x.html"},
        {"\"example.org\"", VIEW_URL_WEB, "http://example.org/"},
        {"https://example.org/a b", VIEW_URL_WEB, "https://example.org/a%20b"},
        {"HTTP://Example.org", VIEW_URL_WEB, "HTTP://Example.org"},
        // other schemes are not web addresses: they need the user's consent
        {"ftp://example.org/f", VIEW_URL_OTHER, "ftp://example.org/f"},
        {"mailto:someone@example.org", VIEW_URL_OTHER, "mailto:someone@example.org"},
        {"javascript:alert(1)", VIEW_URL_OTHER, "javascript:alert(1)"},
        // no URL: nothing, a web scheme without a host
        {"", VIEW_URL_NONE, ""},
        {"http://", VIEW_URL_NONE, ""},
        {"https:///etc/passwd", VIEW_URL_NONE, ""},
        {"://", VIEW_URL_NONE, ""},
        // the host must be one: a name or a bracketed address, a port of digits
        {"::::", VIEW_URL_NONE, ""},
        {"https://::::/x", VIEW_URL_NONE, ""},
        {"http://example.org:80a", VIEW_URL_NONE, ""},
        {"http://example.org:8080/x", VIEW_URL_WEB, "http://example.org:8080/x"},
        {"https://me@example.org:443/x?q#f", VIEW_URL_WEB, "https://me@example.org:443/x?q#f"},
        {"https://[::1]:8080/", VIEW_URL_WEB, "https://[::1]:8080/"},
    };
    for (const row& r : rows) {
        char url[600];
        EXPECT_EQ(view_browse_url(r.text, url, sizeof url), r.kind) << r.text;
        // Checked for refused texts as well: they must leave an empty string, so a caller cannot
        // pick up a half-built address.
        EXPECT_STREQ(url, r.url) << r.text;
    }
}

TEST(TextWinLinks, ExistingLocalPathBecomesFileUrl)
{
    scratch_dir dir{"browse"};
    const std::string path = dir.path() + "/a b.txt";
    // The file has to exist when the address is built. A text with no such file behind it is read
    // as a web address, as "a b" is in the test above.
    FILE* f = fopen(path.c_str(), "w");
    ASSERT_TRUE(f);
    fclose(f);
    char url[6000];
    EXPECT_EQ(view_browse_url(path.c_str(), url, sizeof url), VIEW_URL_FILE);
    // The path is absolute and brings its own leading slash, so the address begins with three. The
    // comparison escapes just the blank in the file name, so it relies on the directory's path
    // needing no escapes.
    EXPECT_EQ(std::string(url), "file://" + dir.path() + "/a%20b.txt");
}

}  // namespace
