// The file and directory built-ins: argument checks, the plain and the
// underscore forms, and the Break poll after each transfer.
#include "trelm/builtins/files/tlb_files.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/events.h"
#include "core/file_dirs.h"
#include "core/file_door.h"
#include "core/strutil.h"
#include "core/temp_names.h"
#include "core/missing.h"
#include "trelm/builtins/files/tlb_handles.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/builtins/files/tlb_path.h"
#include "trelm/vm/tlv_view.h"

namespace {

constexpr size_t FILENAME_LIMIT = PATH_MAX_ORVEL + 1;  // a file name must be shorter, a directory name shorter still

// A view argument is read through its view; one over operated variables
// that cannot be brought up to date fails with the refresh's code.
bool view_ready(const tl_matrix* v) { return v->cu3 == 0 || tl_view_refresh(v) == 0; }

// A real 1 x 1: matrix, 1 x 1 and real tests in that order.
bool real_arg(void* e, double* out)
{
    if (!tl_test_matrix(e)) return false;
    auto* v = static_cast<tl_matrix*>(e);
    if (!tl_test_scalar(v) || !tl_test_real(v) || !view_ready(v)) return false;
    *out = tl_real_at(v, 0);
    return true;
}

// A string 1 x 1: matrix, 1 x 1 and string tests in that order.
bool str_arg(void* e, std::string* out)
{
    if (!tl_test_matrix(e)) return false;
    auto* v = static_cast<tl_matrix*>(e);
    if (!tl_test_scalar(v) || !tl_test_string(v) || !view_ready(v)) return false;
    if (v->cu3 == 0) {
        const void* s = static_cast<void**>(v->data)[0];
        out->assign(tl_str_bytes(s), static_cast<size_t>(tl_str_len(s)));
    } else {
        char buf[TL_VIEW_STRBUF + 1];
        *out = tl_view_get_str_lin(v, 0, buf);
    }
    return true;
}

// The open handle an argument names; 3601 for any other number.
bool handle_arg(void* e, int32_t* h)
{
    double x;
    if (!real_arg(e, &x)) return false;
    *h = tl_fhandle_arg(static_cast<tl_matrix*>(e));
    return *h >= 0 || tl_bi_fail(3601);
}

// A real that must not be missing and must lie in lo..hi (else 3300).
bool ranged_arg(void* e, double lo, double hi, double* out)
{
    if (!real_arg(e, out)) return false;
    return (!mv_is_missing(*out) && *out >= lo && *out <= hi) || tl_bi_fail(3300);
}

bool polled_break() { return tl_break_poll(); }

// The outcome r (0 or more, or a negative code) of a transfer: the plain
// form gives nothing or raises -r, the underscore form returns r.
template <bool under>
void finish_code(int32_t m, int64_t r, bool poll = true)
{
    if (poll ? polled_break() : break_flag != 0) {
        tl_errcode = TL_ERR_BREAK;
        return;
    }
    if (under) {
        tl_result_real(m, static_cast<double>(r));
    } else if (r < 0) {
        tl_errcode = static_cast<int32_t>(-r);
    } else {
        tl_result_empty(m);
    }
}

void result_empty_of(int32_t m, int16_t type)
{
    tl_matrix* r = tl_new_matrix(type, 0, 0);
    if (r) tl_result_replace(m, r);
}

// A text read: the bytes; at the end of the file a 0 x 0 string; another
// failure raises its code (plain) or gives a 0 x 0 string (underscore).
template <bool under>
void finish_text(int32_t m, int64_t n, const char* bytes)
{
    if (polled_break()) return;
    if (n >= 0) {
        tl_result_str(m, bytes, n);
    } else if (n == -1 || under) {
        result_empty_of(m, TL_STRING);
    } else {
        tl_errcode = static_cast<int32_t>(-n);
    }
}

template <bool under>
void b_fopen(int32_t m)
{
    tl_bi_begin(under ? "_fopen()" : "fopen()");
    std::string path, mode;
    double pub = 0;
    if (!str_arg(tl_arg_any(m, 1), &path) || !str_arg(tl_arg_any(m, 2), &mode)) return;
    if (tl_arg_given(m, 3) && !real_arg(tl_arg_any(m, 3), &pub)) return;
    if (mode != "r" && mode != "w" && mode != "a" && mode != "rw") {
        tl_errcode = 3603;
        return;
    }
    path.resize(std::strlen(path.c_str()));  // a name ends at its first NUL
    if (path.empty() || path.size() >= FILENAME_LIMIT) {
        tl_errcode = 3602;
        return;
    }
    const int32_t h = tl_fopen(path.c_str(), mode.c_str(), pub != 0 && !mv_is_missing(pub), under ? 1 : 0);
    if (h < 0 && !under) {
        tl_errcode = -h;
        return;
    }
    tl_result_real(m, h);
}

template <bool under>
void b_fclose(int32_t m)
{
    tl_bi_begin(under ? "_fclose()" : "fclose()");
    int32_t h;
    if (!handle_arg(tl_arg_any(m, 1), &h)) return;
    tl_fclose(h);
    finish_code<under>(m, 0);
}

void b_fautoclose(int32_t m)
{
    tl_bi_begin("fautoclose()");
    int32_t h;
    if (!handle_arg(tl_arg_any(m, 1), &h)) return;
    tl_fautoclose(h);
    tl_result_empty(m);
}

template <bool under, bool keep_end>
void b_fget(int32_t m)
{
    tl_bi_begin(keep_end ? (under ? "_fgetnl()" : "fgetnl()") : (under ? "_fget()" : "fget()"));
    int32_t h;
    if (!handle_arg(tl_arg_any(m, 1), &h)) return;
    // One line buffer for every call: a line read is the hot path of a
    // reading loop, and the buffer is 32 KB.
    static char buf[TL_LINE_MAX];
    const int32_t n = keep_end ? tl_fgetnl(h, buf) : tl_fget(h, buf);
    finish_text<under>(m, n, buf);
}

template <bool under>
void b_fread(int32_t m)
{
    tl_bi_begin(under ? "_fread()" : "fread()");
    int32_t h;
    double len;
    if (!handle_arg(tl_arg_any(m, 1), &h) || !ranged_arg(tl_arg_any(m, 2), 0, 2147483646.0, &len)) return;
    const auto want = static_cast<int64_t>(len);
    char* buf = static_cast<char*>(std::malloc(static_cast<size_t>(want > 0 ? want : 1)));
    if (!buf) {
        tl_errcode = 3900;
        return;
    }
    const int64_t n = tl_fread(h, buf, want);
    finish_text<under>(m, n, buf);
    std::free(buf);
}

template <bool under, bool newline>
void b_fwrite(int32_t m)
{
    tl_bi_begin(newline ? (under ? "_fput()" : "fput()") : (under ? "_fwrite()" : "fwrite()"));
    int32_t h;
    std::string s;
    if (!handle_arg(tl_arg_any(m, 1), &h) || !str_arg(tl_arg_any(m, 2), &s)) return;
    int64_t r = tl_fwrite(h, s.data(), static_cast<int64_t>(s.size()));
    if (r >= 0 && newline) r = tl_fwrite(h, "\n", 1);
    finish_code<under>(m, r < 0 ? r : 0);
}

template <bool under>
void b_fputmatrix(int32_t m)
{
    tl_bi_begin(under ? "_fputmatrix()" : "fputmatrix()");
    int32_t h;
    if (!handle_arg(tl_arg_any(m, 1), &h)) return;
    const int32_t r = tl_fputmatrix(h, static_cast<const tl_matrix*>(tl_arg_any(m, 2)));
    if (r > 0) {  // a view that failed its refresh: that error is raised
        if (!tl_errcode) tl_errcode = r;
        return;
    }
    finish_code<under>(m, r);
}

template <bool under>
void b_fgetmatrix(int32_t m)
{
    tl_bi_begin(under ? "_fgetmatrix()" : "fgetmatrix()");
    int32_t h;
    double strict = 0;
    if (!handle_arg(tl_arg_any(m, 1), &h)) return;
    if (tl_arg_given(m, 2) && !real_arg(tl_arg_any(m, 2), &strict)) return;
    tl_matrix* out = nullptr;
    const int32_t r = tl_fgetmatrix(h, &out, strict != 0 && !mv_is_missing(strict));
    if (polled_break()) {
        if (out) tl_free_matrix(out);
        return;
    }
    if (r == 0 && out) {
        tl_result_replace(m, out);
    } else if (r == -1 || under) {
        result_empty_of(m, TL_REAL);
    } else {
        tl_errcode = -r;
    }
}

template <bool under>
void b_fseek(int32_t m)
{
    tl_bi_begin(under ? "_fseek()" : "fseek()");
    int32_t h;
    double off, whence;
    if (!handle_arg(tl_arg_any(m, 1), &h) || !real_arg(tl_arg_any(m, 2), &off)) return;
    if (mv_is_missing(off) || off != std::trunc(off) || std::fabs(off) > 9.2e18) {
        tl_errcode = 3300;
        return;
    }
    if (!real_arg(tl_arg_any(m, 3), &whence)) return;
    if (whence != -1 && whence != 0 && whence != 1) {
        tl_errcode = 3300;
        return;
    }
    const int64_t r = tl_fseek(h, static_cast<int64_t>(off), static_cast<int32_t>(whence));
    finish_code<under>(m, r);
}

template <bool under>
void b_ftruncate(int32_t m)
{
    tl_bi_begin(under ? "_ftruncate()" : "ftruncate()");
    int32_t h;
    if (!handle_arg(tl_arg_any(m, 1), &h)) return;
    finish_code<under>(m, tl_ftruncate(h), false);
}

void b_fstatus(int32_t m)
{
    tl_bi_begin("fstatus()");
    int32_t h;
    if (!handle_arg(tl_arg_any(m, 1), &h)) return;
    const int64_t r = tl_fstatus(h);
    if (polled_break()) return;
    tl_result_real(m, static_cast<double>(r));
}

// A directory argument: matrix, array, string and 1 x 1 tests in that order.
bool dir_arg(void* e, std::string* out)
{
    if (!tl_test_matrix(e)) return false;
    auto* v = static_cast<tl_matrix*>(e);
    if (!tl_test_array(v) || !tl_test_string(v) || !tl_test_scalar(v)) return false;
    const void* s = static_cast<void**>(v->data)[0];
    *out = tl_str_bytes(s);  // up to the first NUL
    return true;
}

void b_chdir(int32_t m)
{
    tl_bi_begin("_chdir()");
    std::string path;
    if (!dir_arg(tl_arg_any(m, 1), &path)) return;
    const size_t first = path.find_first_not_of(' ');
    path = first == std::string::npos ? std::string() : path.substr(first, path.find_last_not_of(' ') - first + 1);
    int32_t rc = 170;
    if (path.size() < PATH_MAX_ORVEL) {
        std::string buf(path);
        buf.resize(2 * PATH_MAX_ORVEL, '\0');
        rc = tlb_path_chdir(buf.data(), buf.size()) == 0 ? 0 : 170;
    }
    tl_result_real(m, rc);
}

void b_rmdir(int32_t m)
{
    tl_bi_begin("_rmdir()");
    std::string path;
    if (!dir_arg(tl_arg_any(m, 1), &path)) return;
    int32_t rc = 693;
    if (path.size() < PATH_MAX_ORVEL) {
        std::string buf(path);
        buf.resize(2 * PATH_MAX_ORVEL, '\0');
        if (path == "." || path == ".." || tlb_path_expand_home(buf.data(), buf.size()) == 0) {
            rc = file_rmdir(buf.c_str()) == 0 ? 0 : 693;
        }
    }
    tl_result_real(m, rc);
}

void b_tmpfilename(int32_t m)
{
    tl_bi_begin("tmpfilename()");
    char path[PATH_MAX_ORVEL + 64];
    util_tmpfile_new(path);
    if (polled_break()) return;
    tl_result_str(m, path, static_cast<int64_t>(std::strlen(path)));
}

// Erases a file by name; a missing file is no error. 0 or the negative
// code.
int64_t erase_file(std::string name)
{
    name.resize(std::strlen(name.c_str()));
    if (name.empty() || name.size() >= PATH_MAX_ORVEL) return -3602;
    if (file_is_url(name.c_str())) return -3621;
    std::string buf = name;
    buf.resize(2 * FILENAME_LIMIT, '\0');
    if (util_expand_tilde_n(buf.data(), buf.size(), 1) != 0 || file_make_abs_path(buf.data(), buf.size()) != 0)
        return -3621;
    if (access(buf.c_str(), F_OK) != 0) return 0;
    return file_erase(buf.c_str(), 0) == 0 ? 0 : -3621;
}

template <bool under>
void b_unlink(int32_t m)
{
    tl_bi_begin(under ? "_unlink()" : "unlink()");
    std::string name;
    if (!str_arg(tl_arg_any(m, 1), &name)) return;
    const int64_t r = erase_file(name);
    // A bad name is an argument error for both forms.
    if (r == -3602) {
        tl_errcode = 3602;
        return;
    }
    finish_code<under>(m, r);
}

}  // namespace

