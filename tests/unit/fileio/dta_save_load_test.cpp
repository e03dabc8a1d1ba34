// The .dta writer and loader: every storage type and every kind of
// metadata round trip through each release written, the loader's choice of
// variables and observations, a save that fails part-way leaving the old
// file, and damaged files that never leave half a dataset.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "core/missing.h"
#include "data/cells.h"
#include "data/chars.h"
#include "data/dataset.h"
#include "data/dmprims.h"
#include "data/segments.h"
#include "data/strl.h"
#include "data/varnames.h"
#include "data/vlabels.h"
#include "fileio/dta_build.h"
#include "fileio/dta_bytes.h"
#include "fileio/dta_engine.h"
#include "fileio/fileio_fixture.h"

using namespace dta_build;
using dta_test::slurp;

namespace {

int32_t var_index(const char* name) { return ds_name_index(name, ds_nam, static_cast<int32_t>(ds_K)); }

std::string dir_of(const std::string& path) { return path.substr(0, path.rfind('/')); }
std::string base_of(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// Everything of the dataset in memory that a file carries, as text, so that
// two datasets compare in one assertion and a difference shows where.
std::string snapshot()
{
    std::string s;
    char buf[400];
    ds_get_datalabel(buf);
    s += "label [" + std::string(buf) + "]\n";
    s += "K " + std::to_string(ds_K) + " N " + std::to_string(ds_N) + "\nsort";
    for (const int16_t* e = ds_srt; e && *e; ++e) s += " " + std::to_string(*e);
    s += "\n";
    for (uint32_t v = 1; v <= ds_K; ++v) {
        s += var_name(v) + " type " + std::to_string(ds_typ[v - 1]) + " fmt " +
             std::string(ds_fmt + static_cast<size_t>(v - 1) * DS_FMT_SIZE) + " vl " +
             std::string(ds_lbl + static_cast<size_t>(v - 1) * DS_NAME_SIZE) + " label [" +
             ds_get_varlabel(v, buf) + "]\n";
        for (uint32_t o = 1; o <= ds_N; ++o) {
            if (ds_typ[v - 1] == ST_STRL) {
                int type = 0;
                const std::string bytes = strl_bytes(v, o, &type);
                s += "  strl " + std::to_string(type) + " [" + bytes + "]\n";
            } else {
                s += "  ";
                for (unsigned char c : cell_bytes(v, o)) {
                    snprintf(buf, sizeof buf, "%02x", c);
                    s += buf;
                }
                s += "\n";
            }
        }
    }
    for (const char* owner : {"_dta", "x", "b"}) {
        char name[DM_CHAR_NAME_SIZE];
        const char* contents = nullptr;
        std::map<std::string, std::string> chars;
        for (void* c = dm_char_next(nullptr, owner, nullptr, name, &contents); c;
             c = dm_char_next(c, owner, nullptr, name, &contents))
            chars[name] = contents;
        for (const auto& [n, t] : chars) s += std::string(owner) + "[" + n + "] " + t + "\n";
    }
    for (const char* set : {"yesno", "unused"}) {
        const vl_set* vs = vl_find(set);
        s += std::string("set ") + set + (vs ? " " + std::to_string(vl_count_of(vs)) : " none") + "\n";
        for (int32_t i = 0; vs && i < vl_count_of(vs); ++i) {
            const char* text = nullptr;
            int32_t code = 0;
            vl_entry_ptr(vs, i, &text, &code);
            s += "  " + std::to_string(code) + " " + text + "\n";
        }
    }
    return s;
}

class DtaSaveLoad : public FileIoTest {
protected:
    // What the last calls printed, and a fresh start for the next.
    std::string printed()
    {
        std::string text = capture_->text();
        capture_->clear();
        return text;
    }

    // A dataset with every numeric type (extremes and extended missing
    // values), strings of the release's widths, strLs from 117, value
    // labels, variable labels, characteristics, notes, a sort order and a
    // dataset label.
    void build_everything(int release)
    {
        const bool wide = release >= 117;
        add_var(ST_BYTE, "b");
        add_var(ST_INT, "i");
        add_var(ST_LONG, "l");
        add_var(ST_FLOAT, "f");
        add_var(ST_DOUBLE, "x");
        add_var(1, "s1");
        add_var(244, "s244");
        if (wide) {
            add_var(ST_STR_MAX, "s2045");
            add_var(ST_STRL, "zt");
            add_var(ST_STRL, "zb");
        }
        add_obs(5);
        const double nums[5][5] = {
            {DS_BYTE_MIN, DS_INT_MIN, DS_LONG_MIN, -1.5, -MV_MAX_DOUBLE},
            {DS_BYTE_MAX, DS_INT_MAX, DS_LONG_MAX, 1.7e38, MV_MAX_DOUBLE},
            {0, 0, 0, 0.1, 1.0 / 3},
            {MV_SYS, mv_ext(1), mv_ext(26), mv_ext(2), mv_ext(25)},
            {mv_ext(26), MV_SYS, mv_ext(1), MV_SYS, MV_SYS},
        };
        for (uint32_t o = 1; o <= 5; ++o)
            for (uint32_t v = 1; v <= 5; ++v) ds_set_num(ds_current, v, o, nums[o - 1][v - 1]);
        for (uint32_t o = 1; o <= 5; ++o) {
            ds_put_str(ds_current, 6, o, o == 3 ? "" : "q");
            ds_put_str(ds_current, 7, o, std::string(o == 2 ? 244 : o * 7, static_cast<char>('a' + o)).c_str());
            if (!wide) continue;
            ds_put_str(ds_current, 8, o, std::string(o == 2 ? 2045 : o * 100, static_cast<char>('k' + o)).c_str());
            if (o != 4) set_strl(9, o, std::string(o * 1000, static_cast<char>('A' + o)));
            set_strl(10, o, std::string("\x00\x01\xff", 3) + std::to_string(o), true);
        }
        if (wide) share_strl(9, 5, 9, 1);

        ASSERT_TRUE(vl_append_next("yesno", "no"));
        ASSERT_TRUE(vl_append_next("yesno", "yes"));
        ASSERT_TRUE(vl_append_next("unused", "nobody"));
        snprintf(ds_lbl, DS_NAME_SIZE, "%s", "yesno");
        ds_set_varlabel(5, "the x", nullptr);
        ds_set_varlabel(1, "a byte", nullptr);
        ds_set_datalabel("My data");
        ASSERT_EQ(dm_char_set("_dta", "note1", "first note"), 0);
        ASSERT_EQ(dm_char_set("_dta", "note0", "1"), 0);
        ASSERT_EQ(dm_char_set("x", "foo", "bar {braces}"), 0);
        ds_srt[0] = 5;
        ds_srt[1] = 1;
        ds_srt[2] = 0;
    }
};

// ---- Round trips --------------------------------------------------------------------

TEST_F(DtaSaveLoad, EveryTypeAndEveryKindOfMetadataRoundTrips)
{
    for (int release : {118, 117, 116, 115}) {
        SCOPED_TRACE(release);
        dm_clear_data(true);
        build_everything(release);
        const std::string before = snapshot();
        const std::string f = temp_path("every" + std::to_string(release) + ".dta");
        dta_save_opts opts;
        opts.orphans = true;
        opts.release = release;
        ASSERT_EQ(dta_engine::save(f, opts), 0) << printed();
        EXPECT_EQ(ds_change_count, 0);
        dm_clear_data(true);
        printed();
        dta_load_result result;
        ASSERT_EQ(dta_engine::load(f, nullptr, nullptr, true, &result), 0) << printed();
        EXPECT_EQ(printed(), "(My data)\n");
        EXPECT_EQ(snapshot(), before);
        if (release >= 117) {
            EXPECT_EQ(strl_record(9, 1), strl_record(9, 5));
        }
        EXPECT_TRUE(result.loaded);
        EXPECT_EQ(strlen(result.timestamp), 17u);
        EXPECT_EQ(ds_change_count, 0);
    }
}

TEST_F(DtaSaveLoad, LabelsAreLeftOutOrKeptByOption)
{
    build_everything(118);
    const std::string f = temp_path("labels.dta");
    ASSERT_EQ(dta_engine::save(f), 0) << printed();  // without orphans: unused is not written
    dm_clear_data(true);
    ASSERT_EQ(dta_engine::load(f), 0) << printed();
    EXPECT_TRUE(vl_find("yesno"));
    EXPECT_FALSE(vl_find("unused"));
    dm_clear_data(true);
    ASSERT_EQ(dta_engine::load(f, nullptr, nullptr, false), 0) << printed();
    EXPECT_FALSE(vl_find("yesno"));
    EXPECT_EQ(std::string(ds_lbl), "yesno");  // the name stays with the variable

    dta_save_opts nolabel;
    nolabel.value_labels = false;
    ASSERT_EQ(dta_engine::save(f, nolabel), 0) << printed();
    dm_clear_data(true);
    ASSERT_EQ(dta_engine::load(f), 0) << printed();
    EXPECT_FALSE(vl_find("yesno"));
}

// ---- Messages -------------------------------------------------------------------------

TEST_F(DtaSaveLoad, SaveReportsTheFileAndRefusesToOverwrite)
{
    add_var(ST_DOUBLE, "x");
    add_obs(2);
    ds_change_count = 1;
    const std::string f = temp_path("mydata.dta");
    unlink(f.c_str());
    char stamp[DTA_TIMESTAMP_SIZE];
    ASSERT_EQ(dta_save(f.c_str(), dta_save_opts{}, stamp), 0) << printed();
    EXPECT_EQ(unbroken(printed()), "file " + f + " saved\n");
    EXPECT_EQ(strlen(stamp), 17u);
    EXPECT_EQ(ds_change_count, 0);

    ds_change_count = 1;
    EXPECT_EQ(dta_save(f.c_str(), dta_save_opts{}, stamp), 602);
    EXPECT_EQ(flat(unbroken(printed())), flat("file " + f + " already exists\n"));
    EXPECT_NE(ds_change_count, 0);

    // A folder where the file is named is refused for what it is; in a
    // folder that does not exist no file can be made.
    const std::string dir = temp_path("adir.dta");
    ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
    dta_save_opts replace;
    replace.replace = true;
    EXPECT_EQ(dta_save(dir.c_str(), replace, stamp), 603);
    EXPECT_EQ(flat(unbroken(printed())), flat("file " + dir + " is a directory\n"));
    rmdir(dir.c_str());
    const std::string nowhere = temp_path("nosuchdir/x.dta");
    EXPECT_EQ(dta_save(nowhere.c_str(), dta_save_opts{}, stamp), 603);
    EXPECT_EQ(flat(unbroken(printed())), flat("file " + nowhere + " could not be opened\n"));

    // A read-only file is replaced only by a user who may write it.
    if (geteuid() != 0) {
        const std::string ro = temp_path("readonly.dta");
        ASSERT_EQ(dta_engine::save(ro), 0);
        ASSERT_EQ(chmod(ro.c_str(), 0444), 0);
        const std::string old_bytes = slurp(ro);
        printed();
        EXPECT_EQ(dta_save(ro.c_str(), replace, stamp), 608);
        EXPECT_EQ(flat(unbroken(printed())), flat("file " + ro + " is read-only; cannot be modified or erased\n"));
        EXPECT_EQ(slurp(ro), old_bytes);
        unlink(ro.c_str());
    }
}

// ---- Subsets ------------------------------------------------------------------------

TEST_F(DtaSaveLoad, ChosenVariablesLoadInFileOrderWithTheSortPrefix)
{
    add_var(ST_DOUBLE, "a");
    add_var(ST_DOUBLE, "b");
    add_var(ST_DOUBLE, "c");
    add_var(ST_DOUBLE, "d");
    add_obs(3);
    for (uint32_t o = 1; o <= 3; ++o)
        for (uint32_t v = 1; v <= 4; ++v) ds_set_num(ds_current, v, o, 10 * v + o);
    ds_set_varlabel(3, "label of c", nullptr);
    ASSERT_EQ(dm_char_set("c", "note1", "c note"), 0);
    ASSERT_EQ(dm_char_set("b", "note1", "b note"), 0);
    for (int i = 0; i < 3; ++i) ds_srt[i] = static_cast<int16_t>(i + 1);
    ds_srt[3] = 0;
    const std::string f = temp_path("abc.dta");
    ASSERT_EQ(dta_engine::save(f), 0) << printed();

    // The caller's numbers in any order, with repeats and numbers that name
    // no variable of the file.
    struct load {
        std::vector<int32_t> vars;
        const char* names;
        std::vector<int16_t> sort;
    };
    const load cases[] = {
        {{1, 3}, "a c", {1}},
        {{3, 1, 1}, "a c", {1}},
        {{2, 3}, "b c", {}},
        {{1, 2, 3}, "a b c", {1, 2, 3}},
        {{4, 2, 1, 0, 9}, "a b d", {1, 2}},
        {{1, 2, 3, 4}, "a b c d", {1, 2, 3}},
    };
    for (const load& l : cases) {
        SCOPED_TRACE(l.names);
        dta_engine::vars chosen{l.vars};
        ASSERT_EQ(dta_engine::load(f, &chosen), 0) << printed();
        std::string names;
        for (uint32_t v = 1; v <= ds_K; ++v) names += (v > 1 ? " " : "") + var_name(v);
        EXPECT_EQ(names, l.names);
        std::vector<int16_t> sort;
        for (const int16_t* e = ds_srt; *e; ++e) sort.push_back(*e);
        EXPECT_EQ(sort, l.sort);
        for (uint32_t v = 1; v <= ds_K; ++v) {
            const double col = var_name(v)[0] - 'a' + 1;
            for (uint32_t o = 1; o <= 3; ++o) EXPECT_EQ(ds_get_num(ds_current, v, o), 10 * col + o);
        }
        // Labels and characteristics only of the variables loaded.
        char label[400];
        const int32_t c = var_index("c");
        EXPECT_EQ(c ? std::string(ds_get_varlabel(static_cast<uint32_t>(c), label)) : "label of c", "label of c");
        EXPECT_EQ(dm_char_ptr("b", "note1") != nullptr, var_index("b") > 0);
    }

    // The caller's refusal, once the file's names are read, fails the load
    // with nothing left; it is asked with the file's names and types.
    struct refusing {
        std::string names;
        static int32_t choose(void* arg, const char* names, const uint16_t* types, int32_t K,
                              std::vector<int32_t>*)
        {
            auto* r = static_cast<refusing*>(arg);
            for (int32_t v = 0; v < K; ++v)
                r->names += std::string(names + static_cast<size_t>(v) * DS_NAME_SIZE) +
                            (types[v] == ST_DOUBLE ? " " : "? ");
            return 111;
        }
    } refuse;
    const dta_var_choice choice{refusing::choose, &refuse};
    dta_load_opts opts;
    opts.vars = &choice;
    dta_load_result result;
    EXPECT_EQ(dta_load(f.c_str(), opts, &result), 111);
    EXPECT_EQ(refuse.names, "a b c d ");
    EXPECT_FALSE(result.loaded);
    EXPECT_EQ(ds_K, 0u);
}

TEST_F(DtaSaveLoad, FilterKeepsARangeAndTheObservationsItsTestKeeps)
{
    add_var(ST_DOUBLE, "x");
    add_var(ST_INT, "y");
    add_var(10, "s");
    add_obs(6);
    for (uint32_t o = 1; o <= 6; ++o) {
        ds_set_num(ds_current, 1, o, o);
        ds_set_num(ds_current, 2, o, 100 - o);
        ds_put_str(ds_current, 3, o, ("row" + std::to_string(o)).c_str());
    }
    const std::string f = temp_path("ifin.dta");
    ASSERT_EQ(dta_engine::save(f), 0) << printed();

    // The test reads the observation just read, the last of the dataset:
    // its cells are in place and the dataset holds that many.
    const auto cell = [](const char* name) {
        return [name](uint32_t j) {
            EXPECT_EQ(ds_N, j);
            return ds_get_num(ds_current, static_cast<uint32_t>(var_index(name)), j);
        };
    };
    const auto x_of = cell("x");
    const auto y_of = cell("y");
    struct load {
        const char* what;
        std::vector<int32_t> vars;  // empty: every variable
        int32_t first, last;
        std::function<bool(uint32_t)> keep;
        std::vector<uint32_t> rows;
    };
    const load cases[] = {
        {"range", {}, 2, 4, nullptr, {2, 3, 4}},
        {"test", {}, 1, 0, [&](uint32_t j) { return x_of(j) > 3; }, {4, 5, 6}},
        {"range and test", {}, 2, 5, [&](uint32_t j) { return x_of(j) < 3 || x_of(j) == 5; }, {2, 5}},
        {"variables and a range", {2, 3}, 3, 3, nullptr, {3}},
        {"variables and a test", {2, 3}, 1, 0, [&](uint32_t j) { return y_of(j) > 96; }, {1, 2, 3}},
        {"nothing kept", {3, 1}, 1, 0, [&](uint32_t j) { return x_of(j) > 6; }, {}},
        {"empty range", {}, 4, 3, nullptr, {}},
    };
    for (const load& l : cases) {
        SCOPED_TRACE(l.what);
        dta_engine::vars chosen{l.vars};
        dta_engine::obs rows{l.first, l.last, l.keep};
        ASSERT_EQ(dta_engine::load(f, l.vars.empty() ? nullptr : &chosen, &rows), 0) << printed();
        ASSERT_EQ(ds_N, l.rows.size());
        EXPECT_EQ(ds_K, l.vars.empty() ? 3u : l.vars.size());
        const int32_t y = var_index("y"), s = var_index("s"), x = var_index("x");
        for (uint32_t j = 1; j <= ds_N; ++j) {
            const uint32_t row = l.rows[j - 1];
            char text[64];
            if (x > 0) {
                EXPECT_EQ(ds_get_num(ds_current, static_cast<uint32_t>(x), j), row);
            }
            if (y > 0) {
                EXPECT_EQ(ds_get_num(ds_current, static_cast<uint32_t>(y), j), 100 - row);
            }
            if (s > 0) {
                EXPECT_EQ(std::string(ds_get_str(ds_current, static_cast<uint32_t>(s), j, text)),
                          "row" + std::to_string(row));
            }
        }
    }
    // A range the caller refuses against the file's N fails after the old
    // dataset was cleared, whole and in part.
    for (bool some : {false, true}) {
        dta_engine::vars chosen{{1}};
        dta_engine::obs rows{3, 9, nullptr, 198};
        EXPECT_EQ(dta_engine::load(f, some ? &chosen : nullptr, &rows), 198);
        EXPECT_EQ(ds_K, 0u);
    }
}

// ---- Replacing safely -----------------------------------------------------------------------

// Lets writes pass only up to limit bytes a file, as a full disk would.
class file_size_limit {
public:
    explicit file_size_limit(rlim_t limit)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        old_handler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit r = saved_;
        r.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &r);
    }
    ~file_size_limit()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, old_handler_);
    }
    file_size_limit(const file_size_limit&) = delete;
    file_size_limit& operator=(const file_size_limit&) = delete;

