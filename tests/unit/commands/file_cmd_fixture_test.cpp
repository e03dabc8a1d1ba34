// The fixture's engine has the file commands' table entries.
#include "commands/session_fixture.h"

TEST_F(FileCmdTest, StartsFromAnEmptyDataset)
{
    EXPECT_EQ(cmd("set obs 2"), 0) << out_;
    EXPECT_EQ(ds_N, 2);
}
