#include "ui/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "core/events.h"
#include "core/hooks.h"
#include "core/key_ring.h"
#include "core/output.h"
#include "core/output_stream.h"
#include "core/startup.h"
#include "interp/exec/input.h"
#include "ui/line_editor.h"

namespace {

struct terminal_state {
    bool tty_in = false;
    bool tty_out = false;
    bool have_modes = false;
    struct termios saved {};     // the terminal's modes when the session began
    struct termios busy {};      // while commands run: lines, no echo
    struct termios editing {};   // what the editor starts from (it echoes only when this does)
    std::string pending;         // piped input not yet queued
    int64_t looked_ms = 0;       // when a running command last looked at piped input
    bool input_eof = false;
    bool one_line = false;       // piped lines go to the queue one at a time
    std::string partial;         // text of the current screen line already written
    std::string preset;          // text put where the user types, not yet shown
    // The engine echoes each command line it reads; a line typed into the
    // editor is already on the screen, so the echo's rows are left out.
    std::string echo;            // the line (as the engine shows it)
    size_t echo_pos = 0;         // how much of it the rows seen so far hold
    bool echo_waiting = false;
    bool echo_first_row = true;
    // Rendered output not yet written: one write per event pass (or per
    // 64 KB) rather than a few per line, which a long listing would pay in
    // system calls many times over its own cost.
    std::string out;
} ts;

volatile sig_atomic_t sigint_seen = 0;
volatile sig_atomic_t sigwinch_seen = 0;

// A byte written here by a signal's handler ends a wait for input: a
// signal that comes just before the wait begins would otherwise be seen
// only at the next key.
int wake_fds[2] = {-1, -1};

void wake_up()
{
    if (wake_fds[1] < 0) return;
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t w = write(wake_fds[1], &byte, 1);
    errno = saved;
}
void on_sigint(int)
{
    sigint_seen = 1;
    wake_up();
}
void on_sigwinch(int)
{
    sigwinch_seen = 1;
    wake_up();
}

// Whether the pass under way is the engine's idle wait (util_wait_input):
// it then waits for input however long it takes, else 10 ms at most.
bool idle_pass = false;

// Waits until fd has bytes to read (or its other end is gone), a signal
// came, or timeout_ms passed (-1: no limit); whether fd is ready.
bool wait_readable(int fd, int timeout_ms)
{
    struct pollfd p[2] = {{fd, POLLIN, 0}, {wake_fds[0], POLLIN, 0}};
    const int k = poll(p, wake_fds[0] >= 0 ? 2 : 1, timeout_ms);
    if (k <= 0) return false;
    if (wake_fds[0] >= 0 && (p[1].revents & POLLIN)) {
        char drain[64];
        while (read(wake_fds[0], drain, sizeof drain) > 0) {
        }
    }
    return p[0].revents != 0;
}

// How long a pass that waits for keys may wait.
int key_wait_ms() { return idle_pass ? -1 : 10; }

void write_all(const char* p, size_t n)
{
    while (n > 0) {
        ssize_t w = write(STDOUT_FILENO, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return;
        }
        p += w;
        n -= static_cast<size_t>(w);
    }
}
// Writes what the buffer holds. Called before anything else reaches the
// terminal (the line editor, the standard error, a -more- prompt), at each
// event pass and at exit, so output is never late by more than one pass.
void flush_out()
{
    if (ts.out.empty()) return;
    write_all(ts.out.data(), ts.out.size());
    ts.out.clear();
}

constexpr size_t OUT_BUFFER_BYTES = 64 * 1024;

void write_out(const char* p, size_t n)
{
    ts.out.append(p, n);
    if (ts.out.size() >= OUT_BUFFER_BYTES) flush_out();
}
void write_out(const std::string& s) { write_out(s.data(), s.size()); }

bool interactive() { return ts.tty_in && ts.tty_out && batch_mode == 0; }

void set_modes(const struct termios& t)
{
    if (ts.have_modes) tcsetattr(STDIN_FILENO, TCSANOW, &t);
}

void restore_terminal()
{
    set_modes(ts.saved);
}

// Queues complete piped lines while they fit; a line longer than the whole
// queue is refused rather than run cut short.
void queue_piped_lines()
{
    for (;;) {
        if (ts.one_line && key_ring_nonempty()) return;
        size_t nl = ts.pending.find('\n');
        if (nl == std::string::npos) {
            if (!ts.input_eof || ts.pending.empty()) return;
            nl = ts.pending.size();  // a last line without a line end
        }
        std::string line = ts.pending.substr(0, nl);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // As a do-file line reads: tabs as blanks (the line editor would take
        // a Tab byte as the completion key, which belongs to a terminal
        // only), and a NUL or another control byte dropped rather than
        // ending the line early.
        const int dropped = input_clean_line(&line);
        if (static_cast<int>(line.size()) + 1 + dropped > key_ring_capacity() - 1) {
            flush_out();
            fprintf(stderr, "orvel: an input line of %zu bytes is too long to run; it was skipped\n", line.size());
        } else if (key_push_command_dropped(line.c_str(), 0, dropped)) {
            return;  // the queue is full: try again once the engine has read some
        }
        ts.pending.erase(0, nl < ts.pending.size() ? nl + 1 : nl);
    }
}

// While a command runs, the engine pumps events as often as every pass of
// a loop, and lines read ahead then only wait in the queue: a pipe still
// open is looked at once per polltime milliseconds of the coarse clock
// (read without a system call), not at every pass, where a look would cost
// the loop's pass many times over. A read that waits for a line looks at
// once (key_pumping).
bool input_look_due()
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    const int64_t ms = static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    if (ts.looked_ms != 0 && ms - ts.looked_ms >= 0 && ms - ts.looked_ms < std::max<int64_t>(polltime, 1))
        return false;
    ts.looked_ms = ms;
    return true;
}