private:
    rlimit saved_{};
    void (*old_handler_)(int) = nullptr;
};

TEST_F(DtaSaveLoad, FailedSaveKeepsTheOldFileAndLeavesNoPartialFile)
{
    const std::string f = temp_path("keep.dta");
    add_var(ST_DOUBLE, "x");
    add_obs(3);
    ds_set_num(ds_current, 1, 1, 123);
    ASSERT_EQ(dta_engine::save(f), 0) << printed();
    const std::string old_bytes = slurp(f);

    struct failure {
        const char* what;
        int release;
        uint32_t nvars;       // doubles in the new dataset
        rlim_t limit;         // 0: no limit
        int32_t rc;
        const char* message;
        uint32_t nobs = 100;
    };
    std::string long_label;  // 60 characters, 120 bytes
    for (int k = 0; k < 60; ++k) long_label += "\xc3\xa9";
    const failure cases[] = {
        // The header is written, then the variable labels do not fit.
        {"label too long for 117", 117, 1, 0, 459, "too long for old .dta format"},
        // The types section refuses a strL in release 115.
        {"strL in 115", 115, 1, 0, 459, "data cannot be saved in old format"},
        // The disk fills while records are written (more than a buffer: 80,000
        // bytes of data).
        {"disk full in the data", 118, 100, 4096, 693, "I/O error writing .dta file"},
        // The disk fills when the last buffer is written.
        {"disk full at the end", 118, 1, 1024, 693, "I/O error writing .dta file"},
        // Records converted a megabyte at a time and written chunk by chunk:
        // the disk fills in the first chunk, or in a later one (7.2 MB of
        // records).
        {"disk full in the first chunk", 118, 3, 1 << 20, 693, "I/O error writing .dta file", 300000},
        {"disk full in a later chunk", 118, 3, 6 << 20, 693, "I/O error writing .dta file", 300000},
        // ... once the file's blocks are reserved ahead of the writer (14.4
        // MB of records).
        {"disk full after the blocks were reserved", 118, 6, 12 << 20, 693, "I/O error writing .dta file", 300000},
    };
    struct n_max_guard {
        uint32_t n_max = ds_current->tune.dta.N_max;
        ~n_max_guard() { ds_current->tune.dta.N_max = n_max; }
    } guard;
    ds_current->tune.dta.N_max = 300010;
    for (const failure& c : cases) {
        SCOPED_TRACE(c.what);
        dm_clear_data(true);
        for (uint32_t v = 1; v <= c.nvars; ++v) add_var(ST_DOUBLE, ("x" + std::to_string(v)).c_str());
        // Records spaced wider than the file's, as after generate.
        if (c.nobs > 100) ASSERT_EQ(ds_repart(ds_current, ds_get_lrec(ds_current) + 8), 0);
        add_obs(c.nobs);
        if (c.nobs > 100) ASSERT_NE(ds_record_stride(ds_current), ds_get_lrec(ds_current));
        if (c.release == 115) add_var(ST_STRL, "z");
        if (c.release == 117) ds_set_varlabel(1, long_label.c_str(), nullptr);
        ds_change_count = 1;
        printed();
        int32_t rc;
        {
            std::unique_ptr<file_size_limit> limit;
            if (c.limit) limit = std::make_unique<file_size_limit>(c.limit);
            rc = dta_engine::save_release(f, c.release);
        }
        EXPECT_EQ(rc, c.rc);
        EXPECT_TRUE(says(printed(), c.message));
        EXPECT_EQ(slurp(f), old_bytes);
        EXPECT_TRUE(files_with_prefix(dir_of(f), "." + base_of(f)).empty());
        EXPECT_NE(ds_change_count, 0);  // still unsaved
    }
    ASSERT_EQ(dta_engine::load(f), 0) << printed();
    EXPECT_EQ(ds_get_num(ds_current, 1, 1), 123);
}

