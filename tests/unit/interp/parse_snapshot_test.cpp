#include "interp/exec/parse_snapshot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/events.h"
#include "core/object_store.h"
#include "interp/exec/dispatch.h"
#include "interp/syntax/syntax.h"
#include "interp_fixture.h"
#include "support/output_capture.h"

namespace {

class Snapshot : public InterpTest {};

TEST_F(Snapshot, ALoadGivesBackTheSavedParse)
{
    syn_local_block lb;
    ASSERT_EQ(lb.init_rc(), 0);
    syn_block* b = lb.get();
    const char* line = "a(1) b";
    b->vl_n = 3;
    for (int i = 0; i < 3; ++i) b->vl_vr[i] = 7 + i;
    b->vl_rcp[1].var = 8;
    b->vl_ngrp = 1;
    b->vl_grp[0] = 2;
    b->has_vl = b->has_if = b->has_wexp = 1;
    b->wt_kind = SYN_WT_F;
    b->ifpgm->code_last = 4;
    b->wepgm->code[0] = OP_NUM;
    b->opt_n = 2;
    b->opt_at[0] = line;
    b->opt_at[1] = line + 5;
    ASSERT_EQ(syn_snapshot_save(b), 0);
    int32_t n = -1;
    ASSERT_NE(obj_find("symbol", 3, &n), nullptr);
    EXPECT_EQ(n, 3);

    // What a later group's command might have left in the block.
    b->vl_n = 0;
    b->vl_vr[2] = 0;
    b->has_vl = b->has_if = b->has_wexp = b->wt_kind = 0;
    b->ifpgm->code_last = -1;
    b->wepgm->code[0] = 0;
    b->opt_n = 0;
    b->vl_ngrp = 0;

    syn_snapshot_load(b);
    EXPECT_EQ(b->vl_n, 3);
    EXPECT_EQ(b->vl_vr[2], 9);
    EXPECT_EQ(b->vl_rcp[1].var, 8);
    EXPECT_EQ(b->vl_ngrp, 1);
    EXPECT_EQ(b->vl_grp[0], 2);
    EXPECT_EQ(b->has_vl + b->has_if + b->has_wexp, 3);
    EXPECT_EQ(b->wt_kind, SYN_WT_F);
    EXPECT_EQ(b->ifpgm->code_last, 4);
    EXPECT_EQ(b->wepgm->code[0], OP_NUM);
    EXPECT_EQ(b->opt_n, 2);
    EXPECT_EQ(b->opt_at[1], line + 5);
    EXPECT_EQ(b->fvtab, nullptr);

    // Without a snapshot the block is left with an empty parse.
    syn_snapshot_drop();
    EXPECT_EQ(obj_find_plain("symbol", 3), nullptr);
    syn_snapshot_load(b);
    EXPECT_EQ(b->vl_n + b->vl_ngrp + b->opt_n + b->has_if + b->has_wexp + b->wt_kind + b->has_vl, 0);
}

}  // namespace
