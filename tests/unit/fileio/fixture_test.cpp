// The fixture's engine has the file commands' table entries.
#include "fileio/fileio_fixture.h"

TEST_F(FileIoTest, StartsFromAnEmptyDataset)
{
    EXPECT_EQ(cmd("set obs 2"), 0) << out_;
    EXPECT_EQ(ds_N, 2);
}