// A save over a large file writes the bytes a save to a new name writes
// (its blocks reserved ahead of the writer, which changes nothing in it),
// also through a link, which stays a link; the records, spaced wider in
// the store than in the file and converted chunk by chunk, one chunk while
// the one before is written, read back as they were, strLs and the
// strLs shared between chunks too.
TEST_F(DtaSaveLoad, SavingOverALargeFileWritesWhatANewFileGets)
{
    struct n_max_guard {
        uint32_t n_max = ds_current->tune.dta.N_max;
        ~n_max_guard() { ds_current->tune.dta.N_max = n_max; }
    } guard;
    ds_current->tune.dta.N_max = 300010;
    constexpr uint32_t N = 300000;  // 16.8 MB of records
    for (uint32_t v = 1; v <= 6; ++v) add_var(ST_DOUBLE, ("x" + std::to_string(v)).c_str());
    add_var(ST_STRL, "z");
    ASSERT_EQ(ds_repart(ds_current, ds_get_lrec(ds_current) + 8), 0);
    add_obs(N);
    ASSERT_NE(ds_record_stride(ds_current), ds_get_lrec(ds_current));
    const auto value = [](uint32_t v, uint32_t o) { return o * 0.25 + v; };
    for (uint32_t v = 1; v <= 6; ++v)
        for (uint32_t o = 1; o <= N; ++o) ds_set_num(ds_current, v, o, value(v, o));
    // A strL in every chunk of the conversion, and one shared from the
    // first chunk to the last observation.
    for (uint32_t o = 1; o <= N; o += 20011) set_strl(7, o, "z" + std::to_string(o));
    share_strl(7, N, 7, 1);
    // The header's time of the save aside.
    const auto untimed = [](std::string bytes) {
        const size_t at = bytes.find("<timestamp>");
        if (at != std::string::npos) bytes.replace(at, 30, 30, '#');
        return bytes;
    };
    const std::string fresh = temp_path("fresh.dta"), old = temp_path("old.dta"), link = temp_path("link.dta");
    ASSERT_EQ(dta_engine::save(fresh), 0) << printed();
    const std::string want = untimed(slurp(fresh));
    ASSERT_GT(want.size(), size_t{14} << 20);
    ASSERT_EQ(dta_engine::save(old), 0) << printed();
    ASSERT_EQ(dta_engine::save(old), 0) << printed();
    EXPECT_EQ(untimed(slurp(old)), want);
    ASSERT_EQ(symlink(base_of(old).c_str(), link.c_str()), 0);
    ASSERT_EQ(dta_engine::save(link), 0) << printed();
    struct stat st;
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(untimed(slurp(old)), want);
    EXPECT_TRUE(files_with_prefix(dir_of(old), ".old.dta").empty());
    unlink(link.c_str());

    dm_clear_data(true);
    ASSERT_EQ(dta_engine::load(old), 0) << printed();
    ASSERT_EQ(ds_N, N);
    uint32_t wrong = 0;
    for (uint32_t v = 1; v <= 6; ++v)
        for (uint32_t o = 1; o <= N; ++o) wrong += ds_get_num(ds_current, v, o) != value(v, o);
    EXPECT_EQ(wrong, 0u) << "values read back differently";
    for (uint32_t o = 1; o < N; ++o) {
        const std::string z = (o - 1) % 20011 == 0 ? "z" + std::to_string(o) : "";
        if (strl_bytes(7, o) != z) {
            ADD_FAILURE() << "strL of observation " << o << ": [" << strl_bytes(7, o) << "]";
            break;
        }
    }
    EXPECT_EQ(strl_bytes(7, N), "z1");
}

