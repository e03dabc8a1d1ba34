// filewrite() under the sandbox of a harness: files are created, replaced
// and appended to only inside the sandbox folder; elsewhere the kernel
// answers with the refusal and the file system is left as it was.
#include "interp/expr/expr_ops_files.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "core/sandbox.h"
#include "data/strl.h"
#include "support/temp_files.h"

namespace {

// A text value owned by the test.
struct text_value {
    strl_gso* v;
    explicit text_value(const std::string& s)
        : v(strl_gso_from_bytes(STRL_TEXT, static_cast<int64_t>(s.size()) + 1, s.c_str()))
    {
    }
    ~text_value() { strl_gso_release(v); }
};

class FileWriteSandbox : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(mkdir(box_.c_str(), 0700), 0);
        ASSERT_EQ(sandbox_set(box_.c_str()), 0);
    }
    void TearDown() override { sandbox_set(nullptr); }
    static int32_t write(const std::string& path, const std::string& s, int mode)
    {
        text_value name(path), bytes(s);
        return expr_filewrite(name.v, bytes.v, mode);
    }
    static std::string read(const std::string& path)
    {
        text_value name(path);
        strl_gso* r = expr_fileread(name.v);
        int64_t n;
        const char* p = strl_gso_text(r, &n);
        std::string out(p, static_cast<size_t>(n));
        strl_gso_release(r);
        return out;
    }
    static bool exists(const std::string& path)
    {
        struct stat st;
        return stat(path.c_str(), &st) == 0;
    }
    static std::string contents(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    scratch_dir scratch_{"filewrite"};
    const std::string top_ = scratch_.path();
    const std::string box_ = top_ + "/box";
};

TEST_F(FileWriteSandbox, RefusesEveryModeOutsideTheFolder)
{
    const std::string outside = top_ + "/out.txt";
    for (int mode : {0, 1, 2}) {
        EXPECT_EQ(write(outside, "x", mode), -603) << mode;
        EXPECT_FALSE(exists(outside)) << mode;
    }
    // Through a name that climbs out of the folder.
    EXPECT_EQ(write(box_ + "/../climb.txt", "x", 1), -603);
    EXPECT_FALSE(exists(top_ + "/climb.txt"));
}

TEST_F(FileWriteSandbox, LeavesAnExistingFileOutsideUntouched)
{
    const std::string outside = top_ + "/kept.txt";
    std::ofstream(outside) << "kept";
    EXPECT_EQ(write(outside, "new", 1), -603);
    EXPECT_EQ(write(outside, "new", 2), -603);
    EXPECT_EQ(contents(outside), "kept");
    // Reading a regular file stays allowed.
    EXPECT_EQ(read(outside), "kept");
}

TEST_F(FileWriteSandbox, WritesInsideTheFolder)
{
    const std::string inside = box_ + "/in.txt";
    EXPECT_EQ(write(inside, "abc", 1), 3);
    EXPECT_EQ(write(inside, "de", 2), 5);
    EXPECT_EQ(write(inside, "x", 0), -602);
    EXPECT_EQ(contents(inside), "abcde");
}

}  // namespace
