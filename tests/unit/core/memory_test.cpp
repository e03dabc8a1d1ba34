#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "core/hooks.h"
#include "core/key_ring.h"
#include "core/memory.h"
#include "core/object_store.h"
#include "core/temp_names.h"
#include "support/output_capture.h"

namespace {

TEST(Memory, ZeroByteAllocationIsAUniqueBlock)
{
    void* a = mem_alloc(0);
    void* b = mem_alloc(0);
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b);
    free(a);
    free(b);
}

// The temporary folder and process number of the engine, put back when a
// test that changes them ends, so that later tests of the process make
// their files in the test's own folder.
class temp_names_guard {
public:
    temp_names_guard() : dir_(tmpdir_path), number_(process_number) {}
    ~temp_names_guard()
    {
        strcpy(tmpdir_path, dir_.c_str());
        process_number = number_;
    }
    temp_names_guard(const temp_names_guard&) = delete;
    temp_names_guard& operator=(const temp_names_guard&) = delete;

private:
    std::string dir_;
    int32_t number_;
};

TEST(TempNames, FileNamesUseBase34Digits)
{
    temp_names_guard keep;
    strcpy(tmpdir_path, "/scratch");  // only named: no file is made
    process_number = 123;
    char name[4300];
    int prefix = util_tmpfile_name(name, '_', 35);
    EXPECT_STREQ(name, "/scratch/S_00123.000011");
    EXPECT_EQ(prefix, 17);
    util_tmpfile_name(name, 'B', 1544804415);
    EXPECT_STREQ(name, "/scratch/SB00123.xxxxxx");
}

TEST(TempNames, TemporaryNamesUseBase36Digits)
{
    char name[16];
    int64_t start = util_tempname_counter();
    util_tempname_new(name);
    EXPECT_EQ(strncmp(name, "__", 2), 0);
    EXPECT_EQ(strlen(name), 8u);
    EXPECT_TRUE(util_is_tempname_since(name, start));
    EXPECT_FALSE(util_is_tempname_since(name, start + 1));
    EXPECT_FALSE(util_is_tempname_since("x_000001", 0));
}

TEST(TempNames, CreatedExclusivelyWithOwnerOnlyMode)
{
    std::string dir = ::testing::TempDir();
    std::string path = dir + "/orvel_tmp_excl";
    unlink(path.c_str());
    int fd = util_tmpfile_create(path.c_str());
    ASSERT_GE(fd, 0);
    struct stat sb;
    fstat(fd, &sb);
    EXPECT_EQ(sb.st_mode & 0777, 0600u);
    close(fd);
    EXPECT_LT(util_tmpfile_create(path.c_str()), 0);  // never reuses an existing file
    unlink(path.c_str());
    // Nor a link planted under the name.
    std::string target = dir + "/orvel_tmp_target";
    ASSERT_EQ(symlink(target.c_str(), path.c_str()), 0);
    EXPECT_LT(util_tmpfile_create(path.c_str()), 0);
    EXPECT_NE(access(target.c_str(), F_OK), 0);
    unlink(path.c_str());
}

TEST(TempNames, PurgeRemovesFilesSinceTheMark)
{
    temp_names_guard keep;
    strcpy(tmpdir_path, ::testing::TempDir().c_str());
    size_t n = strlen(tmpdir_path);
    if (n > 1 && tmpdir_path[n - 1] == '/') tmpdir_path[n - 1] = 0;
    process_number = static_cast<int32_t>(getpid());
    int64_t mark = util_tmpfile_counter();
    char a[4300], b[4300];
    util_tmpfile_new(a);
    util_tmpfile_new(b);
    close(util_tmpfile_create(a));
    close(util_tmpfile_create(b));
    util_tmpfiles_purge(mark);
    EXPECT_NE(access(a, F_OK), 0);
    EXPECT_NE(access(b, F_OK), 0);
    EXPECT_EQ(util_tmpfile_counter(), mark);
    util_tmpfiles_purge(mark + 10);  // a mark above the counter does nothing
    EXPECT_EQ(util_tmpfile_counter(), mark);
}

// The names of the tracks the report lists, in order, and its last line.
std::vector<std::string> reported_tracks(std::string* total_line)
{
    output_capture cap(200);
    mem_tracks_report();
    std::vector<std::string> names;
    std::istringstream lines(cap.text());
    for (std::string line; std::getline(lines, line);) {
        size_t open = line.rfind('(');
        if (line.rfind("total fixed", 0) == 0) *total_line = line;
        else if (open != std::string::npos && line.back() == ')')
            names.push_back(line.substr(open + 1, line.size() - open - 2));
    }
    return names;
}

// Start-up memory in a test process: the object store is emptied by the
// initialisation, so whatever earlier tests left there is freed first (and a
// key ring an earlier test allocated, with its entry in the track list, so
// that each test starts from the same state whichever tests ran before it),
// and every owner hook and size is put back afterwards.
class FixedMemory : public ::testing::Test {
protected:
    void SetUp() override
    {
        char name[OBJ_NAME_MAX + 1];
        int32_t kind = 0;
        while (obj_first_from_kind(0, name, &kind)) obj_free_type(kind);
        key_ring_free();
        mem_tracks_reset();
        saved_matsize_ = matsize;
        saved_maxmaxvar_ = maxmaxvar;
        saved_console_ = engine_hooks.console_alloc;
        engine_hooks.console_alloc = nullptr;
    }
    void TearDown() override
    {
        mem_free_fixed();
        mem_owner_hooks = mem_owner_hooks_t{};
        gui_hooks.msgbox = nullptr;
        engine_hooks.console_alloc = saved_console_;
        matsize = saved_matsize_;
        maxmaxvar = saved_maxmaxvar_;
    }
    int32_t saved_matsize_ = 0, saved_maxmaxvar_ = 0;
    int (*saved_console_)() = nullptr;
};

