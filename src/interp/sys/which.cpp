/*
 * Resolves command words to built-in names and lists files in three forms: plain text, markup, and
 * the version lines of a plugin. The listers share one frame: open_for_reading gives a descriptor
 * or a negated return code, fd_closer closes it on every way out, and a read loop hands the bytes
 * on while watching break_flag. The plain listing keeps its line state in plain_lister, whereas
 * the version search slides a window over the file with type_refill_window.
 */
#include "interp/sys/which.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "core/errors.h"
#include "core/events.h"
#include "core/files.h"
#include "core/io_full.h"
#include "core/output.h"
#include "core/out_record.h"
#include "core/output_stream.h"
#include "core/settings.h"
#include "core/strutil.h"
#include "core/tokenizer.h"
#include "interp/exec/dispatch.h"

namespace {

constexpr int READ_BLOCK = 512;
constexpr size_t LINE_FLUSH = 80;  // a listed line goes out in pieces of this size

struct fd_closer {
    int fd;
    explicit fd_closer(int f) : fd(f) {}
    ~fd_closer()
    {
        if (fd >= 0) file_close(fd);
    }
    fd_closer(const fd_closer&) = delete;
    fd_closer& operator=(const fd_closer&) = delete;
};

// Opens a file for reading through the file door (which prints its
// message); the descriptor, or minus the return code.
int open_for_reading(const char* path)
{
    char name[PATH_MAX_ORVEL];
    str_lcopy(name, path, sizeof name);
    return file_open(name, 0, nullptr);
}

// A Break while the read waits for bytes (a FIFO whose writer writes
// nothing) gives -1 with break_flag set.
int64_t read_some(int fd, char* buf, size_t n) { return io_read_some(fd, buf, static_cast<int64_t>(n)); }

// The plain listing, one character at a time.
class plain_lister {
public:
    plain_lister(int show_all, int showtabs, int marker_form, int max_lines)
        : show_all_(show_all != 0), showtabs_(showtabs != 0), marker_(marker_form ? "{* *!" : "*!"),
          max_lines_(max_lines)
    {
    }
    bool done() const { return done_; }

    void put(char c)
    {
        if (c == '\n' || c == '\r') {
            // Only a different line-end character straight after the first is swallowed: CR LF
            // ends one line, LF LF ends two. last_end_ outlives the call, so a pair split between
            // two blocks works as well.
            if (last_end_ && last_end_ != c) {
                last_end_ = 0;  // the second half of CR LF or LF CR
                return;
            }
            last_end_ = c;
            end_line();
            return;
        }
        last_end_ = 0;
        if (state_ == SKIP) return;
        ++raw_;
        if (state_ == UNDECIDED && !show_all_) {
            head_ += c;
            // The line is judged once head_ is as long as the marker: with "*!", the line "*! 1.0"
            // turns to SHOW at its second character. A line shorter than the marker stays
            // UNDECIDED and is not shown.
            if (head_.size() == marker_.size()) state_ = head_ == marker_ ? SHOW : SKIP;
        }
        if (state_ == SKIP) {
            line_.clear();
            return;
        }
        if (c == '\t') {
            if (showtabs_) {
                line_ += "<T>";
                col_ += 3;
            } else {
                // Writes at least one space, then more up to the next multiple of 8: from column 3
                // five spaces, from column 8 eight.
                do {
                    line_ += ' ';
                } while (++col_ % 8 != 0);
            }
        } else if (static_cast<unsigned char>(c) < 32) {
            line_ += '.';
            ++col_;
        } else {
            line_ += c;
            // UTF-8 continuation bytes take no column of their own.
            if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++col_;
        }
        // Only line_ is emptied; col_ runs on, so later tab stops still count from the start of
        // the line.
        if (shown() && line_.size() > LINE_FLUSH) {
            out_write_n(line_.data(), static_cast<long>(line_.size()), 0);
            line_.clear();
        }
    }

