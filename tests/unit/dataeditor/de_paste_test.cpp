/*
 * Pastes text and binary blocks into a small dataset and checks the resulting variables, cells,
 * messages and questions. Text reaches the paste through a source callback, while blocks come from
 * copying columns of the same grid, so many tests are round trips from copy to paste. The cursor
 * decides where a paste starts, and answers to its questions come from fields that a test sets
 * beforehand. Counters and alert lists accumulate over a test, so they are cleared or reset where
 * a later step needs a fresh count.
 */
#include "dataeditor/de_paste.h"

#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/settings.h"
#include "data/dmprims.h"
#include "data/strl.h"
#include "data/vlabels.h"
#include "dataeditor/de_clipboard.h"
#include "dataeditor/grid_fixture.h"
#include "interp/syntax/names.h"
#include "support/output_capture.h"
#include "support/setting_guard.h"

namespace {

class PasteTest : public GridTest {
protected:
    void SetUp() override
    {
        GridTest::SetUp();
        // This replaces the alert slot filled by the base SetUp, so it has to come after that
        // call. It records type, message and informative text joined by bars, with a null
        // informative text written as empty, which gives strings such as "2|message|".
        g.ui.alert = [](void* ctx, int type, const char* message, const char* informative, const char*) {
            static_cast<PasteTest*>(ctx)->alerts.push_back(std::to_string(type) + "|" + message + "|" +
                                                           (informative ? informative : ""));
        };
        // The callbacks are captureless and reach the test object only through this pointer.
        ask.ctx = this;
        ask.names_or_data = [](void* ctx) {
            auto* me = static_cast<PasteTest*>(ctx);
            ++me->names_asked;
            return me->names_answer;
        };
        ask.mismatch = [](void* ctx) {
            auto* me = static_cast<PasteTest*>(ctx);
            ++me->mismatch_asked;
            return me->mismatch_answer;
        };
        ask.refresh = [](void* ctx) { ++static_cast<PasteTest*>(ctx)->refreshes; };
        ask.finished = [](void* ctx) { ++static_cast<PasteTest*>(ctx)->finishes; };
    }
    // Starts the paste at the given column and row, both counted from 1. The text is copied into a
    // member so that the read callback has a stable string to hand over, and null opts means no
    // paste-special choices were made.
    int32_t paste(const std::string& text, int64_t col, int64_t row, const de_paste_opts* opts = nullptr)
    {
        clip = text;
        g.cur = {static_cast<int32_t>(col), static_cast<int32_t>(row)};
        tc_source src;
        src.ctx = &clip;
        src.read = [](void* ctx, std::string* out, bool* lossy) {
            *out = *static_cast<std::string*>(ctx);
            *lossy = false;
            return true;
        };
        return deg_paste_text(&g, src, opts, ask);
    }
    // The block counterpart of paste: no text source and no options, only the bytes, their size
    // and the same callbacks.
    int32_t paste_block(const std::vector<unsigned char>& block, int64_t col, int64_t row)
    {
        g.cur = {static_cast<int32_t>(col), static_cast<int32_t>(row)};
        return deg_paste_block(&g, block.data(), block.size(), ask);
    }
    // Copies whole columns and returns just the block, dropping the text. It leaves the selection
    // on those columns, but the paste helpers set the cursor themselves and so choose their own
    // target.
    std::vector<unsigned char> copy_cols(int64_t c1, int64_t c2)
    {
        g.sel = {DE_SEL_COLS, c1, 1, c2, 1};
        std::string text;
        std::vector<unsigned char> block;
        EXPECT_TRUE(deg_copy_selection(&g, {}, &text, &block));
        return block;
    }
    // Names sit in fixed slots of DS_NAME_SIZE bytes and variables count from 1, so variable 3
    // starts two slots in.
    static std::string name(int32_t v) { return ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE; }
    static uint16_t type(int32_t v) { return ds_typ[v - 1]; }
    static double num(int32_t v, uint32_t o) { return ds_get_num(ds_current, static_cast<uint32_t>(v), o); }
    static std::string str(int32_t v, uint32_t o)
    {
        // The buffer has room for the longest fixed-width string and its terminator; strL contents
        // are read through ds_strl_text instead.
        char buf[ST_STR_MAX + 1];
        return ds_get_str(ds_current, static_cast<uint32_t>(v), o, buf);
    }

