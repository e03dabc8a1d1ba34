#include "interp/exec/input.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/events.h"
#include "core/hooks.h"
#include "core/window_title.h"
#include "core/key_ring.h"
#include "core/memory.h"
#include "core/output.h"
#include "core/output_stream.h"
#include "core/prompt_number.h"
#include "core/startup.h"
#include "core/strutil.h"
#include "core/tokenizer.h"
#include "interp/exec/dispatch.h"
#include "interp/exec/dofile.h"
#include "interp/exec/exec_ctx.h"
#include "interp/hooks.h"
#include "interp/macro/macro.h"
#include "interp/exec/prefix.h"

uint8_t cmd_input_ended = 0;
uint8_t cmd_silent_input = 0;
uint8_t cmd_delimit_mode = 0;

namespace {

// ---------------------------------------------------------------------------
// The review ring: typed commands back to back, each ended by NUL, in a
// buffer of L + 1 bytes (L the console line length). The byte after the
// newest entry holds the marker 1; walking back from it entry by entry stops
// at the marker, so an entry partly overwritten by wrapping is never read.
struct review_ring {
    char* buf = nullptr;
    int32_t last = 0;  // L: the highest position; writing wraps from it to 0
    int32_t pos = 0;   // the write position (holds the marker)
} rv;

constexpr char REVIEW_MARK = 1;

void review_reset()
{
    // One entry holding a single blank, the rest never written.
    rv.buf[0] = 0;
    rv.buf[1] = ' ';
    rv.buf[2] = 0;
    memset(rv.buf + 3, REVIEW_MARK, static_cast<size_t>(rv.last - 2));
    rv.pos = 3;
}

bool review_alloc()
{
    if (rv.buf) return true;
    int32_t len = cmd_line_max > 0 ? cmd_line_max : conslen;
    rv.buf = static_cast<char*>(mem_track_alloc(static_cast<int64_t>(len) + 1, "revbuf"));
    if (!rv.buf) return false;
    rv.last = len;
    review_reset();
    return true;
}

int32_t ring_next(int32_t p) { return p == rv.last ? 0 : p + 1; }
int32_t ring_prev(int32_t p) { return p == 0 ? rv.last : p - 1; }

// ---------------------------------------------------------------------------
// Echo of do-file text: each physical line as it is read, the first after
// the prompt and the others of the same logical line after "> ".
struct echo_buffer {
    bool on = false;
    std::string text;          // the current physical line, not yet written
    bool line_started = false; // part of the current physical line was written
    int lines = 0;             // physical lines written for this logical line

    void put(char c)
    {
        if (!on) return;
        text += c;
        if (text.size() > 500) write_part();
    }
    void write_part()
    {
        std::string shown = input_mask_secrets(text.c_str());
        std::string out = line_started || lines == 0 ? shown : "> " + shown;
        out_command_text(out.c_str());
        line_started = true;
        text.clear();
    }
    // The physical line ends; blank_skip: a blank line before anything was
    // written is not shown (the rest of a line after a ";").
    void end_line(bool blank_skip)
    {
        if (!on) return;
        if (blank_skip && lines == 0 && !line_started && text.find_first_not_of(' ') == std::string::npos) {
            text.clear();
            return;
        }
        std::string shown = input_mask_secrets(text.c_str());
        std::string out = line_started || lines == 0 ? shown : "> " + shown;
        out += '\n';
        out_command_text(out.c_str());
        text.clear();
        line_started = false;
        ++lines;
    }
    // Ends what has been shown of the current physical line, if anything.
    void finish()
    {
        if (on && (line_started || !text.empty())) end_line(false);
    }
};

// One logical line of a command file, read character by character.
class logical_line_reader {
public:
    logical_line_reader(char* dst, int max_len, int delim_mode, bool echo)
        : dst_(dst), cap_(max_len - 1), semicolon_(delim_mode == 1)
    {
        echo_.on = echo;
    }

    enum step { MORE, DONE, TOO_LONG };

