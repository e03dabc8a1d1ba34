// The directory built-ins over the core's directory services (making one,
// the working directory, whether one exists, listing by kind and wildcard
// pattern) and the path built-ins over the interpreter's path routines
// (URL and absolute tests, suffixes, base names, joining, home expansion).
#include <cstring>
#include <string>
#include <vector>

#include "core/file_dirs.h"
#include "core/missing.h"
#include "core/strutil.h"
#include "interp/text/regex.h"
#include "interp/sys/searchpath.h"
#include "interp/syntax/syntax.h"
#include "trelm/builtins/files/tlb_files.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/builtins/tlb_strarg.h"

// Named, so that its helpers stay apart from other files' in a batched build.
namespace tlb_dirpath_local {
namespace {

constexpr size_t PATH_LIMIT = PATH_MAX_ORVEL;  // a path must be shorter

// A path argument: matrix, array, string and 1 x 1 tests in that order; the
// text up to its first NUL.
bool path_arg(void* e, std::string* out)
{
    if (!tl_test_matrix(e)) return false;
    auto* v = static_cast<tl_matrix*>(e);
    if (!tl_test_array(v) || !tl_test_string(v) || !tl_test_scalar(v)) return false;
    *out = tl_str_bytes(static_cast<void**>(v->data)[0]);
    return true;
}

// A real flag that may be a view: matrix, real, 1 x 1, then the refresh.
bool flag_arg(void* e, double* out)
{
    if (!tl_test_matrix(e)) return false;
    auto* v = static_cast<tl_matrix*>(e);
    if (!tl_test_real(v) || !tl_test_scalar(v)) return false;
    if (v->cu3 != 0) {
        const int rc = tl_view_refresh(v);
        if (rc) return tl_bi_fail(rc);
    }
    *out = tl_real_at(v, 0);
    return true;
}

std::string trim_blanks(const std::string& s)
{
    const size_t a = s.find_first_not_of(' ');
    return a == std::string::npos ? std::string() : s.substr(a, s.find_last_not_of(' ') - a + 1);
}

void result_text(int32_t m, const std::string& s) { tl_result_str(m, s.data(), static_cast<int64_t>(s.size())); }

void b_mkdir(int32_t m)
{
    tl_bi_begin("_mkdir()");
    double pub = 0;
    if (tl_arg_given(m, 2) && !flag_arg(tl_arg_any(m, 2), &pub)) return;
    std::string path;
    if (!path_arg(tl_arg_any(m, 1), &path)) return;
    path = trim_blanks(path);
    int rc = 693;
    if (path.size() < PATH_LIMIT) {
        std::string buf = path;
        buf.resize(PATH_LIMIT, '\0');
        if (util_expand_tilde_n(buf.data(), buf.size(), 0) == 0)
            rc = file_mkdir(buf.c_str(), pub != 0 && !mv_is_missing(pub)) == 0 ? 0 : 693;
    }
    tl_result_real(m, rc);
}

void b_pwd(int32_t m)
{
    tl_bi_begin("pwd()");
    char buf[PATH_MAX_ORVEL + 2];
    path_getcwd(buf, sizeof buf);
    std::string s = buf;
    if (s.size() > 5286) s.resize(5286);
    result_text(m, s);
}

void b_direxists(int32_t m)
{
    tl_bi_begin("direxists()");
    std::string path;
    if (!path_arg(tl_arg_any(m, 1), &path)) return;
    tl_result_real(m, file_dir_exists(path.c_str()));
}

void b_dir(int32_t m)
{
    tl_bi_begin("dir()");
    std::string dirname, type, pattern;
    double prefix = 0;
    if (!path_arg(tl_arg_any(m, 1), &dirname) || !path_arg(tl_arg_any(m, 2), &type) ||
        !path_arg(tl_arg_any(m, 3), &pattern))
        return;
    if (tl_arg_given(m, 4) && !flag_arg(tl_arg_any(m, 4), &prefix)) return;
    const int kind = type == "files" ? FILE_DIR_FILES : type == "dirs" ? FILE_DIR_DIRS : type == "other" ? FILE_DIR_OTHER : 0;
    if (dirname.empty()) dirname = ".";
    if (pattern.empty()) pattern = "*";
    std::vector<std::string> names;
    file_dir* d = kind && dirname.size() < PATH_LIMIT ? file_dir_open(dirname.c_str()) : nullptr;
    if (d) {
        while (names.size() < 10000) {
            const char* name = file_dir_next(d, kind);
            if (!name) break;
            if (!expr_wildcard_match(name, static_cast<int>(std::strlen(name)), pattern.c_str(),
                                     static_cast<int>(pattern.size())))
                continue;
            if (prefix != 0 && !mv_is_missing(prefix)) {
                std::string joined(PATH_LIMIT, '\0');
                prog_path_join(joined.data(), dirname.c_str(), name);
                names.emplace_back(joined.c_str());
            } else {
                names.emplace_back(name);
            }
        }
        file_dir_close(d);
    }
    tl_matrix* r = tl_new_matrix(TL_STRING, static_cast<int32_t>(names.size()), 1);
    if (!r) return;
    for (size_t k = 0; k < names.size(); ++k)
        if (!tlb_str_put(r, static_cast<int64_t>(k), names[k].data(), static_cast<int64_t>(names[k].size()))) {
            tl_free_matrix(r);
            return;
        }
    tl_result_replace(m, r);
}

// A 0/1 answer about a path text.
template <class F>
void path_test(int32_t m, const char* name, F f)
{
    tl_bi_begin(name);
    std::string path;
    if (!path_arg(tl_arg_any(m, 1), &path)) return;
    tl_result_real(m, f(path) ? 1 : 0);
}

void b_pathisurl(int32_t m)
{
    path_test(m, "pathisurl()", [](const std::string& p) { return prog_is_url(p.c_str()); });
}

void b_pathisabs(int32_t m)
{
    path_test(m, "pathisabs()",
              [](const std::string& p) { return prog_is_url_or_abs(p.c_str()) || p.compare(0, 2, "~/") == 0; });
}

void b_pathasciisuffix(int32_t m)
{
    path_test(m, "pathasciisuffix()", [](const std::string& p) { return prog_ext_is_text(p.c_str()) != 0; });
}

void b_pathorvelsuffix(int32_t m)
{
    path_test(m, "pathorvelsuffix()", [](const std::string& p) { return prog_ext_on_adopath(p.c_str()) != 0; });
}

// A path text made into another; texts of 5,287 bytes or more fail with
// 3300 where the built-in has that limit.
template <bool limited, class F>
void path_text(int32_t m, const char* name, F f)
{
    tl_bi_begin(name);
    std::string path;
    if (!path_arg(tl_arg_any(m, 1), &path)) return;
    if (limited && path.size() >= PATH_LIMIT) {
        tl_errcode = 3300;
        return;
    }
    result_text(m, f(path));
}

void b_pathsuffix(int32_t m)
{
    path_text<false>(m, "pathsuffix()", [](const std::string& p) {
        char ext[16];
        return std::string(prog_path_ext(ext, p.c_str(), 12));
    });
}

void b_pathrmsuffix(int32_t m)
{
    path_text<true>(m, "pathrmsuffix()", [](std::string p) {
        prog_path_noext(p.data());
        return std::string(p.c_str());
    });
}

void b_adosubdir(int32_t m)
{
    path_text<false>(m, "adosubdir()", [](const std::string& p) {
        char dst[16] = {};
        return std::string(prog_subdir_for(p.c_str(), dst));
    });
}

void b_pathbasename(int32_t m)
{
    path_text<true>(m, "pathbasename()", [](const std::string& p) { return std::string(prog_path_base(p.c_str())); });
}

void b_pathjoin(int32_t m)
{
    tl_bi_begin("pathjoin()");
    std::string a, b;
    if (!path_arg(tl_arg_any(m, 1), &a) || !path_arg(tl_arg_any(m, 2), &b)) return;
    if (a.size() + b.size() >= PATH_LIMIT) {
        tl_errcode = 3300;
        return;
    }
    std::string dst(PATH_LIMIT + 1, '\0');
    prog_path_join(dst.data(), a.c_str(), b.c_str());
    result_text(m, dst.c_str());
}

void b_prochome(int32_t m)
{
    tl_bi_begin("prochome()");
    std::string path;
    double keep = 0;
    if (!path_arg(tl_arg_any(m, 1), &path) || !tl_arg_real_scalar(tl_arg_any(m, 2), true, &keep)) return;
    if (path.size() >= PATH_LIMIT) {
        tl_errcode = 3300;
        return;
    }
    std::string buf = path;
    buf.resize(2 * PATH_LIMIT, '\0');
    if (util_expand_tilde_n(buf.data(), buf.size(), keep == 0 ? 1 : 0) != 0) {
        tl_errcode = 3300;
        return;
    }
    result_text(m, buf.c_str());
}

}  // namespace

std::span<const tlb_row> rows()
{
    static constexpr tlb_row rows[] = {
        // Directories and path texts.
        {"_mkdir", 1460, b_mkdir, 1, 1, 1, 2, TLB_VIEWS_AS_ARRAYS},
        {"pwd", 1461, b_pwd, 2, 1, 0, 0},
        {"direxists", 1462, b_direxists, 1, 1, 1, 1},
        {"dir", 1463, b_dir, 2, 4, 3, 4, TLB_VIEWS_AS_ARRAYS},
        {"pathisurl", 1464, b_pathisurl, 1, 1, 1, 1},
        {"pathisabs", 1465, b_pathisabs, 1, 1, 1, 1},
        {"pathasciisuffix", 1466, b_pathasciisuffix, 1, 1, 1, 1},
        {"pathorvelsuffix", 1467, b_pathorvelsuffix, 1, 1, 1, 1},
        {"pathsuffix", 1468, b_pathsuffix, 2, 1, 1, 1},
        {"pathrmsuffix", 1469, b_pathrmsuffix, 2, 1, 1, 1},
        {"adosubdir", 1470, b_adosubdir, 2, 1, 1, 1},
        {"pathbasename", 1471, b_pathbasename, 2, 1, 1, 1},
        {"pathjoin", 1472, b_pathjoin, 2, 1, 2, 2},
        {"prochome", 1473, b_prochome, 2, 1, 2, 2},
    };
    return rows;
}

}  // namespace tlb_dirpath_local

std::span<const tlb_row> tlb_dirpath_rows() { return tlb_dirpath_local::rows(); }
