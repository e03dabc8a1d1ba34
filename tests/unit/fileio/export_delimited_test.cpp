// Delimited export, called as the command calls it: the cells that no
// transcript can make yet (value labels, a date layer), lines longer than
// the line buffer, and the safety of the target when the export fails or is
// interrupted. What the command writes and refuses is in
// tests/scripts/fileio/export_delimited and export_formats.
#include <dirent.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "core/events.h"
#include "core/fmt.h"
#include "core/hooks.h"
#include "core/missing.h"
#include "core/object_store.h"
#include "core/settings.h"
#include "data/cells.h"
#include "data/vlabels.h"
#include "fileio/export/export_delimited.h"
#include "fileio/fileio_fixture.h"
#include "support/temp_files.h"

namespace {

bool file_exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// Each test builds its dataset with add(), exports it through write(), then compares the bytes at
// path_ and the text in out_. The file is removed both before and after each test, so one that
// exports without replace starts with no target in its way.
class ExportDelimited : public FileIoTest {
protected:
    void SetUp() override
    {
        FileIoTest::SetUp();
        path_ = temp_path("export.csv");
        unlink(path_.c_str());
    }
    void TearDown() override
    {
        unlink(path_.c_str());
        // BreakLeavesNoFileAndKeepsTheOldOne sets this global to 0; the value saved when the
        // fixture was built goes back here, even after a failed assertion.
        polltime = saved_polltime_;
        FileIoTest::TearDown();
    }
    // Returns the new variable's number, which is the variable count after the addition, so
    // numbering starts at 1.
    uint32_t add(uint16_t type, const char* name, const char* format = nullptr)
    {
        EXPECT_EQ(ds_add_var(ds_current, type, name, format), 0);
        return ds_K;
    }
    // Writes every variable and observation to path_ as the options say;
    // what it printed goes to out_.
    int32_t write(const fio_delim_opts& o)
    {
        std::vector<int32_t> vars;
        for (uint32_t v = 1; v <= ds_K; ++v) vars.push_back(static_cast<int32_t>(v));
        // Emptied first, so that out_ holds the messages of this one export even when a test calls
        // write() several times.
        capture_->clear();
        const int32_t rc = fio_export_delimited(path_.c_str(), o, vars.data(), static_cast<int32_t>(vars.size()), 1,
                                                ds_N, nullptr);
        out_ = capture_->text();
        return rc;
    }
    // Needed wherever path_ may already exist: with the default options an existing target is
    // refused with 602, as the last test shows.
    static fio_delim_opts replacing()
    {
        fio_delim_opts o;
        o.replace = true;
        return o;
    }
    std::string path_;
    int64_t saved_polltime_ = polltime;
};

TEST_F(ExportDelimited, LabelledValuesAreWrittenAsTheirLabels)
{
    vl_set* set = vl_create("yn", 0, 0);
    ASSERT_NE(set, nullptr);
    // The returned pointer replaces set on every insertion and is checked before its next use.
    set = vl_insert(set, 0, "no", 0);
    ASSERT_NE(set, nullptr);
    set = vl_insert(set, 1, "say \"yes\"", 1);
    ASSERT_NE(set, nullptr);
    set = vl_insert(set, 2, "n,a", mv_ext(1));
    ASSERT_NE(set, nullptr);
    const uint32_t b = add(ST_BYTE, "b");
    // The label names lie in slots of DS_NAME_SIZE bytes counted from 0, while b counts from 1;
    // variable 1 therefore uses offset 0.
    strcpy(ds_current->var.lbl.p + static_cast<size_t>(b - 1) * DS_NAME_SIZE, "yn");
    ASSERT_EQ(ds_add_obs(ds_current, 5, 1), 0);
    // Three labelled values, one of them the extended missing value, then 2, which has no label
    // and is written as a number, and the system missing value, which gives an empty line.
    const double values[] = {0, 1, mv_ext(1), 2, MV_SYS};
    for (uint32_t o = 1; o <= 5; ++o) ds_set_num(ds_current, b, o, values[o - 1]);

    fio_delim_opts nolabel = replacing(), quote = replacing(), noquote = replacing(), semicolon = replacing();
    nolabel.label = false;
    quote.quote = FIO_QUOTE_ALWAYS;
    noquote.quote = FIO_QUOTE_NEVER;
    semicolon.delimiter = ';';
    semicolon.exceldquotes = false;
    // The expected texts differ in their quoting. With FIO_QUOTE_ALWAYS the labels are quoted, but
    // the header and the unlabelled 2 stay bare. With a semicolon as delimiter the comma in "n,a"
    // no longer calls for quotes, and without exceldquotes the inner quotes of the other label are
    // left as they are.
    const struct {
        const char* what;
        fio_delim_opts options;
        const char* file;
    } cases[] = {
        {"labels", replacing(), "b\nno\n\"say \"\"yes\"\"\"\n\"n,a\"\n2\n\n"},
        {"nolabel", nolabel, "b\n0\n1\n.a\n2\n\n"},
        {"quote", quote, "b\n\"no\"\n\"say \"\"yes\"\"\"\n\"n,a\"\n2\n\n"},
        {"noquote", noquote, "b\nno\nsay \"yes\"\nn,a\n2\n\n"},
        {"delim(;) noexceldquotes", semicolon, "b\nno\nsay \"yes\"\nn,a\n2\n\n"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(write(c.options), 0) << out_;
        EXPECT_EQ(read_whole_file(path_), c.file) << c.what;
    }
    obj_free(vl_find("yn"));
}

TEST_F(ExportDelimited, WritesADateInItsDisplayFormat)
{
    // A stand-in for the date layer: every %t format shows "day" and the
    // number in its own width.
    const fmt_date_hooks_t saved = fmt_date_hooks;
    // Returning 1 declines a format, so n keeps its plain number; "%td" is accepted with unit 'd'
    // and width 12.
    fmt_date_hooks.parse = [](const char* text, fmt_date_spec* out) {
        if (strncmp(text, "%t", 2) != 0 || !text[2]) return 1;
        out->unit = text[2];
        out->width = 12;
        return 0;
    };
    // 21000 becomes "day21000" with four blanks in front to fill 12 columns. The expected file has
    // no blanks, so the test also checks that the padding is dropped.
    fmt_date_hooks.value = [](char* dst, const char*, double x) {
        snprintf(dst, 64, "%12s", ("day" + std::to_string(static_cast<int>(x))).c_str());
        return dst;
    };
    const uint32_t d = add(ST_LONG, "d", "%td");
    const uint32_t n = add(ST_LONG, "n");
    ASSERT_EQ(ds_add_obs(ds_current, 1, 1), 0);
    ds_set_num(ds_current, d, 1, 21000);
    ds_set_num(ds_current, n, 1, 21000);
    const int32_t rc = write(fio_delim_opts{});
    fmt_date_hooks = saved;
    ASSERT_EQ(rc, 0) << out_;
    EXPECT_EQ(read_whole_file(path_), "d,n\nday21000,21000\n");
}

TEST_F(ExportDelimited, LongStringsAndLongLinesAreWrittenWhole)
{
    // Forty str2045 cells full of quotes: every cell doubles to 4,092 bytes
    // inside quotes, so the line passes the 64,010-byte buffer twice.
    std::string quotes(2045, '"');
    for (int i = 0; i < 40; ++i) add(ST_STR_MAX, ("s" + std::to_string(i)).c_str());
    const uint32_t L = add(ST_STRL, "L");
    const uint32_t B = add(ST_STRL, "B");
    ASSERT_EQ(ds_add_obs(ds_current, 2, 1), 0);
    for (uint32_t v = 1; v <= 40; ++v) ds_set_str(ds_current, v, 1, quotes.c_str());
    std::string big(100000, 'x');
    // One comma in the middle is what makes the 100,000-byte cell need quotes.
    big[50000] = ',';
    // A text's stored length counts its terminator.
    ASSERT_EQ(ds_set_strl_bytes(ds_current, L, 1, STRL_TEXT, static_cast<int64_t>(big.size()) + 1, big.data()), 0);
    const char bin[] = {'a', 0, '"', 'b'};
    ASSERT_EQ(ds_set_strl_bytes(ds_current, B, 1, STRL_BINARY, 4, bin), 0);

    fio_delim_opts nonames;
    nonames.names = false;
    ASSERT_EQ(write(nonames), 0) << out_;
    std::string cell = "\"" + std::string(4090, '"') + "\"";
    std::string row1;
    for (int i = 0; i < 40; ++i) row1 += cell + ",";
    // The binary strL ends at its NUL byte, which no text file holds.
    row1 += "\"" + big + "\",a\n";
    // All 42 variables are empty in the second observation, which leaves 41 delimiters: 40 from
    // the repeat and one before the line end.
    std::string row2 = std::string(40, ',') + ",\n";
    const std::string text = read_whole_file(path_);
    EXPECT_EQ(text.size(), row1.size() + row2.size());
    // Compared as a bool, so a mismatch does not print two texts of over 260,000 bytes; the size
    // check above gives the first hint.
    EXPECT_TRUE(text == row1 + row2);
}

TEST_F(ExportDelimited, AFailedWriteReportsDiskSpaceAndKeepsTheOldFile)
{
    // A file-size limit of 1,000 bytes makes the writes fail part-way.
    const uint32_t x = add(ST_DOUBLE, "x");
    ASSERT_EQ(ds_add_obs(ds_current, 1000, 1), 0);
    // The values 1 to 1000 with their line ends and the header take 3,895 bytes, well past the
    // limit set below.
    for (uint32_t o = 1; o <= 1000; ++o) ds_set_num(ds_current, x, o, o);
    {
        std::ofstream old(path_, std::ios::binary);
        old << "old\n";
    }
    // A dot and the target's base name, as in ".export.csv" for "/tmp/export.csv"; a count of 0
    // under this prefix shows that no temporary file was left.
    const std::string prefix = "." + path_.substr(path_.rfind('/') + 1);
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit small = saved;
    // Only the soft limit is lowered, since an unprivileged process could not raise the hard limit
    // again.
    small.rlim_cur = 1000;
    // By default SIGXFSZ ends the process; while it is ignored, a write past the limit fails with
    // an error the export can report.
    void (*old_handler)(int) = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const int32_t rc = write(replacing());
    // The limit holds for the whole process, so it is lifted before the checks, whose own output
    // could otherwise be cut off.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, old_handler);
    EXPECT_EQ(rc, 699);
    EXPECT_EQ(out_, "insufficient disk space\n");
    EXPECT_EQ(read_whole_file(path_), "old\n");
    EXPECT_EQ(count_temp_entries(prefix), 0);
}

TEST_F(ExportDelimited, BreakLeavesNoFileAndKeepsTheOldOne)
{
    const uint32_t x = add(ST_DOUBLE, "x");
    ASSERT_EQ(ds_add_obs(ds_current, 1000, 1), 0);
    for (uint32_t o = 1; o <= 1000; ++o) ds_set_num(ds_current, x, o, o);
    const std::string prefix = "." + path_.substr(path_.rfind('/') + 1);
    polltime = 0;
    // The request comes from the hook, so it arrives while the export is running and not before
    // the call.
    gui_hooks.pump_events = [] { util_break_request(); };

    EXPECT_EQ(write(fio_delim_opts{}), 1);
    EXPECT_FALSE(file_exists(path_));
    EXPECT_EQ(count_temp_entries(prefix), 0);

    {
        std::ofstream old(path_, std::ios::binary);
        old << "old\n";
    }
    // The first export's break is cleared, so the second one is stopped by a new request, this
    // time with an old file to keep.
    break_flag = 0;
    EXPECT_EQ(write(replacing()), 1);
    EXPECT_EQ(read_whole_file(path_), "old\n");
    EXPECT_EQ(count_temp_entries(prefix), 0);
}

TEST_F(ExportDelimited, RestoresTheDecimalCommaOnEveryWayOut)
{
    const uint32_t x = add(ST_DOUBLE, "x");
    ASSERT_EQ(ds_add_obs(ds_current, 1, 1), 0);
    ds_set_num(ds_current, x, 1, 2.5);
    set_dp_comma = 1;
    fio_delim_opts datafmt;
    datafmt.datafmt = true;
    EXPECT_EQ(write(datafmt), 0) << out_;
    // The file has a decimal point although the setting asks for a comma, and the setting must be
    // 1 again afterwards.
    EXPECT_EQ(read_whole_file(path_), "x\n2.5\n");
    EXPECT_EQ(set_dp_comma, 1);
    // The first export left its file and replace is off, so this call takes the refusal path,
    // which must keep the setting too.
    EXPECT_EQ(write(fio_delim_opts{}), 602);
    EXPECT_EQ(set_dp_comma, 1);
    set_dp_comma = 0;
}

}  // namespace