    // A character of the physical line other than the line end.
    step put_raw(unsigned char c)
    {
        if (c == 9) {
            int to = (column_ / 8 + 1) * 8;
            while (column_ < to) {
                ++column_;
                echo_.put(' ');
                step s = take(' ');
                if (s != MORE) return s;
            }
            return MORE;
        }
        ++column_;
        if (input_byte_dropped(c)) {
            ++dropped_;
            return MORE;
        }
        echo_.put(static_cast<char>(c));
        return take(c);
    }

    // The line end of a physical line.
    step line_end()
    {
        column_ = 0;
        bool hash_line = first_nonblank_ == '#';
        first_nonblank_ = 0;
        prev_ = 0;
        if (line_comment_) {
            line_comment_ = false;
            third_slash_pending_ = false;
            echo_.end_line(false);
            if (continued_) {
                // "///": the next physical line follows with nothing between.
                continued_ = false;
                last_ = 0;
                return MORE;
            }
            if (!semicolon_) return DONE;
            last_ = content_ ? '\n' : 0;
            return MORE;
        }
        if (block_ > 0) {
            echo_.end_line(false);
            return MORE;
        }
        if (!semicolon_) {
            echo_.end_line(false);
            return DONE;
        }
        echo_.end_line(!content_);
        if (hash_line) return DONE;  // so that #delimit cr can be read
        if (content_) {
            step s = append(' ');
            if (s != MORE) return s;
            // The line end counts as a character of its own: a "//" right
            // at the start of the next line is text, not a comment.
            last_ = '\n';
        } else {
            last_ = 0;
        }
        return MORE;
    }

    // The end of the file after some text: in line-end mode it ends the
    // last line like a line end (unless a block comment is still open); in
    // semicolon mode a command without its ";" is dropped. False when the
    // text is dropped.
    bool file_end()
    {
        echo_.finish();
        return !semicolon_ && block_ == 0;
    }

    // Shows what was read when the line is abandoned.
    void abandon() { echo_.finish(); }

    int length() const { return len_; }
    int dropped() const { return dropped_; }
    void terminate() { dst_[len_] = 0; }

private:
    // One character outside the line end, after tab expansion.
    step take(unsigned char c)
    {
        if (first_nonblank_ == 0 && c != ' ') first_nonblank_ = c;
        if (line_comment_) {
            if (third_slash_pending_) {
                third_slash_pending_ = false;
                if (c == '/' && !semicolon_) continued_ = true;
            }
            return MORE;
        }
        if (block_ > 0) {
            if (prev_ == '/' && c == '*') {
                ++block_;
                prev_ = 0;
            } else if (prev_ == '*' && c == '/') {
                --block_;
                prev_ = 0;
            } else {
                prev_ = c;
            }
            return MORE;
        }
        if (compound_ > 0) {
            if (prev_ == '`' && c == '"') {
                ++compound_;
                prev_ = 0;
            } else if (prev_ == '"' && c == '\'') {
                --compound_;
                prev_ = 0;
            } else {
                prev_ = c;
            }
            return append(c);
        }
        if (in_string_) {
            if (c == '"') in_string_ = false;
            prev_ = c;
            return append(c);
        }
        if (c == '"') {
            if (prev_ == '`') {
                compound_ = 1;
                prev_ = 0;  // the opening quote cannot also close
            } else {
                in_string_ = true;
                prev_ = c;
            }
            return append(c);
        }
        if (prev_ == '/' && c == '*') {
            // A block comment; the "/" already copied is taken back.
            --len_;
            block_ = 1;
            prev_ = 0;
            return MORE;
        }
        if (prev_ == '/' && c == '/' && slash_starts_comment_) {
            --len_;
            line_comment_ = true;
            third_slash_pending_ = true;
            prev_ = 0;
            return MORE;
        }
        if (semicolon_ && c == ';') {
            echo_.end_line(false);
            return DONE;
        }
        if (c == '/') slash_starts_comment_ = last_ == 0 || last_ == ' ';
        prev_ = c;
        return append(c);
    }

    step append(unsigned char c)
    {
        if (len_ >= cap_) return TOO_LONG;
        dst_[len_++] = static_cast<char>(c);
        last_ = c;
        if (c != ' ') content_ = true;
        return MORE;
    }

