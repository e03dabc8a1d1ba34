// The BLAS library's spin setting is given to the library in the running
// process (no second start), and a setting of the user's stands.
#include "ui/blas_spin.h"

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

extern "C" int openblas_thread_timeout() __attribute__((weak));

namespace {

struct env_restore {
    std::string saved;
    bool had;
    env_restore() : had(getenv("OPENBLAS_THREAD_TIMEOUT") != nullptr)
    {
        if (had) saved = getenv("OPENBLAS_THREAD_TIMEOUT");
    }
    ~env_restore()
    {
        if (had) setenv("OPENBLAS_THREAD_TIMEOUT", saved.c_str(), 1);
        else unsetenv("OPENBLAS_THREAD_TIMEOUT");
    }
};

TEST(BlasSpin, TheLibraryTakesTheProgramsSettingInThisProcess)
{
    env_restore restore;
    // The library as if loaded under another setting, then started without one.
    if (openblas_read_env) {
        setenv("OPENBLAS_THREAD_TIMEOUT", "9", 1);
        openblas_read_env();
    }
    unsetenv("OPENBLAS_THREAD_TIMEOUT");
    layers_blas_spin_setting();
    ASSERT_NE(getenv("OPENBLAS_THREAD_TIMEOUT"), nullptr);
    EXPECT_STREQ(getenv("OPENBLAS_THREAD_TIMEOUT"), "20");
    if (!openblas_thread_timeout || !openblas_read_env) GTEST_SKIP() << "the BLAS library has no thread settings";
    EXPECT_EQ(openblas_thread_timeout(), 20);
}

TEST(BlasSpin, TheUsersSettingStands)
{
    env_restore restore;
    setenv("OPENBLAS_THREAD_TIMEOUT", "7", 1);
    layers_blas_spin_setting();
    EXPECT_STREQ(getenv("OPENBLAS_THREAD_TIMEOUT"), "7");
}

}  // namespace
