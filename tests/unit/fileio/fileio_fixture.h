// The dataset-file engine's fixture: the store started and a fresh, empty
// current dataset for each test, with printed text captured. The value
// labels, characteristics and labels an earlier test left in the object
// store are cleared first, so that a test finds what a fresh process has
// whichever tests ran before it.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/events.h"
#include "core/hooks.h"
#include "core/object_store.h"
#include "data/data_fixture.h"
#include "data/dataset.h"
#include "data/dmprims.h"
#include "data/install.h"
#include "support/output_capture.h"

class FileIoTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static bool once = false;
        if (once) return;
        once = true;
        obj_store_init();
        data_install();
    }
    void SetUp() override
    {
        capture_ = std::make_unique<output_capture>();
        ASSERT_TRUE(start_fresh_current_dataset(ds_, ds_tune_defaults_startup));
        dm_clear_data(true);
    }
    void TearDown() override
    {
        ds_.reset();
        capture_.reset();
        gui_hooks.pump_events = nullptr;
        break_flag = break_parked = 0;
    }
    std::unique_ptr<output_capture> capture_;
    std::string out_;  // what a test keeps of the printed text
    ds_ptr ds_;
};
