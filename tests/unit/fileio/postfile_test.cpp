// Postings whose block cannot be written: the file keeps every observation
// written before, byte for byte, and the posting is closed.
#include <gtest/gtest.h>
#include <sys/resource.h>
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

TEST_F(Postings, AFailedBlockLeavesTheBlocksWrittenBefore)
{
    // A block of 20 doubles is 160 bytes of records over the 63 bytes of
    // the old tail, which is written again behind them: the file grows by
    // 97 bytes while the records go out and by 63 more with the tail.
    struct failure {
        const char* what;
        int64_t room;  // bytes the file may grow by beyond its size after the first block
    };
    const failure cases[] = {
        {"the disk fills inside the records", 20},
        {"the disk fills in the tail", 120},
    };
    for (const failure& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(open_sim(20), nullptr);
        ASSERT_EQ(post_range(1, 20), 0) << printed();
        const std::string after_first = slurp(path_);
        int32_t rc;
        {
            write_ceiling ceiling(static_cast<rlim_t>(after_first.size() + c.room));
            rc = post_range(21, 40);
        }
        EXPECT_EQ(rc, 693);
        EXPECT_NE(printed().find("I/O error writing .dta file"), std::string::npos);
        EXPECT_EQ(post_find("sim"), nullptr);
        EXPECT_EQ(slurp(path_), after_first);
        std::string first_block;
        for (int i = 1; i <= 20; ++i) first_block += std::to_string(i) + " ";
        EXPECT_EQ(loaded(), first_block);
    }
}

TEST_F(Postings, AFileReplacedBehindThePostingIsNotWrittenInto)
{
    ASSERT_NE(open_sim(), nullptr);
    ASSERT_EQ(post_range(1, 5), 0);
    // Another dataset saved under the posting's name: records of 4 bytes.
    ASSERT_EQ(ds_add_var(ds_current, ST_LONG, "other", "%12.0g"), 0);
    ASSERT_EQ(ds_add_obs(ds_current, 3, 0), 0);
    ASSERT_EQ(dta_engine::save(path_), 0) << printed();
    const std::string other = slurp(path_);
    printed();
    EXPECT_EQ(post_range(6, 10), 688);
    EXPECT_NE(printed().find(".dta file corrupt"), std::string::npos);
    EXPECT_EQ(slurp(path_), other);
}

TEST_F(Postings, ClosingWritesWhatIsBufferedAndEveryPostingCloses)
{
    ASSERT_NE(open_sim(), nullptr);
    ASSERT_EQ(post_range(1, 7), 0);
    EXPECT_EQ(loaded(), "1 2 3 4 5 ");
    post_close_all();
    EXPECT_EQ(post_find("sim"), nullptr);
    EXPECT_EQ(loaded(), "1 2 3 4 5 6 7 ");
}

}  // namespace
