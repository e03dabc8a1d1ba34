#include "ui/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/events.h"
#include "core/hooks.h"
#include "core/key_ring.h"
#include "core/output.h"
#include "core/output_stream.h"
#include "core/startup.h"

namespace {

struct terminal_state {
    bool tty_in = false;
    bool tty_out = false;
    bool raw = false;
    struct termios saved {};
    std::string pending;         // piped input not yet queued
    bool input_eof = false;
    std::string edit;            // the line being typed on a terminal
    bool edit_drawn = false;
    std::string partial;         // text of the current screen line already written
    int escape = 0;              // inside an escape sequence of a terminal key
} ts;

volatile sig_atomic_t sigint_seen = 0;

void on_sigint(int) { sigint_seen = 1; }

void write_out(const char* p, size_t n)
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
void write_out(const std::string& s) { write_out(s.data(), s.size()); }

void restore_terminal()
{
    if (ts.raw) {
        tcsetattr(STDIN_FILENO, TCSANOW, &ts.saved);
        ts.raw = false;
    }
}

// On a terminal the front end edits the line itself: no canonical mode and
// no terminal echo, but Ctrl-C still raises the interrupt signal.
void enter_raw_mode()
{
    if (!ts.tty_in || tcgetattr(STDIN_FILENO, &ts.saved) != 0) return;
    struct termios t = ts.saved;
    t.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    if (tcsetattr(STDIN_FILENO, TCSANOW, &t) == 0) {
        ts.raw = true;
        atexit(restore_terminal);
    }
}

bool interactive() { return ts.tty_in && ts.tty_out && batch_mode == 0; }

// Queues complete piped lines while they fit; a line longer than the whole
// queue is refused rather than run cut short.
void queue_piped_lines()
{
    for (;;) {
        size_t nl = ts.pending.find('\n');
        if (nl == std::string::npos) {
            if (!ts.input_eof || ts.pending.empty()) return;
            nl = ts.pending.size();  // a last line without a line end
        }
        std::string line = ts.pending.substr(0, nl);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (static_cast<int>(line.size()) + 1 > key_ring_capacity() - 1) {
            fprintf(stderr, "orvel: an input line of %zu bytes is too long to run; it was skipped\n", line.size());
        } else if (key_push_command(line.c_str(), 0)) {
            return;  // the queue is full: try again once the engine has read some
        }
        ts.pending.erase(0, nl < ts.pending.size() ? nl + 1 : nl);
    }
}

void draw_edit()
{
    if (ts.edit_drawn || ts.edit.empty()) return;
    write_out(ts.edit);
    ts.edit_drawn = true;
}

void typed_byte(unsigned char c)
{
    if (key_more_waiting) {
        key_push(c);
        return;
    }
    bool waiting = key_pumping != 0;
    if (ts.escape) {
        // Skip the rest of an escape sequence (arrow and function keys).
        if (ts.escape == 1) ts.escape = (c == '[' || c == 'O') ? 2 : 0;
        else if (c >= 0x40 && c <= 0x7e) ts.escape = 0;
        return;
    }
    if (c == 27) {
        ts.escape = 1;
        return;
    }
    if (c == '\r' || c == '\n') {
        if (ts.edit_drawn || waiting) {
            // Erase the typed text: the engine echoes the line itself.
            write_out("\r\033[K");
            write_out(ts.partial);
        }
        if (key_push_command(ts.edit.c_str(), 0)) fprintf(stderr, "\norvel: the line is too long to run\n");
        ts.edit.clear();
        ts.edit_drawn = false;
        return;
    }
    if (c == 127 || c == 8) {
        if (ts.edit.empty()) return;
        size_t n = ts.edit.size() - 1;
        while (n > 0 && (static_cast<unsigned char>(ts.edit[n]) & 0xC0) == 0x80) --n;
        ts.edit.erase(n);
        if (ts.edit_drawn) write_out("\b \b");
        return;
    }
    if (c == 21) {  // Ctrl-U: discard the line
        if (ts.edit_drawn) {
            write_out("\r\033[K");
            write_out(ts.partial);
        }
        ts.edit.clear();
        ts.edit_drawn = false;
        return;
    }
    if (c < 32) return;
    ts.edit += static_cast<char>(c);
    if (waiting) {
        if (!ts.edit_drawn) draw_edit();
        else write_out(reinterpret_cast<const char*>(&c), 1);
    }
}

void pump_events()
{
    if (sigint_seen) {
        sigint_seen = 0;
        util_break_request();
        if (batch_marker) batch_canceled = 1;
    }
    if (batch_mode || ts.input_eof) {
        if (ts.input_eof && !ts.tty_in) queue_piped_lines();
        if (ts.pending.empty()) key_input_closed = 1;
        return;
    }
    if (!ts.tty_in && ts.pending.find('\n') != std::string::npos) {
        queue_piped_lines();
        return;  // read more only once the queued lines are taken
    }
    if (ts.tty_in && key_pumping && !key_more_waiting) draw_edit();

    struct pollfd p = {STDIN_FILENO, POLLIN, 0};
    int timeout = key_pumping ? 10 : 0;
    int r = poll(&p, 1, timeout);
    if (r <= 0) return;
    char buf[65536];
    ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
    if (n < 0) {
        if (errno == EINTR || errno == EAGAIN) return;
        n = 0;
    }
    if (n == 0) {
        ts.input_eof = true;
        if (!ts.tty_in) queue_piped_lines();
        if (ts.pending.empty()) key_input_closed = 1;
        return;
    }
    if (ts.tty_in) {
        for (ssize_t i = 0; i < n; ++i) typed_byte(static_cast<unsigned char>(buf[i]));
    } else {
        ts.pending.append(buf, static_cast<size_t>(n));
        queue_piped_lines();
    }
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
        std::string rest = line.compare(0, ts.partial.size(), ts.partial) == 0 ? line.substr(ts.partial.size()) : line;
        if (ts.edit_drawn) {
            write_out("\r\033[K");
            write_out(ts.partial);
            ts.edit_drawn = false;
        }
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
        int32_t key = key_ring_pop_more();
        write_out("\r\033[K");
        return key;
    }
    default: return 0;
    }
}

