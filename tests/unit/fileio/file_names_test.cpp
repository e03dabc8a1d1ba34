// Default extensions of the file names that describe using and delimited
// export are given.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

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

}  // namespace
