// The walk of built-ins with views and with their copies. Each row is
// walked at the counts it allows: the arity probe's search (tl_arity_probe.h)
// finds plain arguments its checks accept, then every real or string
// argument is passed once as a view whose cells hold those values and once
// as their copy, each run in a process of its own from the same state (the
// world the caller makes afresh in every process: the dataset, books,
// documents, open files). The view rule of the built-in (tlb_view_args.h)
// says what the view run must give:
//   'v'  all the copy run gives: the error code, what was printed, the
//        result, every argument afterwards (a view read through the
//        dataset), the dataset, the cells of the open workbooks and the
//        files written, read back
//   'a'  3103 "view found where array required" (or the message of a
//        handler that shows its own), with every argument, the dataset, the
//        books and the files as they were before the call
//   'c'  either
// Views at every argument at once must give what the copies give too,
// unless two views onto the same cells both changed in the copy run (no
// single dataset can hold both). A row is reached when its copy run
// succeeds with a view at some argument; a row that no such call reaches
// must say why in its rule's note, and one that is reached must not.
#pragma once
#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/missing.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "fileio/xl/xl_book.h"
#include "fileio/xl/xl_cell.h"
#include "support/output_capture.h"
#include "trelm/builtins/tlb_view_args.h"
#include "trelm/tl_arity_probe.h"
#include "trelm/tl_view_fixture.h"
#include "trelm/vm/tlv_view.h"

