#include "core/file_stage.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <sys/file.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "core/file_door.h"
#include "core/temp_leftovers.h"
#include "support/temp_files.h"

namespace {

class FileStage : public ::testing::Test {
protected:
    scratch_dir scratch_{"file-stage"};
    std::string at(const std::string& name) const { return scratch_.path() + "/" + name; }

    static std::string slurp(const std::string& path)
    {
        std::string s;
        const int fd = open(path.c_str(), O_RDONLY);
        if (fd < 0) return "<none>";
        char b[256];
        for (ssize_t n; (n = read(fd, b, sizeof b)) > 0;) s.append(b, static_cast<size_t>(n));
        close(fd);
        return s;
    }
    int entries() const
    {
        int n = 0;
        if (DIR* d = opendir(scratch_.path().c_str())) {
            while (dirent* e = readdir(d))
                if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0) ++n;
            closedir(d);
        }
        return n;
    }
    static mode_t mode_of(const std::string& path)
    {
        struct stat st {};
        return lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
    }
    // Writes text to name through a stage and commits it with mode.
    static int write_whole(const std::string& name, const std::string& text, mode_t mode)
    {
        file_dest dest;
        if (file_dest_find(name.c_str(), &dest) != 0) return -1;
        file_stage stage;
        if (stage.open(dest) != 0) return -1;
        if (write(stage.fd(), text.data(), text.size()) != static_cast<ssize_t>(text.size())) return -1;
        return stage.commit(mode);
    }
};

// The finished file gets the user's mode under the umask the session
// started with; until then the temporary is private.
TEST_F(FileStage, FinishedFileTakesTheUsersModeTheTemporaryStaysPrivate)
{
    struct {
        uint16_t umask;
        uint32_t flags;
        mode_t mode;
    } const cases[] = {
        {022, 0, 0644}, {027, 0, 0640}, {002, FO_EXEC, 0775}, {077, FO_PUBLIC, 0644}, {077, FO_PUBLIC | FO_EXEC, 0755},
    };
    const uint16_t saved = file_saved_umask;
    for (const auto& c : cases) {
        file_saved_umask = c.umask;
        EXPECT_EQ(file_user_mode(c.flags), c.mode) << std::oct << c.umask << " " << c.flags;
    }
    file_saved_umask = 027;
    file_dest dest;
    ASSERT_EQ(file_dest_find(at("g.png").c_str(), &dest), 0);
    file_stage stage;
    ASSERT_EQ(stage.open(dest), 0);
    EXPECT_EQ(mode_of(stage.write_path()) & 07777, 0600u);
    EXPECT_EQ(stage.commit(file_user_mode(0)), 0);
    EXPECT_EQ(mode_of(at("g.png")) & 07777, 0640u);
    file_saved_umask = saved;
}

// A file the breakable open itself creates has the usual mode less the
// umask, never whatever the stack held where the mode argument belongs.
TEST_F(FileStage, AFileTheBreakableOpenCreatesHasTheUsualMode)
{
    const mode_t old = umask(022);
    const int fd = file_open_breakable(at("made.txt").c_str(), O_CREAT | O_TRUNC | O_WRONLY);
    umask(old);
    ASSERT_GE(fd, 0);
    close(fd);
    EXPECT_EQ(mode_of(at("made.txt")) & 07777, 0644u);
}

