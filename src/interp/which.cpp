/*
 * Three commands share one pattern: parse the line, find a file or command name, print through the
 * output levels and return 0 or a nonzero code. Two of them first fill cmd_dispatch_block with
 * parse_file_name, then query it with option_given, and only then reject leftover options, so that
 * order has to stay. One searches the ado-path and prints each path with its marked version lines;
 * the other lists one file, plain or as markup. The third reads its words straight from cmd_cursor
 * and posts the expanded command name as a result macro. Plain listings go through plain_lister
 * byte by byte, and an interrupted read loop returns break_flag.
 */
#include "interp/which.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "core/errors.h"
#include "core/events.h"
#include "core/files.h"
#include "core/output.h"
#include "core/output_stream.h"
#include "core/results.h"
#include "core/settings.h"
#include "core/strutil.h"
#include "core/tokenizer.h"
#include "interp/dispatch.h"
#include "interp/names.h"
#include "interp/options.h"
#include "interp/searchpath.h"
#include "interp/syntax.h"

namespace {

// The markup listing polls once per block, so this size also sets how soon it notices Break.
constexpr int READ_BLOCK = 512;
constexpr size_t LINE_FLUSH = 80;  // a listed line goes out in pieces of this size

// Closes the descriptor on every way out of a scope, including the early returns after Break.
// Copying is deleted because two copies would close the same descriptor twice.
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

// A read interrupted by a signal is repeated, so it is not taken for the end of the file. The
// callers stop on 0 and on a negative result alike.
ssize_t read_some(int fd, char* buf, size_t n)
{
    ssize_t r;
    while ((r = read(fd, buf, n)) < 0 && errno == EINTR) {
    }
    return r;
}

// Only all-lower and all-upper spellings count, so .Hlp is no help file. The include extension
// counts for cmd_which but not for cmd_type.
bool is_help_ext(const char* ext, bool with_include)
{
    for (const char* e : {".ovhlp", ".OVHLP", ".hlp", ".HLP"})
        if (strcmp(ext, e) == 0) return true;
    return with_include && (strcmp(ext, ".ihlp") == 0 || strcmp(ext, ".IHLP") == 0);
}

// The plain listing, one character at a time.
class plain_lister {
public:
    // With show_all zero, only lines that begin with the marker are listed; marker_form picks the
    // longer marker used in help files. A max_lines of 0 or less sets no limit.
    plain_lister(int show_all, int showtabs, int marker_form, int max_lines)
        : show_all_(show_all != 0), showtabs_(showtabs != 0), marker_(marker_form ? "{* *!" : "*!"),
          max_lines_(max_lines)
    {
    }
    // True once the line limit is reached. put does not test it, so the caller has to stop feeding
    // bytes.
    bool done() const { return done_; }