    char* dst_;
    int cap_;
    bool semicolon_;
    echo_buffer echo_;
    int len_ = 0;
    int dropped_ = 0;              // bytes that are not text, left out
    int column_ = 0;               // column on the physical line
    unsigned char first_nonblank_ = 0;  // of the physical line
    unsigned char prev_ = 0;       // the previous character, for two-character marks
    unsigned char last_ = 0;       // the last character copied (0 at the start, '\n' after a joined line end)
    bool slash_starts_comment_ = false;
    bool in_string_ = false;
    int compound_ = 0;
    int block_ = 0;
    bool line_comment_ = false;
    bool third_slash_pending_ = false;
    bool continued_ = false;
    bool content_ = false;         // some non-blank text copied
};

void print_at(uint8_t level, const char* text)
{
    out_level_scope lv(level);
    out_text(text);
}

}  // namespace

void input_note_dropped(int n)
{
    if (n <= 0) return;
    const std::string text = "(" + std::to_string(n) + (n == 1 ? " byte that is not text" : " bytes that are not text") +
                             " left out of the line)\n";
    print_at(OUT_TEXT, text.c_str());
}

namespace {

// ---------------------------------------------------------------------------
// "#" directives.

// The next word as an integer, a sign read as its own word; false when
// there is none or it is no integer.
bool next_int(tok_cursor* cur, int32_t* v)
{
    const char* w = tok_next(cur, tok_delims_std);
    bool negative = false;
    if ((w[0] == '-' || w[0] == '+') && w[1] == 0) {
        negative = w[0] == '-';
        w = tok_next(cur, tok_delims_std);
    }
    if (!*w || str_parse_long_value(v, w) != 0) return false;
    if (negative) *v = -*v;
    return true;
}

// #review [#1 [#2]]: entries #1 down to #1 - #2 + 1 (1 = newest).
void review_list(tok_cursor* cur)
{
    int32_t first = 5, count, v;
    if (next_int(cur, &v)) first = v < 0 ? 5 : v;
    if (first > 100) first = 100;
    count = first;
    if (next_int(cur, &v) && v > 0 && v <= first) count = v;

    bool printed = false;
    for (int k = first; k > first - count; --k) {
        input_review_fetch(k - 1);
        if (!printed && cmd_line[0] == 0) continue;
        printed = true;
        std::string line = std::to_string(k) + " " + cmd_line + "\n";
        out_text(line.c_str());
    }
}

}  // namespace

// ---------------------------------------------------------------------------

int input_read_dofile_line(char* dst, exec_file_reader* r, int max_len, int delim_mode, uint8_t* end_flag)
{
    bool echo = r == exec_current_reader();
    logical_line_reader lr(dst, max_len, delim_mode, echo);
    bool any = false;
    // Bytes of the physical line so far, those the reader drops (NUL and
    // other controls) included: a line of them alone is as long as any.
    int64_t raw = 0;
    for (;;) {
        int status;
        int c = exec_file_reader_getc_eol(r, &status);
        // An endless stream ends at Break as a file's end; so does a read
        // that a Break ended while it waited for bytes (a read error).
        const bool poll_now = (++raw & 0xFFF) == 0;
        if (poll_now) util_poll_tick();
        if ((poll_now || status == -2) && break_flag) {
            lr.abandon();
            *end_flag = 1;
            dst[0] = 0;
            return 0;
        }
        if (status == -2) {
            lr.abandon();
            print_at(OUT_ERROR, "unexpected end of do-file\n");
            *end_flag = 1;
            dst[0] = 0;
            return 0;
        }
        if (status != 0) {
            // The end of the file ends a last line that has no line end.
            if (any && lr.file_end()) break;
            *end_flag = 1;
            dst[0] = 0;
            return 0;
        }
        any = true;
        auto s = c == 10 ? lr.line_end() : lr.put_raw(static_cast<unsigned char>(c));
        if (c == 10) raw = 0;
        else if (raw >= max_len && s == logical_line_reader::MORE) s = logical_line_reader::TOO_LONG;
        if (s == logical_line_reader::DONE) break;
        if (s == logical_line_reader::TOO_LONG) {
            lr.abandon();
            if (echo) print_at(OUT_ERROR, "input too long\n");
            *end_flag = 2;
            dst[0] = 0;
            return 0;
        }
    }
    lr.terminate();
    input_note_dropped(lr.dropped());
    return lr.length();
}

