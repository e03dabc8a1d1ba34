/*
 * Checks the small text helpers and the string list: bounded copies and appends, trimming, tilde
 * expansion in place, byte reversal, and integer adding and parsing. Most checks sit right at a
 * limit, so exact return codes and the bytes left in the buffer both matter. The tilde tests
 * change HOME for the whole process through home_env, which puts the old value back when it goes
 * out of scope.
 */
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/files.h"
#include "core/object_store.h"
#include "core/strlist.h"
#include "core/strutil.h"

namespace {

// The size counts the terminator, and the result is the first source byte that did not fit, or 0
// when the whole text went in. With size 5, "hell" and its terminator fill the space and 'o' comes
// back.
TEST(StrUtil, BoundedCopyReportsTheCut)
{
    char b[8];
    EXPECT_EQ(str_lcopy_cut(b, "hello", 1), 'h');
    EXPECT_STREQ(b, "");
    EXPECT_EQ(str_lcopy_cut(b, "hello", 6), 0);
    EXPECT_STREQ(b, "hello");
    EXPECT_EQ(str_lcopy_cut(b, "hello", 5), 'o');
    EXPECT_STREQ(b, "hell");
    EXPECT_EQ(str_lcopy(b, "abcdefghij", sizeof b), b);
    EXPECT_STREQ(b, "abcdefg");
}

TEST(StrUtil, BufferAppends)
{
    char b[16];
    size_t pos = 0;
    b[0] = 0;
    // With both flags on, the text gets parentheses and quotes, six bytes for "ab"; with both off
    // it goes in bare.
    EXPECT_EQ(str_buf_puts(b, sizeof b, &pos, "ab", 1, 1), 0);
    EXPECT_STREQ(b, "(\"ab\")");
    EXPECT_EQ(pos, 6u);
    EXPECT_EQ(str_buf_puts(b, sizeof b, &pos, "", 1, 1), 0);  // nothing, not even "()"
    EXPECT_STREQ(b, "(\"ab\")");
    EXPECT_EQ(str_buf_putc(b, sizeof b, &pos, 'x'), 0);
    EXPECT_EQ(str_buf_puts(b, sizeof b, &pos, "1234", 0, 0), 0);
    EXPECT_STREQ(b, "(\"ab\")x1234");
    // 11 bytes used: "(" fits, the quote fits, the text does not.
    EXPECT_EQ(str_buf_puts(b, sizeof b, &pos, "xyz", 1, 1), 1000);
    // A failed append is not rolled back: the "(" and the quote stay and pos counts them, 11 + 2 =
    // 13.
    EXPECT_STREQ(b, "(\"ab\")x1234(\"");
    EXPECT_EQ(pos, 13u);
    EXPECT_EQ(str_buf_putc(b, sizeof b, &pos, 'a'), 0);
    EXPECT_EQ(str_buf_putc(b, sizeof b, &pos, 'b'), 0);
    EXPECT_EQ(str_buf_putc(b, sizeof b, &pos, 'c'), 1000);  // the terminator needs the last byte
    EXPECT_STREQ(b, "(\"ab\")x1234(\"ab");
}

// The sink calls take no handle, so they share one current buffer, the one last given to
// util_sink_init. util_sink_add returns the number of characters held. The 0 put after 'a' is not
// counted, so 'b' takes its place.
TEST(StrUtil, Sink)
{
    char b[4];
    util_sink_init(b, sizeof b);
    util_sink_putc('a');
    util_sink_putc(0);  // terminates without counting
    EXPECT_STREQ(b, "a");
    EXPECT_EQ(util_sink_add('b'), 2u);
    EXPECT_EQ(util_sink_add('c'), 3u);
    EXPECT_EQ(util_sink_add('d'), 3u);  // full: the last byte stays for a terminator
    util_sink_putc(0);
    EXPECT_EQ(memcmp(b, "abc", 3), 0);
}

// str_trim removes blanks at both ends and stops at a tab, while str_trim_ws also removes tabs,
// carriage returns and line feeds.
TEST(StrUtil, BlanksAndWhiteSpace)
{
    char b[32];
    strcpy(b, "  a b \t ");
    EXPECT_STREQ(str_trim(b), "a b \t");
    strcpy(b, " \t\r\n a b \n\r\t ");
    EXPECT_STREQ(str_trim_ws(b), "a b");
    strcpy(b, "\f a \v");
    EXPECT_STREQ(str_trim_ws(b), "\f a \v");  // form feed and vertical tab stay
    EXPECT_STREQ(str_skip_blanks("  \tx"), "\tx");
    EXPECT_STREQ(str_skip_at("@@x@"), "x@");
}

TEST(StrUtil, StringListGrowsBy16)
{
    util_strlist* list = util_strlist_new("strlist_test");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->capacity, 16);
    // Sixteen items fill the first block; the 17th makes the list grow, and the earlier items must
    // survive that.
    for (int i = 0; i < 17; ++i) ASSERT_EQ(util_strlist_add(list, std::to_string(i).c_str()), 0);
    EXPECT_EQ(list->capacity, 32);
    EXPECT_EQ(util_strlist_count(list), 17);
    EXPECT_STREQ(util_strlist_get(list, 0), "0");
    EXPECT_STREQ(util_strlist_get(list, 16), "16");
    EXPECT_EQ(util_strlist_get(list, 17), nullptr);
    EXPECT_EQ(util_strlist_get(list, -1), nullptr);
    // A null item is accepted with code 0 but not stored, so the count stays at 17 and the next
    // item gets index 17.
    EXPECT_EQ(util_strlist_add(list, nullptr), 0);
    EXPECT_EQ(util_strlist_count(list), 17);