    // A last line without a line end.
    void finish()
    {
        // raw_ is 0 after a line end, so a file that ends in one gets no extra blank line.
        if (raw_ > 0 && !done_) end_line();
    }

private:
    enum { UNDECIDED, SHOW, SKIP };
    bool shown() const { return show_all_ || state_ == SHOW; }

    void end_line()
    {
        if (shown()) {
            line_ += '\n';
            out_write_n(line_.data(), static_cast<long>(line_.size()), 0);
            // Only lines written count toward the limit, not skipped ones; zero or less means no
            // limit.
            if (max_lines_ > 0 && ++lines_shown_ >= max_lines_) done_ = true;
        }
        line_.clear();
        head_.clear();
        col_ = 0;
        raw_ = 0;
        state_ = UNDECIDED;
    }

    bool show_all_, showtabs_;
    std::string marker_;
    int max_lines_;
    int lines_shown_ = 0;
    bool done_ = false;
    char last_end_ = 0;
    int state_ = UNDECIDED;
    std::string line_, head_;
    int col_ = 0;
    int raw_ = 0;
};

}  // namespace

int32_t type_list_markup(const char* path, int help)
{
    int fd = open_for_reading(path);
    if (fd < 0) return -fd;
    fd_closer f(fd);
    out_level_scope lvl(OUT_RESULT);
    const bool shown = out_level >= out_threshold && out_current;
    // The file may switch the stream to old help or to plain text; what
    // comes after it is rendered as it was before, even after a Break.
    struct mode_keeper {
        out_stream* s = out_current;
        int32_t mode = out_current ? out_current->mode : OUT_MODE_OVTX;
        ~mode_keeper()
        {
            // Restarts the stream only if it is still the current one, began in OUT_MODE_OVTX and
            // has left that mode.
            if (s && s == out_current && s->mode != mode && mode == OUT_MODE_OVTX) out_stream_restart(s);
        }
    } keep_mode;
    if (help) out_ovtx("{s6hlp}\n");
    // Carries state from one block to the next, so it is set once, before the loop.
    uint8_t pending_cr = 0;
    char buf[READ_BLOCK];
    int64_t n;
    while ((n = read_some(fd, buf, sizeof buf)) > 0) {
        if (shown) out_stream_text(&pending_cr, out_current, buf, n);
        util_poll_events();
        if (break_flag) return break_flag;
    }
    return break_flag;
}

// Tries to make needed bytes available from pos. When too few are left, they slide to the front of
// buf and the window is filled behind them: pos 10 and len 40 with needed 99 keep 30 bytes, now at
// offset 0. After moved the caller must restart at position 0. A result below needed means that
// the file ended or the read failed.
int32_t type_refill_window(int fd, char* buf, int32_t pos, int32_t len, int32_t needed, int32_t* new_len, bool* moved)
{
    *moved = false;
    *new_len = len;
    int32_t avail = len - pos;
    if (avail >= needed) return avail;
    std::memmove(buf, buf + pos, static_cast<size_t>(avail));
    const int32_t got = io_read_full(fd, buf + avail, TYPE_WINDOW_SIZE - avail);
    *moved = true;
    if (got > 0) avail += got;
    *new_len = avail;
    return avail;
}

