// The history file: bounded, merged with what other sessions wrote, private,
// replaced whole.
#include "ui/history_file.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "support/temp_files.h"

namespace {

class HistoryFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(dir.empty());
        path = dir + "/data/orvel/history";
    }

    std::string contents() const
    {
        std::ifstream f(path, std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }
    void write(const std::string& bytes) const
    {
        std::system(("mkdir -p '" + dir + "/data/orvel'").c_str());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    int files_in_folder() const
    {
        int n = 0;
        DIR* d = opendir((dir + "/data/orvel").c_str());
        if (!d) return 0;
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.' || e->d_name[1] == 'h') ++n;  // .history.* temporaries count
        closedir(d);
        return n;
    }

    scratch_dir scratch_{"history"};
    const std::string dir = scratch_.path();
    std::string path;
};

TEST_F(HistoryFile, ReadKeepsTheNewestEntries)
{
    EXPECT_TRUE(history_file_read(path, 10).empty());  // no file yet
    write("one\r\n\ntwo\nthree\nfour");                 // CR LF, a blank line, no final line end
    EXPECT_EQ(history_file_read(path, 10), (std::vector<std::string>{"one", "two", "three", "four"}));
    EXPECT_EQ(history_file_read(path, 2), (std::vector<std::string>{"three", "four"}));
}

TEST_F(HistoryFile, AddCreatesAPrivateFileAndBoundsIt)
{
    ASSERT_EQ(history_file_add(path, {"a", "b\nc", ""}, 5), 0);
    EXPECT_EQ(contents(), "a\nb c\n");  // a line end inside an entry would split it
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(stat((dir + "/data/orvel").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // Another session wrote meanwhile: its entries stay, ours follow, the
    // oldest go past the bound.
    write("a\nb c\nother\n");
    ASSERT_EQ(history_file_add(path, {"d", "e", "f"}, 5), 0);
    EXPECT_EQ(contents(), "b c\nother\nd\ne\nf\n");
    EXPECT_EQ(files_in_folder(), 1);  // no temporary file left
}

TEST_F(HistoryFile, AFolderThatCannotBeMadeLeavesNothing)
{
    std::ofstream(dir + "/data") << "a file where the folder should be";
    EXPECT_EQ(history_file_add(path, {"x"}, 5), 1);
    EXPECT_EQ(history_file_add("", {"x"}, 5), 1);
}

TEST_F(HistoryFile, PathFollowsTheDataFolder)
{
    const char* saved_xdg = getenv("XDG_DATA_HOME");
    const char* saved_home = getenv("HOME");
    std::string keep_xdg = saved_xdg ? saved_xdg : "", keep_home = saved_home ? saved_home : "";
    setenv("HOME", "/home/someone", 1);
    setenv("XDG_DATA_HOME", "/xdg/data", 1);
    EXPECT_EQ(history_file_path(), "/xdg/data/orvel/history");
    setenv("XDG_DATA_HOME", "relative/data", 1);  // only an absolute folder counts
    EXPECT_EQ(history_file_path(), "/home/someone/.local/share/orvel/history");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(history_file_path(), "/home/someone/.local/share/orvel/history");
    if (saved_xdg) setenv("XDG_DATA_HOME", keep_xdg.c_str(), 1);
    if (saved_home) setenv("HOME", keep_home.c_str(), 1);
    else unsetenv("HOME");
}

}  // namespace
