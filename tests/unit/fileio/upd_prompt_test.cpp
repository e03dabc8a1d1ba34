// The question the start-up check asks before it looks for updates: what
// each answer leaves behind, and that without an interface to ask nothing
// is checked.
#include <gtest/gtest.h>

#include <string>

#include "core/hooks.h"
#include "core/prefs.h"
#include "core/settings.h"
#include "core/startup.h"
#include "fileio/update/upd_site.h"
#include "support/scratch_prefs.h"

namespace {

int asked = 0;
int answer = 1;
int ask()
{
    ++asked;
    return answer;
}

std::string stored(const char* name)
{
    char buf[64] = "";
    set_pref_get_str(UPD_PREF_GROUP, name, "", buf, sizeof buf);
    return buf;
}

class UpdatePrompt : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = {set_update_query, set_update_prompt, no_update_prompt};
        set_update_query = 1;
        set_update_prompt = 1;
        no_update_prompt = 0;
        upd_env.batch = false;
        asked = 0;
    }
    void TearDown() override
    {
        gui_hooks.update_check_prompt = nullptr;
        set_update_query = saved_.query;
        set_update_prompt = saved_.prompt;
        no_update_prompt = saved_.none;
    }
    scratch_prefs prefs_{"updprompt"};
    struct {
        uint8_t query, prompt, none;
    } saved_{};
};

TEST_F(UpdatePrompt, EachAnswerThatDoesNotCheckLeavesItsMark)
{
    const struct {
        int answer;
        uint8_t query_after;    // update_query afterwards
        bool date_stored;       // today kept as the day last asked
        const char* query_pref; // update_query as stored
    } cases[] = {
        {1, 1, false, ""},   // at the next launch: nothing kept
        {2, 1, true, ""},    // in update_interval days
        {3, 0, false, "0"},  // never: the check is off for good
    };
    gui_hooks.update_check_prompt = ask;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        set_update_query = 1;
        set_pref_put_str(UPD_PREF_GROUP, "update_prompt_date", "");
        set_pref_put_str(UPD_PREF_GROUP, "update_query", "");
        answer = c.answer;
        asked = 0;
        EXPECT_EQ(upd_startup_check(), 0);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(set_update_query, c.query_after);
        EXPECT_EQ(!stored("update_prompt_date").empty(), c.date_stored);
        EXPECT_EQ(stored("update_query"), c.query_pref);
        EXPECT_TRUE(stored("update_query_date").empty());  // no check was made
    }
}

TEST_F(UpdatePrompt, NoOneAsksWithoutAnInterfaceOrWithThePromptOff)
{
    EXPECT_EQ(upd_startup_check(), 0);  // the terminal: as "at the next launch"
    EXPECT_TRUE(stored("update_prompt_date").empty());
    gui_hooks.update_check_prompt = ask;
    no_update_prompt = 1;
    EXPECT_EQ(upd_startup_check(), 0);
    set_update_query = 0;
    no_update_prompt = 0;
    EXPECT_EQ(upd_startup_check(), 0);
    EXPECT_EQ(asked, 0);
}

}  // namespace