    // The items are copies.
    char text[] = "copy";
    util_strlist_add(list, text);
    text[0] = 'X';
    EXPECT_STREQ(util_strlist_get(list, 17), "copy");

    // Freeing also takes the list out of the object store, where it was registered under its name
    // and STRLIST_KIND.
    util_strlist_free(list);
    EXPECT_EQ(obj_find_plain("strlist_test", STRLIST_KIND), nullptr);

    // A null list is tolerated: adding reports 950, the readers answer 0 or null, and freeing does
    // nothing.
    EXPECT_EQ(util_strlist_add(nullptr, "x"), 950);
    EXPECT_EQ(util_strlist_count(nullptr), 0);
    EXPECT_EQ(util_strlist_get(nullptr, 0), nullptr);
    util_strlist_free(nullptr);
}

TEST(StrUtil, FreeAllStringLists)
{
    util_strlist* a = util_strlist_new("strlist_a");
    util_strlist* b = util_strlist_new("strlist_b");
    util_strlist_add(a, "x");
    util_strlist_add(b, "y");
    // After this call a and b dangle, so the checks look the lists up by name instead of using the
    // pointers.
    util_strlist_free_all();
    EXPECT_EQ(obj_find_plain("strlist_a", STRLIST_KIND), nullptr);
    EXPECT_EQ(obj_find_plain("strlist_b", STRLIST_KIND), nullptr);
}

// Sets HOME for one test.
struct home_env {
    std::string saved;
    // Tells a HOME that was unset from one that was set but empty; saved is empty in both cases.
    bool had;
    // A null value removes HOME. The old value is copied before the change because the pointer
    // from getenv may not outlive setenv or unsetenv.
    explicit home_env(const char* value)
    {
        const char* h = getenv("HOME");
        had = h != nullptr;
        if (h) saved = h;
        if (value) setenv("HOME", value, 1);
        else unsetenv("HOME");
    }
    ~home_env()
    {
        if (had) setenv("HOME", saved.c_str(), 1);
        else unsetenv("HOME");
    }
};

// The expansion overwrites its argument, so each path is first copied into a full-size buffer.
// drop_dot removes a single trailing dot, with or without a tilde: "a.." becomes "a.". A tilde
// counts only at the start, and an unknown user leaves the path as it is with code 0.
TEST(StrUtil, TildeExpansion)
{
    home_env home("/home/ann");
    const struct {
        const char* path;
        int drop_dot;
        const char* expanded;
    } cases[] = {
        {"~/data/file.", 1, "/home/ann/data/file"},
        {"~/data/file.", 0, "/home/ann/data/file."},
        {"~", 0, "/home/ann"},
        {"~nosuchuser_xq/x", 0, "~nosuchuser_xq/x"},
        {"a.", 0, "a."},
        {"a.", 1, "a"},
        {"a..", 1, "a."},
        {"", 1, ""},
        {"x/~/y", 0, "x/~/y"},
    };
    for (const auto& c : cases) {
        char b[PATH_MAX_ORVEL];
        strcpy(b, c.path);
        EXPECT_EQ(util_expand_tilde(b, c.drop_dot), 0) << c.path;
        EXPECT_STREQ(b, c.expanded) << c.path;
    }
    if (struct passwd* pw = getpwnam("root")) {
        char b[PATH_MAX_ORVEL] = "~root/x";
        EXPECT_EQ(util_expand_tilde(b, 0), 0);
        EXPECT_EQ(std::string(b), std::string(pw->pw_dir) + "/x");
    }
}