int32_t type_list_plugin_versions(const char* path)
{
    int fd = open_for_reading(path);
    if (fd < 0) return -fd;
    fd_closer f(fd);
    out_level_scope lvl(OUT_RESULT);
    // Each marker is followed by the version text up to the end of its line,
    // shown when the line ends within 80 bytes of the "*!".
    static const char marker[] = "pluginversionnumber*!";
    constexpr int32_t mlen = sizeof marker - 1;
    constexpr int32_t reach = 80;
    char buf[TYPE_WINDOW_SIZE];
    int32_t pos = 0, len = 0;
    for (;;) {
        bool moved = false;
        // Asks for 19 marker bytes before the "*!" plus 80 of reach, 99 in all, so that a marker
        // and its version text lie in the window together.
        const int32_t avail = type_refill_window(fd, buf, pos, len, mlen - 2 + reach, &len, &moved);
        if (moved) {
            pos = 0;
            util_poll_events();
            if (break_flag) return break_flag;
        }
        if (avail < mlen) break;
        if (std::memcmp(buf + pos, marker, mlen) != 0) {
            // On to the next byte that can begin a marker.
            const void* p = std::memchr(buf + pos + 1, marker[0], static_cast<size_t>(len - pos - 1));
            pos = p ? static_cast<int32_t>(static_cast<const char*>(p) - buf) : len;
            continue;
        }
        // Backs up over the last two marker bytes, so the "*!" is printed with the version.
        const int32_t start = pos + mlen - 2;
        const int32_t lim = std::min(len, start + reach);
        int32_t end = start;
        while (end < lim && buf[end] != '\r' && buf[end] != '\n' && buf[end] != '\0') ++end;
        // Without a line end or NUL before lim nothing is written, even when the file itself ends
        // there.
        if (end < lim) {
            out_write_n(buf + start, static_cast<long>(end - start), 0);
            out_newline();
        }
        pos += 1;
    }
    return 0;
}

namespace {

struct abbrev_entry {
    const char* name;
    // Handed to tok_abbrev_match as the shortest accepted length; 4 for drop is the full word.
    int min;
};

// The built-in commands that run once per group under by.
constexpr abbrev_entry byable_builtins[] = {
    {"_anova10", 7}, {"_clogit", 4}, {"_cnreg", 6},    {"_logit", 6},       {"_manova10", 9}, {"_mlogit", 7},
    {"_ologit", 7},  {"_oprobit", 8}, {"_probit", 7},  {"_regress", 8},     {"_tobit", 6},    {"assert", 2},
    {"clist", 2},    {"correlate", 3}, {"count", 3},   {"cox", 3},          {"drop", 4},      {"factor_cmd8", 11},
    {"fft", 3},      {"flist", 2},    {"generate", 1}, {"graph", 2},        {"inspect", 3},   {"keep", 4},
    {"list", 1},     {"oneway", 2},   {"plot", 2},     {"replace", 7},      {"summarize", 2}, {"tabdisp", 4},
    {"tabulate", 2},
};

}  // namespace

// ---- Resolution -----------------------------------------------------------------------

const char* exec_canonical_name(const char* word)
{
    if (!word) return nullptr;
    const char c = word[0];
    // Words starting with y, z, a capital or a digit get null without a lookup.
    if (c != '_' && !(c >= 'a' && c <= 'x')) return nullptr;
    return exec_builtin_name(word);
}

const char* exec_byable_builtin(const char* word)
{
    if (!word || !*word) return nullptr;
    for (const auto& e : byable_builtins) {
        if (!tok_abbrev_match(word, e.name, e.min)) continue;
        // From set_version 800 on, graph is passed over and so does not count as byable.
        if (strcmp(e.name, "graph") == 0 && set_version >= 800) continue;
        return e.name;
    }
    return nullptr;
}

// ---- Listing ----------------------------------------------------------------------------

int32_t type_list_plain(const char* path, int show_all, int showtabs, int marker_form, int max_lines)
{
    int fd = open_for_reading(path);
    if (fd < 0) return -fd;
    fd_closer f(fd);
    out_level_scope lvl(OUT_RESULT);
    plain_lister lister(show_all, showtabs, marker_form, max_lines);
    char buf[READ_BLOCK];
    int64_t n;
    while (!lister.done() && (n = read_some(fd, buf, sizeof buf)) > 0) {
        for (int64_t i = 0; i < n && !lister.done(); ++i) {
            lister.put(buf[i]);
            util_poll_tick();
            if (break_flag) return break_flag;
        }
    }
    // Adds nothing when max_lines stopped the loop, because finish checks done_.
    lister.finish();
    return break_flag;
}

