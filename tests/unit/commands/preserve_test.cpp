// preserve, restore and snapshots beyond what a transcript shows: the whole
// dataset comes back (types, sort order, labels, characteristics, strLs), a
// copy that cannot be read back leaves the data in memory, the copy and the
// marker as they were, a copy that cannot be written preserves nothing, and
// the time-stamped lines of snapshot have their layout.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "core/temp_names.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/vlabels.h"
#include "fileio/cmd/preserve.h"
#include "fileio/cmd/snapshot.h"
#include "commands/session_fixture.h"
#include "interp/exec/exec_ctx.h"
#include "support/temp_files.h"

namespace {

std::string fixture(const char* name)
{
    std::string here = __FILE__;
    return here.substr(0, here.rfind("/unit/")) + "/fixtures/dta/" + name;
}

std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void spill(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

bool exists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

class Preserve : public FileCmdTest {
protected:
    void SetUp() override
    {
        FileCmdTest::SetUp();
        memcpy(saved_tmpdir_, tmpdir_path, sizeof saved_tmpdir_);
        snprintf(tmpdir_path, sizeof tmpdir_path, "%s", dir_.path().c_str());
        exec_preserve_marker = -1;
    }
    void TearDown() override
    {
        if (exec_preserve_marker != -1) cmd("restore, not");
        snapshot_erase(true);
        memcpy(tmpdir_path, saved_tmpdir_, sizeof tmpdir_path);
        FileCmdTest::TearDown();
    }

    // The fixture dataset (value labels, variable labels, notes and other
    // characteristics, a data label, strLs) with a sort order, a changed
    // format and a characteristic of its own.
    void load_cars()
    {
        ASSERT_EQ(cmd(("use " + fixture("r118_lsf.dta")).c_str()), 0) << out_;
        ASSERT_EQ(cmd("sort weight"), 0) << out_;
        ASSERT_EQ(cmd("format price %9.2f"), 0) << out_;
        ASSERT_EQ(cmd("char price[note] kept"), 0) << out_;
    }

    // Everything of the dataset in memory, as text.
    std::string everything()
    {
        std::string s = run("list") + run("char list");
        char buf[400];
        ds_get_datalabel(buf);
        s += std::string("label [") + buf + "] sort";
        for (const int16_t* e = ds_srt; e && *e; ++e) s += " " + std::to_string(*e);
        s += "\n";
        for (uint32_t v = 1; v <= ds_K; ++v)
            s += std::string(ds_nam + (v - 1) * DS_NAME_SIZE) + " " + std::to_string(ds_typ[v - 1]) + " " +
                 (ds_fmt + (v - 1) * DS_FMT_SIZE) + " " + (ds_lbl + (v - 1) * DS_NAME_SIZE) + " [" +
                 ds_get_varlabel(v, buf) + "]\n";
        const vl_set* origin = vl_find("origin");
        for (int32_t i = 0; origin && i < vl_count_of(origin); ++i) {
            const char* text = nullptr;
            int32_t code = 0;
            vl_entry_ptr(origin, i, &text, &code);
            s += std::to_string(code) + "=" + text + "\n";
        }
        return s;
    }

    std::string preserve_file()
    {
        char path[4300];
        preserve_file_name(path, exec_preserve_marker);
        return path;
    }

    scratch_dir dir_{"preserve"};
    char saved_tmpdir_[sizeof tmpdir_path];
};

TEST_F(Preserve, RestoreBringsBackTheWholeDataset)
{
    load_cars();
    const std::string before = everything();
    const std::string fn = preserve_global("S_FN");
    ASSERT_EQ(cmd("replace price = 1 in 1"), 0);
    ASSERT_EQ(cmd("preserve"), 0) << out_;
    EXPECT_EQ(out_, "");
    EXPECT_TRUE(exists(preserve_file()));
    // The copy changes neither the names nor the changed flag.
    EXPECT_EQ(preserve_global("S_FN"), fn);
    EXPECT_EQ(ds_change_count, 1);
    const std::string changed = everything();

    ASSERT_EQ(cmd("drop _all"), 0);
    ASSERT_EQ(cmd("generate y = 1"), 0);  // an empty dataset: y has no observations
    const std::string file = preserve_file();
    ASSERT_EQ(cmd("restore"), 0) << out_;
    EXPECT_EQ(out_, "");
    EXPECT_EQ(everything(), changed);
    EXPECT_NE(everything(), before);
    EXPECT_EQ(preserve_global("S_FN"), fn);
    EXPECT_EQ(ds_change_count, 1);
    EXPECT_EQ(exec_preserve_marker, -1);
    EXPECT_FALSE(exists(file));
}

TEST_F(Preserve, ReloadThatFailsKeepsDataCopyAndMarker)
{
    load_cars();
    const std::string original = everything();
    ASSERT_EQ(cmd("preserve"), 0) << out_;
    const int64_t marker = exec_preserve_marker;
    const std::string file = preserve_file();
    const std::string copy = slurp(file);
    ASSERT_EQ(cmd("drop in 1"), 0);
    ASSERT_EQ(cmd("char price[note] changed"), 0);
    const std::string now = everything();
    const std::string fn = preserve_global("S_FN");

    // A copy cut short fails on both tries.
    spill(file, copy.substr(0, copy.size() / 2));
    EXPECT_NE(cmd("restore"), 0);
    EXPECT_NE(out_.find("unable to restore data due to insufficient memory; try discard first"), std::string::npos)
        << out_;
    EXPECT_EQ(everything(), now);
    EXPECT_EQ(preserve_global("S_FN"), fn);
    EXPECT_EQ(exec_preserve_marker, marker);
    EXPECT_TRUE(exists(file));

    // Once the copy can be read, restore works as ever.
    spill(file, copy);
    ASSERT_EQ(cmd("restore"), 0) << out_;
    EXPECT_EQ(everything(), original);
    EXPECT_EQ(exec_preserve_marker, -1);
    EXPECT_FALSE(exists(file));
}

TEST_F(Preserve, CopyThatALevelCannotReadBackPassesToItsCaller)
{
    load_cars();
    const std::string original = everything();
    // The do-file's copy is the next temporary file.
    char path[4300];
    util_tmpfile_name(path, '_', util_tmpfile_counter() + 1);
    const std::string file = path;
    const std::string spoils = write_temp_file(
        "spoils.do", "preserve\ndrop in 1\nshell cp '" + file + "' '" + file + ".kept' && truncate -s 100 '" + file + "'\n");
    // The do-file fails with the loader's code for a short file.
    EXPECT_EQ(cmd(("do " + spoils).c_str()), 612) << out_;
    EXPECT_NE(out_.find("unable to restore data"), std::string::npos) << out_;
    EXPECT_EQ(ds_N, 3u);
    EXPECT_NE(exec_preserve_marker, -1);
    ASSERT_TRUE(exists(file));

    // Once the copy can be read, the caller restores it.
    spill(file, slurp(file + ".kept"));
    ASSERT_EQ(cmd("restore"), 0) << out_;
    EXPECT_EQ(everything(), original);
    EXPECT_FALSE(exists(file));
}

TEST_F(Preserve, CopyThatCannotBeWrittenPreservesNothing)
{
    load_cars();
    snprintf(tmpdir_path, sizeof tmpdir_path, "%s/missing", dir_.path().c_str());
    EXPECT_NE(cmd("preserve"), 0);
    EXPECT_EQ(exec_preserve_marker, -1);
    EXPECT_EQ(cmd("restore"), 622);
    snprintf(tmpdir_path, sizeof tmpdir_path, "%s", dir_.path().c_str());
    EXPECT_EQ(cmd("preserve"), 0) << out_;
}

TEST_F(Preserve, SnapshotLinesShowNumberLabelAndStamp)
{
    load_cars();
    const std::regex saved(R"(snapshot 1 \(two words\) created at \d{1,2} [A-Z][a-z]{2} \d{4} \d{2}:\d{2}\n)");
    ASSERT_EQ(cmd("snapshot save, label(\"two words\")"), 0) << out_;
    EXPECT_TRUE(std::regex_match(out_, saved)) << out_;
    ASSERT_EQ(cmd("snapshot save"), 0) << out_;
    EXPECT_TRUE(std::regex_match(out_, std::regex(R"(snapshot 2 created at \d{1,2} [A-Z][a-z]{2} \d{4} \d{2}:\d{2}\n)")))
        << out_;
    ASSERT_EQ(cmd("snapshot list 2 1"), 0);
    EXPECT_TRUE(std::regex_match(out_, std::regex(R"(snapshot 2 created at [^\n]+\nsnapshot 1 \(two words\) created at [^\n]+\n)")))
        << out_;
    // A relabelled snapshot shows its new label, cut to 320 characters
    // (the paragraph wraps it).
    ASSERT_EQ(cmd(("snapshot label 2 " + std::string(330, 'z')).c_str()), 0) << out_;
    EXPECT_EQ(out_, "note: label truncated to 320 characters\n");
    ASSERT_EQ(cmd("snapshot list 2"), 0);
    EXPECT_EQ(std::count(out_.begin(), out_.end(), 'z'), 320) << out_;
    EXPECT_TRUE(std::regex_search(out_, std::regex(R"(^snapshot 2\s+\(z)"))) << out_;
}

TEST_F(Preserve, SnapshotThatCannotBeReadKeepsTheData)
{
    load_cars();
    const std::string original = everything();
    ASSERT_EQ(cmd("quietly snapshot save"), 0) << out_;
    char path[4300];
    util_tmpfile_name(path, 'S', 1);
    const std::string copy = slurp(path);
    ASSERT_EQ(cmd("drop in 1/2"), 0);
    const std::string now = everything();

    spill(path, copy.substr(0, 100));
    EXPECT_NE(cmd("snapshot restore 1"), 0);
    EXPECT_NE(out_.find("unable to restore snapshot due to insufficient memory; try discard first"), std::string::npos)
        << out_;
    EXPECT_EQ(everything(), now);

    spill(path, copy);
    ASSERT_EQ(cmd("snapshot restore 1"), 0) << out_;
    EXPECT_EQ(everything(), original);
}

TEST_F(Preserve, ErasingEverySnapshotDeletesTheirFiles)
{
    load_cars();
    for (int i = 0; i < 3; ++i) ASSERT_EQ(cmd("quietly snapshot save"), 0) << out_;
    char path[4300];
    for (int n = 1; n <= 3; ++n) {
        util_tmpfile_name(path, 'S', n);
        EXPECT_TRUE(exists(path)) << n;
    }
    snapshot_erase(true);  // as at the end of the run
    for (int n = 1; n <= 3; ++n) {
        util_tmpfile_name(path, 'S', n);
        EXPECT_FALSE(exists(path)) << n;
    }
    EXPECT_EQ(snapshot_next_number(), 1);
}

}  // namespace
