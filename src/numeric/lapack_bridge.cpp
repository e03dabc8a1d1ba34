/*
 * Turns LAPACK's ways of giving up into a status the engine can read after the call. lapack_stop
 * and xerbla_ record it through lapack_abort, and a lapack_guard opened before the call clears it
 * and hands it back. The status and the silent flag are shared globals, so a guard must be open
 * before the call it watches and be read before the next one opens.
 */
#include "numeric/lapack_bridge.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/output.h"

extern "C" {
// OpenBLAS's thread controls, when the BLAS linked is OpenBLAS.
void openblas_set_num_threads(int n) __attribute__((weak));
int openblas_get_num_threads() __attribute__((weak));
}

blas_single_thread::blas_single_thread()
{
    // The weak symbols are null when another BLAS is linked; saved_ then stays 0 and the
    // destructor changes nothing.
    if (!openblas_set_num_threads || !openblas_get_num_threads) return;
    saved_ = openblas_get_num_threads();
    if (saved_ > 1) openblas_set_num_threads(1);
}

blas_single_thread::~blas_single_thread()
{
    if (saved_ > 1) openblas_set_num_threads(saved_);
}

int32_t lapack_silent = 0;
int32_t lapack_error = 0;
int32_t lapack_param_position = 0;

namespace {
struct bridge_state {
    int32_t pending = 0;  // status recorded by lapack_abort since the guard opened
};
bridge_state bridge;
}  // namespace

void lapack_print(const char* text)
{
    if (!text) return;
    out_level_scope level(OUT_ERROR);
    out_text("lapack: ");
    std::string rest(text);
    size_t start = 0;
    for (;;) {
        size_t nl = rest.find('\n', start);
        if (nl == std::string::npos) {
            if (start < rest.size()) out_text(rest.c_str() + start);
            break;
        }
        out_text(rest.substr(start, nl - start).c_str());
        out_newline();
        start = nl + 1;
    }
}

void lapack_set_error(int32_t code, const char* text)
{
    lapack_print(text);
    lapack_error = code;
}

void lapack_abort(int32_t status)
{
    // Zero would read as no failure in status(). A later abort overwrites an earlier one.
    bridge.pending = status == 0 ? -9999 : status;
}

void lapack_abort_io() { lapack_abort(9616); }

void lapack_stop(const char* text)
{
    if (lapack_silent) return;
    if (text) lapack_print(text);
    lapack_abort(1);
}

// Opening a guard inside another clears the status of the outer one as well, while the silent flag
// nests through the saved value.
lapack_guard::lapack_guard(bool silent) : saved_silent_(lapack_silent)
{
    bridge.pending = 0;
    if (silent) lapack_silent = 1;
}

lapack_guard::~lapack_guard() { lapack_silent = saved_silent_; }

int32_t lapack_guard::status() const { return bridge.pending; }

namespace {
// The routines whose illegal arguments come back as a negative info with a
// printed report, and those that stop instead.
constexpr const char* bridge_reporting[] = {
    "DGETRF", "DGETF2", "DGETRS", "DGETRI", "DGEQRF", "DGEQP3", "DORGQR", "DORMQR", "DPOTRF", "DSYEVX", "DGESDD",
    "DSYRK",  "DSYMV",  "ZGETRF", "ZGETRS", "ZGETRI", "ZGEQRF", "ZGEQP3", "ZUNGQR", "ZUNMQR", "ZPOTRF", "ZHEEVX",
    "ZHERK",
};
constexpr const char* bridge_stopping[] = {
    "DPOTRI", "DGBMV",  "DGEMM",  "DGEMV",  "DGER",  "DTRSM", "DTRMM", "DGEBRD",
    "DLASCL", "DLASR",  "ZGESDD", "ZGEMM",  "ZGEMV", "ZTRSM", "ZTRMM", "DGEHRD",
};
}  // namespace

// Both lists are searched before the first letter decides: ZGEMM stops although it begins with Z,
// while an unlisted name reports only if it does.
bool lapack_reports_parameter_errors(const char* routine)
{
    for (const char* r : bridge_reporting)
        if (std::strcmp(r, routine) == 0) return true;
    for (const char* r : bridge_stopping)
        if (std::strcmp(r, routine) == 0) return false;
    return routine[0] == 'Z';
}

la_int lapack_block_size(const char* routine, la_int n1, la_int n2)
{
    const la_int ispec = 1, none = -1;
    return ilaenv_(&ispec, routine, " ", &n1, &n2, &none, &none, static_cast<int>(std::strlen(routine)), 1);
}

int64_t lapack_work_size(double reported)
{
    const double r = std::nearbyint(reported);
    // The negated test also catches NaN. Small sizes are raised to 1: 0.4 gives 1, and 130.7 gives
    // 131.
    if (!(r >= -9007199254740990.0 && r <= 9007199254740990.0)) return -1;
    return r < 1 ? 1 : static_cast<int64_t>(r);
}

extern "C" void xerbla_(const char* name, const int* info, int name_len)
{
    // Fortran passes the name blank-padded and without a terminator, so its length bounds the
    // copy.
    std::string routine(name, name_len > 0 ? static_cast<size_t>(name_len) : 0);
    while (!routine.empty() && (routine.back() == ' ' || routine.back() == '\0')) routine.pop_back();
    for (char& ch : routine) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    // Stored before the silent tests, so a quiet call leaves its trace too.
    lapack_param_position = info ? *info : 0;
    if (lapack_reports_parameter_errors(routine.c_str())) {
        if (lapack_silent) return;
        out_level_scope level(OUT_ERROR);
        out_textf("(** On entry to %s parameter %d had an illegal value)\n", routine.c_str(), info ? *info : 0);
        out_flush();
        return;
    }
    if (!lapack_silent) lapack_abort(-9999);
}
