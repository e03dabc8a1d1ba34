// Postings whose block cannot be written: nothing of the posting is left
// (the target is absent, or the file replace would have replaced, byte for
// byte), and the posting is closed; a posting takes its target's name only
// once closed.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "data/cells.h"
#include "data/dataset.h"
#include "fileio/dta_bytes.h"
#include "fileio/dta_engine.h"
#include "fileio/fileio_fixture.h"
#include "fileio/postfile.h"
#include "support/temp_files.h"

using dta_test::slurp;

namespace {

// Writes beyond limit bytes of a file fail, as on a full disk.
class write_ceiling {
public:
    explicit write_ceiling(rlim_t limit)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        old_handler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit r = saved_;
        r.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &r);
    }
    ~write_ceiling()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, old_handler_);
    }
    write_ceiling(const write_ceiling&) = delete;
    write_ceiling& operator=(const write_ceiling&) = delete;

private:
    rlimit saved_{};
    void (*old_handler_)(int) = nullptr;
};

class Postings : public FileIoTest {
protected:
    void TearDown() override
    {
        post_close_all();
        unlink(path_.c_str());
        FileIoTest::TearDown();
    }
    // Opens posting "sim" of one double x, in blocks of block.
    post_rec* open_sim(int32_t block = 5)
    {
        post_var x{"x", ST_DOUBLE};
        EXPECT_EQ(post_open("sim", &x, 1, block, path_.c_str(), true), 0) << printed();
        return post_find("sim");
    }
    // Posts x = from .. to; the first failing code, or 0.
    int32_t post_range(int from, int to)
    {
        for (int i = from; i <= to; ++i) {
            post_rec* p = post_find("sim");
            if (!p) return -1;
            post_put_num(p, 0, i);
            if (int32_t rc = post_commit(p)) return rc;
        }
        return 0;
    }
    // The observations of the file as loaded.
    std::string loaded()
    {
        EXPECT_EQ(dta_engine::load(path_), 0) << printed();
        std::string s;
        for (uint32_t o = 1; o <= ds_N; ++o) s += std::to_string(static_cast<int>(ds_get_num(ds_current, 1, o))) + " ";
        return s;
    }
    std::string printed()
    {
        std::string s = capture_->text();
        capture_->clear();
        return s;
    }
    const std::string path_ = temp_path("sim.dta");
};

// The size of the posting's temporary now.
int64_t staged_size(const post_rec* p)
{
    struct stat st;
    return p && p->file && stat(p->file->local_path, &st) == 0 ? static_cast<int64_t>(st.st_size) : -1;
}

TEST_F(Postings, AFailedBlockLeavesNothingOfThePosting)
{
    // A block of 20 doubles is 160 bytes of records over the 63 bytes of
    // the old tail, which is written again behind them: the file grows by
    // 97 bytes while the records go out and by 63 more with the tail. The
    // first case fails in the first block, the others in the second.
    struct failure {
        const char* what;
        int64_t room;  // bytes the file may grow by beyond its size after opening or the first block
        bool first_block;
    };
    const failure cases[] = {
        {"the disk fills in the first block", 20, true},
        {"the disk fills inside the records", 20, false},
        {"the disk fills in the tail", 120, false},
    };
    for (bool old_file : {false, true}) {
        for (const failure& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (old_file ? ", over an old file" : ", a new file"));
            unlink(path_.c_str());
            const std::string old = "an older file of the user's\n";
            if (old_file) write_temp_file("sim.dta", old);
            post_rec* p = open_sim(20);
            ASSERT_NE(p, nullptr);
            if (!c.first_block) ASSERT_EQ(post_range(1, 20), 0) << printed();
            printed();
            int32_t rc;
            {
                write_ceiling ceiling(static_cast<rlim_t>(staged_size(post_find("sim")) + c.room));
                rc = post_range(21, 60);
            }
            EXPECT_EQ(rc, 693);
            EXPECT_NE(printed().find("I/O error writing .dta file"), std::string::npos);
            EXPECT_EQ(post_find("sim"), nullptr);
            struct stat st;
            if (old_file) EXPECT_EQ(slurp(path_), old);
            else EXPECT_NE(stat(path_.c_str(), &st), 0) << "a file is left at the target";
            EXPECT_EQ(count_temp_entries(".orvel_"), 0) << "a temporary is left";
        }
    }
}

TEST_F(Postings, AFileSavedUnderTheNameMeanwhileIsKeptWithoutReplace)
{
    post_var x{"x", ST_DOUBLE};
    ASSERT_EQ(post_open("sim", &x, 1, 5, path_.c_str(), false), 0) << printed();
    ASSERT_EQ(post_range(1, 7), 0);
    ASSERT_EQ(ds_add_var(ds_current, ST_LONG, "other", "%12.0g"), 0);
    ASSERT_EQ(ds_add_obs(ds_current, 3, 0), 0);
    ASSERT_EQ(dta_engine::save(path_), 0) << printed();
    const std::string other = slurp(path_);
    printed();
    EXPECT_EQ(post_close(post_find("sim")), 602);
    EXPECT_NE(printed().find("already exists"), std::string::npos);
    EXPECT_EQ(slurp(path_), other);
    EXPECT_EQ(count_temp_entries(".orvel_"), 0);
}

TEST_F(Postings, ClosingPutsEverythingInPlaceAndEveryPostingCloses)
{
    const std::string old = "an older file of the user's\n";
    write_temp_file("sim.dta", old);
    ASSERT_NE(open_sim(), nullptr);
    ASSERT_EQ(post_range(1, 7), 0);
    // Until the posting closes the old file stays as it was.
    EXPECT_EQ(slurp(path_), old);
    post_close_all();
    EXPECT_EQ(post_find("sim"), nullptr);
    EXPECT_EQ(loaded(), "1 2 3 4 5 6 7 ");
    EXPECT_EQ(count_temp_entries(".orvel_"), 0);
}

}  // namespace
