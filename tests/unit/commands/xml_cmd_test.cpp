// xmlsave and xmluse under Break, which no transcript can press.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "commands/session_fixture.h"
#include "core/events.h"
#include "core/hooks.h"
#include "data/dataset.h"

namespace {

// xmlsave and xmluse under Break: nothing half-written, nothing half-read;
// the file and the data in memory stay as they were.
class XmlBreakTest : public FileCmdBreakTest {};

TEST_F(XmlBreakTest, BreakLeavesTheOldFileAndTheOldData)
{
    const std::string path = ::testing::TempDir() + "orvel_xml_break.xml";
    // The first save below has no replace option, so a file left by an earlier run is removed
    // beforehand.
    unlink(path.c_str());
    ASSERT_EQ(cmd("drop _all"), 0) << out_;
    ASSERT_EQ(cmd("set obs 1000"), 0) << out_;
    ASSERT_EQ(cmd("generate x = _n"), 0) << out_;
    ASSERT_EQ(cmd(("xmlsave " + path).c_str()), 0) << out_;
    struct stat before {};
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    // From here memory and file differ: the file holds 1 to 1000, memory -1 to -1000, so the last
    // check can tell which of them x came from.
    ASSERT_EQ(cmd("replace x = -x"), 0) << out_;
    for (const char* doctype : {"dta", "excel"}) {
        SCOPED_TRACE(doctype);
        util_poll_set_rate(100);
        // Counting from zero keeps polls left over from earlier commands from shifting where the
        // fifth pass falls.
        poll_counter = 0;
        break_at_pass(5);
        EXPECT_EQ(cmd(("xmlsave " + path + ", replace doctype(" + doctype + ")").c_str()), 1) << out_;
        // Hook and flag are both cleared, or the Break could carry over into the next command.
        gui_hooks.pump_events = nullptr;
        break_flag = 0;
        struct stat after {};
        ASSERT_EQ(stat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_size, before.st_size);
    }
    util_poll_set_rate(100);
    poll_counter = 0;
    break_at_pass(5);
    EXPECT_EQ(cmd(("xmluse " + path + ", clear").c_str()), 1) << out_;
    gui_hooks.pump_events = nullptr;
    break_flag = 0;
    ASSERT_EQ(ds_K, 1u);
    ASSERT_EQ(ds_N, 1000u);
    // Observation 1000 was generated as 1000 and then negated; a value read from the file would be
    // positive.
    EXPECT_EQ(ds_get_num(ds_current, 1, 1000), -1000);
    unlink(path.c_str());
}

}  // namespace
