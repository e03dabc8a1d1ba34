// Every built-in of the table gives for a view onto the dataset what it gives
// for the view's copy. Each row is walked at the counts it allows: the
// arity probe's search (tl_arity_probe.h) finds plain arguments its checks
// accept, then every real or string argument is passed once as a view whose
// cells hold those values and once as their copy, each run in a process of
// its own from the same state. The two runs must agree on the error code,
// what was printed, the result, every argument afterwards (a view read
// through the dataset), the cells of the open workbooks and the files
// written, read back. The open workbooks give the spreadsheet built-ins a
// book and sheets to write to.
#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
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
#include "trelm/tl_arity_probe.h"
#include "trelm/tl_view_fixture.h"
#include "trelm/vm/tlv_view.h"

namespace {

namespace ap = arity_probe;

// Built-ins whose answer is the representation itself (a view is never a
// temporary).
const std::set<std::string> vc_representation = {"isview", "trelm_representation", "isfleeting"};

// The workbooks the spreadsheet built-ins find: books 0 to 2, each with
// sheets 0 to 2 (a real scalar argument is 1).
constexpr int32_t VC_BOOKS = 3, VC_SHEETS = 3;

// A range view of rows observations from the first over vars.
tl_matrix* vc_view(int16_t type, std::initializer_list<int32_t> vars, int32_t rows)
{
    return range_view(type, std::vector<int32_t>(vars), 1, rows);
}

// The view whose cells hold what kind k of the probe holds (null for the
// kinds no view can hold), over the dataset the fixture makes: c {1, 2},
// m1 {2, 1}, m2 {1, 2} and s {"a", "b"}.
tl_matrix* vc_view_of(int32_t k)
{
    switch (k) {
    case 0: return vc_view(TL_REAL, {1}, 1);
    case 1: return vc_view(TL_STRING, {4}, 1);
    case 2: return vc_view(TL_REAL, {2, 3}, 2);
    case 3: return vc_view(TL_REAL, {1}, 2);
    case 4: return vc_view(TL_REAL, {3, 2}, 1);
    case 5: return vc_view(TL_STRING, {4}, 2);
    default: return nullptr;
    }
}

std::string vc_num(double x)
{
    if (mv_is_missing(x)) return ".";
    char buf[40];
    snprintf(buf, sizeof buf, "%.17g", x);
    return buf;
}

// A value as the program sees it: type, shape and elements, a view's read
// through the dataset.
std::string vc_describe(const tl_matrix* v)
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
        case TL_REAL: o << vc_num(tl_real_at(v, k)); break;
        case TL_COMPLEX: {
            const auto* d = static_cast<const double*>(v->data);
            o << vc_num(d[k]) << "," << vc_num(d[n + k]);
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
std::string vc_books()
{
    std::ostringstream o;
    for (int32_t h = 0; h < VC_BOOKS; ++h) {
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
                    o << "book " << h << " sheet " << s << " (" << r << "," << c << ") " << t << " " << vc_num(x)
                      << " \"" << text << "\"\n";
                }
        }
    }
    return o.str();
}

// A workbook's entries carry the time they were written (the DOS time and
// date of each zip header): two runs a second apart write them apart, so
// they are blanked for the comparison.
void vc_blank_zip_times(std::string& bytes)
{
    const struct {
        const char* sig;
        size_t at;
    } headers[] = {{"PK\x03\x04", 10}, {"PK\x01\x02", 12}};
    for (const auto& h : headers)
        for (size_t i = bytes.find(h.sig, 0, 4); i != std::string::npos; i = bytes.find(h.sig, i + 4, 4))
            if (i + h.at + 4 <= bytes.size()) bytes.replace(i + h.at, 4, 4, '\0');
}

