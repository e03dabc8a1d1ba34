/*
 * Writes small function libraries to disk, then opens, alters and reloads them to pin down what
 * the reader accepts. A hand-built code vector goes through tl_fn_new() and tl_mlib_add() into a
 * file, whose bytes the tests patch at fixed offsets before opening it again. The code verifier is
 * also run directly on word vectors, without a file. Directory, descriptor and function are
 * separate resources, and the tests release each of them by its own call.
 */
#include "trelm/vm/tlv_objfile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "support/output_capture.h"
#include "trelm/vm/tlv_funcstore.h"
#include "trelm/tl_heap_clear.h"
#include "trelm/vm/tlv_opcodes.h"

namespace {

// A small function: word 0 release, 1 version, then push 1.5 from the real
// pool, return; the pool after a filler.
std::vector<int32_t> small_function()
{
    std::vector<int32_t> c = {TL_RELEASE, 1400, TL_OP_PUSH_REAL, 6, TL_OP_RET, TL_OP_POOL_FILLER, 0, 0};
    c[5] = TL_OP_POOL_FILLER;
    // pool at word 6 must be even: 6 is; REAL_POOL, count, then the double.
    c.resize(6);
    // The two spare zeros are cut off first, so the pool marker lands at word 6, its count at word
    // 7 and the double in words 8 and 9, ten words in all.
    c.push_back(TL_OP_REAL_POOL);
    c.push_back(1);
    double x = 1.5;
    int32_t w[2];
    memcpy(w, &x, 8);
    c.push_back(w[0]);
    c.push_back(w[1]);
    // The operand of push_real is the word index of the literal itself, not of the pool marker or
    // an ordinal in the pool, hence 8.
    c[3] = 8;
    return c;
}

class TlObjfile : public ::testing::Test {
protected:
    void SetUp() override { reset_machine(); }
    // Runs even when an ASSERT has ended the test early, so the library file does not stay behind.
    void TearDown() override
    {
        unlink(path_.c_str());
        reset_machine();
    }
    // Shards of this executable run at once in one folder: each process
    // writes a library of its own.
    std::string path_ = "tl_objfile_test_" + std::to_string(getpid()) + ".mlib";
    std::string write_lib(const std::vector<int32_t>& code)
    {
        unlink(path_.c_str());
        EXPECT_EQ(tl_mlib_create(path_.c_str(), 4), 0);
        tl_mlib_dir* d = tl_mlib_dir_new();
        const int fd = tl_mlib_open(d, path_.c_str(), TL_MLIB_RW, 0);
        EXPECT_GE(fd, 0);
        // The size is passed in bytes, four for each code word, and the copy below fills exactly
        // that much.
        tl_function* f = tl_fn_new(nullptr, "f", nullptr, int64_t(code.size()) * 4);
        memcpy(f->code, code.data(), code.size() * 4);
        f->rtype = 1;
        f->rorg = 1;
        EXPECT_EQ(tl_mlib_add(fd, d, f), 0);
        close(fd);
        tl_mlib_dir_free(d);
        tl_fn_destroy(f);
        return path_;
    }
    std::vector<unsigned char> bytes()
    {
        FILE* fp = fopen(path_.c_str(), "rb");
        std::vector<unsigned char> b;
        // fgetc() returns an int, and keeping it in one lets a byte of 0xFF be told from the end
        // of the file.
        for (int ch; (ch = fgetc(fp)) != EOF;) b.push_back(static_cast<unsigned char>(ch));
        fclose(fp);
        return b;
    }
    void put(const std::vector<unsigned char>& b)
    {
        FILE* fp = fopen(path_.c_str(), "wb");
        fwrite(b.data(), 1, b.size(), fp);
        fclose(fp);
    }
    // The descriptor is already closed when its number comes back, so callers can use the result
    // only as a success or error code.
    int open_quiet()
    {
        tl_mlib_dir* d = tl_mlib_dir_new();
        const int fd = tl_mlib_open(d, path_.c_str(), TL_MLIB_QUIET, 0);
        if (fd >= 0) close(fd);
        tl_mlib_dir_free(d);
        return fd;
    }
};

TEST_F(TlObjfile, DamagedHeadersAreRefusedWith610)
{
    write_lib(small_function());
    const std::vector<unsigned char> good = bytes();
    // Byte 8 holds the member count, byte 12 the capacity and byte 16 the first directory offset.
    // write_lib() makes a capacity of 4, so a count of 5 is just too large, and offset 20 points
    // into the directory that starts at 16.
    struct {
        const char* what;
        int at;
        int32_t value;
    } cases[] = {
        {"capacity above 2048", 12, 2049},
        {"negative capacity", 12, -1},
        {"count above capacity", 8, 5},
        {"negative count", 8, -3},
        {"offset inside the directory", 16, 20},
        {"offset past the end", 16, 1 << 30},
    };
    for (const auto& c : cases) {
        // Each case patches a fresh copy, so one damaged field alone must cause the refusal.
        std::vector<unsigned char> b = good;
        memcpy(b.data() + c.at, &c.value, 4);
        put(b);
        EXPECT_EQ(open_quiet(), -610) << c.what;
    }
    put(good);
    EXPECT_GE(open_quiet(), 0);
}

TEST_F(TlObjfile, MembersAreReadInThisMachinesOrderWhateverTheFilesOrder)
{
    write_lib(small_function());
    // Turn the file into one written by the other byte order: header and
    // directory reversed, the two copies swapped in the tables.
    std::vector<unsigned char> b = bytes();
    auto rev32 = [&](int at) { std::swap(b[at], b[at + 3]), std::swap(b[at + 1], b[at + 2]); };
    // Two tables of cap offsets follow the 16-byte header: the reversed copy's at byte 16 and the
    // native copy's at 16 + 4 * 4 = 32. cap must match the capacity used by write_lib().
    int32_t cap = 4, rev_at, nat_at;
    memcpy(&rev_at, b.data() + 16, 4);
    memcpy(&nat_at, b.data() + 16 + 4 * cap, 4);
    memcpy(b.data() + 16, &nat_at, 4);
    memcpy(b.data() + 16 + 4 * cap, &rev_at, 4);
    b[4] = 1;
    std::swap(b[6], b[7]);
    // The offsets are reversed last, since they had to be read and exchanged in native order. One
    // entry per table is enough because the library has a single member.
    rev32(8), rev32(12), rev32(16), rev32(16 + 4 * cap);
    put(b);
    tl_mlib_dir* d = tl_mlib_dir_new();
    const int fd = tl_mlib_open(d, path_.c_str(), TL_MLIB_QUIET, 0);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(d->order, 1);
    tl_mlib_member m;
    int32_t rel = 0;
    ASSERT_EQ(tl_mlib_seek_member(fd, d, nullptr, "f", &m, &rel), 0);
    EXPECT_EQ(rel, TL_RELEASE);
    int32_t* code = tl_mlib_load_code(fd, &m, 1);
    ASSERT_NE(code, nullptr);
    const std::vector<int32_t> want = small_function();
    ASSERT_EQ(m.words, static_cast<int32_t>(want.size()));
    // The header and the real pool as words, the instructions as text.
    EXPECT_EQ(std::vector<int32_t>(code, code + 2), std::vector<int32_t>(want.begin(), want.begin() + 2));
    EXPECT_EQ(tl_disasm(code + 2, 3), "push_real 8 ret");
    EXPECT_EQ(std::vector<int32_t>(code + 5, code + m.words), std::vector<int32_t>(want.begin() + 5, want.end()));
    // The loaded code is a block of its own that the caller releases with free().
    free(code);
    close(fd);
    tl_mlib_dir_free(d);
}

TEST_F(TlObjfile, CodeVerificationRefusesWhatTheMachineCannotRunSafely)
{
    const std::vector<int32_t> good = small_function();
    std::vector<int32_t> g = good;
    EXPECT_EQ(tl_code_verify(g.data(), int32_t(g.size()), 1), 0);
    struct {
        const char* what;
        int at;
        int32_t value;
    } cases[] = {
        {"opcode 0", 4, 0},
        {"unassigned opcode 50", 4, 50},
        {"opcode above 168", 4, 400},
        {"literal reference off the pool", 3, 9},
        {"literal reference past the end", 3, 1 << 20},
        {"pool count past the end", 7, 9},
    };
    for (const auto& c : cases) {
        std::vector<int32_t> v = good;
        v[static_cast<size_t>(c.at)] = c.value;
        EXPECT_EQ(tl_code_verify(v.data(), int32_t(v.size()), 1), 610) << c.what;
    }
    // jump targets, frame slots and built-in indexes
    std::vector<int32_t> j = {TL_RELEASE, 1400, TL_OP_JMP, 3, TL_OP_RET_VOID};
    EXPECT_EQ(tl_code_verify(j.data(), 5, 1), 610);
    j[3] = 4;
    EXPECT_EQ(tl_code_verify(j.data(), 5, 1), 0);
    // Slot 0 is refused while no frame slot is declared; the same load passes once nargs 1
    // precedes it.
    std::vector<int32_t> s = {TL_RELEASE, 1400, TL_OP_LOAD, 0, TL_OP_RET_VOID};
    EXPECT_EQ(tl_code_verify(s.data(), 5, 1), 610);
    s = {TL_RELEASE, 1400, TL_OP_NARGS, 1, TL_OP_LOAD, 0, TL_OP_RET_VOID};
    EXPECT_EQ(tl_code_verify(s.data(), 7, 1), 0);
    std::vector<int32_t> h = {TL_RELEASE, 1400, TL_OP_BUILTIN, 1 << 30, 0, TL_OP_RET_VOID};
    EXPECT_EQ(tl_code_verify(h.data(), 6, 1), 610);
}

TEST_F(TlObjfile, AFullLibraryRefusesTheAddAndKeepsItsLength)
{
    unlink(path_.c_str());
    ASSERT_EQ(tl_mlib_create(path_.c_str(), 2), 0);
    tl_mlib_dir* d = tl_mlib_dir_new();
    const int fd = tl_mlib_open(d, path_.c_str(), TL_MLIB_RW, 0);
    ASSERT_GE(fd, 0);
    const std::vector<int32_t> code = small_function();
    output_capture cap;
    for (const char* n : {"a", "b", "c"}) {
        tl_function* f = tl_fn_new(nullptr, n, nullptr, int64_t(code.size()) * 4);
        memcpy(f->code, code.data(), code.size() * 4);
        // Measured anew before each add, so for c it is the length with a and b already stored.
        // The refused add must leave exactly that length.
        const off_t before = lseek(fd, 0, SEEK_END);
        const int32_t rc = tl_mlib_add(fd, d, f);
        if (n[0] == 'c') {
            EXPECT_EQ(rc, 611);
            EXPECT_EQ(lseek(fd, 0, SEEK_END), before);
        } else {
            EXPECT_EQ(rc, 0);
        }
        tl_fn_destroy(f);
    }
    close(fd);
    tl_mlib_dir_free(d);
    unlink(path_.c_str());
}

}  // namespace
