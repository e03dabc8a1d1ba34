// The main of every unit-test executable: the tests run in a home of their
// own (support/sealed_home.h), removed when they end, however they are
// started (ctest, or the executable by hand with --gtest_filter).
#include <gtest/gtest.h>

#include <cstdio>

#include "support/sealed_home.h"

int main(int argc, char** argv)
{
    const std::string home = sealed_home_make("unit");
    if (home.empty()) {
        perror("no scratch home could be made");
        return 2;
    }
    testing::InitGoogleTest(&argc, argv);
    const int rc = RUN_ALL_TESTS();
    sealed_home_remove(home);
    return rc;
}