TEST_F(FixedMemory, BuffersAreTrackedInStartUpOrder)
{
    // An owner of a higher layer: the macro scratch pool.
    static void* pool;
    mem_owner_hooks.scratch_pool_alloc = [] { return (pool = mem_track_alloc(271200, "achar")) ? 0 : 1; };
    mem_owner_hooks.owners_free = [] {
        free(pool);
        pool = nullptr;
    };
    ASSERT_EQ(mem_init_fixed(), 0);
    std::string total;
    EXPECT_EQ(reported_tracks(&total), (std::vector<std::string>{"vl_vr", "by", "vl_rcp", "macexp", "achar", "keyio"}));
    const int64_t expected = 121 * 4 + 121 * 2 + 121 * 16 + 51800 + 271200 + 51817 * 4;
    EXPECT_EQ(mem_fixed_total, expected);
    EXPECT_NE(total.find("(" + std::to_string(expected) + ")"), std::string::npos) << total;
    EXPECT_NE(mem_regex_scratch, nullptr);
    EXPECT_EQ(key_ring_capacity(), 51817);
    EXPECT_EQ(mem_matsize_bytes, 100 * 111 * 8);
}

TEST_F(FixedMemory, AnOwnerThatFailsFreesEverything)
{
    // The macro scratch pool of the interpreter fails after the core's own
    // buffers and the console line were taken.
    static int freed;
    freed = 0;
    mem_owner_hooks.scratch_pool_alloc = [] { return 1; };
    mem_owner_hooks.owners_free = [] { ++freed; };
    EXPECT_EQ(mem_init_fixed(), 5);
    EXPECT_EQ(mem_track_count(), 0);
    EXPECT_EQ(mem_vl_vr, nullptr);
    EXPECT_EQ(mem_macexp, nullptr);
    EXPECT_EQ(mem_regex_scratch, nullptr);
    EXPECT_EQ(key_ring_capacity(), 0);
    EXPECT_EQ(freed, 1);
}

TEST_F(FixedMemory, FailureAtTheDefaultsIsNotTriedAgain)
{
    mem_owner_hooks.scratch_pool_alloc = [] { return 1; };
    static int boxes;
    boxes = 0;
    gui_hooks.msgbox = [](int, const char*, const char*) { return ++boxes; };
    EXPECT_EQ(mem_init_with_fallback(), 5);
    EXPECT_EQ(boxes, 0);  // already at the defaults: no second try
    EXPECT_EQ(mem_track_count(), 0);
}

TEST_F(FixedMemory, RefusedMatsizeFallsBackToTheDefaults)
{
    static std::vector<std::string> boxes;
    boxes.clear();
    gui_hooks.msgbox = [](int type, const char* message, const char* informative) {
        boxes.push_back(std::to_string(type) + "|" + message + "|" + informative);
        return 0;
    };
    matsize = 2000000;  // 32 terabytes of work space
    EXPECT_EQ(mem_init_fixed(), 6);
    EXPECT_EQ(mem_vl_vr, nullptr);
    EXPECT_EQ(mem_init_with_fallback(), 0);
    EXPECT_EQ(matsize, 100);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0],
              "3|Could not initialize using set matsize preferences and/or start-up options.|"
              "Operating System refused to provide the memory. Trying again using defaults.");
    EXPECT_NE(mem_vl_vr, nullptr);
}

TEST(Memory, MatsizeTestSetsTheWorkSpace)
{
    const int32_t saved = matsize;
    ASSERT_EQ(mem_test_matsize(400), 0);
    EXPECT_EQ(matsize, 400);
    EXPECT_EQ(mem_matsize_bytes, 1315200);
    EXPECT_EQ(mem_test_matsize(2147483647), 1);  // no overflow into a small request
    EXPECT_EQ(mem_test_matsize(-1), 1);
    EXPECT_EQ(matsize, 400);
    matsize = saved;
}

TEST(Memory, OnlyTwentyTracksAreListed)
{
    mem_tracks_reset();
    std::vector<void*> blocks;
    for (int i = 0; i < 21; ++i) blocks.push_back(mem_track_alloc(16, ("t" + std::to_string(i)).c_str()));
    EXPECT_EQ(mem_track_count(), 20);
    EXPECT_NE(blocks[20], nullptr);
    output_capture cap(200);
    mem_tracks_report();
    std::string text = cap.text();
    EXPECT_EQ(text.find("(t20)"), std::string::npos);
    EXPECT_NE(text.find("(t19)\nNTRACKS too small\ntotal fixed = 140 (320)\n"), std::string::npos) << text;
    for (void* p : blocks) free(p);
    mem_tracks_reset();
}

}  // namespace
