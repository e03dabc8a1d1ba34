// The frame table as the engine's own callers use it, without Java: an
// interface that previews a file makes a frame, fills and reads its
// dataset directly and frees it; the frame is never the current dataset.
#include "bridges/java_frames.h"

#include <gtest/gtest.h>

#include "data/cells.h"
#include "data/dataset.h"
#include "data/strl.h"

TEST(JavaFrames, ACreatedFrameIsAPrivateDatasetUntilFreed)
{
    if (!strl_igso_empty) ASSERT_EQ(strl_store_init(), 0);
    dsadf* const current = ds_current;
    dsadf* ds = java_frame_create("preview");
    ASSERT_NE(ds, nullptr);
    EXPECT_EQ(java_frame_find("preview"), ds);
    EXPECT_EQ(java_frame_create("preview"), nullptr);  // the name is taken
    EXPECT_EQ(java_frame_create("1bad"), nullptr);
    EXPECT_EQ(ds_current, current);

    ASSERT_EQ(java_frame_add_var(ds, "x", ST_DOUBLE), 0);
    ASSERT_EQ(java_frame_add_var(ds, "s", 4), 0);
    EXPECT_EQ(java_frame_add_var(ds, "x", ST_BYTE), 110);
    ASSERT_EQ(java_frame_set_obs(ds, 2), 0);
    EXPECT_EQ(java_frame_nobs(ds), 2);
    EXPECT_EQ(java_frame_nvars(ds), 2);
    EXPECT_EQ(java_frame_var_index(ds, "s"), 2);
    EXPECT_EQ(java_frame_var_index(ds, "S"), 0);
    EXPECT_TRUE(mv_is_missing(ds_get_num(ds, 1, 2)));
    char cell[ST_STR_MAX + 1];
    EXPECT_STREQ(ds_get_str(ds, 2, 2, cell), "");
    // A variable added to a frame with observations is filled too.
    ASSERT_EQ(java_frame_add_var(ds, "y", ST_INT), 0);
    EXPECT_TRUE(mv_is_missing(ds_get_num(ds, 3, 1)));

    EXPECT_EQ(java_frame_free("preview"), 0);
    EXPECT_EQ(java_frame_find("preview"), nullptr);
    EXPECT_EQ(java_frame_free("preview"), 111);
    // Its slot and name are free again.
    ds = java_frame_create("preview");
    ASSERT_NE(ds, nullptr);
    EXPECT_EQ(java_frame_nvars(ds), 0);
    EXPECT_EQ(java_frame_free("preview"), 0);
}