std::span<const tlb_row> tlb_files_rows()
{
    static constexpr tlb_row rows[] = {
        // Files by handle, whole values in files, and directories.
        {"fopen", 620, b_fopen<false>, 1, 1, 2, 3},
        {"_fopen", 621, b_fopen<true>, 1, 1, 2, 3},
        {"fclose", 622, b_fclose<false>, 0, 0, 1, 1},
        {"_fclose", 623, b_fclose<true>, 1, 1, 1, 1},
        {"fautoclose", 624, b_fautoclose, 0, 0, 1, 1},
        {"fget", 625, b_fget<false, false>, 2, 0, 1, 1},
        {"_fget", 626, b_fget<true, false>, 2, 0, 1, 1},
        {"fgetnl", 627, b_fget<false, true>, 2, 0, 1, 1},
        {"_fgetnl", 628, b_fget<true, true>, 2, 0, 1, 1},
        {"fread", 629, b_fread<false>, 2, 0, 2, 2},
        {"_fread", 630, b_fread<true>, 2, 0, 2, 2},
        {"fput", 631, b_fwrite<false, true>, 0, 0, 2, 2},
        {"_fput", 632, b_fwrite<true, true>, 1, 1, 2, 2},
        {"fwrite", 633, b_fwrite<false, false>, 0, 0, 2, 2},
        {"_fwrite", 634, b_fwrite<true, false>, 1, 1, 2, 2},
        {"fputmatrix", 635, b_fputmatrix<false>, 0, 0, 2, 2},
        {"_fputmatrix", 636, b_fputmatrix<true>, 1, 1, 2, 2},
        {"fgetmatrix", 637, b_fgetmatrix<false>, 0, 0, 1, 2},
        {"_fgetmatrix", 638, b_fgetmatrix<true>, 0, 0, 1, 2},
        {"fseek", 639, b_fseek<false>, 0, 0, 3, 3},
        {"_fseek", 640, b_fseek<true>, 1, 1, 3, 3},
        {"ftruncate", 641, b_ftruncate<false>, 0, 0, 1, 1},
        {"_ftruncate", 642, b_ftruncate<true>, 1, 1, 1, 1},
        {"fstatus", 643, b_fstatus, 1, 1, 1, 1},
        {"_chdir", 644, b_chdir, 1, 1, 1, 1},
        {"_rmdir", 645, b_rmdir, 1, 1, 1, 1},
        {"tmpfilename", 1450, b_tmpfilename, 2, 1, 0, 0},
        {"unlink", 1451, b_unlink<false>, 0, 0, 1, 1},
        {"_unlink", 1452, b_unlink<true>, 1, 1, 1, 1},
    };
    return rows;
}
