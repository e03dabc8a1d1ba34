#include "interp/sys/shell.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/hooks.h"
#include "interp/macro/macro.h"
#include "interp/exec/program.h"
#include "interp/exec/session.h"
#include "interp_fixture.h"
#include "support/output_capture.h"
#include "support/temp_files.h"

namespace {

// ---- Word splitting ----------------------------------------------------------------------

std::string words_of(int n)
{
    std::string s;
    for (int i = 1; i <= n; ++i) s += (i > 1 ? " w" : "w") + std::to_string(i);
    return s;
}

TEST(ShellWords, SplitAtBlanksOnly)
{
    const struct {
        std::string text;
        std::vector<std::string> words;
    } cases[] = {
        {"", {}},
        {"   ", {}},
        {"xterm -e", {"xterm", "-e"}},
        {"  a  b\tc  ", {"a", "b", "c"}},
        // Quotes and shell characters are not special: the words go to the
        // program as they are.
        {"echo \"two words\" ; $HOME", {"echo", "\"two", "words\"", ";", "$HOME"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> w{"stale"};
        output_capture cap;
        EXPECT_EQ(shell_split_words(c.text.c_str(), &w), 0) << c.text;
        EXPECT_EQ(w, c.words) << c.text;
        EXPECT_EQ(cap.text(), "");
    }
}

TEST(ShellWords, AtMost99)
{
    std::vector<std::string> w;
    output_capture cap;
    ASSERT_EQ(shell_split_words(words_of(SHELL_MAX_WORDS).c_str(), &w), 0);
    EXPECT_EQ(w.size(), 99u);
    EXPECT_EQ(w.back(), "w99");
    EXPECT_EQ(shell_split_words(words_of(SHELL_MAX_WORDS + 1).c_str(), &w), 1004);
    EXPECT_TRUE(w.empty());
    EXPECT_EQ(cap.text(), "command too long\n");
}

// ---- Copying a child's output -------------------------------------------------------------

TEST(ShellOutput, LineEndsAcrossReads)
{
    // Each case is fed in the pieces given, as reads from a pipe deliver it.
    const struct {
        std::vector<std::string> pieces;
        std::string shown;
    } cases[] = {
        {{"a\nb\n"}, "a\nb\n"},
        {{"a\r\nb\n\rc\rd"}, "a\nb\nc\nd\n"},
        {{"a\r", "\nb\n"}, "a\nb\n"},     // CR LF split between reads
        {{"a\n", "\rb"}, "a\nb\n"},       // LF CR split between reads
        {{"a\n", "\nb"}, "a\n\nb\n"},     // two LFs are two lines
        {{"a\r", "\r", "b"}, "a\n\nb\n"}, // so are two CRs
        {{"par", "tial", ""}, "partial\n"},
        {{""}, ""},
    };
    for (const auto& c : cases) {
        output_capture cap;
        shell_output out;
        for (const auto& p : c.pieces) out.feed(p.data(), p.size());
        out.finish();
        EXPECT_EQ(cap.text(), c.shown) << c.pieces[0];
    }
}

TEST(ShellOutput, NothingAfterBreak)
{
    output_capture cap;
    shell_output out;
    out.feed("before\nhalf", 11);
    break_flag = 1;
    out.feed(" more\nafter\n", 12);
    out.finish();
    break_flag = 0;
    EXPECT_EQ(cap.text(), "before\nhalf");  // not even the line end
}

// ---- Running commands ----------------------------------------------------------------------

class ShellTest : public InterpTest {
protected:
    void SetUp() override
    {
        InterpTest::SetUp();
        mac_set("S_SHELL", "/bin/sh");
        alarm(60);  // a wait that never ends fails the test instead of hanging it
    }
    void TearDown() override
    {
        alarm(0);
        mac_set("S_SHELL", "");
        err_by_active = 0;
        InterpTest::TearDown();
    }
    static bool no_children_left()
    {
        errno = 0;
        return waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD;
    }
};

TEST_F(ShellTest, OutputAndErrorsAfterANewline)
{
    EXPECT_EQ(shell_run("printf 'a\\n'; printf 'err\\n' 1>&2; printf 'no end'"), 0);
    EXPECT_EQ(capture_->text(), "\na\nerr\nno end\n");
    EXPECT_TRUE(no_children_left());
}

TEST_F(ShellTest, EmptyCommandIs704WithoutMessage)
{
    EXPECT_EQ(shell_run(""), 704);
    EXPECT_EQ(capture_->text(), "");
}

TEST_F(ShellTest, ProgramThatCannotStart)
{
    mac_set("S_SHELL", "/no/such/shell");
    EXPECT_EQ(shell_run("echo a"), 0);
    EXPECT_EQ(capture_->text(), "\n/no/such/shell: No such file or directory\n");
}

// The child waits on a FIFO that only the event pump opens, so the pump must
// run while the engine waits. When the pump presses Break instead, the gate
// never opens and the child would wait for ever: Break must stop the child's
// whole group and reap it.
struct fifo_gate {
    static std::string path;
    static bool press_break;
    static bool opened;
    static int passes;
    static void pump()
    {
        ++passes;
        if (press_break) {
            util_break_request();
            return;
        }
        if (opened) return;
        int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd < 0) return;  // the child has not opened its end yet
        EXPECT_EQ(write(fd, "gate\n", 5), 5);
        close(fd);
        opened = true;
    }
};
std::string fifo_gate::path;
bool fifo_gate::press_break;
bool fifo_gate::opened;
int fifo_gate::passes;

TEST_F(ShellTest, EventsArePumpedWhileWaiting)
{
    for (bool press : {false, true}) {
        fifo_gate::path = temp_path(press ? "gate_break" : "gate");
        unlink(fifo_gate::path.c_str());
        ASSERT_EQ(mkfifo(fifo_gate::path.c_str(), 0600), 0);
        fifo_gate::press_break = press;
        fifo_gate::opened = false;
        fifo_gate::passes = 0;
        gui_hooks.pump_events = fifo_gate::pump;
        capture_->clear();
        const std::string cmd = "cat " + fifo_gate::path + "; echo after";
        EXPECT_EQ(shell_run(cmd.c_str()), press ? 1 : 0);
        EXPECT_EQ(fifo_gate::opened, !press);
        EXPECT_EQ(capture_->text(), press ? "\n" : "\ngate\nafter\n");
        EXPECT_TRUE(no_children_left());
        gui_hooks.pump_events = nullptr;
        break_flag = 0;
        unlink(fifo_gate::path.c_str());
    }
}

// A program that closes its output but keeps running is still stopped by Break.
TEST_F(ShellTest, BreakStopsAProgramThatOutlivesItsOutput)
{
    struct pump_state {
        static void press() { util_break_request(); }
    };
    gui_hooks.pump_events = pump_state::press;
    EXPECT_EQ(shell_run("exec >/dev/null 2>&1; sleep 30"), 1);
    EXPECT_TRUE(no_children_left());
    gui_hooks.pump_events = nullptr;
    break_flag = 0;
}

TEST_F(ShellTest, ShellChoice)
{
    mac_set("S_SHELL", "");
    const char* env = getenv("SHELL");
    const std::string saved = env ? env : "";
    setenv("SHELL", "/bin/othersh", 1);
    EXPECT_EQ(shell_program(), "/bin/othersh");
    unsetenv("SHELL");
    EXPECT_EQ(shell_program(), "/bin/sh");
    mac_set("S_SHELL", (std::string(5200, 'x')).c_str());
    EXPECT_EQ(shell_program(), std::string(4999, 'x'));
    mac_set("S_SHELL", "/bin/echo");
    EXPECT_EQ(shell_program(), "/bin/echo");
    if (env) setenv("SHELL", saved.c_str(), 1);
    // The chosen shell gets -c and the command.
    capture_->clear();
    EXPECT_EQ(shell_run("a  b"), 0);
    EXPECT_EQ(capture_->text(), "\n-c a  b\n");
}

TEST_F(ShellTest, WinexecStartsADetachedProgram)
{
    // The program reports its parent and its arguments through a FIFO.
    const std::string fifo = temp_path("winexec_fifo");
    const std::string script = temp_path("winexec.sh");
    unlink(fifo.c_str());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    write_temp_file("winexec.sh", "#!/bin/sh\nprintf '%s|' \"$PPID\" \"$@\" > " + fifo + "\n");
    ASSERT_EQ(chmod(script.c_str(), 0700), 0);
    int rd = open(fifo.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(rd, 0);

    EXPECT_EQ(winexec_run((script + "  a \"b c\"").c_str()), 0);
    EXPECT_EQ(capture_->text(), "");
    EXPECT_TRUE(no_children_left());  // the first child is reaped, the program is not ours

    std::string got;
    while (got.empty() || got.back() != '|' || std::count(got.begin(), got.end(), '|') < 4) {
        struct pollfd p = {rd, POLLIN, 0};
        ASSERT_EQ(poll(&p, 1, 30000), 1) << "the program never reported";
        char buf[256];
        ssize_t n = read(rd, buf, sizeof buf);
        if (n > 0) got.append(buf, static_cast<size_t>(n));
    }
    close(rd);
    const std::string parent = got.substr(0, got.find('|'));
    EXPECT_NE(parent, std::to_string(getpid()));
    EXPECT_EQ(got.substr(got.find('|') + 1), "a|\"b|c\"|");
    unlink(fifo.c_str());
    unlink(script.c_str());
}

// ---- Start-up ------------------------------------------------------------------------------

std::vector<std::string> alerts_seen;
void record_alert(const char* text) { alerts_seen.push_back(text); }

TEST(StartupAlerts, QueuedAndShownTogether)
{
    gui_hooks.startup_alert = record_alert;
    alerts_seen.clear();
    startup_alert("one.");
    startup_alert("two\r\nlines.");
    startup_alert("three.");
    startup_alert("four.");
    EXPECT_TRUE(alerts_seen.empty());
    // A fifth message shows the four first and then waits alone.
    startup_alert(std::string(300, 'x').c_str());
    ASSERT_EQ(alerts_seen.size(), 1u);
    EXPECT_EQ(alerts_seen[0], "one. twolines. three. four.");
    startup_alert(nullptr);
    ASSERT_EQ(alerts_seen.size(), 2u);
    EXPECT_EQ(alerts_seen[1], std::string(254, 'x'));
    startup_alert(nullptr);  // nothing queued: nothing shown
    EXPECT_EQ(alerts_seen.size(), 2u);
    gui_hooks.startup_alert = nullptr;
}

class SessionTest : public InterpTest {};

TEST_F(SessionTest, SystemGlobals)
{
    setenv("S_ADO", "mine;BASE", 1);
    ASSERT_EQ(session_globals_init(), 0);
    unsetenv("S_ADO");
    auto global = [](const char* name) {
        const char* v = mac_find(name);
        return std::string(v ? v : "<undefined>");
    };
    EXPECT_EQ(global("S_ADO"), "mine;BASE");
    EXPECT_EQ(global("S_level"), "95");
    EXPECT_EQ(global("S_OS"), sys_os_name());
    EXPECT_EQ(global("S_MACH"), sys_machine_type());
    EXPECT_EQ(global("F1"), "help advice;");
    EXPECT_EQ(global("F2"), "describe;");
    EXPECT_EQ(global("F7"), "save ");
    EXPECT_EQ(global("F8"), "use ");
    EXPECT_EQ(global("S_MODE"), "<undefined>");  // not a batch job
    const std::string osdtl = global("S_OSDTL");
    int a, b, c;
    char extra;
    EXPECT_EQ(sscanf(osdtl.c_str(), "%d.%d.%d%c", &a, &b, &c, &extra), 3) << osdtl;
#ifdef __linux__
    EXPECT_EQ(global("S_OS"), "Unix");
#endif
#if defined(__linux__) && defined(__x86_64__)
    EXPECT_EQ(global("S_MACH"), "PC (64-bit x86-64)");
#endif
}

}  // namespace
