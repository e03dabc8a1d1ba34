/*
 * Feeds short byte strings through the encoding converters and compares bytes, lengths, return
 * codes and printed messages with fixed expectations. The in-memory tests cover conversion into
 * and out of UTF-8, what each mode does with a bad character, buffers that are too small, and
 * UTF-16. Two helpers there call a converter twice, first to measure and then to fill, so the two
 * results must agree. The whole-file tests run a table of conversions on temporary files, then
 * check that refused calls leave existing files as they were. Printed text is read through an
 * output capture that must be alive while the converter runs.
 */
#include "unicode/encoding_conv.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/output_capture.h"
#include "support/temp_files.h"
#include "unicode/utf8edit.h"

namespace {

// Measures with a null buffer, then converts into one of exactly the measured size plus a
// terminator. Failure comes back as the text "<-1>", which keeps it apart from a conversion that
// succeeds with an empty result.
std::string from_enc(const char* enc, const std::string& in, int mode)
{
    const long need = u8_from_encoding(enc, in.data(), static_cast<long>(in.size()), nullptr, 0, mode);
    if (need < 0) return "<-1>";
    std::string out(static_cast<size_t>(need) + 1, '\0');
    // The capacity passed counts the terminator's byte, while the returned length does not; the
    // resize below drops that byte again.
    const long got = u8_from_encoding(enc, in.data(), static_cast<long>(in.size()), out.data(), need + 1, mode);
    EXPECT_EQ(got, need);
    out.resize(static_cast<size_t>(got));
    return out;
}

// The same two passes in the other direction. The null argument before the mode means no
// substitute text is given, so these calls show what the mode does by itself.
std::string to_enc(const char* enc, const std::string& in, int mode)
{
    const long need = u8_to_named_encoding(enc, in.data(), static_cast<long>(in.size()), nullptr, 0, nullptr, mode);
    if (need < 0) return "<-1>";
    std::string out(static_cast<size_t>(need) + 1, '\0');
    const long got =
        u8_to_named_encoding(enc, in.data(), static_cast<long>(in.size()), out.data(), need + 1, nullptr, mode);
    EXPECT_EQ(got, need);
    out.resize(static_cast<size_t>(got));
    return out;
}

// FF can never occur in UTF-8, so the mode alone decides the result: 1 puts U+FFFD (EF BF BD) in
// its place, 2 drops it, 3 fails the whole conversion.
TEST(EncodingConversion, IntoUtf8ByMode)
{
    // The literal is split because B is a hex digit: written together, \xFFB would be read as one
    // escape that is out of range.
    const std::string bad = "A\xFF" "B";
    EXPECT_EQ(from_enc("utf-8", bad, 1), "A\xEF\xBF\xBD" "B");
    EXPECT_EQ(from_enc("utf-8", bad, 2), "AB");
    EXPECT_EQ(from_enc("utf-8", bad, 3), "<-1>");
    EXPECT_EQ(from_enc("utf-8", bad, 9), "A\xEF\xBF\xBD" "B");  // any other mode substitutes
    // Measuring first: one Latin-1 byte needs two, and a 3-byte buffer holds them.
    EXPECT_EQ(u8_from_encoding("latin1", "\xE9", 1, nullptr, 0, 1), 2);
    char buf[3] = {};
    EXPECT_EQ(u8_from_encoding("latin1", "\xE9", 1, buf, sizeof buf, 1), 2);
    EXPECT_EQ(std::string(buf, 2), "\xC3\xA9");
    EXPECT_EQ(u8_from_encoding("no-such-encoding", "a", 1, nullptr, 0, 1), -1);
    // Switching between encodings and modes keeps giving the right answers.
    EXPECT_EQ(from_enc("latin1", "\xE9", 3), "\xC3\xA9");
    EXPECT_EQ(from_enc("utf-8", bad, 2), "AB");
    EXPECT_EQ(from_enc("utf-8", bad, 1), "A\xEF\xBF\xBD" "B");
}

TEST(EncodingConversion, LongNameIsCutInACopy)
{
    std::string name(80, 'x');
    const std::string before = name;
    EXPECT_EQ(u8_from_encoding(name.c_str(), "a", 1, nullptr, 0, 1), -1);
    EXPECT_EQ(name, before);
}

TEST(EncodingConversion, AllocStopsAtTheFirstInvalidSequence)
{
    // Neither -5 is a value expected below, so the checks also prove that the call wrote both
    // outputs.
    long n = -5;
    int err = -5;
    char* r = u8_from_encoding_alloc("utf-8", "A\xFF" "B", 3, &n, &err);
    ASSERT_NE(r, nullptr);
    // Unlike mode 3 above, the text before the bad byte is kept and returned, with err set to 1 to
    // tell that the input was not used up.
    EXPECT_EQ(std::string(r), "A");
    EXPECT_EQ(n, 1);
    EXPECT_EQ(err, 1);
    u8_free(r);
    r = u8_from_encoding_alloc("latin1", "caf\xE9", 4, &n, &err);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(std::string(r), "caf\xC3\xA9");
    EXPECT_EQ(n, 5);
    EXPECT_EQ(err, 0);
    u8_free(r);
    EXPECT_EQ(u8_from_encoding_alloc("no-such-encoding", "a", 1, &n, &err), nullptr);
    // The call before left err at 0, so this 1 comes from the failed lookup of the name.
    EXPECT_EQ(err, 1);
}

TEST(EncodingConversion, OutOfUtf8ByMode)
{
    // Mode 4 writes an escape in ASCII: four hex digits after a small u, or eight after a capital
    // U when the character lies beyond U+FFFF.
    EXPECT_EQ(to_enc("us-ascii", "\xC3\xA9", 4), "\\u00E9");
    EXPECT_EQ(to_enc("us-ascii", "a\xF0\x9F\x98\x80", 4), "a\\U0001F600");
    EXPECT_EQ(to_enc("us-ascii", "\xC3\xA9", 2), "");
    EXPECT_EQ(to_enc("us-ascii", "\xC3\xA9", 3), "<-1>");
    EXPECT_EQ(to_enc("windows-1252", "\xE2\x82\xAC", 3), "\x80");
    char out[8];
    // The three input bytes are two characters: x passes and the e acute becomes the given "#",
    // hence 2. The buffer starts uninitialised, so the next check reads only those two bytes.
    EXPECT_EQ(u8_to_named_encoding("us-ascii", "x\xC3\xA9", 3, out, sizeof out, "#", 1), 2);
    EXPECT_EQ(std::string(out, 2), "x#");
    EXPECT_EQ(u8_to_latin1("\xE2\x82\xAC", 3, out, sizeof out, '?'), 1);
    EXPECT_EQ(out[0], '?');
    // A substitute of 0 drops the character instead of writing a zero byte, so the length is 0.
    EXPECT_EQ(u8_to_latin1("\xE2\x82\xAC", 3, out, sizeof out, 0), 0);
    // Empty input still yields an allocated, terminated string that has to be freed; null is not
    // the answer for "nothing to convert".
    char* l = u8_to_latin1_alloc("", 0, '?');
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l[0], 0);
    u8_free(l);
    l = u8_to_latin1_alloc("\xC3\xA9t\xC3\xA9", 5, '?');
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(std::string(l), "\xE9t\xE9");
    u8_free(l);
}

