// The fixture's engine starts empty and runs command lines.
#include "data_cmd/data_cmd_fixture.h"

TEST_F(DataCmdTest, StartsFromAnEmptyDataset)
{
    EXPECT_EQ(cmd("set obs 3"), 0) << out_;
    EXPECT_EQ(ds_N, 3);
    EXPECT_EQ(cmd("nosuchcommand"), 199);
}
