// Whether a handler reads only the arguments its table row declares.
//
// A handler called with n arguments finds them on a stack. The probe runs it
// in a child process, with every argument slot, and a few slots on either
// side of them, holding the address of a page no access reaches (a trap):
// the first touch of a slot's value faults on that slot's page, which names
// the slot. A touch of an argument slot is answered by putting a value there
// and running the handler again; a refusal (any error code) by trying the
// next kind of value for the argument given last, depth first, so the
// handler gets past the checks of the arguments it reads in turn. A touch of
// a slot beside the arguments is the fault looked for: the row declares
// fewer arguments than the handler reads. A child that dies of another
// signal or runs past its time is reported too: a handler fed plain values
// of the kinds its checks accept must neither crash nor hang.
#pragma once
#include <setjmp.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>

namespace arity_probe {

// What the child found, as its exit status tells the parent.
enum outcome : int {
    CLEAN = 0,   // no slot beside the arguments was touched
    BEYOND = 10, // a slot past the last argument
    BELOW = 11,  // a slot before the first argument
    CRASHED = 1, // another fault or signal
    HUNG = 2,    // still running after its time
    ERROR = 3,   // the probe could not be set up
};

inline const char* outcome_text(int o)
{
    switch (o) {
    case BEYOND: return "reads past its last declared argument";
    case BELOW: return "reads before its first argument";
    case CRASHED: return "crashes on arguments of the kinds it accepts";
    case HUNG: return "does not return";
    case ERROR: return "could not be probed";
    default: return "is clean";
    }
}

// The trap pages of one child: page i at trap(i), each address in the
// middle of its page so that a header read a little before or after the
// address still falls on the same page.
struct traps {
    char* base = nullptr;
    size_t page = 0;
    int32_t count = 0;
    void* trap(int32_t i) const { return base + size_t(i) * page + page / 2; }
};

namespace detail {
inline traps g_traps;
inline sigjmp_buf g_jump;
inline volatile sig_atomic_t g_page = -1;

inline void on_fault(int sig, siginfo_t* info, void*)
{
    const char* a = static_cast<const char*>(info->si_addr);
    const traps& t = g_traps;
    if (t.base && a >= t.base && a < t.base + size_t(t.count) * t.page) {
        g_page = static_cast<sig_atomic_t>((a - t.base) / static_cast<ptrdiff_t>(t.page));
        siglongjmp(g_jump, 1);
    }
    // Not a trap: die of the signal, which the parent reports.
    signal(sig, SIG_DFL);
    raise(sig);
}
}  // namespace detail

// In the child: runs fn once; the page of the trap it touched, or -1 when
// it returned without touching one.
inline int32_t run_guarded(const std::function<void()>& fn)
{
    detail::g_page = -1;
    if (sigsetjmp(detail::g_jump, 1) == 0) {
        fn();
        return -1;
    }
    return detail::g_page;
}

// Runs body(traps) in a child process with pages trap pages, its standard
// streams on /dev/null and its working folder dir; body returns an outcome.
// The parent waits at most seconds for it.
inline int in_child(int32_t pages, const std::string& dir, int seconds, const std::function<int(traps&)>& body)
{
    const pid_t pid = fork();
    if (pid < 0) return ERROR;
    if (pid == 0) {
        const int null_fd = open("/dev/null", O_RDWR);
        if (null_fd < 0 || chdir(dir.c_str()) != 0) _exit(ERROR);
        dup2(null_fd, 0), dup2(null_fd, 1), dup2(null_fd, 2);
        alarm(static_cast<unsigned>(seconds));
        traps& t = detail::g_traps;
        t.page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        t.count = pages;
        void* m = mmap(nullptr, t.page * size_t(pages), PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (m == MAP_FAILED) _exit(ERROR);
        t.base = static_cast<char*>(m);
        struct sigaction sa {};
        sa.sa_sigaction = detail::on_fault;
        sa.sa_flags = SA_SIGINFO | SA_NODEFER;
        sigemptyset(&sa.sa_mask);
        sigaction(SIGSEGV, &sa, nullptr);
        sigaction(SIGBUS, &sa, nullptr);
        _exit(body(t));
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return ERROR;
    if (WIFSIGNALED(status)) return WTERMSIG(status) == SIGALRM ? HUNG : CRASHED;
    return WIFEXITED(status) ? WEXITSTATUS(status) : ERROR;
}

// The depth-first search over argument kinds (see the top of this file),
// for a handler of n arguments: run(kinds) places kind k >= 0 or the trap
// of the argument (kind -1) in each slot, runs the handler and gives the
// page of the trap it touched (-1: none) and, in *refused, whether it
// stopped with an error. Pages 0 to n-1 are the arguments', pages n to
// n + above - 1 lie past the last, the rest before the first.
inline int search(int32_t n, int32_t above, int32_t kinds, int32_t max_runs,
                  const std::function<int32_t(const int32_t* kind, bool* refused)>& run)
{
    std::basic_string<int32_t> kind(size_t(n), -1), order;
    for (int32_t r = 0; r < max_runs; ++r) {
        bool refused = false;
        const int32_t page = run(kind.data(), &refused);
        if (page >= n + above) return BELOW;
        if (page >= n) return BEYOND;
        if (page >= 0) {
            if (kind[size_t(page)] >= 0) return CRASHED;  // a value's own slot cannot trap
            kind[size_t(page)] = 0;
            order.push_back(page);
            continue;
        }
        if (!refused) return CLEAN;
        while (!order.empty()) {
            const int32_t j = order.back();
            if (++kind[size_t(j)] < kinds) break;
            kind[size_t(j)] = -1;
            order.pop_back();
        }
        if (order.empty()) return CLEAN;
    }
    return CLEAN;
}

}  // namespace arity_probe