TEST(EncodingConversion, FixedLegacyConvertersAndLists)
{
    char buf[16];
    EXPECT_EQ(u8_from_cp1252("\x80", 1, buf, sizeof buf), 3);
    EXPECT_EQ(std::string(buf), "\xE2\x82\xAC");
    EXPECT_EQ(u8_from_macroman("\x8E", 1, buf, sizeof buf), 2);  // e acute
    EXPECT_EQ(std::string(buf), "\xC3\xA9");
    // Each 80 byte is a euro sign of three UTF-8 bytes, so two need 6. A short buffer is reported
    // by a length above its size, not by -1.
    EXPECT_EQ(u8_from_cp1252("\x80\x80", 2, buf, 4), 6);  // too small: the length needed
    EXPECT_EQ(u8_from_cp1252(nullptr, 1, buf, sizeof buf), -1);
    // Success is 0 and failure -1 here, so the result must not be used as a truth value.
    EXPECT_EQ(u8_conv_exists("latin1"), 0);
    EXPECT_EQ(u8_conv_exists("no-such-encoding"), -1);
    EXPECT_EQ(u8_conv_exists(nullptr), -1);
    EXPECT_GT(u8_conv_count(), 50);
    ASSERT_NE(u8_conv_name(0), nullptr);
    EXPECT_EQ(u8_conv_name(65536), nullptr);
    EXPECT_GT(u8_conv_alias_count("latin1"), 1);
    bool found = false;
    // The lookup starts from another name of the same converter, which shows that aliases belong
    // to the converter and not to the spelling asked for.
    for (long i = 0; i < u8_conv_alias_count("ISO-8859-1"); ++i)
        if (std::string(u8_conv_alias("ISO-8859-1", i)) == "latin1") found = true;
    EXPECT_TRUE(found);
}