// The files of dir with their bytes, read back, then removed.
std::string vc_files(const std::string& dir)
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
        if (bytes.rfind("PK\x03\x04", 0) == 0) vc_blank_zip_times(bytes);
        out += "file " + n + " (" + std::to_string(bytes.size()) + " bytes): " + bytes.substr(0, 4096) + "\n";
    }
    // Removed without a shell: a run leaves a file or a folder at most.
    nftw(dir.c_str(), [](const char* path, const struct stat*, int, struct FTW* f) {
        return f->level > 0 ? remove(path) : 0;
    }, 8, FTW_DEPTH | FTW_PHYS);
    return out;
}

// Runs body in a child working in dir, which writes what it finds to the
// descriptor it is given: all it wrote, then how it ended when it did not
// end well.
std::string vc_in_child(const std::string& dir, const std::function<void(int fd)>& body, int seconds = 20)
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

void vc_write(int fd, const std::string& s)
{
    for (size_t at = 0; at < s.size();) {
        const ssize_t w = write(fd, s.data() + at, s.size() - at);
        if (w <= 0) _exit(3);
        at += size_t(w);
    }
}

// A built-in at one of the counts its row allows.
struct vc_call {
    const char* name;
    int32_t number, n;
};

// For each call from the first on, in one child (which starts again after
// the call it died in), the kinds of arguments with which the handler runs
// without refusing (an argument it never reads: 0), or none when every kind
// is refused; world makes the data and books afresh before each.
std::vector<std::vector<int32_t>> vc_accepted(const std::vector<vc_call>& calls, const std::string& dir,
                                              const std::function<void()>& world)
{
    std::vector<std::vector<int32_t>> found(calls.size());
    size_t next = 0;
    while (next < calls.size()) {
        const std::string text = vc_in_child(dir, [&](int fd) {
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
                world();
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
                vc_write(fd, std::to_string(c) + " " + kinds + "\n");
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

// Runs built-in h on arguments of the kinds given, those for which view is
// set views: all it shows.
std::string vc_run(int32_t h, const std::vector<int32_t>& kinds, const std::vector<bool>& view, const std::string& dir)
{
    const std::string shown = vc_in_child(dir, [&](int fd) {
        std::vector<tl_matrix*> args;
        tl_stk.top = tl_stk.base;
        for (size_t j = 0; j < kinds.size(); ++j) {
            tl_matrix* v = view[j] ? vc_view_of(kinds[j]) : tl_arity::ar_value_of(kinds[j]);
            v->lc = 2;  // the stack's, and a variable's that the program reads afterwards
            args.push_back(v);
            *++tl_stk.top = v;
        }
        const uint32_t K = ds_K, N = ds_N;
        std::string text;
        {
            output_capture cap(200);
            tl_errcode = 0;
            tl_regs.bi_name = nullptr;
            // As compiled code calls it.
            tl_call_builtin(h, static_cast<int32_t>(kinds.size()));
            text = "code " + std::to_string(tl_errcode) + "\nprinted: " + cap.text() + "\n";
        }
        if (tl_errcode == 0 && tl_stk.top > tl_stk.base)
            text += "result " + vc_describe(static_cast<tl_matrix*>(*tl_stk.top)) + "\n";
        // A built-in that reshapes the dataset moves a view's cells away
        // from its copy's: only the values it gave are compared then.
        if (ds_K == K && ds_N == N)
            for (size_t j = 0; j < args.size(); ++j)
                text += "argument " + std::to_string(j + 1) + " " + vc_describe(args[j]) + "\n";
        vc_write(fd, text + vc_books());
    });
    return shown + vc_files(dir);
}

// The walk in parts (a built-in's calls in the part of its row's place),
// which ctest's shards run side by side.
constexpr int32_t VC_PARTS = 4;

class TlViewCopy : public TlBuiltinsSession, public ::testing::WithParamInterface<int32_t> {
protected:
    void SetUp() override
    {
        TlBuiltinsSession::SetUp();
        world();
        ASSERT_EQ(ds_K, 4u);
        for (int32_t b = 0; b < VC_BOOKS; ++b) ASSERT_TRUE(xls_book_valid(b));
    }
    void TearDown() override
    {
        for (int32_t b = 0; b < VC_BOOKS; ++b) xls_book_release(b);
        TlBuiltinsSession::TearDown();
    }
    // The dataset of c, m1, m2 and s and the books, made afresh.
    void world()
    {
        ds.reset();
        if (!start_fresh_current_dataset(ds)) return;
        const char* names[] = {"c", "m1", "m2"};
        for (const char* n : names) ds_add_var(ds.get(), ST_DOUBLE, n, "%9.0g");
        ds_add_var(ds.get(), 3, "s", "%9s");
        ds_add_obs(ds.get(), 2, 1);
        const double cells[2][3] = {{1, 2, 1}, {2, 1, 2}};
        for (uint32_t o = 1; o <= 2; ++o) {
            for (uint32_t v = 1; v <= 3; ++v) ds_set_num(ds.get(), v, o, cells[o - 1][v - 1]);
            ds_put_str(ds.get(), 4, o, o == 1 ? "a" : "b");
        }
        for (int32_t b = 0; b < VC_BOOKS; ++b) {
            xls_book_release(b);
            if (xls_book_create(1) != b) return;
            for (int32_t s = 0; s < VC_SHEETS; ++s) xls_sheet_add(b, ("S" + std::to_string(s)).c_str());
        }
    }
};

TEST_P(TlViewCopy, EveryBuiltinGivesForAViewWhatItGivesForItsCopy)
{
    std::string tmpl = ::testing::TempDir() + "orvel_viewcopy_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    const std::string probe = tmpl + "/probe", a = tmpl + "/view", b = tmpl + "/copy";
    for (const std::string& d : {probe, a, b}) ASSERT_EQ(mkdir(d.c_str(), 0700), 0);
    std::vector<vc_call> calls;
    std::set<int32_t> seen;
    int32_t place = 0;
    bool has_writer = false;
    for (const tlb_row& r : tlb_all_rows()) {
        if (!seen.insert(r.number).second || vc_representation.count(r.name)) continue;
        if (place++ % VC_PARTS != GetParam()) continue;
        has_writer = has_writer || strcmp(r.name, "_xlshwritenumcol") == 0;
        const int32_t hi = r.max_args == TL_ANY_ARGS ? r.min_args + 2 : r.max_args;
        for (int32_t n = std::max(r.min_args, 1); n <= hi; ++n) calls.push_back({r.name, r.number, n});
    }
    const std::vector<std::vector<int32_t>> accepted = vc_accepted(calls, probe, [this] { world(); });
    vc_files(probe);
    int32_t compared = 0;
    bool writers = false;
    for (size_t c = 0; c < calls.size(); ++c) {
        const std::vector<int32_t>& kinds = accepted[c];
        std::vector<bool> viewable(kinds.size()), none(kinds.size());
        bool any = false;
        for (size_t j = 0; j < kinds.size(); ++j) {
            tl_matrix* v = vc_view_of(kinds[j]);
            viewable[j] = v != nullptr;
            any = any || v;
            if (v) tl_free_matrix(v);
        }
        if (!any) continue;
        const vc_call& call = calls[c];
        // Every real or string argument a view at once; when that differs,
        // each alone, to name the argument.
        const std::string copy = vc_run(call.number, kinds, none, b);
        ++compared;
        writers = writers || (strcmp(call.name, "_xlshwritenumcol") == 0 && copy.find("\nbook ") != std::string::npos);
        if (vc_run(call.number, kinds, viewable, a) == copy) continue;
        for (size_t j = 0; j < kinds.size(); ++j) {
            if (!viewable[j]) continue;
            std::vector<bool> one(kinds.size());
            one[j] = true;
            EXPECT_EQ(vc_run(call.number, kinds, one, a), copy)
                << call.name << "() with " << call.n << " argument(s), argument " << j + 1 << " a view";
        }
    }
    // The walk reaches the workbook writers with a book to write to.
    EXPECT_EQ(writers, has_writer);
    EXPECT_GT(compared, 100);
    std::string cmd = "rm -rf '" + tmpl + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
}

INSTANTIATE_TEST_SUITE_P(Parts, TlViewCopy, ::testing::Range(0, VC_PARTS));

}  // namespace