char cmd_prompt_text[8] = ". ";

namespace {
// The stream the prompt was shown on last, and what had been shown there
// then (0 before the first). Writes to other streams (a Viewer's, a
// capture) leave it the last thing shown.
const out_stream* prompt_stream = nullptr;
uint64_t prompt_mark = 0;
}  // namespace

void input_prompt(int newline)
{
    if (out_level < out_threshold) return;
    // What the last command wrote goes to the logs first, so that a log
    // that could not take it is reported under that command's output.
    out_write_log_buffers();
    uint8_t saved = out_set_level(OUT_COMMAND);
    if (newline) out_newline();
    if (out_current) out_stream_reset_lines_shown(out_current);
    prompt_number_show();
    out_text(cmd_prompt_text);
    prompt_stream = out_current;
    prompt_mark = out_write_serial();
    out_flush_logs();
    out_level = saved;
    gui_refresh_title(0);
    gui_varprops_changed();
}

bool input_prompt_fresh()
{
    return prompt_mark != 0 && out_current == prompt_stream && prompt_mark == out_write_serial();
}

void input_prompt_before_echo()
{
    if (input_at_prompt() && !input_prompt_fresh()) input_prompt(out_line_ended() ? 0 : 1);
}

namespace {
// The notes being written at the prompt: how deep the scopes nest, and for
// the outermost whether the engine waited at its prompt and how much had
// been shown when it began.
struct note_state {
    int depth = 0;
    bool at_prompt = false;
    const out_stream* stream = nullptr;
    uint64_t mark = 0;
} notes;
}  // namespace

input_note_scope::input_note_scope()
{
    if (notes.depth++ > 0) return;
    notes.at_prompt = key_pumping && !key_more_waiting && input_at_prompt();
    notes.stream = out_current;
    notes.mark = out_write_serial();
}

input_note_scope::~input_note_scope()
{
    if (--notes.depth > 0) return;
    // Still held while the prompt is shown again: the flush and the prompt
    // may let the interface's events run.
    ++notes.depth;
    if (notes.at_prompt && out_current == notes.stream && out_write_serial() != notes.mark && !input_prompt_fresh()) {
        out_flush();
        input_prompt(1);
    }
    --notes.depth;
    notes.at_prompt = false;
}

bool input_noting() { return notes.depth > 0; }

void input_note_apart(const char* text)
{
    if (notes.at_prompt && input_prompt_fresh()) out_newline();
    out_text(text);
}

int input_fkey_text(char* dst, int size, int key)
{
    if (size <= 0) return 0;
    dst[0] = 0;
    if (key < 351 || key > 360) return 0;
    char name[4];
    snprintf(name, sizeof name, "F%d", key - 350);
    const char* value = mac_find(name);
    if (!value) return 0;
    str_lcopy(dst, value, static_cast<size_t>(size));
    int n = static_cast<int>(strlen(dst));
    if (n > 0 && dst[n - 1] == ';') dst[n - 1] = '\n';
    return n;
}

namespace {
// The typed line input_read_line is reading: whether it waits for keys, and
// whether one of them has come (kept per reader, as a command run from the
// interface may read a line of its own). The line counts as begun from its
// first key until the engine is busy with it; once a line was read, the
// engine is between lines until it waits at the next prompt.
struct typed_line_state {
    bool at_prompt = false;
    bool begun = false;
} typed_line;
bool line_read_once = false;

struct typed_line_scope {
    typed_line_state saved = typed_line;
    typed_line_scope() { typed_line = {true, false}; }
    ~typed_line_scope()
    {
        typed_line = saved;
        line_read_once = true;
    }
};
}  // namespace

bool input_at_prompt() { return typed_line.at_prompt; }
bool input_line_begun() { return typed_line.at_prompt && typed_line.begun; }
bool input_between_lines() { return line_read_once && !typed_line.at_prompt; }

