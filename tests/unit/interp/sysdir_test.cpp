// The system folders when something asks for them before start-up has
// found the installation, as the desktop program's first window texts do.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/startup.h"
#include "interp/sys/searchpath.h"

namespace {

class SysdirBeforeInstall : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = install_dir;
        prog_adopath_forget();
        install_dir[0] = 0;
    }
    void TearDown() override
    {
        prog_adopath_forget();
        snprintf(install_dir, sizeof install_dir, "%s", saved_.c_str());
    }
    std::string saved_;
};

}  // namespace

TEST_F(SysdirBeforeInstall, TheInstallationsFoldersJoinOnceItIsKnown)
{
    EXPECT_STREQ(path_sysdir("BASE"), "");
    EXPECT_STREQ(path_sysdir("ORVEL"), "");
    const std::string plus = path_sysdir("PLUS");
    // A folder set in between is the user's and stays.
    ASSERT_EQ(path_sysdir_set("SITE", "/mine/site/"), 0);
    snprintf(install_dir, sizeof install_dir, "%s", "/opt/orvel/share/");
    EXPECT_STREQ(path_sysdir("ORVEL"), "/opt/orvel/share/");
    EXPECT_STREQ(path_sysdir("BASE"), "/opt/orvel/share/ado/base/");
    EXPECT_STREQ(path_sysdir("UPDATES"), "/opt/orvel/share/ado/updates/");
    EXPECT_STREQ(path_sysdir("SITE"), "/mine/site/");
    EXPECT_EQ(path_sysdir("PLUS"), plus);
}
