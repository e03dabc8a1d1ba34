// The names of the files the commands read and write: default extensions
// (describe using, delimited export) and dataset file names (use, save).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "core/files.h"
#include "fileio/file_names.h"

namespace {

TEST(FileNames, AnExtensionIsAddedOnlyWhereTheLastComponentHasNone)
{
    const std::string long_ext = "data." + std::string(200, 'x');
    const struct {
        const char* given;
        size_t size;
        std::string expected;
    } cases[] = {
        {"auto", 64, "auto.csv"},
        {"auto.txt", 64, "auto.txt"},
        {"dir.d/auto", 64, "dir.d/auto.csv"},
        {"./auto", 64, "./auto.csv"},
        // An extension of any length is found whole (a long one once ran
        // past the buffer the extension was copied into).
        {long_ext.c_str(), 300, long_ext},
        // No room for the extension: the name stays as given.
        {"auto", 8, "auto"},
        {"auto", 9, "auto.csv"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        std::string buf(c.size, '\0');
        buf.replace(0, strlen(c.given), c.given);
        fio_default_ext(buf.data(), c.size, ".csv");
        EXPECT_EQ(std::string(buf.c_str()), c.expected);
    }
}

TEST(FileNames, DatasetNamesGetDtaAndSaveMakesThemAbsolute)
{
    char cwd[PATH_MAX_ORVEL];
    ASSERT_TRUE(getcwd(cwd, sizeof cwd));
    const std::string here = std::string(cwd) + (std::string(cwd) == "/" ? "" : "/");
    const struct {
        const char* given;
        int absolute;
        std::string expected;
    } cases[] = {
        {"auto", 0, "auto.dta"},
        {"dir.d/auto", 0, "dir.d/auto.dta"},
        {"auto.old", 0, "auto.old"},
        {"\"my data", 0, "my data.dta"},  // the opening quote of a quoted name
        {"c:", 0, "c:"},
        {"auto", 1, here + "auto.dta"},
        {"sub/auto.v2", 1, here + "sub/auto.v2"},
        {"/abs/auto", 1, "/abs/auto.dta"},
        {"~/auto", 1, "~/auto.dta"},
        {"", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        char dst[PATH_MAX_ORVEL];
        fio_path_with_ext(c.given, "dta", c.absolute, dst);
        EXPECT_EQ(std::string(dst), c.expected);
    }
}

}  // namespace
