#include "interp/sys/shell.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <csignal>
#include <cstring>

#include "core/errors.h"
#include "core/events.h"
#include "core/files.h"
#include "core/io_full.h"
#include "core/output.h"
#include "core/sandbox.h"
#include "core/tokenizer.h"
#include "interp/exec/dispatch.h"
#include "interp/macro/macro.h"
#include "interp/exec/program.h"

extern char** environ;

namespace {

constexpr size_t SHELL_NAME_MAX = 4999;  // bytes of S_SHELL that are used
constexpr int IDLE_WAIT_MS = 10;         // wait for output between event-loop passes

struct fd_owner {
    int fd = -1;
    explicit fd_owner(int f) : fd(f) {}
    ~fd_owner() { reset(); }
    void reset()
    {
        if (fd >= 0) close(fd);
        fd = -1;
    }
    fd_owner(const fd_owner&) = delete;
    fd_owner& operator=(const fd_owner&) = delete;
};

// The signals a started program must find at their defaults whatever the
// engine does with them.
void child_signal_defaults(sigset_t* set)
{
    sigemptyset(set);
    for (int s : {SIGINT, SIGQUIT, SIGPIPE, SIGTERM, SIGCHLD, SIGXFSZ}) sigaddset(set, s);
}

// waitpid, resumed after a signal.
pid_t reap(pid_t pid, int flags, int* exit_status = nullptr)
{
    int status = 0;
    pid_t r;
    while ((r = waitpid(pid, &status, flags)) < 0 && errno == EINTR) {
    }
    if (r == pid && exit_status)
        *exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    return r;
}

int32_t wait_child(pid_t pid) { return reap(pid, 0) < 0 ? -1 : 0; }

// Whether the child has ended (and is reaped), without blocking.
bool child_reaped(pid_t pid, int* exit_status = nullptr)
{
    return reap(pid, WNOHANG, exit_status) != 0;  // its pid, or an error: nothing is left to wait for
}

// Break while a program runs: its whole process group (the shell and what it
// started) is asked to end, then killed if it has not ended within a second,
// and reaped either way, so a hung program never holds the engine.
void stop_child_group(pid_t pid)
{
    killpg(pid, SIGTERM);
    for (int waited = 0; waited < 1000; waited += 10) {
        if (child_reaped(pid)) {
            killpg(pid, SIGKILL);  // anything the shell left behind in its group
            return;
        }
        struct timespec pause = {0, 10 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
    killpg(pid, SIGKILL);
    wait_child(pid);
}

// Starts words[0] (looked for along PATH when it has no "/") with its
// standard input from /dev/null and its output and errors into a pipe, and
// copies the pipe to the Results window until the child closes it. The
// Break state, or 702 or 703; *exit_status as shell_run_argv gives it.
int32_t run_piped(const std::vector<std::string>& words, bool newline_first, int* exit_status)
{
    if (sandbox_on()) return err_rc(702);  // no process leaves a harness
    // What the program writes may be a file a handle has read ahead.
    io_note_write();
    int p[2];
    if (pipe2(p, O_CLOEXEC) != 0) return err_rc(703);
    fd_owner rd(p[0]), wr(p[1]);
    fd_owner null_in(open("/dev/null", O_RDONLY | O_CLOEXEC));
    if (null_in.fd < 0) return err_rc(703);

    std::vector<char*> argv;
    for (const auto& w : words) argv.push_back(const_cast<char*>(w.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t fa;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&fa);
    posix_spawnattr_init(&attr);
    posix_spawn_file_actions_adddup2(&fa, null_in.fd, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&fa, wr.fd, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&fa, wr.fd, STDERR_FILENO);
    sigset_t defaults, none;
    child_signal_defaults(&defaults);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setsigmask(&attr, &none);
    // The program leads its own process group, so Break can stop all of it.
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);
    pid_t pid = -1;
    int err = posix_spawnp(&pid, argv[0], &fa, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    posix_spawnattr_destroy(&attr);
    wr.reset();
    null_in.reset();

    if (err == EAGAIN || err == ENOMEM) return err_rc(702);
    if (newline_first) out_newline();
    shell_output out;
    if (err != 0) {
        // The program could not be run: say so where its own complaint
        // would have gone.
        std::string why = words[0] + ": " + strerror(err) + "\n";
        out.feed(why.c_str(), why.size());
        if (exit_status) *exit_status = -err;
        return break_flag;
    }

    fcntl(rd.fd, F_SETFL, fcntl(rd.fd, F_GETFL) | O_NONBLOCK);
    char buf[4096];
    for (;;) {
        ssize_t n = read(rd.fd, buf, sizeof buf);
        if (n > 0) {
            out.feed(buf, static_cast<size_t>(n));
            continue;
        }
        if (n == 0) break;
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) break;
        // Nothing ready: let the interface run, then wait a little for more.
        util_pump_events();
        if (break_flag) break;
        struct pollfd pf = {rd.fd, POLLIN, 0};
        poll(&pf, 1, IDLE_WAIT_MS);
    }
    out.finish();
    rd.reset();
    // The output has ended, but the program may still run: wait for it with
    // the interface alive, so Break can still stop it.
    while (!break_flag && !child_reaped(pid, exit_status)) {
        util_pump_events();
        if (break_flag) break;
        struct timespec pause = {0, IDLE_WAIT_MS * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
    if (break_flag) stop_child_group(pid);
    return break_flag;
}

}  // namespace

// ---- Output copying -----------------------------------------------------------------

void shell_output::put(const char* bytes, size_t n)
{
    if (n == 0 || break_flag) return;
    out_write_n(bytes, static_cast<long>(n), 0);
    open_line_ = true;
}

void shell_output::feed(const char* p, size_t n)
{
    size_t start = 0;
    for (size_t i = 0; i < n; ++i) {
        const char c = p[i];
        if (c != '\n' && c != '\r') {
            last_end_ = 0;
            continue;
        }
        put(p + start, i - start);
        start = i + 1;
        if (last_end_ && last_end_ != c) {
            last_end_ = 0;  // the second half of CR LF or LF CR
            continue;
        }
        last_end_ = c;
        if (!break_flag) out_newline();
        open_line_ = false;
    }
    put(p + start, n - start);
}

void shell_output::finish()
{
    if (open_line_ && !break_flag) out_newline();
    open_line_ = false;
    last_end_ = 0;
}

// ---- Words and the shell -------------------------------------------------------------

int32_t shell_split_words(const char* text, std::vector<std::string>* words)
{
    words->clear();
    const char* p = text;
    for (;;) {
        while (*p == ' ' || *p == '\t') ++p;
        if (!*p) break;
        const char* s = p;
        while (*p && *p != ' ' && *p != '\t') ++p;
        if (static_cast<int>(words->size()) == SHELL_MAX_WORDS) {
            words->clear();
            return err_rc(1004);
        }
        words->emplace_back(s, static_cast<size_t>(p - s));
    }
    return 0;
}

std::string shell_program()
{
    const char* s = mac_find("S_SHELL");
    if (s && *s) return std::string(s, strnlen(s, SHELL_NAME_MAX));
    const char* e = getenv("SHELL");
    if (e && *e) return e;
    return "/bin/sh";
}

// ---- The runners ---------------------------------------------------------------------

int32_t shell_run(const char* command)
{
    if (!command || !*command) return 704;
    return shell_run_argv({shell_program(), "-c", command});
}

int32_t shell_run_argv(const std::vector<std::string>& words, int* exit_status)
{
    if (words.empty() || words[0].empty()) return 704;
    out_flush_logs();
    return run_piped(words, true, exit_status);
}

int32_t xshell_run(const char* command)
{
    const bool with_command = command && *command;
    const char* chosen = mac_find(with_command ? "S_XSHELL2" : "S_XSHELL");
    std::string text;
    if (chosen && *chosen) {
        text = chosen;
    } else {
        for (const char* dir : {"/opt/X11/bin/", "/usr/X11/bin/"}) {
            std::string t = std::string(dir) + "xterm";
            if (file_exists(t.c_str())) {
                text = t;
                break;
            }
        }
        if (text.empty()) text = "xterm";
        if (with_command) text += " -e";
    }
    if (with_command) text += std::string(" ") + command;
    std::vector<std::string> words;
    if (int32_t rc = shell_split_words(text.c_str(), &words)) return rc;
    if (words.empty()) return 0;
    out_flush_logs();
    int32_t rc = run_piped(words, false, nullptr);
    util_pump_events();
    return rc;
}

int32_t winexec_run(const char* command)
{
    out_flush_logs();
    std::vector<std::string> words;
    if (int32_t rc = shell_split_words(command ? command : "", &words)) return rc;
    if (words.empty()) return err_rc(198);
    if (sandbox_on()) return err_rc(702);
    io_note_write();
    std::vector<char*> argv;
    for (const auto& w : words) argv.push_back(const_cast<char*>(w.c_str()));
    argv.push_back(nullptr);
    sigset_t defaults, none;
    child_signal_defaults(&defaults);
    sigemptyset(&none);
    fd_owner null_dev(open("/dev/null", O_RDWR | O_CLOEXEC));

    pid_t pid = fork();
    if (pid < 0) return err_rc(702);
    if (pid == 0) {
        // The grandchild runs the program, so that it is nobody's child once
        // the first child has gone; it keeps no tie to the engine's
        // terminal or input.
        if (fork() == 0) {
            setsid();
            struct sigaction dfl {};
            dfl.sa_handler = SIG_DFL;
            for (int s = 1; s < NSIG; ++s)
                if (sigismember(&defaults, s) == 1) sigaction(s, &dfl, nullptr);
            sigprocmask(SIG_SETMASK, &none, nullptr);
            if (null_dev.fd >= 0) {
                dup2(null_dev.fd, STDIN_FILENO);
                dup2(null_dev.fd, STDOUT_FILENO);
                dup2(null_dev.fd, STDERR_FILENO);
            }
            execvp(argv[0], argv.data());
            _exit(127);
        }
        _exit(0);
    }
    null_dev.reset();
    if (wait_child(pid) != 0) return 9763;
    return break_flag;
}