// A chain of links (a relative one read from its own folder) leads to the
// file that is written; every link stays a link, a dangling one included.
TEST_F(FileStage, LinksAreFollowedAndStayLinks)
{
    ASSERT_EQ(mkdir(at("sub").c_str(), 0700), 0);
    ASSERT_EQ(symlink("sub/b", at("a").c_str()), 0);
    ASSERT_EQ(symlink("c", at("sub/b").c_str()), 0);
    file_dest dest;
    ASSERT_EQ(file_dest_find(at("a").c_str(), &dest), 0);
    EXPECT_EQ(dest.path, at("sub/c"));
    EXPECT_FALSE(dest.exists);
    ASSERT_EQ(write_whole(at("a"), "one", 0644), 0);
    ASSERT_EQ(write_whole(at("a"), "two", 0644), 0);
    EXPECT_TRUE(S_ISLNK(mode_of(at("a"))));
    EXPECT_TRUE(S_ISLNK(mode_of(at("sub/b"))));
    EXPECT_TRUE(S_ISREG(mode_of(at("sub/c"))));
    EXPECT_EQ(slurp(at("a")), "two");

    ASSERT_EQ(symlink(at("loop2").c_str(), at("loop1").c_str()), 0);
    ASSERT_EQ(symlink(at("loop1").c_str(), at("loop2").c_str()), 0);
    errno = 0;
    EXPECT_EQ(file_dest_find(at("loop1").c_str(), &dest), -1);
    EXPECT_EQ(errno, ELOOP);
}

// A sweep of a folder removes only the temporaries whose writer has ended:
// one whose lock another open file holds stays, and so does every name or
// kind of file that is not such a temporary, and another machine's. A
// writer that went on by name (its own descriptor closed) keeps its
// temporary through a sweep.
TEST_F(FileStage, ASweepRemovesOnlyTheTemporariesOfEndedWriters)
{
    // A temporary's name as this machine's writers make it, less the six
    // random characters.
    std::string own = temp_beside_template("", "k.dta");
    own.resize(own.size() - 6);
    const std::string other_host = ".k.dta.orvel-99999@not-" + own.substr(own.find('@') + 1);
    enum kind { plain, locked, link, folder };
    struct {
        std::string name;
        kind what;
        bool removed;
    } const cases[] = {
        {own + "abcdef", plain, true},
        {own + "abcdeg", locked, false},
        {own + "abcdeh", link, false},
        {own + "abcdei", folder, false},
        {other_host + "abcdef", plain, false},
        {".k.dta.abcdef", plain, false},
        {own.substr(1) + "abcdef", plain, false},
        {own + "abc", plain, false},
    };
    ASSERT_EQ(write_whole(at("target"), "kept", 0644), 0);
    int held = -1;
    for (const auto& c : cases) {
        const std::string p = at(c.name);
        ASSERT_EQ(mode_of(p), 0u) << c.name;
        if (c.what == link) {
            ASSERT_EQ(symlink("target", p.c_str()), 0);
        } else if (c.what == folder) {
            ASSERT_EQ(mkdir(p.c_str(), 0700), 0);
        } else {
            const int fd = open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
            ASSERT_GE(fd, 0) << c.name;
            if (c.what == locked) {
                ASSERT_EQ(flock(fd, LOCK_EX), 0);
                held = fd;
            } else {
                close(fd);
            }
        }
    }
    file_dest dest;
    ASSERT_EQ(file_dest_find(at("by-name.txt").c_str(), &dest), 0);
    file_stage by_name;
    ASSERT_EQ(by_name.open(dest, false), 0);

    temp_leftovers_sweep(scratch_.path());
    for (const auto& c : cases) EXPECT_EQ(mode_of(at(c.name)) == 0, c.removed) << c.name;
    EXPECT_EQ(slurp(at("target")), "kept");
    EXPECT_NE(mode_of(by_name.write_path()), 0u);
    EXPECT_EQ(by_name.commit(0644), 0);
    EXPECT_TRUE(S_ISREG(mode_of(at("by-name.txt"))));
    close(held);
    // Its writer gone, the locked one goes with the next sweep.
    temp_leftovers_sweep(scratch_.path());
    EXPECT_EQ(mode_of(at(own + "abcdeg")), 0u);
}