int input_read_line(int max_len, int from_dofile, int newline)
{
    if (max_len > cmd_line_max) max_len = cmd_line_max;
    // A line run without echo shows no prompt again, unless it showed
    // something: the next line's echo then goes after a prompt of its own.
    if (!cmd_silent_input) input_prompt(newline && cmd_line[0] != 0);
    else if (!from_dofile && !input_prompt_fresh()) input_prompt(1);
    exec_file_reader* r = from_dofile ? exec_current_reader() : nullptr;
    if (r) {
        int n = input_read_dofile_line(cmd_line, r, max_len, cmd_delimit_mode, &r->at_end);
        cmd_input_ended = r->at_end;
        prompt_number_advance();
        return n;
    }

    cmd_silent_input = 0;
    // The command read last has ended: its code goes to the interface's list.
    gui_review_record_rc(cmd_rc);
    gui_data_changed();
    if (batch_mode == 0) gui_notify_user();
    engine_busy = 0;
    // The command may have changed the dataset's file (or S_FN itself):
    // the title shows it before the next line is typed.
    gui_set_dataset_name(mac_find("S_FN"));
    gui_refresh_title(1);
    gui_set_busy(0);
    const int cap = max_len - 1;
    int len = 0;
    int dropped = 0;  // bytes the interface left out of the line
    bool first = true;
    bool done = false;
    // The engine is idle until the line comes: the time to give back what
    // the allocator holds free.
    mem_release_free();
    typed_line_scope reading;
    while (!done) {
        int32_t k = key_ring_pop_edit();
        typed_line.begun = true;
        if (k == KEY_EOF) {
            if (len > 0) break;  // the input ended after a last partial line
            cmd_line[0] = 0;
            cmd_input_ended = 1;
            out_newline();
            return 0;
        }
        if (first && k == 255) {
            cmd_silent_input = 1;
            first = false;
            continue;
        }
        if (k == 0 && key_sub_code == static_cast<int32_t>(KEY_DROPPED >> 8)) {
            ++dropped;
            continue;
        }
        first = false;
        if (k == 10 || k == 13) break;
        if (k >= 351 && k <= 360) {
            // A function key types its text; a line end in it is Enter.
            char text[512];
            input_fkey_text(text, sizeof text, k);
            for (const char* p = text; *p && !done; ++p) {
                if (*p == '\n') done = true;
                else if (len < cap) cmd_line[len++] = *p;
            }
            continue;
        }
        if (k >= 1 && k <= 254 && len < cap) cmd_line[len++] = static_cast<char>(k);
    }
    cmd_line[len] = 0;
    cmd_input_ended = 0;
    prompt_number_advance();
    // The interface hears that the engine has the line before its echo,
    // whose output may let the interface's events run: what waits for the
    // engine to be idle with nothing queued must not take the line as run.
    gui_set_busy(1);
    if (!cmd_silent_input) {
        if (len > 0) input_review_add(cmd_line, 1);
        std::string echo = input_mask_secrets(cmd_line) + "\n";
        uint8_t saved = out_set_level(OUT_COMMAND);
        out_command_text(echo.c_str());
        out_level = saved;
        if (len > 0 && interp_hooks.cmdlog_write) interp_hooks.cmdlog_write(input_mask_secrets(cmd_line).c_str());
    }
    input_note_dropped(dropped);
    engine_busy = 1;
    return len;
}

bool input_console_answers() { return batch_mode == 0 && !gui_pump_disabled; }

int input_read_typed_line(std::string* line, int max_len)
{
    const exec_nest_guard keep;
    const int n = input_read_line(max_len, 0, 0);
    line->assign(cmd_line, static_cast<size_t>(std::max(n, 0)));
    return n;
}

namespace {
// The last line input_read_command delivered, whose removed blanks
// input_trail::read counts (until a command takes them).
std::string trail_line;
}  // namespace

namespace input_trail {
int32_t read = 0;
int32_t running = 0;

int32_t take_read(const char* line)
{
    running = read && line && trail_line == line ? read : 0;
    read = 0;
    return running;
}
}  // namespace input_trail

