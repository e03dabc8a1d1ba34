#include "harness.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "core/events.h"
#include "core/hooks.h"
#include "core/key_ring.h"
#include "core/out_record.h"
#include "core/prefs.h"
#include "core/sandbox.h"
#include "core/startup.h"
#include "data/dataset.h"
#include "interp/exec/dispatch.h"
#include "interp/exec/session.h"
#include "ui/layers.h"
#include "support/sealed_home.h"

namespace {

struct harness_state {
    bool started = false;
    int64_t break_after_ms = 2000;  // ORVEL_FUZZ_BREAK_MS
    int64_t deadline_ms = 0;        // of the running input
    std::string scratch;    // the sandbox folder
    std::string keep;       // the engine's own session file in it
} hs;

// Every rendered line is dropped, or shown on the standard error when
// ORVEL_FUZZ_ECHO is set (to see what an input does); at a -more- pause
// the answer is a space.
int32_t discard_results(void*, const uint8_t*, int op) { return op == 5 ? 32 : 0; }

int32_t echo_results(void*, const uint8_t* data, int op)
{
    if (op == 1 || op == 2) {
        char text[1100];
        int len = out_record_plain_text(data, text, sizeof text);
        fprintf(stderr, "%.*s\n", len, text);
    }
    return op == 5 ? 32 : 0;
}

int64_t now_ms()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// The interface's event pass: an input still running at its deadline gets
// Break, as a user would press it on a loop that does not end. One that
// goes on past Break is what the fuzzer's own time-out then reports.
void pump_events()
{
    if (hs.deadline_ms && now_ms() >= hs.deadline_ms) {
        hs.deadline_ms = 0;
        util_break_request();
    }
}

void remove_scratch()
{
    if (hs.scratch.empty()) return;
    sandbox_set(nullptr);
    const std::string cmd = "rm -rf '" + hs.scratch + "'";
    if (system(cmd.c_str()) != 0) fprintf(stderr, "fuzz: could not remove %s\n", hs.scratch.c_str());
}

}  // namespace

// fontconfig and FreeType keep what they load for the life of the process
// in a form the leak checker cannot follow, and it reports that memory at
// whatever input it next checks: the same suppressions as the desktop's
// tests, for make fuzz, a target run by hand and the ctest replay alike.
// Nothing of the engine's is allocated under their frames.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libfreetype.so\n"; }

void fuzz_engine_start()
{
    if (hs.started) return;
    hs.started = true;

    // In the temporary folder the process was started with: under ctest the
    // test's own, so that a replay that dies leaves nothing in /tmp.
    std::string tmpl = sealed_home_base() + "/" + sealed_home_stem("fuzz") + "XXXXXX";
    if (!mkdtemp(tmpl.data())) {
        perror("fuzz: mkdtemp");
        abort();
    }
    hs.scratch = tmpl;
    atexit(remove_scratch);
    // Nothing is read from the terminal.
    int null_fd = open("/dev/null", O_RDONLY);
    if (null_fd >= 0) {
        dup2(null_fd, STDIN_FILENO);
        close(null_fd);
    }
    if (sandbox_set(tmpl.c_str()) != 0) {
        fprintf(stderr, "fuzz: cannot enter %s\n", tmpl.c_str());
        abort();
    }
    // The scratch folder is the home, the temporary folder and every folder
    // of the user's settings too, so that no profile or preference of the
    // user is read.
    sealed_home_enter(hs.scratch, hs.scratch);
    const std::string prefs = hs.scratch + "/preferences";
    pref_set_file(prefs.c_str());

    const char* echo = getenv("ORVEL_FUZZ_ECHO");
    gui_hooks.results_sink = echo && *echo ? echo_results : discard_results;
    gui_hooks.pump_events = pump_events;
    if (const char* ms = getenv("ORVEL_FUZZ_BREAK_MS")) hs.break_after_ms = atoll(ms);
    layers_install();

    // The fuzz executables sit in the build tree's top folder, so that the
    // installation files are found in ../share as the program's are.
    char exe[4096];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    exe[n > 0 ? n : 0] = 0;
    init_process(exe);
    char arg0[] = "orvel", arg1[] = "-q";
    char* argv[] = {arg0, arg1, nullptr};
    if (init_engine(2, argv) < 0) {
        fprintf(stderr, "fuzz: the engine did not start\n");
        abort();
    }
    const char* slash = strrchr(session_tmpfile, '/');
    hs.keep = slash ? slash + 1 : "";
    // Measuring a graph text loads fontconfig's configuration and FreeType
    // once for the process: done here, every input starts with them loaded,
    // so the first input that measures a text is no different.
    fuzz_run("local l : _length \"abc\"");
    session_snapshot_take();
}

fuzz_input::fuzz_input() : home_fd_(open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
    fuzz_engine_start();
    if (chdir(hs.scratch.c_str()) != 0) abort();
    session_reset();
    // The keyboard has ended, as a console's piped input does: a request
    // for a typed line (display _request) gets an empty one, never a wait.
    key_input_closed = 1;
    hs.deadline_ms = hs.break_after_ms > 0 ? now_ms() + hs.break_after_ms : 0;
    if (DIR* d = opendir(hs.scratch.c_str())) {
        while (dirent* e = readdir(d)) {
            if (e->d_name[0] == '.' && (!e->d_name[1] || (e->d_name[1] == '.' && !e->d_name[2]))) continue;
            if (hs.keep == e->d_name) continue;
            unlinkat(dirfd(d), e->d_name, 0);
        }
        closedir(d);
    }
}

fuzz_input::~fuzz_input()
{
    // Break pressed for this input is not left for the next.
    hs.deadline_ms = 0;
    util_break_interrupt_switch(1);
    break_flag = break_parked = 0;
    if (home_fd_ >= 0) {
        if (fchdir(home_fd_) != 0) abort();
        close(home_fd_);
    }
}

int32_t fuzz_run(const std::string& line)
{
    exec_line_set(line.c_str());
    exec_command();
    return cmd_rc;
}

void fuzz_small_dataset()
{
    static const char* const lines[] = {
        "set obs 5",
        "generate double x = _n / 4",
        "replace x = . in 3",
        "generate int i = _n * 100 - 250",
        "generate byte b = _n > 2",
        "generate str4 s = \"ab\"",
        "replace s = \"z\" in 2",
    };
    for (const char* line : lines) fuzz_run(line);
}

std::string fuzz_write_file(const char* name, const uint8_t* data, size_t size)
{
    std::string path = hs.scratch + "/" + name;
    FILE* f = fopen(path.c_str(), "wb");
    if (!f || (size && fwrite(data, 1, size, f) != size)) abort();
    fclose(f);
    return path;
}

std::string fuzz_var_name(uint32_t v)
{
    if (v < 1 || v > ds_K || !ds_nam) return "";
    return std::string(ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE);
}