// ---- Damaged files ---------------------------------------------------------------------------

TEST_F(DtaSaveLoad, DamagedFilesNeverLeaveHalfADataset)
{
    // A small file of release 117 (narrow fields) keeps the loads few.
    const std::string good_name = temp_path("damage_good.dta");
    add_var(ST_BYTE, "b");
    add_var(ST_STRL, "z");
    add_var(8, "s");
    add_var(ST_DOUBLE, "x");
    add_obs(3);
    for (uint32_t o = 1; o <= 3; ++o) {
        ds_set_num(ds_current, 1, o, o);
        ds_set_num(ds_current, 4, o, o / 4.0);
        set_strl(2, o, "z" + std::to_string(o));
        ds_put_str(ds_current, 3, o, "abc");
    }
    share_strl(2, 3, 2, 1);
    ASSERT_TRUE(vl_append_next("lab", "one"));
    snprintf(ds_lbl, DS_NAME_SIZE, "%s", "lab");
    ds_set_varlabel(4, "the x", nullptr);
    ASSERT_EQ(dm_char_set("_dta", "note1", "n"), 0);
    ASSERT_EQ(dta_engine::save_release(good_name, 117), 0) << printed();
    const std::string good = slurp(good_name);
    const std::string bad = temp_path("damage_bad.dta");
    // The formats, value-label names and variable labels are text fields,
    // mostly padding: a sample of them is enough.
    const size_t text_from = map_entry(good, 5) + 16, text_to = map_entry(good, 8) - 16;
    auto padding = [&](size_t at) { return at > text_from && at < text_to && good[at] == 0; };
    // The loads of use: the whole file, "in 2/3" and "z x using", each
    // over a dataset of one variable and two observations. A failed load
    // leaves that dataset as it was (refused before loading) or nothing.
    const auto load = [&](int form) {
        dm_clear_data(true);
        add_var(ST_BYTE, "before");
        add_obs(2);
        dta_engine::vars z_x{{2, 4}};
        dta_engine::obs two_three{2, 3};
        return dta_engine::load(bad, form == 2 ? &z_x : nullptr, form == 1 ? &two_three : nullptr);
    };
    const auto as_before_or_empty = [] {
        return (ds_K == 0 && ds_N == 0) || (ds_K == 1 && ds_N == 2 && var_name(1) == "before");
    };

    // Every shorter file fails, in each form of use, and leaves no half
    // dataset.
    for (size_t len = 0; len < good.size(); ++len) {
        if (padding(len) && len % 16) continue;
        spit(bad, good.substr(0, len));
        for (int form = 0; form < 3; ++form) {
            ASSERT_NE(load(form), 0) << "form " << form << " at length " << len;
            ASSERT_TRUE(as_before_or_empty()) << "form " << form << " at length " << len;
        }
    }
    // Every byte changed: the file loads or it is refused with nothing left.
    for (size_t at = 0; at < good.size(); ++at) {
        if (padding(at)) continue;
        std::string b = good;
        b[at] = static_cast<char>(b[at] ^ 0xA5);
        spit(bad, b);
        for (int form = 0; form < 3; ++form) {
            if (load(form) != 0) ASSERT_TRUE(as_before_or_empty()) << "form " << form << " with byte " << at;
        }
    }
}