TEST(EncodingConversion, Utf16RoundTrips)
{
    char16_t* w = u8_to_u16_alloc("a\xF0\x9F\x98\x80");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(std::u16string(w), u"a\U0001F600");
    char* back = u16_to_u8_alloc(w);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(std::string(back), "a\xF0\x9F\x98\x80");
    u8_free(back);
    u16_free(w);
    char16_t small[3];
    // The size includes the terminator: "abcd" would need five units, "ab" needs exactly three.
    // Success is 0 here, not a length.
    EXPECT_EQ(u8_to_u16("abcd", small, 3), -1);  // two units of room
    EXPECT_EQ(u8_to_u16("ab", small, 3), 0);
    EXPECT_EQ(std::u16string(small), u"ab");
    char b[4];
    EXPECT_EQ(u16_to_u8(u"\u00e9", b, sizeof b), 0);
    EXPECT_EQ(std::string(b), "\xC3\xA9");
    // Two characters of two bytes each fill all four bytes and leave no room for the terminator;
    // the counted form below reports 4, without one.
    EXPECT_EQ(u16_to_u8(u"\u00e9\u00e9", b, sizeof b), -1);
    EXPECT_EQ(u16n_to_u8(u"\u00e9\u00e9", 2, nullptr, 0), 4);
}

TEST(IcuData, LinkedInDataCountsAsPresent)
{
    output_capture cap;
    EXPECT_EQ(u8_icu_data_check(1), 1);
    EXPECT_EQ(cap.text(), "");
    // Only the prefix is compared, since the rest of the name changes with the ICU version.
    EXPECT_EQ(std::string(u8_icu_data_name()).substr(0, 5), "icudt");
}

// ---- Whole files ---------------------------------------------------------------

