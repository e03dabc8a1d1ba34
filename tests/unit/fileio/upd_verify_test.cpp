/*
 * Exercises the checks made on update data: a signature against a folder of public keys, the
 * parsing of checksum lists, the judging of file names and the reading of dated level texts.
 * Signatures come from Ed25519 pairs generated at run time, so no private key is stored with the
 * tests; key_pair signs the data and writes its public half into a scratch folder, which
 * upd_sig_valid is then given. The other three tests are tables of texts and wanted results and
 * need no files.
 */
#include "fileio/update/upd_verify.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "fileio/update/upd_paths.h"
#include "fileio/update/upd_site.h"
#include "support/temp_files.h"

namespace {

// An Ed25519 pair made for the test; its public half written as PEM.
struct key_pair {
    EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
    ~key_pair() { EVP_PKEY_free(key); }
    std::string sign(const std::string& data) const
    {
        // An Ed25519 signature is 64 bytes long; len goes in as the room there is and comes back
        // as the length written.
        std::string sig(64, '\0');
        size_t len = sig.size();
        EVP_MD_CTX* ctx = EVP_MD_CTX_new();
        // No digest is named because Ed25519 hashes the message itself, which is also why the data
        // are signed in one call and not piece by piece.
        EXPECT_EQ(EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, key), 1);
        EXPECT_EQ(EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(sig.data()), &len,
                                 reinterpret_cast<const unsigned char*>(data.data()), data.size()),
                  1);
        EVP_MD_CTX_free(ctx);
        sig.resize(len);
        return sig;
    }
    void write_public(const std::string& path) const
    {
        FILE* f = fopen(path.c_str(), "w");
        // ASSERT_TRUE returns from this helper alone; the calling test is marked as failed but
        // goes on.
        ASSERT_TRUE(f);
        EXPECT_EQ(PEM_write_PUBKEY(f, key), 1);
        fclose(f);
    }
};

void write_file(const std::string& path, const std::string& text)
{
    FILE* f = fopen(path.c_str(), "w");
    ASSERT_TRUE(f);
    fputs(text.c_str(), f);
    fclose(f);
}

}  // namespace

// Only a signature over the very bytes, by a key in the folder, holds; a
// folder's files that are no key are passed over, and so is what is no
// file: a FIFO (whose open would wait for a writer for good) and a folder
// named as a key.
TEST(UpdVerify, SignatureHoldsOnlyForTheBytesAndTheTrustedKeys)
{
    scratch_dir scratch("upd-keys");
    const std::string& dir = scratch.path();
    ASSERT_FALSE(dir.empty());
    key_pair trusted, stranger;
    write_file(dir + "/junk.pem", "not a key\n");
    write_file(dir + "/other.txt", "");
    ASSERT_EQ(mkfifo((dir + "/fifo.pem").c_str(), 0600), 0);
    ASSERT_EQ(mkdir((dir + "/folder.pem").c_str(), 0700), 0);
    trusted.write_public(dir + "/maker.pem");
    // The data have the shape of a checksum list's line: 64 hex digits, two blanks, a path and a
    // line end.
    const std::string data = std::string(64, 'a') + "  ado/update\n";
    const std::string good = trusted.sign(data);
    struct {
        const char* what;
        std::string data, sig;
        bool valid;
    } const cases[] = {
        {"as signed", data, good, true},
        {"one byte changed", data.substr(0, data.size() - 1) + "x", good, false},
        {"a byte added", data + "\n", good, false},
        {"signature cut", data, good.substr(0, 63), false},
        {"signature flipped", data, std::string(1, static_cast<char>(good[0] ^ 1)) + good.substr(1), false},
        {"another key", data, stranger.sign(data), false},
        {"empty signature", data, "", false},
    };
    for (const auto& c : cases) EXPECT_EQ(upd_sig_valid(c.data, c.sig, dir.c_str()), c.valid) << c.what;
    // With no key in the folder nothing holds.
    remove((dir + "/maker.pem").c_str());
    EXPECT_FALSE(upd_sig_valid(data, good, dir.c_str()));
}

TEST(UpdVerify, ChecksumListsInTheChecksumToolsFormat)
{
    // A digest listed as H, in capitals, must come back as h, so the parsed list holds lower case
    // whatever the file used.
    const std::string h(64, 'a'), H(64, 'A');
    struct {
        const char* what;
        std::string text;
        bool ok;
        const char* path;  // a path the list must hold, with h
    } const cases[] = {
        {"text mode", h + "  ado/update\n", true, "ado/update"},
        {"binary mode", h + " *ado/x.zip\n", true, "ado/x.zip"},
        {"leading ./ and CR LF", H + "  ./ado/contents\r\n\n", true, "ado/contents"},
        {"name with blanks", h + "  docs/a b.txt\n", true, "docs/a b.txt"},
        {"one blank", h + " ado/update\n", false, nullptr},
        {"short digest", h.substr(1) + "  ado/update\n", false, nullptr},
        {"not hex", std::string(63, 'a') + "g  ado/update\n", false, nullptr},
        {"no path", h + "  \n", false, nullptr},
        {"listed twice", h + "  a\n" + h + "  ./a\n", false, nullptr},
    };
    for (const auto& c : cases) {
        upd_sums s;
        EXPECT_EQ(upd_sums_parse(c.text, &s), c.ok) << c.what;
        // Lists that must be refused carry a null path; for them the return value alone is
        // checked.
        if (c.path) {
            ASSERT_EQ(s.sums.count(c.path), 1u) << c.what;
            EXPECT_EQ(s.sums.at(c.path), h) << c.what;
        }
    }
}

TEST(UpdVerify, ContentsNamesStayInTheirFolder)
{
    // Two dots matter as a whole path part: ..a and x..y.ado pass, while a/.. and a/../../x fail.
    // The backslash form a\..\x is refused too, although POSIX systems do not treat a backslash as
    // a separator.
    struct {
        const char* name;
        bool safe;
    } const cases[] = {
        {"newcmd.ado", true},   {"a/b.hlp", true},     {"x..y.ado", true},    {"..a", true},
        {"", false},            {"/etc/passwd", false}, {"~/.profile", false}, {"..", false},
        {"../x.ado", false},    {"a/../../x", false},   {"a/..", false},       {"a\\..\\x", false},
    };
    for (const auto& c : cases) EXPECT_EQ(upd_name_safe(c.name), c.safe) << c.name;
}

TEST(UpdVerify, LevelsOfDateTrackingTexts)
{
    // The level comes from the first line, with leading blanks dropped and runs of blanks made
    // one, so a tab, "5  Jan   2018" and trailing words give "5 Jan 2018". A text that opens with
    // a line end has no level.
    struct {
        const char* text;
        const char* level;
    } const cases[] = {
        {"19 Dec 2017\n", "19 Dec 2017"},
        {"\t 5  Jan   2018 trailing words\r\n", "5 Jan 2018"},
        {"19Dec2017\n", "19Dec2017"},
        {"01 Dec 2017", "01 Dec 2017"},
        {"\n19 Dec 2017\n", ""},
        {"a-word-of-twenty-chars", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(upd_level_parse(c.text, std::string(c.text).size()), c.level) << c.text;
    // Day numbers must rise with the calendar so that two levels can be compared; 0 is the answer
    // for a text that is no date.
    EXPECT_GT(upd_level_day("20 Dec 2017"), upd_level_day("19 Dec 2017"));
    EXPECT_EQ(upd_level_day("(none)"), 0);
    EXPECT_EQ(upd_level_day("junk"), 0);
}
