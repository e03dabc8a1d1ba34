// One factor-variable or time-series specification checked and expanded.
#include "matrix/fv/fv_check.h"

#include <cstring>
#include <vector>

#include "core/errors.h"
#include "core/object_store.h"
#include "core/output.h"
#include "matrix/fv/fv_parse.h"
#include "matrix/fv/fv_sample.h"
#include "matrix/fv/fv_termlist.h"
#include "matrix/fv/fv_views.h"

namespace fvl {

namespace {

// The running command's own tables wait while the check parses its text,
// and what the check parsed goes with it.
struct check_tables_parked {
    // Only the type numbers change, so a table pointer the command already holds still refers to
    // the same object while the check runs.
    check_tables_parked()
    {
        for (int32_t k = 0; k < FVK_FAMILIES; ++k) obj_retype_all(fv_kind(k, 0), fv_kind(k, FV_PARK_LEVEL));
    }
    ~check_tables_parked()
    {
        // This must run before the retype below. Once the parked tables are back at level 0,
        // freeing that type would destroy the command's own tables along with the check's.
        for (int32_t k = 0; k < FVK_FAMILIES; ++k) obj_free_type(fv_kind(k, 0));
        for (int32_t k = 0; k < FVK_FAMILIES; ++k) obj_retype_all(fv_kind(k, FV_PARK_LEVEL), fv_kind(k, 0));
    }
    check_tables_parked(const check_tables_parked&) = delete;
    check_tables_parked& operator=(const check_tables_parked&) = delete;
};

struct silence {
    uint8_t saved;
    bool on;
    explicit silence(bool quiet) : saved(out_threshold), on(quiet)
    {
        if (on) out_threshold = 5;
    }
    // The destructor restores the threshold, so each early return in check() puts it back too.
    ~silence()
    {
        if (on) out_threshold = saved;
    }
};

int32_t check(char* text, size_t size, bool quiet, bool factors)
{
    if (!*text || strchr(text, ' ')) return quiet ? 198 : err_rc(198);
    // From here on no path frees t by hand: the destructor of parked does it on every return, so
    // no pointer into t may leave this function.
    check_tables_parked parked;
    silence quietly(quiet);
    fv_parse_opts opts;
    opts.fv_ok = factors ? 1 : 0;
    opts.required = 1;
    fv_toc* t = nullptr;
    if (int32_t rc = fv_parse_text(text, opts, &t)) return rc;
    if (t->nterms != 1 || (!factors && t->terms[0]->kind != FVT_VAR)) return quiet ? 198 : err_rc(198);
    fv_sample_spec s;
    if (int32_t rc = fv_toc_sample(t, s)) return rc;
    if (int32_t rc = fv_toc_expand(t)) return rc;
    // The columns go to a scratch buffer first, so text keeps what was typed if the list fails.
    // The copy back takes size bytes whatever the length of the result, so size must not exceed
    // the real capacity of text.
    std::vector<char> out(size);
    if (int32_t rc = fv_toc_collist(t, out.data(), size, 0, -1)) return rc;
    memcpy(text, out.data(), size);
    return 0;
}

}  // namespace

int32_t fv_check_ivarspec(char* text, size_t size, bool quiet) { return check(text, size, quiet, true); }

int32_t fv_check_tsvarspec(char* text, size_t size, bool quiet)
{
    const int32_t rc = check(text, size, quiet, false);
    // Without quiet the caller gets the parser's own code, whose message has been shown.
    return rc && quiet ? 101 : rc;
}

}  // namespace fvl