int msgbox(int type, const char* message, const char* informative)
{
    fprintf(stderr, "%s%s\n", type == 3 ? "orvel: " : "", message ? message : "");
    if (informative && *informative) fprintf(stderr, "%s\n", informative);
    return 0;
}

void startup_alert(const char* text) { fprintf(stderr, "orvel: %s\n", text); }
void usage(const char* text) { fputs(text, stderr); }
void beep()
{
    if (interactive()) write_out("\a", 1);
}

void cmd_set_text(const char* text)
{
    if (ts.edit_drawn) {
        write_out("\r\033[K");
        write_out(ts.partial);
        ts.edit_drawn = false;
    }
    ts.edit = text;
}

void submit_command()
{
    if (key_push_command(ts.edit.c_str(), 0)) fprintf(stderr, "orvel: the line is too long to run\n");
    ts.edit.clear();
    ts.edit_drawn = false;
}

void run_app(int, char**)
{
    ts.tty_in = isatty(STDIN_FILENO);
    ts.tty_out = isatty(STDOUT_FILENO);
    struct sigaction sa {};
    sa.sa_handler = on_sigint;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    enter_raw_mode();
}

void terminate()
{
    if (!ts.partial.empty()) write_out("\n", 1);
    ts.partial.clear();
    restore_terminal();
}

}  // namespace

void ui_install()
{
    gui_hooks.run_app = run_app;
    gui_hooks.pump_events = pump_events;
    gui_hooks.msgbox = msgbox;
    gui_hooks.startup_alert = startup_alert;
    gui_hooks.usage = usage;
    gui_hooks.beep = beep;
    gui_hooks.terminate = terminate;
    gui_hooks.results_sink = results_sink;
    gui_hooks.cmd_set_text = cmd_set_text;
    gui_hooks.submit_command = submit_command;
}
