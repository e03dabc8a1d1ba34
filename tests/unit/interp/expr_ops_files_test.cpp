// filewrite() under the sandbox of a harness: files are created, replaced
// and appended to only inside the sandbox folder; elsewhere the function
// answers with the refusal and the file system is left as it was.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "core/sandbox.h"
#include "interp_fixture.h"
#include "support/temp_files.h"

namespace {

class FileWriteSandbox : public InterpTest {
protected:
    void SetUp() override
    {
        InterpTest::SetUp();
        ASSERT_EQ(mkdir(box_.c_str(), 0700), 0);
        ASSERT_EQ(sandbox_set(box_.c_str()), 0);
    }
    void TearDown() override
    {
        sandbox_set(nullptr);
        InterpTest::TearDown();
    }
    std::string show(const std::string& exp) { return run(("display " + exp).c_str()); }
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
    for (const char* mode : {"", ", 0", ", 1", ", 2"}) {
        EXPECT_EQ(show("filewrite(\"" + outside + "\", \"x\"" + mode + ")"), "-603\n") << mode;
        EXPECT_FALSE(exists(outside)) << mode;
    }
    // Through a name that climbs out of the folder.
    EXPECT_EQ(show("filewrite(\"" + box_ + "/../climb.txt\", \"x\", 1)"), "-603\n");
    EXPECT_FALSE(exists(top_ + "/climb.txt"));
}

TEST_F(FileWriteSandbox, LeavesAnExistingFileOutsideUntouched)
{
    const std::string outside = top_ + "/kept.txt";
    std::ofstream(outside) << "kept";
    EXPECT_EQ(show("filewrite(\"" + outside + "\", \"new\", 1)"), "-603\n");
    EXPECT_EQ(show("filewrite(\"" + outside + "\", \"new\", 2)"), "-603\n");
    EXPECT_EQ(contents(outside), "kept");
    // Reading a regular file stays allowed.
    EXPECT_EQ(show("fileread(\"" + outside + "\")"), "kept\n");
}

TEST_F(FileWriteSandbox, WritesInsideTheFolder)
{
    const std::string inside = box_ + "/in.txt";
    EXPECT_EQ(show("filewrite(\"" + inside + "\", \"abc\", 1)"), "3\n");
    EXPECT_EQ(show("filewrite(\"" + inside + "\", \"de\", 2)"), "5\n");
    EXPECT_EQ(contents(inside), "abcde");
}

}  // namespace