    void put(char c)
    {
        if (c == '\n' || c == '\r') {
            // In CR LF the CR ends the line and the differing LF is swallowed. Two equal bytes, as
            // in LF LF, are two line ends and give an empty line.
            if (last_end_ && last_end_ != c) {
                last_end_ = 0;  // the second half of CR LF or LF CR
                return;
            }
            last_end_ = c;
            end_line();
            return;
        }
        // An ordinary byte breaks the pairing, so a CR, some text and an LF count as two line
        // ends.
        last_end_ = 0;
        if (state_ == SKIP) return;
        ++raw_;
        // The first bytes are collected until they are as long as the marker, then compared once.
        // With the marker *! a line starting "*! v" is shown and one starting "* v" is skipped. A
        // line shorter than the marker stays undecided and is not listed.
        if (state_ == UNDECIDED && !show_all_) {
            head_ += c;
            if (head_.size() == marker_.size()) state_ = head_ == marker_ ? SHOW : SKIP;
        }
        // Bytes are rendered while the line is still undecided, so that a shown line keeps its
        // marker; a rejected line drops them here.
        if (state_ == SKIP) {
            line_.clear();
            return;
        }
        if (c == '\t') {
            if (showtabs_) {
                line_ += "<T>";
                col_ += 3;
            } else {
                // Fills up to the next multiple of 8 and adds at least one space: from column 3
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
        // Nothing goes out before the line is known to be shown. Flushing leaves col_ alone, so
        // later tabs still line up.
        if (shown() && line_.size() > LINE_FLUSH) {
            out_write_n(line_.data(), static_cast<long>(line_.size()), 0);
            line_.clear();
        }
    }

    // A last line without a line end.
    void finish()
    {
        // A file that ends with a line end has raw_ at 0 here, so no extra empty line appears.
        if (raw_ > 0 && !done_) end_line();
    }

private:
    enum { UNDECIDED, SHOW, SKIP };
    // With show_all_ set the state stays UNDECIDED, which is why both are tested.
    bool shown() const { return show_all_ || state_ == SHOW; }

    void end_line()
    {
        if (shown()) {
            line_ += '\n';
            out_write_n(line_.data(), static_cast<long>(line_.size()), 0);
            // Only listed lines count towards the limit; lines without the marker do not use it
            // up.
            if (max_lines_ > 0 && ++lines_shown_ >= max_lines_) done_ = true;
        }
        // last_end_ is not reset with the rest, because the second half of a line end arrives
        // after this point.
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
    // The display column, not the byte count: a two-byte UTF-8 character advances it by one.
    int col_ = 0;
    // Bytes taken from the current line, so an unfinished last line can be told from no line at
    // all.
    int raw_ = 0;
};

// Renders a markup file into the current stream in blocks, polling between
// them; help files get the old-help directive first.
int32_t type_markup(const char* path, bool help)
{
    int fd = open_for_reading(path);
    if (fd < 0) return -fd;
    fd_closer f(fd);
    out_level_scope lvl(OUT_RESULT);
    // When output is off the file is still read and polled, but nothing is rendered.
    const bool shown = out_level >= out_threshold && out_current;
    if (help) out_ovtx("{s6hlp}\n");
    // Lives outside the loop so that its state carries over from one block to the next.
    uint8_t pending_cr = 0;
    char buf[READ_BLOCK];
    ssize_t n;
    while ((n = read_some(fd, buf, sizeof buf)) > 0) {
        if (shown) out_stream_text(&pending_cr, out_current, buf, n);
        util_poll_events();
        if (break_flag) return break_flag;
    }
    return 0;
}

// The version texts embedded in a plug-in library: each marker followed,
// within 80 characters of its "*!", by a CR, LF or NUL.
int32_t plugin_versions(const char* path)
{
    int fd = open_for_reading(path);
    if (fd < 0) return -fd;
    fd_closer f(fd);
    out_level_scope lvl(OUT_RESULT);
    static const std::string marker = "pluginversionnumber*!";
    // The marker's last two bytes belong to the printed text, so the text starts 19 bytes into the
    // 21-byte marker.
    const size_t to_text = marker.size() - 2;
    constexpr size_t reach = 80;
    // Holds the bytes not yet judged. At most 98 are carried to the next turn: 19 before the text
    // and fewer than the 80 needed to decide.
    std::string win;
    bool eof = false;
    char buf[4096];
    while (!eof) {
        ssize_t n = read_some(fd, buf, sizeof buf);
        // The turn that meets the end still searches the window, since a marker put off earlier
        // must now be decided with what is there.
        if (n <= 0) eof = true;
        else win.append(buf, static_cast<size_t>(n));
        size_t from = 0, cut = std::string::npos;
        for (size_t pos; (pos = win.find(marker, from)) != std::string::npos; from = pos + 1) {
            const size_t start = pos + to_text;
            if (!eof && win.size() < start + reach) {
                cut = pos;  // decide once more of the file is in
                break;
            }
            const size_t lim = std::min(win.size(), start + reach);
            size_t end = start;
            while (end < lim && win[end] != '\r' && win[end] != '\n' && win[end] != '\0') ++end;
            // Text is printed only if its terminator lies within reach, so at most 79 bytes come
            // out; a longer or unterminated text is passed over.
            if (end < lim) {
                out_write_n(win.data() + start, static_cast<long>(end - start), 0);
                out_newline();
            }
        }
        if (cut == std::string::npos) {
            // A marker may begin in the last bytes and end in the next block.
            const size_t keep = marker.size() - 1;
            // With 4096 bytes and no undecided marker the cut is at 4076. The 20 bytes kept are
            // one short of a marker, so none is reported twice.
            cut = std::max(from, win.size() > keep ? win.size() - keep : 0);
            cut = std::min(cut, win.size());
        }
        win.erase(0, cut);
        util_poll_events();
        if (break_flag) return break_flag;
    }
    return 0;
}

// Reads the rest of the line as the using part of the standard syntax
// (quotes allowed, options after a comma) into name.
int32_t parse_file_name(char* name)
{
    syn_block& b = cmd_dispatch_block;
    // Only a file name and options are accepted. The options stay in the shared block for
    // option_given to look up after this returns.
    b.sp_vl = b.sp_if = b.sp_in = b.sp_wt = b.sp_exp = SYN_REFUSED;
    b.sp_using = SYN_REQUIRED;
    b.sp_opts = SYN_OPTIONAL;
    // The user types the bare file name; the pushed word makes it the using part that the parser
    // requires.
    tok_push_text(&cmd_cursor, "using");
    if (int32_t rc = syn_parse(&cmd_cursor, &b)) return rc;
    // name needs room for PATH_MAX_ORVEL bytes and is left unset when parsing fails.
    str_lcopy(name, b.using_fn, PATH_MAX_ORVEL);
    return 0;
}

bool option_given(const char* name, int min)
{
    tok_cursor cur;
    return syn_opt_find(&cmd_dispatch_block, &cur, name, min, 0) > 0;
}

void text_line(const char* text)
{
    out_level_scope lvl(OUT_TEXT);
    out_text(text);
    out_newline();
}

// Returns 111 so that callers can pass the result straight on. bold only changes how the word is
// displayed.
int32_t not_found_as_command(const char* word, bool bold)
{
    out_level_scope lvl(OUT_ERROR);
    out_ovtx_reset();
    out_text("command ");
    if (bold) out_ovtx("{bf}");
    out_text(word);
    if (bold) out_ovtx("{sf}");
    out_text(" not found as either built-in or ado-file");
    out_newline();
    return 111;
}

// which for a command word: the built-in it names, then its ado-files.
int32_t which_command(const char* word, bool all)
{
    const char* full = cmd_canonical_name(word);
    if (full) {
        if (all) text_line("");
        out_level_scope lvl(OUT_TEXT);
        out_text("built-in command:  ");
        out_text(full);
        out_newline();
        // A built-in hides ado-files of the same name unless all of them are asked for.
        if (!all) return 0;
    }
    bool found = false;
    if (syn_check_name(word, 0) == 0) {
        char path[PATH_MAX_ORVEL];
        // n numbers the matches from 1, and the search ends at the first number without one.
        for (int n = 1; path_find_ado(word, "ado", n, path); ++n) {
            found = true;
            if (all) text_line("");
            text_line(path);
            // Lists just the lines starting with *!, without a limit.
            if (int32_t rc = type_list_plain(path, 0, 0, 0, -1)) return rc;
            if (!all) break;
        }
    }
    if (!full && !found) return not_found_as_command(word, true);
    return 0;
}

// Ado-file estimation commands that unabcmd expands like built-ins.
struct abbrev_entry {
    const char* name;
    // The shortest abbreviation accepted: with 3, reg stands for regress.
    int min;
};
constexpr abbrev_entry ado_estimators[] = {
    {"cnreg", 3}, {"logit", 4}, {"mlogit", 4}, {"ologit", 4}, {"oprobit", 5}, {"probit", 4}, {"regress", 3}, {"tobit", 3},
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

const char* cmd_canonical_name(const char* word)
{
    if (!word) return nullptr;
    const char c = word[0];
    // Words starting with another character, and the empty word, are turned away without a lookup.
    if (c != '_' && !(c >= 'a' && c <= 'x')) return nullptr;
    return cmd_builtin_name(word);
}

const char* cmd_byable_builtin(const char* word)
{
    if (!word || !*word) return nullptr;
    for (const auto& e : byable_builtins) {
        // The first matching entry wins, so where abbreviations overlap the table order decides.
        if (!tok_abbrev_match(word, e.name, e.min)) continue;
        // From version 800 on graph does not count as byable.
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
    ssize_t n;
    // done is tested before reading, so no further block is fetched once the limit is reached.
    while (!lister.done() && (n = read_some(fd, buf, sizeof buf)) > 0) {
        for (ssize_t i = 0; i < n && !lister.done(); ++i) {
            lister.put(buf[i]);
            util_poll_tick();
            // Returning here bypasses finish, so a partly read line is not completed after Break.
            if (break_flag) return break_flag;
        }
    }
    lister.finish();
    return break_flag;
}

// ---- The commands -----------------------------------------------------------------------

int32_t cmd_which()
{
    char name[PATH_MAX_ORVEL];
    if (int32_t rc = parse_file_name(name)) return rc;
    const bool all = option_given("all", 1);
    if (int32_t rc = syn_opts_leftover(&cmd_dispatch_block)) return rc;

    char ext[16];
    prog_path_ext(ext, name, 12);
    // A name without extension and one ending in .ado are both treated as a command word, so
    // built-ins are considered too.
    if (!ext[0] || strcmp(ext, ".ado") == 0) {
        prog_path_noext(name);
        return which_command(name, all);
    }
    if (!prog_ext_on_adopath(name)) {
        out_level_scope lvl(OUT_ERROR);
        out_text("file ");
        out_text(name);
        out_text(" not allowable filetype");
        out_newline();
        return 610;
    }
    char base[PATH_MAX_ORVEL];
    // The search needs the name without its extension, while the messages below still show it as
    // typed.
    str_lcopy(base, name, sizeof base);
    prog_path_noext(base);
    const bool text_file = prog_ext_is_text(name) != 0;
    const int marker_form = is_help_ext(ext, true) ? 1 : 0;
    char path[PATH_MAX_ORVEL];
    bool found = false;
    // ext + 1 passes the extension without its dot.
    for (int n = 1; path_find_ado(base, ext + 1, n, path); ++n) {
        found = true;
        if (all) text_line("");
        text_line(path);
        int32_t rc = 0;
        // For other file types, only the path is printed.
        if (text_file) rc = type_list_plain(path, 0, 0, marker_form, -1);
        else if (strcmp(ext, ".plugin") == 0) rc = plugin_versions(path);
        if (rc) return rc;
        if (!all) break;
    }
    if (!found) {
        out_level_scope lvl(OUT_ERROR);
        out_text("file ");
        out_text(name);
        out_text(" not found along ado-path");
        out_newline();
        return 111;
    }
    return 0;
}

int32_t cmd_type()
{
    char name[PATH_MAX_ORVEL];
    if (int32_t rc = parse_file_name(name)) return rc;
    const bool showtabs = option_given("showtabs", 1);
    const bool asis = option_given("asis", 1);
    const bool ovtx = option_given("ovtx", 4);
    // With ovtx and no asis, starbang is not looked up, so it is left for the leftover check
    // below.
    const bool starbang = (asis || !ovtx) && option_given("starbang", 4);
    const int32_t lines = syn_opt_int(&cmd_dispatch_block, "lines", 5, -1);
    if (int32_t rc = syn_opts_leftover(&cmd_dispatch_block)) return rc;

    char path[PATH_MAX_ORVEL];
    // If no absolute path can be formed, the name is used as typed.
    if (!prog_path_absolute(name, nullptr, path, sizeof path, 1)) str_lcopy(path, name, sizeof path);
    char ext[16];
    prog_path_ext(ext, path, 8);
    const bool help = is_help_ext(ext, false);
    // The order of these tests sets the priority: asis beats any markup, and ovtx given for a help
    // file renders it without the old-help directive.
    if (asis) return type_list_plain(path, !starbang, showtabs, help ? 1 : 0, lines);
    if (ovtx || strcmp(ext, ".ovtx") == 0 || strcmp(ext, ".OVTX") == 0) return type_markup(path, false);
    if (help) return type_markup(path, true);
    return type_list_plain(path, !starbang, showtabs, 0, lines);
}

int32_t cmd_unabcmd()
{
    // Cleared before any check, so a failed call leaves no earlier result behind.
    res_r_clear();
    const std::string word = tok_next(&cmd_cursor, tok_delims_std);
    if (word.empty()) return err_rc(198);
    // A lone dot is let through here and later stands for itself.
    if (word != "." && syn_check_name(word.c_str(), 0) != 0) {
        out_level_scope lvl(OUT_ERROR);
        out_text(word.c_str());
        out_text(" is an invalid command name");
        out_newline();
        return 198;
    }
    const std::string second = tok_next(&cmd_cursor, tok_delims_std);
    if (!second.empty()) {
        out_level_scope lvl(OUT_ERROR);
        out_text(("\"" + word + " " + second + "\"").c_str());
        out_text(" is an invalid command name");
        out_newline();
        return 198;
    }

    // The sources are tried in order, and the first hit wins: the dot, built-ins, the estimator
    // table, then an ado-file.
    const char* full = nullptr;
    if (word == ".") full = ".";
    if (!full) full = cmd_canonical_name(word.c_str());
    for (const auto& e : ado_estimators) {
        if (full) break;
        if (tok_abbrev_match(word.c_str(), e.name, e.min)) full = e.name;
    }
    char path[PATH_MAX_ORVEL];
    // An ado-file gives the word back unexpanded. full then points into word, which has to live
    // until the macro is posted.
    if (!full && path_find_ado(word.c_str(), "ado", 1, path)) full = word.c_str();
    if (!full) return not_found_as_command(word.c_str(), false);
    return res_r_post_macro("cmd", full, RES_ORDINARY);
}