namespace viewcopy {

namespace ap = arity_probe;

// Built-ins whose answer is the representation itself (a view is never a
// temporary).
inline const std::set<std::string> representation = {"isview", "trelm_representation", "isfleeting"};

// The workbooks the spreadsheet built-ins find: books 0 to 2, each with
// sheets 0 to 2 (a real scalar argument is 1).
constexpr int32_t BOOKS = 3, SHEETS = 3;

// The dataset every world starts from: c {1, 2}, m1 {2, 1}, m2 {1, 2} and
// s {"a", "b"}, and the books; false when it cannot be made.
inline bool make_data_and_books(ds_ptr& ds)
{
    ds.reset();
    if (!start_fresh_current_dataset(ds)) return false;
    const char* names[] = {"c", "m1", "m2"};
    for (const char* n : names) ds_add_var(ds.get(), ST_DOUBLE, n, "%9.0g");
    ds_add_var(ds.get(), 3, "s", "%9s");
    ds_add_obs(ds.get(), 2, 1);
    const double cells[2][3] = {{1, 2, 1}, {2, 1, 2}};
    for (uint32_t o = 1; o <= 2; ++o) {
        for (uint32_t v = 1; v <= 3; ++v) ds_set_num(ds.get(), v, o, cells[o - 1][v - 1]);
        ds_put_str(ds.get(), 4, o, o == 1 ? "a" : "b");
    }
    for (int32_t b = 0; b < BOOKS; ++b) {
        xls_book_release(b);
        if (xls_book_create(1) != b) return false;
        for (int32_t s = 0; s < SHEETS; ++s) xls_sheet_add(b, ("S" + std::to_string(s)).c_str());
    }
    return true;
}

// A range view of rows observations from the first over vars.
inline tl_matrix* view_over(int16_t type, std::initializer_list<int32_t> vars, int32_t rows)
{
    return range_view(type, std::vector<int32_t>(vars), 1, rows);
}

// The view whose cells hold what kind k of the probe holds (null for the
// kinds no view can hold), over the dataset above.
inline tl_matrix* view_of(int32_t k)
{
    switch (k) {
    case 0: return view_over(TL_REAL, {1}, 1);
    case 1: return view_over(TL_STRING, {4}, 1);
    case 2: return view_over(TL_REAL, {2, 3}, 2);
    case 3: return view_over(TL_REAL, {1}, 2);
    case 4: return view_over(TL_REAL, {3, 2}, 1);
    case 5: return view_over(TL_STRING, {4}, 2);
    default: return nullptr;
    }
}

inline bool viewable(int32_t k) { return k >= 0 && k <= 5; }

// Whether the views of kinds j and k share a cell.
inline bool share_cells(int32_t j, int32_t k)
{
    // The cells (variable, observation) of each kind's view.
    static const std::vector<std::pair<int, int>> cells[6] = {
        {{1, 1}}, {{4, 1}}, {{2, 1}, {3, 1}, {2, 2}, {3, 2}}, {{1, 1}, {1, 2}}, {{3, 1}, {2, 1}}, {{4, 1}, {4, 2}}};
    for (auto a : cells[j])
        for (auto b : cells[k])
            if (a == b) return true;
    return false;
}

inline std::string num(double x)
{
    if (mv_is_missing(x)) return ".";
    char buf[40];
    snprintf(buf, sizeof buf, "%.17g", x);
    return buf;
}

// A value as the program sees it: type, shape and elements, a view's read
// through the dataset.
inline std::string describe(const tl_matrix* v)
{
    if (!v) return "null";
    if (tl_is_function(v)) return "function";
    std::ostringstream o;
    o << "type " << v->cu2 << " " << v->u1 << "x" << v->u2 << ":";
    const int64_t n = int64_t(v->u1) * v->u2;
    if (v->cu3 != 0 && tl_view_refresh(v)) return o.str() + " (refresh failed)";
    for (int64_t k = 0; k < n && k < 64; ++k) {
        o << " ";
        switch (v->cu2) {
        case TL_REAL: o << num(tl_real_at(v, k)); break;
        case TL_COMPLEX: {
            const auto* d = static_cast<const double*>(v->data);
            o << num(d[k]) << "," << num(d[n + k]);
            break;
        }
        case TL_STRING: {
            if (v->cu3 != 0) {
                char buf[TL_VIEW_STRBUF];
                o << '"' << tl_view_get_str_lin(v, k, buf) << '"';
            } else {
                const void* e = static_cast<void* const*>(v->data)[k];
                o << '"' << std::string(tl_str_bytes(e), static_cast<size_t>(tl_str_len(e))) << '"';
            }
            break;
        }
        case TL_POINTER: o << (static_cast<void* const*>(v->data)[k] ? "p" : "0"); break;
        default: o << "?"; break;
        }
    }
    return o.str();
}

// Every cell the open books hold, read back.
inline std::string books()
{
    std::ostringstream o;
    for (int32_t h = 0; h < BOOKS; ++h) {
        if (!xls_book_valid(h)) continue;
        for (int32_t s = 0; s < xls_sheet_count(h); ++s) {
            const int32_t r0 = xls_sheet_first_row(h, s), r1 = xls_sheet_last_row(h, s);
            const int32_t c0 = xls_sheet_first_col(h, s), c1 = xls_sheet_last_col(h, s);
            for (int32_t r = r0; r >= 0 && r <= r1 && r < r0 + 50; ++r)
                for (int32_t c = c0; c >= 0 && c <= c1 && c < c0 + 50; ++c) {
                    const int32_t t = xls_cell_type(h, s, r, c);
                    if (t <= 0) continue;
                    double x = 0;
                    std::string text;
                    xls_read_num(h, s, r, c, &x);
                    xls_read_str(h, s, r, c, &text);
                    o << "book " << h << " sheet " << s << " (" << r << "," << c << ") " << t << " " << num(x)
                      << " \"" << text << "\"\n";
                }
        }
    }
    return o.str();
}

// The current dataset's variables and cells.
inline std::string dataset()
{
    std::ostringstream o;
    o << ds_K << " x " << ds_N << ":";
    const uint32_t K = std::min<uint32_t>(ds_K, 40), N = std::min<uint32_t>(ds_N, 40);
    for (uint32_t v = 1; v <= K; ++v) {
        tl_matrix* col = range_view(ds_is_string(ds_var_type(ds_current, v)) ? TL_STRING : TL_REAL, {int32_t(v)}, 1, int32_t(N));
        o << " " << describe(col);
        tl_free_matrix(col);
    }
    return o.str();
}

// The files of dir with their bytes, read back, then removed.
inline std::string files(const std::string& dir)
{
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (strcmp(e->d_name, ".") && strcmp(e->d_name, "..")) names.push_back(e->d_name);
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    std::string out;
    for (const std::string& n : names) {
        struct stat st {};
        if (stat((dir + "/" + n).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
            out += "entry " + n + "\n";
            continue;
        }
        std::ifstream f(dir + "/" + n, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        // A zip package (a workbook) holds the time it was written in each
        // entry's local and central header: not what a run is compared by.
        if (bytes.compare(0, 4, "PK\x03\x04") == 0)
            for (size_t at = 0; (at = bytes.find("PK", at)) != std::string::npos; at += 2) {
                const size_t time_at = bytes.compare(at, 4, "PK\x03\x04") == 0   ? at + 10
                                       : bytes.compare(at, 4, "PK\x01\x02") == 0 ? at + 12
                                                                                : 0;
                if (time_at && time_at + 4 <= bytes.size()) bytes.replace(time_at, 4, 4, '\0');
            }
        out += "file " + n + " (" + std::to_string(bytes.size()) + " bytes): " + bytes.substr(0, 4096) + "\n";
    }
    // Removed without a shell: a run leaves a file or a folder at most.
    nftw(dir.c_str(), [](const char* path, const struct stat*, int, struct FTW* f) {
        return f->level > 0 ? remove(path) : 0;
    }, 8, FTW_DEPTH | FTW_PHYS);
    return out;
}

// Makes the world a call finds, in a child working in its folder: false
// when it cannot.
using world_fn = std::function<bool()>;

// Runs body in a child working in dir on a world made afresh, which writes
// what it finds to the descriptor it is given: all it wrote, then how it
// ended when it did not end well.
inline std::string in_child(const std::string& dir, const world_fn& world, const std::function<void(int fd)>& body,
                            int seconds = 20)
{
    int fds[2];
    if (pipe(fds) != 0) return "(no pipe)";
    const pid_t pid = fork();
    if (pid < 0) return "(no child)";
    if (pid == 0) {
        close(fds[0]);
        const int null_fd = open("/dev/null", O_RDWR);
        if (null_fd < 0 || chdir(dir.c_str()) != 0) _exit(3);
        dup2(null_fd, 0), dup2(null_fd, 1), dup2(null_fd, 2);
        alarm(static_cast<unsigned>(seconds));
        if (!world()) _exit(4);
        body(fds[1]);
        _exit(0);
    }
    close(fds[1]);
    std::string out;
    char buf[4096];
    for (ssize_t r; (r = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, size_t(r));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFSIGNALED(status)) out += WTERMSIG(status) == SIGALRM ? "(does not return)" : "(crashes)";
    else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out += "(fails, status " + std::to_string(status) + ")";
    return out;
}

inline void write_all(int fd, const std::string& s)
{
    for (size_t at = 0; at < s.size();) {
        const ssize_t w = write(fd, s.data() + at, s.size() - at);
        if (w <= 0) _exit(3);
        at += size_t(w);
    }
}

// A built-in at one of the counts its row allows.
struct call {
    const char* name;
    int32_t number, n;
};

// The argument values in the notation below for some built-ins, by name:
// each a list of the values of one call.
using recipes = std::map<std::string, std::vector<std::vector<std::string>>>;

// The calls of the rows in part `part` of `parts` (a built-in's calls in the
// part of its row's place), each row once (a second name shares its
// number's calls): at each count its row allows, for a row of any count its
// least three and those values are given for.
inline std::vector<call> calls_of(const std::vector<tlb_row>& rows, int32_t part, int32_t parts, const recipes& given = {})
{
    std::vector<call> calls;
    std::set<int32_t> seen;
    int32_t place = 0;
    for (const tlb_row& r : rows) {
        if (!seen.insert(r.number).second || representation.count(r.name)) continue;
        if (place++ % parts != part) continue;
        const int32_t hi = r.max_args == TL_ANY_ARGS ? r.min_args + 2 : r.max_args;
        std::set<int32_t> counts;
        for (int32_t n = std::max(r.min_args, 1); n <= hi; ++n) counts.insert(n);
        if (auto at = given.find(r.name); at != given.end() && r.max_args == TL_ANY_ARGS)
            for (const std::vector<std::string>& v : at->second) counts.insert(int32_t(v.size()));
        for (int32_t n : counts) calls.push_back({r.name, r.number, n});
    }
    return calls;
}

// For each call from the first on, in one child (which starts again after
// the call it died in), the kinds of arguments with which the handler runs
// without refusing (an argument it never reads: 0), or none when every kind
// is refused; the world is made afresh before each.
inline std::vector<std::vector<int32_t>> accepted(const std::vector<call>& calls, const std::string& dir,
                                                  const world_fn& world)
{
    std::vector<std::vector<int32_t>> found(calls.size());
    size_t next = 0;
    while (next < calls.size()) {
        const std::string text = in_child(dir, world, [&](int fd) {
            ap::traps& t = ap::detail::g_traps;
            t.page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
            t.count = TL_ANY_ARGS + tl_arity::AR_ABOVE + tl_arity::AR_BELOW;
            void* m = mmap(nullptr, t.page * size_t(t.count), PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (m == MAP_FAILED) _exit(3);
            t.base = static_cast<char*>(m);
            struct sigaction sa {};
            sa.sa_sigaction = ap::detail::on_fault;
            sa.sa_flags = SA_SIGINFO | SA_NODEFER;
            sigemptyset(&sa.sa_mask);
            sigaction(SIGSEGV, &sa, nullptr);
            sigaction(SIGBUS, &sa, nullptr);
            for (size_t c = next; c < calls.size(); ++c) {
                // Each call in a folder and world as the first found them:
                // no file an earlier call made decides whether it succeeds.
                if (c > next && (files("."), !world())) _exit(4);
                const int32_t n = calls[c].n;
                const tl_builtin_fn fn = tl_builtin_table[calls[c].number];
                std::string kinds = "none";
                alarm(20);
                ap::search(n, tl_arity::AR_ABOVE, tl_arity::AR_KINDS, 300, [&](const int32_t* kind, bool* refused) {
                    tl_errcode = 0;
                    tl_regs.bi_name = nullptr;
                    tl_arity::ar_push_args(t, n, tl_arity::AR_ABOVE, tl_arity::AR_BELOW, kind);
                    for (int32_t j = 0; j < tl_arity::AR_ABOVE; ++j) tl_stk.top[1 + j] = t.trap(n + j);
                    const int32_t page = ap::run_guarded([&] { fn(n); });
                    *refused = tl_errcode != 0;
                    if (page < 0 && !*refused) {
                        kinds.clear();
                        for (int32_t j = 0; j < n; ++j) kinds += std::to_string(kind[j] < 0 ? 0 : kind[j]) + " ";
                    }
                    return page;
                });
                while (tl_stk.top > tl_stk.base) --tl_stk.top;
                write_all(fd, std::to_string(c) + " " + kinds + "\n");
            }
        }, 3600);
        std::istringstream in(text);
        size_t done = next;  // the calls reported
        for (std::string line; std::getline(in, line);) {
            std::istringstream f(line);
            size_t c;
            if (!(f >> c) || c != done) break;
            std::vector<int32_t> kinds;
            for (int32_t k; f >> k;) kinds.push_back(k);
            if (kinds.size() == size_t(calls[c].n)) found[c] = kinds;
            ++done;
        }
        // The call a child died in has no kinds; the next child goes on
        // after it.
        next = done < calls.size() ? done + 1 : done;
    }
    return found;
}

// Values written in a small notation, for the arguments of the built-ins
// whose checks the probe's plain values cannot pass:
//   1  -2.5  .         a real scalar (. missing)
//   "text"             a string scalar
//   (1, 2 \ 3, 4)      a matrix, rows split by \ (numbers or texts)
//   J(r, c, x)         r x c of x (a number or a text); J(0, 0, .) is empty
//   I(n)               the identity
//   Z(value)           the complex matrix of a real one
//   P(value, ...)      a row of pointers to the values (NULL: a null one),
//   PC(value, ...)     a column of them
class notation {
public:
    explicit notation(const std::string& text) : s_(text) {}
    // The value, or null when the text is not one.
    tl_matrix* value()
    {
        tl_matrix* v = parse();
        blank();
        if (v && at_ != s_.size()) {
            tl_free_matrix(v);
            return nullptr;
        }
        return v;
    }

private:
    void blank()
    {
        while (at_ < s_.size() && s_[at_] == ' ') ++at_;
    }
    bool eat(char c)
    {
        blank();
        if (at_ < s_.size() && s_[at_] == c) return ++at_, true;
        return false;
    }
    bool word(const char* w)
    {
        blank();
        const size_t n = strlen(w);
        if (s_.compare(at_, n, w) != 0) return false;
        at_ += n;
        return true;
    }
    // A number or a text element.
    bool element(double* x, std::string* text, bool* is_text)
    {
        blank();
        if (at_ < s_.size() && s_[at_] == '"') {
            const size_t e = s_.find('"', at_ + 1);
            if (e == std::string::npos) return false;
            *text = s_.substr(at_ + 1, e - at_ - 1);
            *is_text = true;
            at_ = e + 1;
            return true;
        }
        *is_text = false;
        if (at_ < s_.size() && s_[at_] == '.' && !(at_ + 1 < s_.size() && isdigit(static_cast<unsigned char>(s_[at_ + 1])))) {
            ++at_;
            *x = MV_SYS;
            return true;
        }
        char* end = nullptr;
        *x = strtod(s_.c_str() + at_, &end);
        if (end == s_.c_str() + at_) return false;
        at_ = size_t(end - s_.c_str());
        return true;
    }
    static tl_matrix* filled(int32_t r, int32_t c, const std::vector<double>& xs, const std::vector<std::string>& texts)
    {
        tl_matrix* v = tl_new_matrix(texts.empty() ? TL_REAL : TL_STRING, r, c);
        for (int64_t k = 0; k < int64_t(r) * c; ++k) {
            if (texts.empty())
                static_cast<double*>(v->data)[k] = xs[size_t(k)];
            else if (!texts[size_t(k)].empty())
                tl_str_set(static_cast<void**>(v->data), k, texts[size_t(k)].data(), int64_t(texts[size_t(k)].size()));
        }
        return v;
    }
    tl_matrix* parse()
    {
        double x = 0;
        std::string text;
        bool is_text = false;
        if (word("NULL")) return tl_new_matrix(TL_POINTER, 1, 1);
        if (word("J(")) {
            double r = 0, c = 0;
            if (!element(&r, &text, &is_text) || !eat(',') || !element(&c, &text, &is_text) || !eat(',') ||
                !element(&x, &text, &is_text) || !eat(')'))
                return nullptr;
            const auto n = size_t(r * c);
            return is_text ? filled(int32_t(r), int32_t(c), {}, std::vector<std::string>(n, text))
                           : filled(int32_t(r), int32_t(c), std::vector<double>(n, x), {});
        }
        if (word("I(")) {
            if (!element(&x, &text, &is_text) || !eat(')')) return nullptr;
            const auto n = int32_t(x);
            std::vector<double> xs(size_t(n) * size_t(n));
            for (int32_t i = 0; i < n; ++i) xs[size_t(i) * size_t(n) + size_t(i)] = 1;
            return filled(n, n, xs, {});
        }
        if (word("Z(")) {
            tl_matrix* re = parse();
            if (!re || !eat(')') || re->cu2 != TL_REAL) return nullptr;
            tl_matrix* z = tl_new_matrix(TL_COMPLEX, re->u1, re->u2);
            const int64_t n = int64_t(re->u1) * re->u2;
            for (int64_t k = 0; k < n; ++k) {
                static_cast<double*>(z->data)[k] = static_cast<double*>(re->data)[k];
                static_cast<double*>(z->data)[n + k] = 0;
            }
            tl_free_matrix(re);
            return z;
        }
        const bool column = word("PC(");
        if (column || word("P(")) {
            std::vector<tl_matrix*> targets;
            do {
                if (word("NULL")) {
                    targets.push_back(nullptr);
                    continue;
                }
                tl_matrix* e = parse();
                if (!e) return nullptr;
                targets.push_back(e);
            } while (eat(','));
            if (!eat(')')) return nullptr;
            const auto n = int32_t(targets.size());
            tl_matrix* p = tl_new_matrix(TL_POINTER, column ? n : 1, column ? 1 : n);
            for (size_t k = 0; k < targets.size(); ++k)
                if (targets[k]) tl_ptr_slot_set(static_cast<void**>(p->data), int64_t(k), targets[k]);
            return p;
        }
        if (eat('(')) {
            std::vector<double> xs;
            std::vector<std::string> texts;
            int32_t rows = 1, cols = 0, in_row = 0;
            for (;;) {
                if (!element(&x, &text, &is_text)) return nullptr;
                if (is_text) texts.push_back(text);
                else xs.push_back(x);
                ++in_row;
                if (eat(',')) continue;
                if (eat('\\')) {
                    if (cols && in_row != cols) return nullptr;
                    cols = in_row, in_row = 0, ++rows;
                    continue;
                }
                if (!eat(')')) return nullptr;
                break;
            }
            if (cols && in_row != cols) return nullptr;
            if (!xs.empty() && !texts.empty()) return nullptr;
            return filled(rows, in_row, xs, texts);
        }
        if (!element(&x, &text, &is_text)) return nullptr;
        return is_text ? filled(1, 1, {}, {text}) : filled(1, 1, {x}, {});
    }

    std::string s_;
    size_t at_ = 0;
};

// Whether a value can stand as a view: real or string, with cells.
inline bool holds_cells(const tl_matrix* v) { return (v->cu2 == TL_REAL || v->cu2 == TL_STRING) && v->u1 > 0 && v->u2 > 0; }

// The arguments of one call: kinds of the probe's plain values, or values
// in the notation above.
struct arguments {
    std::vector<int32_t> kinds;
    std::vector<std::string> values;
    size_t size() const { return values.empty() ? kinds.size() : values.size(); }
};

// What one run shows: its code, what it printed and its result, and the
// arguments, the dataset and the books before the call and after it, and
// the files the run left.
struct outcome {
    std::string code, printed, result, files, ending;
    std::vector<std::string> before, after;  // the arguments, the dataset, the books

    // The same but for the dataset, which a view written through changes
    // where its copy leaves it (the argument afterwards shows it).
    bool same_as(const outcome& o) const
    {
        if (!(code == o.code && printed == o.printed && result == o.result && files == o.files && ending == o.ending &&
              after.size() == o.after.size()))
            return false;
        for (size_t j = 0; j < after.size(); ++j)
            if (j + 2 != after.size() && after[j] != o.after[j]) return false;
        return true;
    }
    // Refused as an array only refuses a view: 3103, or the message of a
    // handler that reports its own (the LAPACK frame's parameter line,
    // 10001 once shown), with nothing written (the files are those the
    // world leaves).
    bool refused_view(const std::string& world_files) const
    {
        return (code == "3103" || code == "10001") && ending.empty() && files == world_files && after == before;
    }
    std::string text() const
    {
        std::string t = "code " + code + "\nprinted: " + printed + "\nresult " + result + "\n";
        for (size_t j = 0; j < after.size(); ++j) t += "after " + after[j] + "\n";
        return t + files + ending;
    }
};

// Argument j in the notation: its value, or (view set) a view whose cells
// hold it, in variables of its own added to the dataset for it; the
// variables are added in either case, so that both runs see one dataset.
inline tl_matrix* value_or_view(const std::string& text, int32_t j, bool view)
{
    tl_matrix* v = notation(text).value();
    if (!v || !holds_cells(v)) return v;
    const bool str = v->cu2 == TL_STRING;
    if (ds_N < uint32_t(v->u1) && ds_add_obs(ds_current, int64_t(v->u1) - ds_N, 1) != 0) return nullptr;
    std::vector<int32_t> vars;
    for (int32_t c = 0; c < v->u2; ++c) {
        const std::string name = "w" + std::to_string(j + 1) + "_" + std::to_string(c + 1);
        if (ds_add_var(ds_current, str ? 20 : ST_DOUBLE, name.c_str(), str ? "%20s" : "%9.0g") != 0) return nullptr;
        vars.push_back(int32_t(ds_K));
        for (int32_t r = 0; r < v->u1; ++r) {
            const int64_t k = int64_t(r) * v->u2 + c;
            if (str) {
                const void* e = static_cast<void* const*>(v->data)[k];
                ds_put_str(ds_current, ds_K, uint32_t(r + 1), e ? std::string(tl_str_bytes(e), size_t(tl_str_len(e))).c_str() : "");
            } else {
                ds_set_num(ds_current, ds_K, uint32_t(r + 1), static_cast<double*>(v->data)[k]);
            }
        }
    }
    if (!view) return v;
    const int32_t rows = v->u1;
    tl_free_matrix(v);
    return range_view(str ? TL_STRING : TL_REAL, vars, 1, rows);
}

// Runs built-in h on the arguments given, those for which view is set views.
inline outcome run(int32_t h, const arguments& given, const std::vector<bool>& view, const std::string& dir,
                   const world_fn& world)
{
    const std::string shown = in_child(dir, world, [&](int fd) {
        std::vector<tl_matrix*> args;
        tl_stk.top = tl_stk.base;
        for (size_t j = 0; j < given.size(); ++j) {
            tl_matrix* v = given.values.empty() ? (view[j] ? view_of(given.kinds[j]) : tl_arity::ar_value_of(given.kinds[j]))
                                                : value_or_view(given.values[j], int32_t(j), view[j]);
            if (!v) _exit(5);
            v->lc = 2;  // the stack's, and a variable's that the program reads afterwards
            args.push_back(v);
            *++tl_stk.top = v;
        }
        auto state = [&] {
            std::string s;
            for (tl_matrix* a : args) s += "\x1f" + describe(a);
            return s + "\x1f" + dataset() + "\x1f" "books:\n" + books();
        };
        const std::string before = state();
        const uint32_t K = ds_K, N = ds_N;
        std::string text;
        {
            output_capture cap(200);
            tl_errcode = 0;
            tl_regs.bi_name = nullptr;
            // As compiled code calls it.
            tl_call_builtin(h, static_cast<int32_t>(given.size()));
            text = std::to_string(tl_errcode) + "\x1e" + cap.text() + "\x1e";
        }
        if (tl_errcode == 0 && tl_stk.top > tl_stk.base) text += describe(static_cast<tl_matrix*>(*tl_stk.top));
        // A built-in that reshapes the dataset moves a view's cells away
        // from its copy's: only the values it gave are compared then.
        const std::string after = ds_K == K && ds_N == N ? state() : "\x1f(reshaped)";
        write_all(fd, text + "\x1e" + before + "\x1e" + after + "\x1d");
    });
    // code, printed, result, the states before and after, then how the
    // child ended when it did not end well.
    outcome o;
    std::vector<std::string> parts;
    size_t at = 0;
    for (size_t e; (e = shown.find('\x1e', at)) != std::string::npos; at = e + 1) parts.push_back(shown.substr(at, e - at));
    const size_t end = shown.find('\x1d', at);
    if (parts.size() != 4 || end == std::string::npos) {
        o.ending = shown.empty() ? "(no report)" : shown;
        o.files = files(dir);
        return o;
    }
    o.code = parts[0], o.printed = parts[1], o.result = parts[2];
    auto split = [](const std::string& s) {
        std::vector<std::string> v;
        std::istringstream in(s);
        std::string piece;
        std::getline(in, piece, '\x1f');
        while (std::getline(in, piece, '\x1f')) v.push_back(piece);
        return v;
    };
    o.before = split(parts[3]);
    o.after = split(shown.substr(at, end - at));
    o.ending = shown.substr(end + 1);
    o.files = files(dir);
    return o;
}

// What the walk of some rows found.
struct report {
    std::vector<std::string> faults;
    std::set<int32_t> walked, reached;
    std::map<int32_t, std::string> names;
    int32_t compared = 0;
};

// One set of arguments of a call against its rule.
inline void compare(const call& cl, const arguments& given, const std::string& a, const std::string& b,
                    const world_fn& world, const std::string& world_files, report& rep)
{
    const size_t n = given.size();
    std::vector<bool> none(n), views(n);
    bool any = false;
    for (size_t j = 0; j < n; ++j) {
        if (given.values.empty()) {
            views[j] = viewable(given.kinds[j]);
        } else {
            tl_matrix* v = notation(given.values[j]).value();
            if (!v) {
                rep.faults.push_back(std::string(cl.name) + "(): no value in \"" + given.values[j] + "\"");
                return;
            }
            views[j] = holds_cells(v);
            tl_free_matrix(v);
        }
        any = any || views[j];
    }
    if (!any) return;
    const outcome copy = run(cl.number, given, none, b, world);
    ++rep.compared;
    const std::string where = std::string(cl.name) + "() with " + std::to_string(cl.n) + " argument(s), ";
    if (copy.code == "0" && copy.ending.empty()) rep.reached.insert(cl.number);
    else if (!given.values.empty())
        rep.faults.push_back(where + "the values given do not pass its checks:\n" + copy.text());
    bool all_views = true;
    for (size_t j = 0; j < n; ++j) {
        if (!views[j]) continue;
        const char rule = tlb_view_letter(cl.name, cl.n, int32_t(j + 1));
        all_views = all_views && rule == 'v';
        std::vector<bool> one(n);
        one[j] = true;
        const outcome o = run(cl.number, given, one, a, world);
        const std::string arg = where + "argument " + std::to_string(j + 1) + " a view";
        if (rule == 'v' && !o.same_as(copy))
            rep.faults.push_back(arg + " gives\n" + o.text() + "where its copy gives\n" + copy.text());
        else if (rule == 'a' && !o.refused_view(world_files))
            rep.faults.push_back(arg + " is not refused before anything is written: it gives\n" + o.text());
        else if (rule == 'c' && !o.same_as(copy) && !o.refused_view(world_files))
            rep.faults.push_back(arg + " is neither refused nor taken as its copy: it gives\n" + o.text() +
                                 "where its copy gives\n" + copy.text());
    }
    // Every argument a view at once, some of them onto the same cells:
    // what the copies left in the arguments they changed goes to those
    // cells, and another view onto them shows it; two changed arguments
    // onto the same cells cannot both be held.
    if (!all_views || std::count(views.begin(), views.end(), true) < 2) return;
    const outcome o = run(cl.number, given, views, a, world);
    if (o.same_as(copy)) return;
    auto changed = [&](size_t i) { return i < copy.after.size() && copy.after[i] != copy.before[i]; };
    auto share = [&](size_t i, size_t j) {
        return given.values.empty() && views[i] && views[j] && share_cells(given.kinds[i], given.kinds[j]);
    };
    bool held = o.code == copy.code && o.printed == copy.printed && o.result == copy.result && o.files == copy.files &&
                o.ending == copy.ending && o.after.size() == copy.after.size();
    bool two_changed = false;
    for (size_t i = 0; held && i < n; ++i) {
        bool shares_changed = false;
        for (size_t j = 0; j < n; ++j)
            if (j != i && share(i, j) && changed(j)) {
                shares_changed = true;
                two_changed = two_changed || changed(i);
            }
        if (changed(i) || !shares_changed) held = o.after[i] == copy.after[i];
    }
    if (!held && !two_changed)
        rep.faults.push_back(where + "every argument a view gives\n" + o.text() + "where the copies give\n" + copy.text());
}

// Walks the calls in the three folders under root (made here): probe, view
// and copy; a call whose built-in has values given for its count takes
// those, every other call the probe's.
inline report walk(const std::vector<call>& calls, const std::string& root, const world_fn& world,
                   const recipes& given = {})
{
    report rep;
    const std::string probe = root + "/probe", a = root + "/view", b = root + "/copy";
    for (const std::string& d : {probe, a, b})
        if (mkdir(d.c_str(), 0700) != 0) {
            rep.faults.push_back("no folder " + d);
            return rep;
        }
    auto values_of = [&](const call& cl) {
        std::vector<arguments> sets;
        if (auto at = given.find(cl.name); at != given.end())
            for (const std::vector<std::string>& v : at->second)
                if (v.size() == size_t(cl.n)) sets.push_back({{}, v});
        return sets;
    };
    std::vector<call> probed;
    for (const call& cl : calls)
        if (values_of(cl).empty()) probed.push_back(cl);
    const std::vector<std::vector<int32_t>> found = accepted(probed, probe, world);
    files(probe);
    in_child(a, world, [](int) {});
    const std::string world_files = files(a);
    size_t next_probed = 0;
    for (const call& cl : calls) {
        rep.walked.insert(cl.number);
        rep.names.emplace(cl.number, cl.name);
        std::vector<arguments> sets = values_of(cl);
        if (sets.empty()) sets.push_back({found[next_probed++], {}});
        for (const arguments& s : sets) compare(cl, s, a, b, world, world_files, rep);
    }
    for (const auto& [name, sets] : given) {
        bool used = false;
        for (const call& cl : calls) used = used || (name == cl.name && !values_of(cl).empty());
        bool here = false;
        for (const call& cl : calls) here = here || name == cl.name;
        if (here && !used) rep.faults.push_back(name + "(): values given for no count its row allows");
    }
    return rep;
}

// The faults of a report's rows against their notes: a row walked but not
// reached without a note, and a row reached whose note says it cannot be.
inline std::vector<std::string> reach_faults(const report& rep)
{
    std::map<std::string, const char*> notes;
    for (const tlb_view_rule& r : tlb_view_rules())
        if (r.note) notes[r.name] = r.note;
    std::vector<std::string> faults;
    for (int32_t number : rep.walked) {
        const std::string& name = rep.names.at(number);
        const bool noted = notes.count(name) != 0;
        if (!rep.reached.count(number) && !noted)
            faults.push_back(name + "() is never called with a view and its copy, and its rule says not why");
        if (rep.reached.count(number) && noted)
            faults.push_back(name + "() is reached, but its rule's note says it cannot be: " + notes[name]);
    }
    return faults;
}

}  // namespace viewcopy
