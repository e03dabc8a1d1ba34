// The main of every unit-test executable: the tests run in a home of their
// own (support/sealed_home.h), removed when they end, however they are
// started (ctest, or the executable by hand with --gtest_filter). The
// home's tmp/ is ::testing::TempDir() and the engine's temporary folder, so
// that the engine's temporary files, whose names carry process number 0 in
// every unit-test process, meet neither another process's nor a leftover.
#include <gtest/gtest.h>

#include <cstdio>

#include "core/strutil.h"
#include "core/temp_names.h"
#include "support/sealed_home.h"

int main(int argc, char** argv)
{
    const std::string home = sealed_home_make("unit");
    if (home.empty()) {
        perror("no scratch home could be made");
        return 2;
    }
    str_lcopy(tmpdir_path, sealed_home_tmp(home).c_str(), sizeof tmpdir_path);
    testing::InitGoogleTest(&argc, argv);
    const int rc = RUN_ALL_TESTS();
    sealed_home_remove(home);
    return rc;
}