    de_paste_ask ask;
    std::string clip;
    // Unless a test changes these, a first row that could be names is taken as names and a type
    // mismatch is accepted.
    int32_t names_answer = DE_ASK_NAMES;
    bool mismatch_answer = true;
    int names_asked = 0, mismatch_asked = 0, refreshes = 0, finishes = 0;
};

TEST_F(PasteTest, NamedTableIntoEmptyDataCopiesBackAsTextAndBlock)
{
    open_grid();
    output_capture out;
    ASSERT_EQ(paste("name\tage\nann\t31\nbob\t42\n", 1, 1), 0);
    EXPECT_EQ(out.text(), "*(2 variables, 2 observations pasted into data editor)\n");
    ASSERT_EQ(ds_K, 2u);
    ASSERT_EQ(ds_N, 2u);
    EXPECT_EQ(name(1), "name");
    // The longest cell is three characters, and a fixed-width string type is its width in bytes.
    EXPECT_EQ(type(1), 3);
    EXPECT_EQ(name(2), "age");
    EXPECT_EQ(type(2), ST_BYTE);
    char label[DEB_LABEL_SIZE];
    EXPECT_STREQ(ds_get_varlabel(1, label), "");
    EXPECT_EQ(str(1, 2), "bob");
    EXPECT_EQ(num(2, 2), 42);
    EXPECT_EQ(finishes, 1);
    EXPECT_TRUE(alerts.empty());

    g.sel = {DE_SEL_ROWS, 1, 1, 2, 2};
    std::string text;
    std::vector<unsigned char> block;
    // The first flag puts the variable names on the first line, so the text equals what was
    // pasted.
    ASSERT_TRUE(deg_copy_selection(&g, {true, false}, &text, &block));
    EXPECT_EQ(text, "name\tage\nann\t31\nbob\t42\n");
    // Eight of these bytes are cells: two strings of three bytes and two one-byte numbers. The
    // rest is the header and two column descriptors.
    EXPECT_EQ(block.size(), 1308u);

    // The block pasted beside itself recreates both columns, renamed.
    deb_view view;
    ASSERT_EQ(deb_check(block.data(), block.size(), &view), 0);
    // Columns 3 and 4 lie past the data, so the paste creates them; both names are taken and get
    // the suffix _01.
    ASSERT_EQ(paste_block(block, 3, 1), 0);
    ASSERT_EQ(ds_K, 4u);
    EXPECT_EQ(name(3), "name_01");
    EXPECT_EQ(name(4), "age_01");
    EXPECT_EQ(type(3), 3);
    EXPECT_EQ(type(4), ST_BYTE);
    EXPECT_EQ(str(3, 1), "ann");
    EXPECT_EQ(num(4, 2), 42);
}

TEST_F(PasteTest, NumbersWidenTheStorageType)
{
    // Whole numbers too large for a byte become int whatever the type setting says, while
    // fractions follow the setting and become float or double. The text 1,234 is read as the
    // number 1234, so it needs only an int.
    struct Case {
        const char* text;
        uint16_t set_type;
        uint16_t want;
    } cases[] = {
        {"300\n400\n", ST_FLOAT, ST_INT},
        {"1.5\n2\n", ST_FLOAT, ST_FLOAT},
        {"1.5\n2\n", ST_DOUBLE, ST_DOUBLE},
        {"1,234\n5\n", ST_FLOAT, ST_INT},
    };
    add_num("x", ST_BYTE);
    set_obs(3);
    open_grid();
    for (const Case& c : cases) {
        // The previous case left the column wider, so it is narrowed again and every cell is set
        // to 1. Otherwise a later case would start from a type that already fits and prove nothing
        // about widening.
        ASSERT_EQ(dm_recast_var(1, ST_BYTE, ds_N), 0);
        for (uint32_t o = 1; o <= 3; ++o) put(1, o, 1.0);
        setting_guard<uint16_t> type_setting(set_type, c.set_type);
        output_capture out;
        ASSERT_EQ(paste(c.text, 1, 1), 0) << c.text;
        EXPECT_EQ(type(1), c.want) << c.text;
        EXPECT_EQ(num(1, 3), 1) << "the row below the paste stays";
    }
    // Left over from the last case, this shows that the comma was taken as a thousands separator.
    EXPECT_EQ(num(1, 1), 1234);
}

TEST_F(PasteTest, TextIntoNumbersAsksThenLeavesThoseCells)
{
    counted_x(3);
    open_grid();
    output_capture out;
    // Row 1 takes the 5, but abc cannot go into numeric x, so observation 2 keeps its value 2 and
    // is named in the output.
    ASSERT_EQ(paste("5\nabc\n", 1, 1), 0);
    EXPECT_EQ(mismatch_asked, 1);
    EXPECT_EQ(out.text(), "*(1 variable, 2 observations pasted into data editor)\n"
                          "(data not changed due to type mismatch; variable: x, obs: 2)\n");
    EXPECT_EQ(num(1, 1), 5);
    EXPECT_EQ(num(1, 2), 2);
    EXPECT_EQ(alerts, (std::vector<std::string>{
                          "2|DATA_EDITOR_MSGBOX_PASTING_STRING_INTO_NUMERIC_VARS|DATA_EDITOR_MSGBOX_SEE_RESULTS_WINDOW_FOR_DETAILS"}));

    // A No leaves everything as it was.
    mismatch_answer = false;
    out.clear();
    // The refusal covers the whole paste: even the 7, which would fit, is not written. The call
    // returns 1, asks for a refresh and prints nothing.
    EXPECT_EQ(paste("7\nabc\n", 1, 1), 1);
    EXPECT_EQ(num(1, 1), 5);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(out.text(), "");
}

TEST_F(PasteTest, SingleCellBecomesATypedEdit)
{
    const int32_t s = add_str("s", 10, "%10s");
    set_obs(2);
    put(s, 1, std::string("old"));
    open_grid();
    // With the default answer the text would be taken as a variable name, so the question is
    // answered as data to reach the cell edit.
    names_answer = DE_ASK_DATA;
    output_capture out;
    ASSERT_EQ(paste("a $HOME `x'\n", 1, 1), 0);
    ASSERT_EQ(typed.size(), 1u);
    // The dollar sign and the left quote get a backslash, because the text now travels inside a
    // command line where they would otherwise start a macro.
    EXPECT_EQ(typed[0], "replace s = \"a \\$HOME \\`x'\" in 1");
    EXPECT_EQ(str(s, 1), "old") << "the command, not the paste, changes the data";
    EXPECT_EQ(out.text(), "");

    names_asked = 0;
    EXPECT_EQ(paste("", 1, 1), 1);
    EXPECT_EQ(names_asked, 0) << "an empty clipboard asks nothing";
    // Still the one command from the first paste, so the empty clipboard submitted nothing.
    EXPECT_EQ(typed.size(), 1u);
    EXPECT_EQ(ds_K, 1u);
}

TEST_F(PasteTest, NewColumnsRowsAndNamesRow)
{
    counted_x(2);
    open_grid();
    output_capture out;
    // Two columns right of a gap column, three rows past N, the first row
    // taken as names by the paste-special options: one header that is no
    // name and one whose text differs from its name.
    de_paste_opts opts;
    opts.names = 1;
    opts.delimiter = {'\t', 0, 1, 0};
    ASSERT_EQ(paste("First Name\tif\nann\t1\nbo\t2\ncarla\t3\n", 3, 2, &opts), 0);
    // The paste starts at column 3 while only x exists, so column 2 has to be created as well: 1 +
    // 1 gap + 2 pasted = 4. The three data rows start at row 2 and end at 4, which extends the
    // data from two observations to four.
    ASSERT_EQ(ds_K, 4u);
    ASSERT_EQ(ds_N, 4u);
    EXPECT_EQ(name(2), "var2");  // the gap column
    EXPECT_EQ(type(2), ST_BYTE);
    EXPECT_EQ(name(3), "firstname");
    char label[DEB_LABEL_SIZE];
    // The header is not a valid name, so its cleaned form becomes the name and the original text
    // is kept as the variable label.
    EXPECT_STREQ(ds_get_varlabel(3, label), "First Name");
    EXPECT_EQ(type(3), 5);  // widened from str1 to the longest cell
    EXPECT_EQ(str(3, 4), "carla");
    // The word if cannot be a variable name, so the variable is named after its position, column
    // 4.
    EXPECT_EQ(name(4), "var4");
    EXPECT_EQ(num(4, 4), 3);
    // Observation 4 was added by the paste and x received no value there, so it holds system
    // missing.
    EXPECT_EQ(num(1, 4), MV_SYS);
    // The counts leave out both the gap column and the row used for names.
    EXPECT_EQ(out.text(), "*(2 variables, 3 observations pasted into data editor)\n"
                          "(invalid name \"if\"; naming new variable \"var4\")\n");
    EXPECT_EQ(alerts, (std::vector<std::string>{
                          "2|DATA_EDITOR_MSGBOX_PASTE_PROBLEM_RENAMING_VARS|DATA_EDITOR_MSGBOX_SEE_RESULTS_WINDOW_FOR_DETAILS"}));
}

TEST_F(PasteTest, ANamesRowAloneNamesItsVariablesAndChangesNoCell)
{
    counted_x(3);
    open_grid();
    output_capture out;
    // One word on x's second cell, taken as names when asked: x becomes abc.
    ASSERT_EQ(paste("abc", 1, 2), 0);
    EXPECT_EQ(names_asked, 1);
    ASSERT_EQ(ds_K, 1u);
    EXPECT_EQ(name(1), "abc");
    EXPECT_EQ(num(1, 2), 2);
    // The names row is not counted as an observation, which leaves 0 even though a variable was
    // renamed.
    EXPECT_EQ(out.text(), "*(1 variable, 0 observation pasted into data editor)\n");
    EXPECT_TRUE(typed.empty()) << "a names row is no typed edit";
    EXPECT_EQ(finishes, 1);
    // Two headers beside it make two new, empty variables, the one whose
    // text is no name labelled with it; no observation is added.
    ASSERT_EQ(paste("Two Words\tb", 2, 1), 0);
    ASSERT_EQ(ds_K, 3u);
    // The names row alone adds no observation, so the count stays at three.
    ASSERT_EQ(ds_N, 3u);
    EXPECT_EQ(name(2), "twowords");
    char label[DEB_LABEL_SIZE];
    EXPECT_STREQ(ds_get_varlabel(2, label), "Two Words");
    EXPECT_EQ(name(3), "b");
    EXPECT_EQ(num(3, 1), MV_SYS);
}

TEST_F(PasteTest, WideTablesPassTheOldColumnLimitAndOnlyTheVariableLimitRefuses)
{
    open_grid();
    std::string line;
    // Builds 130 tab-separated fields holding 0 to 129, so column i holds i - 1.
    for (int i = 0; i < 130; ++i) line += (i ? "\t" : "") + std::to_string(i);
    output_capture out;
    // The first row has one field and the second has 130. The width comes from the widest row, so
    // a short first row does not narrow the table.
    ASSERT_EQ(paste("1\n" + line + "\n", 1, 1), 0);
    EXPECT_EQ(ds_K, 130u);
    EXPECT_EQ(num(130, 2), 129);

    // With 130 variables present, 130 more would make 260, well over the limit of 140. The paste
    // is refused before any variable is added, so the count taken beforehand still holds.
    setting_guard<uint32_t> limit(ds_maxvar, 140);
    alerts.clear();
    const uint32_t k = ds_K;
    EXPECT_EQ(paste(line + "\n" + line + "\n", 131, 1), 1);
    EXPECT_EQ(ds_K, k);
    EXPECT_EQ(alerts, (std::vector<std::string>{
                          "3|DATA_EDITOR_MSGBOX_PASTE_TOO_MANY_VARS_1|DATA_EDITOR_MSGBOX_PASTE_TOO_MANY_VARS_2"}));
}

TEST_F(PasteTest, BlockNamesTakenGetTheNextFreeName)
{
    add_num("price");
    add_num("x_99");
    set_obs(2);
    put(1, 1, 10.0);
    put(1, 2, 20.0);
    open_grid();
    output_capture out;
    const auto price = copy_cols(1, 1);
    ASSERT_EQ(paste_block(price, 3, 1), 0);
    EXPECT_EQ(name(3), "price_01");
    // The suffix counts on from names in use: price and price_01 both exist by now, so the result
    // is price_02.
    ASSERT_EQ(paste_block(price, 4, 1), 0);
    EXPECT_EQ(name(4), "price_02");
    EXPECT_EQ(num(4, 2), 20);

    out.clear();
    const auto x99 = copy_cols(2, 2);
    // Four variables exist here, so the first column past the grid is column 5, which is also the
    // number in the fallback name.
    const int64_t col = deg_ncols(&g) + 1;
    ASSERT_EQ(paste_block(x99, col, 1), 0);
    // A two-digit suffix cannot go past 99, so the name falls back to the column number and the
    // output says why.
    EXPECT_EQ(name(5), "var5");
    EXPECT_NE(out.text().find("(variable named \"x_99\" already exists; using name \"var5\")\n"), std::string::npos)
        << out.text();

    // A name without a suffix gets _01, an existing two-digit suffix is raised by one, and 99
    // gives an empty string. A long name is cut to make room: 124 letters plus the three
    // characters of _01 stay at 127.
    EXPECT_EQ(deg_next_free_name("ab"), "ab_01");
    EXPECT_EQ(deg_next_free_name("x_09"), "x_10");
    EXPECT_EQ(deg_next_free_name("x_99"), "");
    EXPECT_EQ(deg_next_free_name(std::string(127, 'a')), std::string(124, 'a') + "_01");
}

TEST_F(PasteTest, BlockKeepsLabelsAndFormatsButValueLabelsOnlyFromThisProcess)
{
    const int32_t v = add_num("rate", ST_DOUBLE, "%6.2f");
    set_obs(1);
    put(v, 1, 0.25);
    bool cut = false;
    ds_set_varlabel(1, "the rate", &cut);
    attach_labels(1, "ratelbl");
    open_grid();
    output_capture out;
    // Not const, because the bytes that identify the process are overwritten below.
    auto block = copy_cols(1, 1);
    ASSERT_EQ(paste_block(block, 2, 1), 0);
    EXPECT_STREQ(ds_lbl + DS_NAME_SIZE, "ratelbl");
    // The block starts with an eight-byte process id. Changing it makes the block look like one
    // copied in another process, so the value label name is dropped, while the variable label,
    // format and values still arrive.
    const int64_t other = getpid() + 1;
    memcpy(block.data(), &other, sizeof other);
    ASSERT_EQ(paste_block(block, 3, 1), 0);
    char label[DEB_LABEL_SIZE];
    EXPECT_STREQ(ds_get_varlabel(3, label), "the rate");
    EXPECT_STREQ(ds_fmt + 2 * DS_FMT_SIZE, "%6.2f");
    EXPECT_STREQ(ds_lbl + 2 * DS_NAME_SIZE, "");
    EXPECT_EQ(num(3, 1), 0.25);

    // A numeric column into a string variable writes the values as shown.
    const int32_t s = add_str("s", 2, "%9s");
    // The string variable was added directly to the dataset after the grid was opened, so the
    // tracked list is rebuilt to give it a column that can be pasted into.
    g.tracked.names.clear();
    detv_track_all(g.tracked);
    ASSERT_EQ(paste_block(block, s, 1), 0);
    EXPECT_EQ(str(s, 1), "0.25");
    // The shown value 0.25 has four characters, so the two-byte string is widened to fit.
    EXPECT_EQ(type(s), 4);
}

TEST_F(PasteTest, DamagedBlocksAreRefusedWhole)
{
    const int32_t s = add_num("a");
    add_str("b", 2, "%9s");
    add_str("c", ST_STRL, "%9s");
    set_obs(2);
    put(s, 1, 1.0);
    put(2, 1, std::string("hi"));
    put(3, 2, std::string("long text"));
    open_grid();
    output_capture out;
    const auto good = copy_cols(1, 3);
    deb_view view;
    ASSERT_EQ(deb_check(good.data(), good.size(), &view), 0);
    // The cells follow the header and one descriptor for each of the three columns, stored column
    // after column.
    const size_t cells = DEB_HEADER + 3 * DEB_DESC;
    // The float column takes two cells of 4 bytes and the string column two of 2, so the first
    // strL reference lies 12 bytes into the cells. A reference is a kind byte, then a four-byte
    // length at 1 and a four-byte offset at 5.
    const size_t strl_ref = cells + 2 * 4 + 2 * 2;  // the first strL reference
    // Each case overwrites bytes at one position of a good block, or with cut set removes its last
    // byte, so a refusal can be traced to a single field.
    struct Damage {
        const char* what;
        size_t at;
        std::vector<unsigned char> bytes;
        int cut;
    } cases[] = {
        {"size field", 8, {0, 0, 0, 0, 0, 0, 0xf0, 0x3f}, 0},
        {"short block", 0, {}, 1},
        {"column count", 16, {0xff, 0xff, 0, 0}, 0},
        {"type code", DEB_HEADER, {0xf0, 0xff}, 0},
        {"unterminated name", DEB_HEADER + DEB_OFF_NAME, std::vector<unsigned char>(DEB_NAME_SIZE, 'n'), 0},
        {"format", DEB_HEADER + DEB_OFF_FORMAT, {'%', 'q', 0}, 0},
        {"strL kind", strl_ref, {7}, 0},
        {"strL offset", strl_ref + 5, {0xff, 0xff, 0xff, 0x7f}, 0},
        {"strL length", strl_ref + 1, {0xff, 0xff, 0, 0}, 0},
    };
    const uint32_t k = ds_K;
    for (const Damage& d : cases) {
        // A fresh copy for each case keeps the damage from adding up.
        auto bad = good;
        std::copy(d.bytes.begin(), d.bytes.end(), bad.begin() + static_cast<std::ptrdiff_t>(d.at));
        if (d.cut) bad.resize(bad.size() - 1);
        EXPECT_NE(deb_check(bad.data(), bad.size(), &view), 0) << d.what;
        alerts.clear();
        // The check and the paste must both refuse. The variable count shows that no column was
        // created before the damage was noticed.
        EXPECT_EQ(paste_block(bad, 4, 1), 1) << d.what;
        EXPECT_EQ(ds_K, k) << d.what;
        EXPECT_EQ(alerts, (std::vector<std::string>{"3|DATA_EDITOR_MSGBOX_ERROR_PASTING_DATA|DATA_EDITOR_MSGBOX_PASTE_OPERATION_ABORTED"}))
            << d.what;
    }
    EXPECT_EQ(out.text(), "");
}

TEST_F(PasteTest, CopyTextKeepsWhatTheBlockCarriesExactly)
{
    const int32_t n = add_num("n", ST_BYTE, "%8.0g");
    const int32_t s = add_str("s", 6, "%9s");
    const int32_t l = add_str("l", ST_STRL, "%9s");
    set_obs(3);
    put(n, 1, MV_SYS);
    put(n, 2, mv_ext(1));
    put(n, 3, 1.0);
    put(s, 1, std::string("  pad "));
    // The length is given explicitly because the value contains a zero byte, at which a plain C
    // string would end.
    ASSERT_EQ(ds_set_str_bytes(ds_current, 3, 2, STRL_BINARY, 3, "a\0b"), 0);
    put(l, 3, std::string("text"));
    // The new entry gets the value 1, the number stored in the third row of n, so that row can be
    // shown as Yes.
    ASSERT_EQ(vl_append_next("yes", "Yes"), 1);
    attach_labels(n, "yes");
    open_grid();

    g.sel = {DE_SEL_BLOCK, 1, 1, 5, 4};  // past the columns and one row below the data
    std::string text;
    std::vector<unsigned char> block;
    ASSERT_TRUE(deg_copy_selection(&g, {false, false}, &text, &block));
    // In the text, system missing and the binary strL become empty fields, .a is written out and
    // the padding around pad is trimmed. The row below the data is a line of empty fields, while
    // columns past the last variable add none.
    EXPECT_EQ(text, "\tpad\t\n.a\t\t\n1\t\ttext\n\t\t\n");
    ASSERT_TRUE(deg_copy_selection(&g, {false, true}, &text, &block));
    EXPECT_EQ(text.substr(text.find(".a")), ".a\t\t\nYes\t\ttext\n\t\t\n");

    deb_view view;
    ASSERT_EQ(deb_check(block.data(), block.size(), &view), 0);
    EXPECT_EQ(view.nrows, 3) << "the block stops at the last row";
    EXPECT_EQ(deg_decode_cell(ST_BYTE, deb_cell(view, 0, 1)), mv_ext(1));
    EXPECT_EQ(deg_decode_cell(ST_BYTE, deb_cell(view, 0, 2)), 1) << "the number, not its label";
    // The cell itself holds only the reference; its offset counts from the start of the block and
    // leads to the three bytes.
    const unsigned char* ref = deb_cell(view, 2, 1);
    int32_t len = 0, off = 0;
    memcpy(&len, ref + 1, 4);
    memcpy(&off, ref + 5, 4);
    EXPECT_EQ(ref[0], STRL_BINARY);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block.data()) + off, static_cast<size_t>(len)), std::string("a\0b", 3));

    // Pasted onto new columns the binary strL stays binary and whole.
    output_capture out;
    ASSERT_EQ(paste_block(block, 4, 1), 0);
    // The three pasted columns are variables 4 to 6, so the copy of l is the sixth.
    EXPECT_EQ(name(6), "l_01");
    int64_t got = 0;
    const char* bytes = ds_strl_text(ds_current, 6, 2, &got);
    EXPECT_EQ(std::string(bytes, static_cast<size_t>(got)), std::string("a\0b", 3));
    EXPECT_EQ(num(4, 2), mv_ext(1));

    g.sel = {DE_SEL_CELL, 1, 1, 1, 1};
    ASSERT_TRUE(deg_copy_selection(&g, {}, &text, &block));
    EXPECT_EQ(text, "\n") << "a missing value is an empty cell, still a line";
    g.sel = {DE_SEL_COLS, 8, 1, 9, 1};
    alerts.clear();
    EXPECT_FALSE(deg_copy_selection(&g, {}, &text, &block)) << "empty columns give no text to copy";
    EXPECT_EQ(alerts, (std::vector<std::string>{"3|The operating system was unable to render data to the Clipboard.|"}));
}

