// A current dataset built cell by cell and a grid record over it whose
// commands, alerts and beeps are collected instead of reaching a window.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/cells.h"
#include "data/data_fixture.h"
#include "data/dataset.h"
#include "data/install.h"
#include "data/vlabels.h"
#include "dataeditor/de_grid.h"
#include "dataeditor/de_filter.h"
#include "interp/exec/dispatch.h"

class GridTest : public DataTest {
protected:
    // The test framework calls this for each suite derived from the fixture, while the installs
    // are meant to run once in a process, hence the static flag.
    static void SetUpTestSuite()
    {
        static bool once = false;
        if (once) return;
        once = true;
        data_install();
        interp_install();
    }
    void SetUp() override
    {
        DataTest::SetUp();
        // The variable limit is raised in the callback that configures the dataset, which leaves
        // room for tests with over a hundred variables.
        ASSERT_TRUE(start_current(false, [](dsadf* d) { d->tune.dta.K_max = 32767; }));
        g.ui.ctx = this;
        // Records the line and reports success without running it, so a submitted command never
        // changes the data in these tests.
        g.ui.submit = [](void* ctx, const char* line) {
            static_cast<GridTest*>(ctx)->typed.emplace_back(line);
            return 0;
        };
        g.ui.alert = [](void* ctx, int, const char* message, const char*, const char*) {
            static_cast<GridTest*>(ctx)->alerts.emplace_back(message);
        };
        g.ui.beep = [](void* ctx) { ++static_cast<GridTest*>(ctx)->beeps; };
        g.view_width = 800;
        g.view_height = 400;
    }

    // Returns the number of the new variable, counted from 1; it is added last, so that equals the
    // variable count. The default type is float.
    int32_t add_num(const char* name, uint16_t type = ST_FLOAT, const char* fmt = "%9.0g")
    {
        EXPECT_EQ(ds_add_var(ds.get(), type, name, fmt), 0) << name;
        return static_cast<int32_t>(ds_K);
    }
    int32_t add_str(const char* name, uint16_t width, const char* fmt)
    {
        EXPECT_EQ(ds_add_var(ds.get(), width, name, fmt), 0) << name;
        return static_cast<int32_t>(ds_K);
    }
    // Can only grow the data: the difference is unsigned, so n must not be below the present
    // count.
    void set_obs(uint32_t n) { ASSERT_EQ(ds_add_obs(ds.get(), n - ds_N, 1), 0); }
    void put(int32_t v, uint32_t o, double x) { ds_set_num(ds.get(), static_cast<uint32_t>(v), o, x); }
    void put(int32_t v, uint32_t o, const std::string& s)
    {
        // A strL takes an explicit length, which here includes the terminating zero; other strings
        // go through the fixed-width setter.
        if (ds_is_strl(ds_typ[v - 1]))
            ASSERT_EQ(ds_set_str_bytes(ds.get(), static_cast<uint32_t>(v), o, 130, static_cast<int64_t>(s.size()) + 1, s.c_str()), 0);
        else
            ds_set_str(ds.get(), static_cast<uint32_t>(v), o, s.c_str());
    }
    // Observation o goes, as drop in o would take it.
    void drop_obs(uint32_t o)
    {
        // Copies run upwards so that each record is read before it is overwritten. With five
        // observations and o = 3, 4 moves to 3 and 5 to 4, then the last one is cut off.
        for (uint32_t i = o; i < ds_N; ++i) ds_copy_record(ds.get(), i, i + 1);
        ds_trunc_obs(ds.get(), ds_N - 1);
    }
    // Writes just the name of the label set, which need not exist; it must fit in a slot of
    // DS_NAME_SIZE bytes with its terminator.
    void attach_labels(int32_t v, const char* set) { strcpy(ds_lbl + static_cast<size_t>(v - 1) * DS_NAME_SIZE, set); }

    // x = 1 .. n in a fresh grid.
    void counted_x(uint32_t n)
    {
        const int32_t x = add_num("x");
        set_obs(n);
        for (uint32_t o = 1; o <= n; ++o) put(x, o, o);
    }
    // Call this once the variables exist; one added later needs the tracked list rebuilt.
    void open_grid(bool editable = true) { ASSERT_EQ(deg_init(&g, editable), 0); }

public:
    // Public for the window slots, which reach the fixture through ctx.
    deGrid g;
    // Submitted command lines, in order.
    std::vector<std::string> typed;
    std::vector<std::string> alerts;
    int beeps = 0;
};
