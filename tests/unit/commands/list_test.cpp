// list: value labels in cells and in column widths, and Break during a
// long listing.
#include <cstring>
#include <string>

#include "core/events.h"
#include "core/fmt.h"
#include "data/dataset.h"
#include "commands/session_fixture.h"
#include "interp/syntax/names.h"

namespace {

class ListTest : public SessionTest {
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        saved_vlab_ = fmt_vlab_hooks;
        // The set "answers" labels 0, 1 and 2.
        fmt_vlab_hooks.label_of_name = [](const char* set, char* dst, int len, int dstsize, double x) {
            if (strcmp(set, "answers") != 0) return false;
            const char* label = x == 0 ? "no" : x == 1 ? "yes" : x == 2 ? "maybe so" : nullptr;
            if (!label) return false;
            // A negative len means no limit but the buffer; otherwise at most len bytes of the
            // label are copied.
            snprintf(dst, static_cast<size_t>(dstsize), "%.*s", len < 0 ? dstsize - 1 : len, label);
            return true;
        };
    }
    void TearDown() override
    {
        fmt_vlab_hooks = saved_vlab_;
        SessionTest::TearDown();
    }
    void attach_labels(const char* var, const char* set)
    {
        const int32_t v = syn_var_index(var);
        ASSERT_GT(v, 0);
        // Names lie in slots of DS_NAME_SIZE bytes and variables count from 1, so variable 1
        // starts at offset 0.
        snprintf(ds_lbl + static_cast<size_t>(v - 1) * DS_NAME_SIZE, DS_NAME_SIZE, "%s", set);
    }
    fmt_vlab_hooks_t saved_vlab_;
};

TEST_F(ListTest, ValueLabelsShowInCellsAndSizeTheColumns)
{
    ASSERT_EQ(cmd("set obs 4"), 0);
    // v runs from 0 to 3; 3 has no label, so its cell shows the number.
    ASSERT_EQ(cmd("generate v = _n - 1"), 0);
    attach_labels("v", "answers");
    // The widest cell sets the width: 8 for "maybe so", 1 without labels, 3 for "m..".
    const struct {
        const char* line;
        const char* rows;  // the rows of the table, between the header and the bottom rule
    } cases[] = {
        {"list v", "  1. |       no |\n  2. |      yes |\n  3. | maybe so |\n  4. |        3 |\n"},
        {"list v, nolabel", "  1. | 0 |\n  2. | 1 |\n  3. | 2 |\n  4. | 3 |\n"},
        // The string limit cuts labels as it cuts strings.
        {"list v, string(1)", "  1. |  no |\n  2. | yes |\n  3. | m.. |\n  4. |   3 |\n"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(cmd(c.line), 0) << c.line;
        const size_t at = out_.find("  1. |");
        ASSERT_NE(at, std::string::npos) << c.line << "\n" << out_;
        // Searching from the first row skips the rule above it.
        const size_t end = out_.find("     +", at);
        EXPECT_EQ(out_.substr(at, end - at), c.rows) << c.line;
    }
}

TEST_F(ListTest, BreakEndsALongListing)
{
    ASSERT_EQ(cmd("set obs 1000"), 0);
    ASSERT_EQ(cmd("generate x = _n"), 0);
    break_at_pass(3);
    // Code 1 is Break; row 1000 is the last, so its absence shows an early stop.
    EXPECT_EQ(cmd("list x"), 1);
    EXPECT_EQ(out_.find("1000. |"), std::string::npos) << "the listing went on after Break";
    break_at_pass(3);
    EXPECT_EQ(cmd("list x, display"), 1);
    EXPECT_EQ(out_.find("1000. |"), std::string::npos) << "the boxes went on after Break";
}

}  // namespace
