/*
 * Checks how dataset names reach the window title, with a clock the tests move by hand and a hook
 * that records paths in place of a window. The fixture installs both; a test then names a dataset,
 * refreshes, and compares the whole recorded list, so a surplus update fails as surely as a
 * missing one. The recent-path test needs neither and calls its function directly.
 */
#include "core/window_title.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/hooks.h"

namespace {

double now_s = 0;
double test_clock() { return now_s; }
std::vector<std::string> shown;
// A null path stands for no dataset name. It is recorded as "(none)" because a std::string cannot
// be built from null.
void record_title(const char* path) { shown.push_back(path ? path : "(none)"); }

class WindowTitle : public ::testing::Test {
protected:
    void SetUp() override
    {
        now_s = 100;
        shown.clear();
        gui_title_reset(test_clock);
        saved_ = gui_hooks.set_title_path;
        gui_hooks.set_title_path = record_title;
    }
    void TearDown() override
    {
        gui_hooks.set_title_path = saved_;
        gui_title_reset(nullptr);
    }
    void (*saved_)(const char*) = nullptr;
};

// Names changing within a long command reach the title at most every 5
// seconds; the refresh around each command line shows the latest at once.
TEST_F(WindowTitle, WaitsFiveSecondsUnlessForced)
{
    gui_set_dataset_name("/t/a.dta");
    gui_refresh_title(0);
    EXPECT_TRUE(shown.empty()) << "the first change starts the clock";
    now_s += 5;
    gui_refresh_title(0);
    gui_set_dataset_name("/t/b.dta");
    now_s += 1;
    // Only 1 second has passed since /t/a.dta was shown at 105, so /t/b.dta waits, and /t/c.dta
    // replaces it before it is ever shown.
    gui_refresh_title(0);
    gui_set_dataset_name("/t/c.dta");
    gui_refresh_title(0);
    EXPECT_EQ(shown, (std::vector<std::string>{"/t/a.dta"}));
    gui_refresh_title(1);
    EXPECT_EQ(shown, (std::vector<std::string>{"/t/a.dta", "/t/c.dta"}));
    EXPECT_STREQ(gui_title_path(), "/t/c.dta");
}

TEST_F(WindowTitle, SameNameAgainAndNoNameAtAll)
{
    gui_set_dataset_name("/t/a.dta");
    gui_refresh_title(1);
    // Even a forced refresh reports nothing when the name has not changed.
    gui_set_dataset_name("/t/a.dta");
    gui_refresh_title(1);
    gui_set_dataset_name(nullptr);
    gui_refresh_title(1);
    EXPECT_EQ(shown, (std::vector<std::string>{"/t/a.dta", "(none)"}));
    EXPECT_STREQ(gui_title_path(), "");
}

// A name past the limit is cut between characters, never inside one.
TEST_F(WindowTitle, LongNameCutBetweenCharacters)
{
    // kept is GUI_TITLE_NAME_MAX - 1 bytes long, so the two-byte character after it would end one
    // byte past GUI_TITLE_NAME_MAX and has to go whole.
    const std::string kept = "/" + std::string(GUI_TITLE_NAME_MAX - 2, 'a');
    gui_set_dataset_name((kept + "\xc3\xa9\xc3\xa9").c_str());
    gui_refresh_title(1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], kept);
}

TEST(RecentPath, QuotesOffAndMadeAbsolute)
{
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    EXPECT_EQ(gui_recent_path_normalize("\"/t/a.dta\""), "/t/a.dta");
    EXPECT_EQ(gui_recent_path_normalize("a.dta"), std::string(cwd) + "/a.dta");
    // An opening quote without its partner is dropped too.
    EXPECT_EQ(gui_recent_path_normalize("\"b c.dta"), std::string(cwd) + "/b c.dta");
    EXPECT_EQ(gui_recent_path_normalize("https://example.org/x.dta"), "https://example.org/x.dta");
}

}  // namespace
