// order and move as the store sees them: values and the sort order; and
// the char macro function.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/memory.h"
#include "core/tokenizer.h"
#include "data/cells.h"
#include "data/chars.h"
#include "data/cmd/chars_cmd.h"
#include "data/dataset.h"
#include "data_cmd/data_cmd_fixture.h"

namespace {

// Checks that reordering variables carries their values and the sort order along, and that
// dm_char_macro reads characteristics. SetUp gives each variable a different value, so a value
// tells which variable it came from after a move. The tests read the result back from the
// dataset's global arrays as strings, while sort_by writes the sort list straight into them
// without sorting any data.
class RenameOrder : public DataCmdTest {
protected:
    void SetUp() override
    {
        DataCmdTest::SetUp();
        dm_char_drop_all(nullptr);
        // a b c d holding 1 2 3 4 in one observation.
        ASSERT_EQ(ds_add_obs(ds_.get(), 1, 1), 0);
        const char* names[] = {"a", "b", "c", "d"};
        for (int i = 0; i < 4; ++i) {
            ASSERT_EQ(ds_add_var(ds_.get(), ST_DOUBLE, names[i], "%9.0g"), 0);
            // Variables and observations are numbered from 1, hence i + 1 for the variable.
            ds_set_num(ds_.get(), static_cast<uint32_t>(i + 1), 1, i + 1);
        }
    }
    void TearDown() override
    {
        dm_char_drop_all(nullptr);
        DataCmdTest::TearDown();
    }
    // The variables in order as "name=value".
    std::string vars() const
    {
        std::string out;
        for (uint32_t v = 1; v <= ds_K; ++v) {
            if (!out.empty()) out += ' ';
            // Names lie in slots of DS_NAME_SIZE bytes, so variable v starts at slot v - 1.
            out += std::string(ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE) + "=" +
                   std::to_string(static_cast<int>(ds_get_num(ds_.get(), v, 1)));
        }
        return out;
    }
    // The sort order as names.
    std::string sorted_by() const
    {
        std::string out;
        // ds_srt holds variable numbers from 1 up, which leaves zero free to end the list.
        for (int i = 0; ds_srt[i]; ++i) {
            if (!out.empty()) out += ' ';
            out += ds_nam + static_cast<size_t>(ds_srt[i] - 1) * DS_NAME_SIZE;
        }
        return out;
    }
    void sort_by(std::vector<int16_t> list)
    {
        list.push_back(0);
        for (size_t i = 0; i < list.size(); ++i) ds_srt[i] = list[i];
    }
};

TEST_F(RenameOrder, MovesKeepValuesAndTheSortOrder)
{
    // A variable moved right lands after its target, as in "move a c", and one moved left lands
    // before it, as in "move d b". A name repeated in _order counts once, and the unlisted
    // variables follow in their old order.
    const struct {
        const char* line;
        const char* after;
    } cases[] = {
        {"_order d b", "d=4 b=2 a=1 c=3"},
        {"_order d d b", "d=4 b=2 a=1 c=3"},
        {"_order c-d", "c=3 d=4 a=1 b=2"},
        {"move a c", "b=2 c=3 a=1 d=4"},
        {"move d b", "a=1 d=4 b=2 c=3"},
        {"move c c", "a=1 b=2 c=3 d=4"},
    };
    bool first = true;
    for (const auto& c : cases) {
        if (!first) {  // a fresh a b c d
            TearDown();
            SetUp();
        }
        first = false;
        // The list holds positions, so a move must renumber it: after "_order d b", b is still 2
        // but a has become 3, and the names must still read "b a".
        sort_by({2, 1});
        ASSERT_EQ(cmd(c.line), 0) << c.line << "\n" << out_;
        EXPECT_EQ(vars(), c.after) << c.line;
        EXPECT_EQ(sorted_by(), "b a") << c.line;
    }
}

// The char macro function: one characteristic's contents, or the names of
// an owner's characteristics.
TEST_F(RenameOrder, CharMacroFunction)
{
    // Set out of order on purpose: the list must come back as note1 note2 note10, which is neither
    // the order of setting nor plain alphabetical order.
    ASSERT_EQ(dm_char_set("a", "note2", "two"), 0);
    ASSERT_EQ(dm_char_set("a", "note10", "ten"), 0);
    ASSERT_EQ(dm_char_set("a", "note1", "one"), 0);
    const struct {
        const char* ref;
        int32_t rc;
        const char* result;
    } cases[] = {
        {"a[note2]", 0, "two"}, {"a[nosuch]", 0, ""},  {"a[]", 0, "note1 note2 note10"},
        {"b[]", 0, ""},         {"_dta[]", 0, ""},     {"zz[]", 111, ""},
        {"a", 198, ""},         {"a[note2", 198, ""},  {"", 198, ""},
    };
    // Shared by the cases without being refilled, so the refused ones must write an empty string
    // themselves to pass.
    std::string dst(static_cast<size_t>(macrolen), 'x');
    for (const auto& c : cases) {
        tok_cursor cur;
        tok_init(&cur, c.ref);
        capture_->clear();
        EXPECT_EQ(dm_char_macro(&cur, dst.data()), c.rc) << c.ref;
        EXPECT_STREQ(dst.c_str(), c.result) << c.ref;
    }
}

}  // namespace
