// A load swapped into the dataset in use: the layers above (the matrix
// language's views) hear nothing of what the reader does in its fresh
// dataset, and once the new data take the old ones' place they hear that
// every old variable is gone; a load that fails tells them nothing.
#include "fileio/reload.h"

#include <gtest/gtest.h>

#include <vector>

#include "data/cells.h"
#include "data/hooks.h"
#include "fileio/fileio_fixture.h"

namespace {

struct rl_drop {
    uint32_t keep;
    bool all;  // no list of gone variables: every one above keep
};
std::vector<rl_drop> rl_heard;

void rl_on_dropped(const uint8_t* gone, uint32_t keep) { rl_heard.push_back({keep, gone == nullptr}); }

// A reader that builds three variables, drops the middle one and gives the
// code it is handed.
int32_t rl_fill(void* arg)
{
    for (const char* name : {"a", "b", "c"}) ds_add_var(ds_current, ST_DOUBLE, name, "%9.0g");
    ds_add_obs(ds_current, 2, 1);
    ds_drop_var(ds_current, 2, 0);
    return *static_cast<int32_t*>(arg);
}

class Reload : public FileIoTest {
protected:
    void SetUp() override
    {
        FileIoTest::SetUp();
        ASSERT_EQ(ds_add_var(ds_current, ST_DOUBLE, "x", "%9.0g"), 0);
        ASSERT_EQ(ds_add_var(ds_current, ST_DOUBLE, "y", "%9.0g"), 0);
        saved_ = ds_upcalls.vars_dropped;
        ds_upcalls.vars_dropped = rl_on_dropped;
        rl_heard.clear();
    }
    void TearDown() override
    {
        ds_upcalls.vars_dropped = saved_;
        FileIoTest::TearDown();
    }
    void (*saved_)(const uint8_t*, uint32_t) = nullptr;
};

TEST_F(Reload, TheLayersAboveHearOnlyOfTheSwap)
{
    struct {
        int32_t rc;
        bool replaced;
        uint32_t K;
    } cases[] = {{0, true, 2}, {198, false, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rc);
        rl_heard.clear();
        int32_t rc = c.rc;
        bool replaced = !c.replaced;
        EXPECT_EQ(fio_replace_dataset(rl_fill, &rc, false, &replaced), c.rc);
        EXPECT_EQ(replaced, c.replaced);
        EXPECT_EQ(ds_K, c.K);
        if (c.replaced) {
            ASSERT_EQ(rl_heard.size(), 1u);
            EXPECT_EQ(rl_heard[0].keep, 0u);
            EXPECT_TRUE(rl_heard[0].all);
        } else {
            EXPECT_TRUE(rl_heard.empty());
        }
    }
}

}  // namespace
