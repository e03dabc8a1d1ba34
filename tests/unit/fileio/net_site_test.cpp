#include "fileio/pkg/net_site.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// The environment replaces the built-in site, and every derived address
// follows it, whatever trailing slashes the variable carries.
TEST(NetSite, EnvironmentReplacesTheBuiltInSite)
{
    const char* old = std::getenv("ORVEL_SITE");
    const std::string keep = old ? old : "";
    setenv("ORVEL_SITE", "http://127.0.0.1:8123/mirror//", 1);
    net_site_reset();
    EXPECT_EQ(net_maker_site(), "http://127.0.0.1:8123/mirror");
    EXPECT_EQ(net_package_site(), "http://127.0.0.1:8123/mirror/packages");
    EXPECT_EQ(net_news_url(), "http://127.0.0.1:8123/mirror/orvelnews.ovtx");
    EXPECT_EQ(net_search_engine(), "http://127.0.0.1:8123/mirror");
    EXPECT_EQ(net_update_site(), "http://127.0.0.1:8123/mirror");
    EXPECT_EQ(net_update_dir(), "http://127.0.0.1:8123/mirror/updates9/");
    // An empty variable is no site: the built-in one holds.
    setenv("ORVEL_SITE", "", 1);
    net_site_reset();
    EXPECT_EQ(net_maker_site().rfind("http", 0), 0u);
    EXPECT_NE(net_maker_site(), "");
    if (old) setenv("ORVEL_SITE", keep.c_str(), 1);
    else unsetenv("ORVEL_SITE");
    net_site_reset();
}