std::string slurp(const std::string& path)
{
    // A file that cannot be opened reads as empty here, so a missing output has to be tested with
    // stat and not through this function.
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

struct fileconv_case {
    const char* name;
    std::string input;
    const char* from;
    const char* to;
    const char* from_cb;
    const char* to_cb;
    // -1 removes a leading byte order mark; 1 asks for one, without doubling a mark already there.
    int bom;
    long chunk;
    int rc;
    std::string output;
    std::string printed;
};

TEST(FileConversion, ConvertsAndReports)
{
    // Positions in the messages count bytes from 0 at the start of the file, not of the chunk:
    // with chunks of 16, the FF after 22 letters is the seventh byte of the second chunk but is
    // reported at 22. A conversion that stops with -1 keeps the text before the bad character,
    // while a refused argument (198) makes no output. The UTF-16 row gives its length, 4, because
    // the text contains a zero byte.
    const fileconv_case cases[] = {
        {"bad byte", "abc\xC3(", "utf-8", "latin1", "stop", "stop", 0, 0, -1, "abc",
         "illegal character found in input file\n"
         "    Illegal character starts at byte position 3.  Invalid byte is C3.\n"},
        {"bad byte in a later chunk", "abcdefghijklmnopqrstuv\xFF", "utf-8", "latin1", "stop", "stop", 0, 16, -1,
         "abcdefghijklmnopqrstuv",
         "illegal character found in input file\n"
         "    Illegal character starts at byte position 22.  Invalid byte is FF.\n"},
        {"character the target lacks", "xy\xE4\xB8\xAD", "utf-8", "latin1", "stop", "stop", 0, 0, -1, "xy",
         "Unicode character invalid for the target encoding found\n"
         "    Invalid character starts at byte position 2.  Invalid character as bytes\n    are 4E2D\n"},
        {"cut short at the end", "ab\xE4\xB8", "utf-8", "latin1", "stop", "stop", 0, 0, -1, "ab",
         "illegal character found in input file\n"
         "    Illegal character starts at byte position 2.  Invalid bytes are E4 B8.\n"},
        {"character beyond the basic plane", "a\xF0\x9F\x98\x80", "utf-8", "latin1", "stop", "stop", 0, 0, -1, "a",
         "Unicode character invalid for the target encoding found\n"
         "    Invalid character starts at byte position 1.  Invalid characters as bytes\n    are 1F600\n"},
        {"substitute", "a\xFF" "b", "utf-8", "utf-8", "substitute", "stop", 0, 0, 0, "a\xEF\xBF\xBD" "b", ""},
        {"escape into the target", "\xE4\xB8\xAD", "utf-8", "us-ascii", "stop", "xmlhexescape", 0, 0, 0, "&#x4E2D;",
         ""},
        {"latin1 to utf-8", "caf\xE9", "latin1", "utf-8", "stop", "stop", 0, 0, 0, "caf\xC3\xA9", ""},
        {"mark removed", "\xEF\xBB\xBFhi", "utf-8", "utf-8", "stop", "stop", -1, 0, 0, "hi", ""},
        {"mark added", "hi", "utf-8", "utf-8", "stop", "stop", 1, 0, 0, "\xEF\xBB\xBFhi", ""},
        {"mark kept once", "\xEF\xBB\xBFhi", "utf-8", "utf-8", "stop", "stop", 1, 0, 0, "\xEF\xBB\xBFhi", ""},
        {"no mark where the target cannot hold it", "hi", "utf-8", "latin1", "stop", "stop", 1, 0, 0, "hi", ""},
        {"no second mark on UTF-16 (it writes its own)", "a", "utf-8", "utf-16", "stop", "stop", 1, 0, 0, std::string("\xFF\xFE" "a\0", 4),
         ""},
        {"empty input", "", "utf-8", "latin1", "stop", "stop", 0, 0, 0, "", ""},
        {"callbacks match exactly", "a", "utf-8", "latin1", "Stop", "stop", 0, 0, 198, "<none>",
         "invalid callback \"Stop\"\n"},
        {"output callback checked too", "a", "utf-8", "latin1", "stop", "ignore", 0, 0, 198, "<none>",
         "invalid callback \"ignore\"\n"},
        {"unknown encoding", "a", "no-such", "latin1", "stop", "stop", 0, 0, 198, "<none>",
         "invalid encoding \"no-such\"\n"},
    };
    for (const auto& c : cases) {
        const std::string in = write_temp_file("conv_in", c.input);
        const std::string out = temp_path("conv_out");
        // Clears any earlier output at this path, so a file found afterwards was made by this
        // conversion.
        unlink(out.c_str());
        output_capture cap;
        EXPECT_EQ(u8_fileconv(in.c_str(), c.from, c.from_cb, out.c_str(), c.to, c.to_cb, c.bom, c.chunk), c.rc)
            << c.name;
        EXPECT_EQ(cap.text(), c.printed) << c.name;
        struct stat sb;
        if (c.output == "<none>") EXPECT_NE(stat(out.c_str(), &sb), 0) << c.name;
        else EXPECT_EQ(slurp(out), c.output) << c.name;
        unlink(in.c_str());
        unlink(out.c_str());
    }
}

TEST(FileConversion, NeverHarmsTheInputOrAnExistingOutput)
{
    scratch_dir dir("fileconv");
    const std::string in = dir.path() + "/in.txt", out = dir.path() + "/out.txt", link = dir.path() + "/link.txt";
    std::ofstream(in, std::ios::binary) << "caf\xC3\xA9";
    std::ofstream(out, std::ios::binary) << "old contents";
    output_capture cap;
    // A bad name leaves the old output as it was.
    EXPECT_EQ(u8_fileconv(in.c_str(), "utf-8", "Stop", out.c_str(), "latin1", "stop", 0, 0), 198);
    EXPECT_EQ(slurp(out), "old contents");
    // The input given again as the output, by its own name or through a link.
    ASSERT_EQ(symlink(in.c_str(), link.c_str()), 0);
    EXPECT_EQ(u8_fileconv(in.c_str(), "utf-8", "stop", in.c_str(), "latin1", "stop", 0, 0), 198);
    // The link's path differs from the input's, so comparing the two names as text would not catch
    // this case.
    EXPECT_EQ(u8_fileconv(in.c_str(), "utf-8", "stop", link.c_str(), "latin1", "stop", 0, 0), 198);
    EXPECT_EQ(slurp(in), "caf\xC3\xA9");
    // Files that cannot be opened, and missing paths.
    cap.clear();
    // A path that cannot be opened gives 603, a null path 198. The four messages gather in the
    // capture and are compared together, in call order.
    EXPECT_EQ(u8_fileconv((dir.path() + "/none").c_str(), "utf-8", "stop", out.c_str(), "latin1", "stop", 0, 0), 603);
    EXPECT_EQ(u8_fileconv(in.c_str(), "utf-8", "stop", (dir.path() + "/no/dir").c_str(), "latin1", "stop", 0, 0), 603);
    EXPECT_EQ(u8_fileconv(nullptr, "utf-8", "stop", out.c_str(), "latin1", "stop", 0, 0), 198);
    EXPECT_EQ(u8_fileconv(in.c_str(), "utf-8", "stop", nullptr, "latin1", "stop", 0, 0), 198);
    EXPECT_EQ(unbroken(cap.text()), "file \"" + dir.path() + "/none\" can not be opened\nfile \"" + dir.path() +
                              "/no/dir\" can not be opened\ninput file required\noutput file required\n");
    // A good conversion replaces the old output, and no temporary file stays.
    EXPECT_EQ(u8_fileconv(in.c_str(), "utf-8", "stop", out.c_str(), "latin1", "stop", 0, 0), 0);
    EXPECT_EQ(slurp(out), "caf\xE9");
    // The three entries are the input, the output and the link; ls -A also lists names starting
    // with a dot, so a hidden temporary file would be counted.
    EXPECT_EQ(std::system(("test $(ls -A '" + dir.path() + "' | wc -l) -eq 3").c_str()), 0);
}

}  // namespace