// A session whose lock nobody holds takes its folders along, whatever they
// hold (an update's work folder with the tree it unpacked): folders within
// go too, a link within goes as a link, and what a link names outside stays.
TEST_F(FileStage, ASweepRemovesAnEndedSessionsFoldersWithoutFollowingLinks)
{
    ASSERT_EQ(write_whole(at("outside.txt"), "kept", 0644), 0);
    ASSERT_EQ(mkdir(at("outside").c_str(), 0700), 0);
    ASSERT_EQ(write_whole(at("outside/inner.txt"), "kept too", 0644), 0);
    const std::string lock = "SL99998.000000", work = "SU99998.000001";
    close(open(at(lock).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600));
    for (const char* d : {"", "/bin", "/bin/deep"}) ASSERT_EQ(mkdir(at(work + d).c_str(), 0700), 0);
    ASSERT_EQ(write_whole(at(work + "/contents"), "list", 0644), 0);
    ASSERT_EQ(write_whole(at(work + "/bin/deep/tool.sh"), "echo tool", 0644), 0);
    ASSERT_EQ(symlink("../outside.txt", at(work + "/bin/to-file").c_str()), 0);
    ASSERT_EQ(symlink("../../outside", at(work + "/bin/deep/to-folder").c_str()), 0);

    temp_leftovers_sweep(scratch_.path());
    EXPECT_EQ(mode_of(at(work)), 0u);
    EXPECT_EQ(mode_of(at(lock)), 0u);
    EXPECT_EQ(slurp(at("outside.txt")), "kept");
    EXPECT_EQ(slurp(at("outside/inner.txt")), "kept too");
}

// A device or a FIFO is written in place: it stays what it is, a FIFO's
// reader gets the bytes, and a folder takes nothing.
TEST_F(FileStage, DevicesAndFifosAreWrittenInPlace)
{
    file_dest dest;
    ASSERT_EQ(file_dest_find("/dev/null", &dest), 0);
    EXPECT_TRUE(dest.exists && dest.in_place);
    ASSERT_EQ(file_dest_find(scratch_.path().c_str(), &dest), 0);
    EXPECT_TRUE(dest.is_dir);
    file_stage dir_stage;
    EXPECT_EQ(dir_stage.open(dest), -1);

    const std::string fifo = at("p");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(symlink("p", at("to-p").c_str()), 0);
    std::string got;
    std::thread reader([&] { got = slurp(fifo); });
    ASSERT_EQ(write_whole(at("to-p"), "through the pipe", 0644), 0);
    reader.join();
    EXPECT_EQ(got, "through the pipe");
    EXPECT_TRUE(S_ISFIFO(mode_of(fifo)));
    EXPECT_TRUE(S_ISLNK(mode_of(at("to-p"))));
}

// An abandoned write, or one whose rename fails, leaves the target as it
// was and no temporary behind.
TEST_F(FileStage, AFailedWriteLeavesTheTargetAsItWas)
{
    ASSERT_EQ(write_whole(at("t.txt"), "old", 0644), 0);
    {
        file_dest dest;
        ASSERT_EQ(file_dest_find(at("t.txt").c_str(), &dest), 0);
        file_stage stage;
        ASSERT_EQ(stage.open(dest), 0);
        ASSERT_EQ(write(stage.fd(), "new", 3), 3);
    }
    EXPECT_EQ(slurp(at("t.txt")), "old");
    std::string temp;
    const int fd = file_temp_beside(at("t.txt"), &temp);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(file_temp_commit(fd, temp, at("missing/t.txt"), 0644, false), -1);
    EXPECT_EQ(entries(), 1);

    // A name taken after the writer looked is kept when it may not be replaced.
    const int fd2 = file_temp_beside(at("t.txt"), &temp);
    ASSERT_GE(fd2, 0);
    EXPECT_EQ(file_temp_commit(fd2, temp, at("t.txt"), 0644, true), 1);
    EXPECT_EQ(slurp(at("t.txt")), "old");
    EXPECT_EQ(entries(), 1);
}

}  // namespace