// ---- Old releases ------------------------------------------------------------------------------

// A release-105 file: three variables "x.1" (double), "b" (byte) and "i"
// (int), sorted by x.1, with the old missing values: 2^333 for doubles,
// 127 and 32767 for the integer types.
std::string release105()
{
    using namespace dta_test;
    auto field = [](const std::string& text, size_t width) {
        std::string f = text;
        f.resize(width, '\0');
        return f;
    };
    std::string s;
    s += std::string("\x69\x02\x01\x00", 4) + u16(3) + u32(3) + field("old data", 32) + field("1 Jan 1990 10:00", 18);
    s += "dbi";
    s += field("x.1", 9) + field("b", 9) + field("i", 9);
    s += u16(1) + u16(0) + u16(0) + u16(0);
    s += field("%9.0g", 12) + field("%8.0g", 12) + field("%8.0g", 12);
    s += field("", 9) + field("", 9) + field("", 9);
    s += field("", 32) + field("", 32) + field("", 32);
    s += std::string("\x00\x00\x00", 3);  // no characteristics
    auto dbl = [](double x) {
        uint64_t bits;
        memcpy(&bits, &x, 8);
        return u64(bits);
    };
    const double xs[] = {1.5, 0x1p333, 3};
    const int bs[] = {5, 101, 127};
    const int is[] = {32767, 40, -5};
    for (int o = 0; o < 3; ++o)
        s += dbl(xs[o]) + std::string(1, static_cast<char>(bs[o])) + u16(static_cast<uint16_t>(is[o]));
    return s;
}