int input_read_command(int max_len, int allow_delimit, int pass_unknown_hash, int newline_before_prompt)
{
    bool dofile_running = exec_current_reader() != nullptr;
    bool from_dofile = dofile_running && allow_delimit;
    uint8_t saved = out_set_level(dofile_running ? OUT_INFORM : OUT_COMMAND);
    int n;
    for (;;) {
        n = input_read_line(max_len, from_dofile, newline_before_prompt);
        if (n <= 0) break;
        const char* p = cmd_line;
        while (*p == ' ') ++p;
        if (*p != '#') break;
        tok_cursor cur;
        tok_init(&cur, p + 1);
        const char* w = tok_next(&cur, tok_delims_std);
        if (from_dofile && *w && tok_abbrev_match(w, "delimit", 1)) {
            w = tok_next(&cur, tok_delims_std);
            cmd_delimit_mode = strcmp(w, "cr") == 0 ? 0 : 1;
            out_text_nomore(cmd_delimit_mode ? "delimiter now ;\n" : "delimiter now cr\n");
            continue;
        }
        if (*w && tok_abbrev_match(w, "review", 1)) {
            review_list(&cur);
            continue;
        }
        if (pass_unknown_hash) break;
        print_at(OUT_ERROR, "Unknown #command\n");
    }
    input_trail::read = 0;
    if (n <= 0) {
        cmd_line[0] = 0;
        n = 0;
    } else {
        while (n > 0 && cmd_line[n - 1] == ' ') {
            cmd_line[--n] = 0;
            ++input_trail::read;
        }
        if (input_trail::read) trail_line = cmd_line;
    }
    if (batch_mode && out_current) out_stream_flush(out_current);
    out_level = saved;
    return n;
}

// ---------------------------------------------------------------------------

namespace {

// The end of the word of an odbc line that starts at i, as _setauth reads
// its user and password: a quoted span whole, else up to a delimiter.
size_t odbc_word_end(const std::string& text, size_t i)
{
    const bool compound = text.compare(i, 2, "`\"") == 0;
    if (compound || text[i] == '"') {
        const size_t close = compound ? text.find("\"'", i + 2) : text.find('"', i + 1);
        return close == std::string::npos ? text.size() : close + (compound ? 2 : 1);
    }
    size_t j = i;
    while (j < text.size() && !std::strchr(tok_delims_word, text[j])) ++j;
    return j;
}

// The database password of an odbc line: the password() option (any
// abbreviation down to "p"), a PWD= item of a connection string, and the
// second word after _setauth.
void mask_odbc_secrets(std::string& text, size_t from)
{
    static constexpr char STARS[] = "********";
    auto name_char = [](char c) { return isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    size_t i = from;
    while (i < text.size()) {
        if (!name_char(text[i])) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < text.size() && name_char(text[j])) ++j;
        std::string word = text.substr(i, j - i);
        for (char& c : word) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
        if (word == "_setauth") {
            // The user and the password are whole words, which may hold
            // punctuation or, quoted, blanks: the second is hidden whole.
            for (int w = 0; w < 2; ++w) {
                while (j < text.size() && text[j] == ' ') ++j;
                const bool quoted = j < text.size() && (text[j] == '"' || text.compare(j, 2, "`\"") == 0);
                if (j >= text.size() || (!quoted && std::strchr(tok_delims_word, text[j]))) break;
                const size_t end = odbc_word_end(text, j);
                if (w == 1) {
                    text.replace(j, end - j, STARS);
                    return;
                }
                j = end;
            }
        } else if (j < text.size() && text[j] == '(' && std::string("password").starts_with(word)) {
            size_t depth = 1, k = j + 1;
            while (k < text.size() && depth > 0) {
                if (text[k] == '"') {  // a ")" inside quotes is the password's
                    size_t q = text.find('"', k + 1);
                    k = q == std::string::npos ? text.size() : q + 1;
                    continue;
                }
                if (text[k] == '(') ++depth;
                else if (text[k] == ')' && --depth == 0) break;
                ++k;
            }
            text.replace(j + 1, k - j - 1, STARS);
            j = j + 1 + sizeof STARS - 1;
        } else if (word == "pwd" && j < text.size() && text[j] == '=') {
            size_t k = j + 1;
            if (k < text.size() && text[k] == '{') {  // a braced value may hold ";"
                const size_t close = text.find('}', k);
                k = close == std::string::npos ? text.size() : close + 1;
            } else {
                while (k < text.size() && text[k] != ';' && text[k] != '"' && text[k] != ')') ++k;
            }
            text.replace(j + 1, k - j - 1, STARS);
            j = j + 1 + sizeof STARS - 1;
        }
        i = j;
    }
}

}  // namespace