TEST_F(PasteTest, BlockColumnsWidenStringTargets)
{
    const int32_t wide = add_str("wide", 10, "%10s");
    const int32_t narrow = add_str("narrow", 5, "%9s");
    const int32_t longs = add_str("longs", ST_STRL, "%9s");
    set_obs(1);
    put(wide, 1, std::string("ten chars!"));
    put(longs, 1, std::string("a long one"));
    open_grid();
    output_capture out;
    // Pasting a ten-byte string over a five-byte one widens the target instead of cutting the
    // value.
    ASSERT_EQ(paste_block(copy_cols(1, 1), 2, 1), 0);
    EXPECT_EQ(type(narrow), 10);
    EXPECT_EQ(str(narrow, 1), "ten chars!");
    // A strL source turns the fixed-width target into a strL.
    ASSERT_EQ(paste_block(copy_cols(3, 3), 1, 1), 0);
    EXPECT_EQ(type(wide), ST_STRL);
    int64_t got = 0;
    EXPECT_EQ(std::string(ds_strl_text(ds_current, 1, 1, &got)), "a long one");
    // String into string is not a type mismatch, however much the storage has to change.
    EXPECT_EQ(mismatch_asked, 0);
}

TEST_F(PasteTest, RowsBelowAFilterBecomeNewObservationsItShows)
{
    counted_x(6);
    open_grid();
    ASSERT_EQ(deg_set_qualifiers(&g, "if x>4", ""), 0);
    ASSERT_EQ(g.nrows, 2);  // observations 5 and 6
    output_capture out;
    ASSERT_EQ(paste("50\n60\n70\n", 1, 2), 0);
    // Row 2 of the filtered grid is observation 6, so 50 lands there; 60 and 70 run past the last
    // row and become observations 7 and 8.
    EXPECT_EQ(num(1, 6), 50);
    EXPECT_EQ(num(1, 7), 60);
    EXPECT_EQ(num(1, 8), 70);
    ASSERT_EQ(ds_N, 8u);
    // All three pasted values pass x>4, so the new rows appear beside observation 5, and row 4 is
    // observation 8.
    EXPECT_EQ(g.nrows, 4);
    EXPECT_EQ(deg_row_to_obs(&g, 4), 8);
}

}  // namespace
