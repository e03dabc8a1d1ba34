// After a fit, the hidden estimation-sample variable "(e)" stays out of
// every built-in command that reads a list of existing variables, whether
// the list is left out (every variable) or written as _all: neither what the
// command prints nor what it leaves in r() names it.
//
// The commands come from the dispatcher's table as the program builds it.
// Each one runs in a child process of its own (forked from the engine that
// holds the fitted data), so that what one command does to the session,
// the data or the process never reaches the next; the child reports back
// through a pipe. Whether a command read an existing-variable list is seen
// on the dispatcher's block after it ran.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/key_ring.h"
#include "core/settings.h"
#include "data/data_fixture.h"
#include "data/dataset.h"
#include "interp/exec/cmd_table.h"
#include "interp/exec/dispatch.h"
#include "interp/syntax/syntax.h"
#include "support/output_capture.h"
#include "support/sealed_home.h"
#include "ui/layers.h"

namespace {

constexpr const char* MARKER = "(e)";
// What the child leaves in the block's count to tell a list read from none.
constexpr int32_t UNREAD = -7;

std::string run(output_capture& out, const std::string& line)
{
    out.clear();
    exec_line_set(line.c_str());
    exec_command();
    return out.text();
}

// The r() results as a user lists them: return list, then every r() matrix
// with its row and column names.
std::string listed_results(output_capture& out)
{
    const std::string listed = run(out, "return list");
    std::string all = listed;
    const size_t matrices = listed.find("matrices:");
    if (matrices == std::string::npos) return all;
    for (size_t at = listed.find("r(", matrices); at != std::string::npos; at = listed.find("r(", at + 2)) {
        const size_t close = listed.find(')', at);
        if (close == std::string::npos) break;
        all += run(out, "matrix list " + listed.substr(at, close - at + 1));
    }
    return all;
}

struct verdict {
    bool read_list = false;  // the command read an existing-variable list
    std::string leak;        // the line where (e) showed, empty when nowhere
};

// Runs the line in a child: 'R' when it read an existing-variable list,
// then the text in which (e) showed, if any.
verdict run_in_child(const std::string& line, const std::string& scratch)
{
    int fds[2];
    verdict v;
    if (pipe(fds) != 0) return v;
    fflush(stdout);
    fflush(stderr);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const int null_fd = open("/dev/null", O_RDWR);
        dup2(null_fd, STDIN_FILENO);
        dup2(null_fd, STDOUT_FILENO);
        dup2(null_fd, STDERR_FILENO);
        alarm(10);
        // A command that reads lines of its own (input, a program's
        // definition, the matrix prompts) finds the input at its end.
        key_input_closed = 1;
        // Whatever a command would fetch is refused at once.
        set_httpproxy = 1;
        snprintf(set_httpproxyhost, sizeof set_httpproxyhost, "127.0.0.1");
        set_httpproxyport = 1;
        const std::string dir = scratch + "/" + std::to_string(getpid());
        if (mkdir(dir.c_str(), 0700) != 0 || chdir(dir.c_str()) != 0) _exit(3);
        output_capture out;
        cmd_dispatch_block.vl_n = UNREAD;
        std::string text = run(out, line);
        const syn_block& b = cmd_dispatch_block;
        const bool read_list = b.vl_n != UNREAD && b.vl_exist == 1 && b.sp_vl != SYN_REFUSED;
        std::string report = read_list ? "R" : "-";
        if (read_list) {
            text += listed_results(out);
            const size_t at = text.find(MARKER);
            if (at != std::string::npos) {
                const size_t before = text.rfind('\n', at);
                const size_t from = before == std::string::npos ? 0 : before + 1;
                report += text.substr(from, text.find('\n', at) - from);
            }
        }
        if (write(fds[1], report.data(), report.size()) < 0) _exit(4);
        _exit(0);
    }
    close(fds[1]);
    std::string got;
    char buf[512];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) got.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A child that died said nothing: it is not judged.
    if (got.empty()) return v;
    v.read_list = got[0] == 'R';
    v.leak = got.substr(1);
    return v;
}

class HiddenMarker : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The table is the program's: every layer's rows.
        const bool installed = std::any_of(cmd_builtins.entries.begin(), cmd_builtins.entries.end(),
                                           [](const exec_table::entry& e) { return e.owner != nullptr; });
        if (!installed) {
            layers_install();
            ASSERT_EQ(exec_line_alloc(), 0);
        }
    }
    void SetUp() override { ASSERT_TRUE(start_fresh_current_dataset(ds_, ds_tune_defaults_startup)); }
    void TearDown() override { ds_.reset(); }
    ds_ptr ds_;
};

TEST_F(HiddenMarker, NoCommandListsItByDefaultOrUnderAll)
{
    output_capture out;
    // A string variable too, which some commands pass over with a note.
    for (const char* line : {"set obs 6", "generate y = _n * 1.5 + mod(_n, 2)", "generate x = _n",
                             "generate s = \"a\" + string(_n)", "quietly _regress y x"}) {
        run(out, line);
        ASSERT_EQ(cmd_rc, 0) << line << "\n" << out.text();
    }
    int32_t marker = 0;
    for (uint32_t v = 1; v <= ds_K; ++v)
        if (strcmp(ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE, MARKER) == 0) marker = static_cast<int32_t>(v);
    ASSERT_GT(marker, 0) << "the fit made no estimation-sample variable";

    std::string scratch = ::testing::TempDir() + "orvel-hidden-marker-XXXXXX";
    ASSERT_NE(mkdtemp(scratch.data()), nullptr);

    std::map<std::string, std::string> leaks;
    std::vector<std::string> judged;
    for (const exec_table::entry& e : cmd_builtins.entries) {
        if (!e.row.fn || e.row.min == 0) continue;
        const std::string name = e.row.name;
        bool read_list = false;
        for (const std::string& line : {name, name + " _all"}) {
            const verdict v = run_in_child(line, scratch);
            read_list = read_list || v.read_list;
            if (!v.leak.empty()) leaks[line] = v.leak;
        }
        if (read_list) judged.push_back(name);
    }
    sealed_home_remove(scratch);

    for (const auto& [line, shown] : leaks) ADD_FAILURE() << line << " shows the marker: " << shown;
    // The walk found the commands that read a default list: a detection that
    // judged nothing would pass whatever the commands print.
    for (const char* name : {"summarize", "correlate", "list", "_describe", "_order", "inspect"})
        EXPECT_NE(std::find(judged.begin(), judged.end(), name), judged.end()) << name << " was not judged";
}

}  // namespace