TEST(StrUtil, TildeExpansionWithoutHomeUsesThePasswordEntry)
{
    struct passwd* pw = getpwuid(getuid());
    if (!pw) GTEST_SKIP() << "no password entry for this user";
    // Copied at once, since a later password lookup may overwrite the entry that pw points to.
    std::string dir = pw->pw_dir;
    home_env home(nullptr);
    char b[PATH_MAX_ORVEL] = "~/x";
    EXPECT_EQ(util_expand_tilde(b, 0), 0);
    EXPECT_EQ(std::string(b), dir + "/x");
}

TEST(StrUtil, TildeExpansionThatDoesNotFitFailsCleanly)
{
    // The home has PATH_MAX_ORVEL - 9 characters and "/0123456789" adds 11, two more than the
    // buffer even before the terminator.
    std::string long_home = "/" + std::string(PATH_MAX_ORVEL - 10, 'h');
    home_env home(long_home.c_str());
    char b[PATH_MAX_ORVEL] = "~/0123456789.";
    EXPECT_EQ(util_expand_tilde(b, 1), 198);
    EXPECT_STREQ(b, "~/0123456789.");  // untouched, the dot included

    // "/home/ann/abcdef" needs 17 bytes with its terminator.
    home_env short_home("/home/ann");
    char small[17] = "~/abcdef";
    // The size argument sets the limit, not the array: 16 is refused although small has 17 bytes.
    EXPECT_EQ(util_expand_tilde_n(small, 16, 0), 198);
    EXPECT_STREQ(small, "~/abcdef");
    EXPECT_EQ(util_expand_tilde_n(small, 17, 0), 0);
    EXPECT_STREQ(small, "/home/ann/abcdef");
}

// Reverses the bytes in place. Lengths 1 and 0 change nothing, and an odd length keeps its middle
// byte.
TEST(StrUtil, SwapBytes)
{
    unsigned char b[4] = {1, 2, 3, 4};
    util_swap_bytes(b, 4);
    EXPECT_EQ(b[0], 4);
    EXPECT_EQ(b[3], 1);
    EXPECT_EQ(b[1], 3);
    util_swap_bytes(b, 1);
    util_swap_bytes(b, 0);
    EXPECT_EQ(b[0], 4);
    unsigned char c[3] = {1, 2, 3};
    util_swap_bytes(c, 3);
    EXPECT_EQ(c[0], 3);
    EXPECT_EQ(c[1], 2);
    EXPECT_EQ(c[2], 1);
}

// The two bounds are not symmetric: sums stop at 2147483621 above, which is below INT32_MAX, and
// at INT32_MIN below.
TEST(StrUtil, SaturatingAdd)
{
    EXPECT_EQ(util_add_int_sat(2147483000, 1000), 2147483621);
    EXPECT_EQ(util_add_int_sat(-2147483000, -1000), INT32_MIN);
    EXPECT_EQ(util_add_int_sat(2147483000, 600), 2147483600);
    EXPECT_EQ(util_add_int_sat(-5, 3), -2);
}

// Blanks around the number are allowed, but the rest must be one whole integer from -2147483647 to
// 2147483620. The value is checked only when the code is 0.
TEST(StrUtil, LongValues)
{
    const struct {
        const char* text;
        int rc;
        int32_t value;
    } cases[] = {
        {" -12 ", 0, -12}, {"+7", 0, 7}, {"0", 0, 0}, {"2147483620", 0, 2147483620},
        {"-2147483647", 0, -2147483647}, {"12x", 1, 0}, {"2147483621", 1, 0},
        {"-2147483648", 1, 0}, {"99999999999999999999", 1, 0}, {"", 1, 0}, {" ", 1, 0},
        {"-", 1, 0}, {"1 2", 1, 0}, {"1.0", 1, 0},
    };
    for (const auto& c : cases) {
        int32_t v = -99;
        EXPECT_EQ(str_parse_long_value(&v, c.text), c.rc) << c.text;
        if (c.rc == 0) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

}  // namespace