// Input that is not edited here: a pipe, a file, or a terminal whose output
// goes elsewhere (the terminal then edits each line itself).
void pump_lines()
{
    if (ts.input_eof) {
        queue_piped_lines();
        if (ts.pending.empty()) key_input_closed = 1;
        return;
    }
    if (ts.pending.find('\n') != std::string::npos) {
        queue_piped_lines();
        return;  // read more only once the queued lines are taken
    }
    if (!key_pumping && !input_look_due()) return;
    if (!wait_readable(STDIN_FILENO, key_pumping ? key_wait_ms() : 0)) return;
    char buf[65536];
    ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
    if (n < 0) {
        if (errno == EINTR || errno == EAGAIN) return;
        n = 0;
    }
    if (n == 0) {
        ts.input_eof = true;
        queue_piped_lines();
        if (ts.pending.empty()) key_input_closed = 1;
        return;
    }
    ts.pending.append(buf, static_cast<size_t>(n));
    queue_piped_lines();
}

}  // namespace

void terminal_one_line_at_a_time() { ts.one_line = true; }

namespace {

void add_to_review_ring(const char* line) { input_review_add(line, 0); }

void line_typed(const char* line)
{
    set_modes(ts.busy);
    if (!line) return;  // the end of input typed on an empty line ends nothing (exit does that)
    // A byte typed with quoted insert or pasted is read as in a do-file.
    std::string text = line;
    const int dropped = input_clean_line(&text);
    if (key_push_command_dropped(text.c_str(), 0, dropped)) {
        fprintf(stderr, "orvel: the line is too long to run\n");
        return;
    }
    ts.echo = input_mask_secrets(text.c_str());
    ts.echo_pos = 0;
    ts.echo_waiting = true;
    ts.echo_first_row = true;
}

// Whether a finished screen row is part of the echo of the line just typed:
// the first row is the prompt and the line's start, later rows begin with
// "> ". Blanks are not compared (rows are cut at blanks).
bool echo_row(const std::string& row, int op)
{
    size_t i = 0;
    if (ts.echo_first_row) {
        if (row.compare(0, ts.partial.size(), ts.partial) != 0) return false;
        i = ts.partial.size();
    } else {
        if (row.compare(0, 2, "> ") != 0) return false;
        i = 2;
    }
    size_t p = ts.echo_pos;
    for (; i < row.size(); ++i) {
        if (row[i] == ' ') continue;
        while (p < ts.echo.size() && ts.echo[p] == ' ') ++p;
        if (p >= ts.echo.size() || ts.echo[p] != row[i]) return false;
        ++p;
    }
    ts.echo_pos = p;
    ts.echo_first_row = false;
    if (op == 1) {
        while (p < ts.echo.size() && ts.echo[p] == ' ') ++p;
        if (p == ts.echo.size()) ts.echo_waiting = false;
    }
    return true;
}

// The terminal reads a key at a time, unseen, while -more- waits.
void more_key()
{
    if (!wait_readable(STDIN_FILENO, key_wait_ms())) return;
    char buf[64];
    ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
    if (n > 0) key_push(static_cast<unsigned char>(buf[0]));  // the rest of a key's sequence is dropped
    else if (n == 0) key_input_closed = 1;
}

void pump_editor()
{
    if (key_more_waiting) {
        more_key();
        return;
    }
    // While a command runs, typed keys wait in the terminal for the next prompt.
    if (!key_pumping) return;
    if (!le_active()) {
        le_history_load(add_to_review_ring);
        ts.echo_waiting = false;
        set_modes(ts.editing);
        le_start(ts.partial, ts.preset, line_typed);
        ts.preset.clear();
    }
    // Everything the terminal holds is taken now: keys left there would be
    // lost to a Ctrl-C, which empties its queue.
    if (!le_has_keys()) {
        if (!wait_readable(STDIN_FILENO, key_wait_ms())) return;
        char buf[4096];
        ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
        if (n > 0) {
            le_add_keys(buf, static_cast<size_t>(n));
        } else {
            if (n == 0 || (errno != EINTR && errno != EAGAIN)) key_input_closed = 1;  // the terminal is gone
            return;
        }
    }
    le_read_keys();
}

// Takes the line being typed off the screen; it comes back at the next prompt.
void suspend_editing()
{
    flush_out();
    ts.preset = le_suspend();
    set_modes(ts.busy);
    write_out(ts.partial);
}

// The signals noted since the last pass; true when a Break came.
bool take_signals()
{
    bool broke = false;
    if (sigint_seen) {
        broke = true;
        sigint_seen = 0;
        util_break_request();
        if (batch_marker) batch_canceled = 1;
        // At the prompt the line typed so far is dropped; keys typed ahead
        // go too, as the terminal drops those it still holds.
        const bool editing = le_active();
        le_discard();
        if (editing) set_modes(ts.busy);
    }
    if (sigwinch_seen) {
        sigwinch_seen = 0;
        le_resized();
    }
    return broke;
}

void pump_events()
{
    flush_out();
    // A Break ends an idle wait at once: the read that waits returns it.
    if (take_signals() && idle_pass) return;
    if (batch_mode) {
        key_input_closed = 1;
        return;
    }
    if (interactive()) pump_editor();
    else pump_lines();
    // What woke the wait is seen in this pass, not at the next key.
    take_signals();
}

void pump_idle()
{
    idle_pass = true;
    pump_events();
    idle_pass = false;
}

// The Results window of this platform: rendered lines to standard output.
int32_t results_sink(void*, const uint8_t* data, int op)
{
    if (batch_mode) return op == 5 ? 32 : 0;  // batch output goes to its log only
    switch (op) {
    case 1:
    case 2: {
        char text[1100];
        int len = out_record_plain_text(data, text, sizeof text);
        std::string line(text, static_cast<size_t>(len));
        if (le_active()) suspend_editing();  // output while a line is typed
        if (ts.echo_waiting) {
            if (echo_row(line, op)) {
                if (op == 1) ts.partial.clear();
                else ts.partial = line;
                return 0;
            }
            ts.echo_waiting = false;
        }
        std::string rest = line.compare(0, ts.partial.size(), ts.partial) == 0 ? line.substr(ts.partial.size()) : line;
        write_out(rest);
        if (op == 1) {
            write_out("\n", 1);
            ts.partial.clear();
        } else {
            ts.partial = line;
        }
        return 0;
    }
    case 5: {
        // Pages pause only when someone can answer at a terminal.
        if (!interactive()) return 32;
        char text[256];
        int len = out_record_plain_text(data, text, sizeof text);
        if (!ts.partial.empty()) write_out("\n", 1);
        ts.partial.clear();
        write_out(text, static_cast<size_t>(len));
        flush_out();
        // One key answers, unseen and without Enter (the terminal's modes
        // between prompts).
        set_modes(ts.busy);
        int32_t key = key_ring_pop_more();
        write_out("\r\033[K");
        return key;
    }
    default: return 0;
    }
}

int msgbox(int type, const char* message, const char* informative)
{
    flush_out();
    fprintf(stderr, "%s%s\n", type == 3 ? "orvel: " : "", message ? message : "");
    if (informative && *informative) fprintf(stderr, "%s\n", informative);
    return 0;
}

void startup_alert(const char* text)
{
    flush_out();
    fprintf(stderr, "orvel: %s\n", text);
}
void usage(const char* text)
{
    flush_out();
    fputs(text, stderr);
}
void beep()
{
    if (!interactive()) return;
    write_out("\a", 1);
    flush_out();
}

void ui_set_text(const char* text)
{
    if (le_active()) suspend_editing();
    ts.preset = text;
}

void submit_command()
{
    if (le_active()) suspend_editing();
    if (key_push_command(ts.preset.c_str(), 0)) {
        flush_out();
        fprintf(stderr, "orvel: the line is too long to run\n");
    }
    ts.preset.clear();
}

void review_push(const char* text, int) { le_history_add(text); }

void run_app(int, char**)
{
    ts.tty_in = isatty(STDIN_FILENO);
    ts.tty_out = isatty(STDOUT_FILENO);
    // Whatever way the process ends, what was shown is written.
    atexit(flush_out);
    if (pipe2(wake_fds, O_NONBLOCK | O_CLOEXEC) != 0) wake_fds[0] = wake_fds[1] = -1;
    struct sigaction sa {};
    sa.sa_handler = on_sigint;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    if (ts.tty_in && ts.tty_out && tcgetattr(STDIN_FILENO, &ts.saved) == 0) {
        // Between prompts the terminal keeps the keys typed for the editor
        // as they are (its own line editing would act on them first),
        // without showing them; Ctrl-C raises the interrupt signal.
        ts.have_modes = true;
        ts.busy = ts.saved;
        ts.busy.c_lflag |= ISIG;
        ts.busy.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ECHOCTL));
        // Enter stays a carriage return, as the editor reads it (to the
        // editor a line feed ends a search without running the line).
        ts.busy.c_iflag &= static_cast<tcflag_t>(~(ICRNL | INLCR | IGNCR));
        ts.busy.c_cc[VMIN] = 1;
        ts.busy.c_cc[VTIME] = 0;
        ts.editing = ts.busy;
        ts.editing.c_lflag |= ECHO;
        set_modes(ts.busy);
        atexit(restore_terminal);
        sa.sa_handler = on_sigwinch;
        sigaction(SIGWINCH, &sa, nullptr);
    }
}

void terminate()
{
    le_shutdown();
    if (!ts.partial.empty()) write_out("\n", 1);
    ts.partial.clear();
    flush_out();
    restore_terminal();
}

}  // namespace

void terminal_new_input()
{
    flush_out();
    ts.pending.clear();
    ts.looked_ms = 0;
    ts.input_eof = false;
    ts.partial.clear();
    ts.preset.clear();
    ts.echo.clear();
    ts.echo_pos = 0;
    ts.echo_waiting = false;
    ts.echo_first_row = true;
    while (key_ring_nonempty()) key_ring_pop();
    key_input_closed = 0;
}

void ui_install()
{
    gui_hooks.run_app = run_app;
    gui_hooks.pump_events = pump_events;
    gui_hooks.pump_idle = pump_idle;
    gui_hooks.msgbox = msgbox;
    gui_hooks.startup_alert = startup_alert;
    gui_hooks.usage = usage;
    gui_hooks.beep = beep;
    gui_hooks.terminate = terminate;
    gui_hooks.results_sink = results_sink;
    gui_hooks.ui_set_text = ui_set_text;
    gui_hooks.submit_command = submit_command;
    gui_hooks.review_push = review_push;
}