int input_clean_line(std::string* line)
{
    bool clean = true;
    for (char c : *line)
        if (input_byte_dropped(static_cast<unsigned char>(c)) && c != '\r') clean = false;
    if (clean) return 0;
    int dropped = 0;
    std::string out;
    out.reserve(line->size() + 16);
    size_t column = 0;  // since the last line end
    for (char c : *line) {
        if (c == '\t') {
            out.append(8 - column % 8, ' ');
            column += 8 - column % 8;
        } else if (c == '\r') {
            out += c;
            column = 0;
        } else if (!input_byte_dropped(static_cast<unsigned char>(c))) {
            out += c;
            ++column;
        } else {
            ++column;  // a dropped byte still takes its column, as in a do-file
            ++dropped;
        }
    }
    line->swap(out);
    return dropped;
}

std::string input_mask_secrets(const char* line)
{
    static constexpr char SECRET[] = "httpproxypw";
    auto name_char = [](char c) { return isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    std::string text = line;
    bool after_set = false;
    size_t i = 0;
    while (i < text.size()) {
        if (!name_char(text[i])) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < text.size() && name_char(text[j])) ++j;
        const std::string word = text.substr(i, j - i);
        if (word == "odbc") {
            mask_odbc_secrets(text, j);
            break;
        }
        if (word == "se" || word == "set") {
            after_set = true;
        } else if (after_set && word == SECRET) {
            // Everything up to the end of the command (a ";" under #delimit ;) is the value.
            size_t end = text.find(';', j);
            if (end == std::string::npos) end = text.size();
            size_t k = j;
            while (k < end && text[k] == ' ') ++k;
            if (k < end) {
                text.replace(k, end - k, "********");
                j = k + 8;
            }
            after_set = false;
        }
        i = j;
    }
    return text;
}

void input_review_clear()
{
    if (rv.buf) review_reset();
}

void input_review_add(const char* raw, int to_pane)
{
    const std::string shown = input_mask_secrets(raw);
    const char* text = shown.c_str();
    if (to_pane) gui_review_push(text, 1);
    if (!review_alloc()) return;
    // Bytes run at the write position, wrapping after the last; the marker
    // follows the terminating NUL.
    for (const char* p = text; *p; ++p) {
        rv.buf[rv.pos] = *p == REVIEW_MARK ? ' ' : *p;
        rv.pos = ring_next(rv.pos);
    }
    rv.buf[rv.pos] = 0;
    rv.pos = ring_next(rv.pos);
    rv.buf[rv.pos] = REVIEW_MARK;
}

int input_review_get(int index, char* dst, int size)
{
    if (size > 0) dst[0] = 0;
    if (index < 0 || !review_alloc()) return 0;
    // end: the NUL that ends the entry being looked at.
    int32_t end = ring_prev(rv.pos);
    for (int i = 0;; ++i) {
        if (rv.buf[end] != 0) return 0;
        int32_t p = ring_prev(end);
        int32_t steps = 0;
        while (rv.buf[p] != 0 && rv.buf[p] != REVIEW_MARK) {
            p = ring_prev(p);
            if (++steps > rv.last) return 0;
        }
        if (rv.buf[p] == REVIEW_MARK) return 0;
        if (i == index) {
            int n = 0;
            for (int32_t q = ring_next(p); q != end && n < size - 1; q = ring_next(q)) dst[n++] = rv.buf[q];
            if (size > 0) dst[n] = 0;
            return 1;
        }
        end = p;
    }
}

int input_review_fetch(int index) { return input_review_get(index, cmd_line, cmd_line_max); }

int input_console_init(int64_t* size_out)
{
    input_console_free();
    if (exec_line_alloc()) return 1;
    if (!review_alloc()) {
        input_console_free();
        return 1;
    }
    if (size_out) *size_out = 2 * static_cast<int64_t>(cmd_line_max) + 1;
    return 0;
}

void input_console_free()
{
    free(rv.buf);
    rv = review_ring{};
    free(cmd_line);
    cmd_line = nullptr;
    cmd_line_max = 0;
}