TEST_F(DtaSaveLoad, OldReleasesGetTodaysNamesTypesAndMissingValues)
{
    const std::string f = write_temp_file("old105.dta", release105());
    dta_load_result result;
    ASSERT_EQ(dta_engine::load(f, nullptr, nullptr, true, &result), 0) << printed();
    EXPECT_EQ(flat(printed()), flat("(old data)\nWarning:  renamed x.1 to x_1\n"
                               "Warning:  old-format data was sorted by x_1 \n"
                               "          because of changes in Orvel, the sort information had to be cleared\n"
                               "          in this case; you must reissue the sort command if you care\n"));
    ASSERT_EQ(ds_K, 3u);
    EXPECT_EQ(var_name(1), "x_1");
    EXPECT_EQ(ds_typ[0], ST_DOUBLE);
    EXPECT_EQ(ds_typ[1], ST_INT);  // 101 does not fit a byte
    EXPECT_EQ(ds_typ[2], ST_INT);
    EXPECT_EQ(ds_srt[0], 0);
    const double want[3][3] = {{1.5, 5, MV_SYS}, {MV_SYS, 101, 40}, {3, MV_SYS, -5}};
    for (uint32_t o = 1; o <= 3; ++o)
        for (uint32_t v = 1; v <= 3; ++v) EXPECT_EQ(ds_get_num(ds_current, v, o), want[o - 1][v - 1]) << v << o;
    EXPECT_STREQ(result.timestamp, "1 Jan 1990 10:00");
    EXPECT_EQ(ds_change_count, 0);
}

}  // namespace
