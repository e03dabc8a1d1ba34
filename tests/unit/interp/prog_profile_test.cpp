#include "interp/exec/prog_profile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Profile, AccumulatesTimeAndRunsPerItem)
{
    prog_profile_clear();
    EXPECT_EQ(prog_profile_add("p", "line 1", 1, 0.5), 0);
    EXPECT_EQ(prog_profile_add("p", "line 1", 0, 0.25), 0);
    EXPECT_EQ(prog_profile_add("p", "line 1", 1, 1.0), 0);
    double t = 0, n = 0;
    ASSERT_TRUE(prog_profile_get("p", "line 1", &t, &n));
    EXPECT_DOUBLE_EQ(t, 1.75);
    EXPECT_DOUBLE_EQ(n, 2);

    // Not recorded: empty texts and the profiler itself.
    prog_profile_add("", "x", 1, 1);
    prog_profile_add("p", "", 1, 1);
    prog_profile_add("profiler", "x", 1, 1);
    EXPECT_FALSE(prog_profile_get("profiler", "x", &t, &n));
    EXPECT_FALSE(prog_profile_get("p", "", &t, &n));

    // Items are told apart by their first 127 bytes.
    const std::string a = std::string(127, 'a') + "1", b = std::string(127, 'a') + "2";
    prog_profile_add("q", a.c_str(), 1, 1);
    prog_profile_add("q", b.c_str(), 1, 1);
    ASSERT_TRUE(prog_profile_get("q", a.c_str(), &t, &n));
    EXPECT_DOUBLE_EQ(n, 2);
    prog_profile_clear();
}

}  // namespace
