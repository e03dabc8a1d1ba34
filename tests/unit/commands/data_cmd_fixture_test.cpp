// The fixture's engine starts empty and runs command lines.
#include "commands/session_fixture.h"

TEST_F(SessionTest, StartsFromAnEmptyDataset)
{
    EXPECT_EQ(cmd("set obs 3"), 0) << out_;
    EXPECT_EQ(ds_N, 3);
    EXPECT_EQ(cmd("nosuchcommand"), 199);
}
