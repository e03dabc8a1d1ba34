// Changing the dataset's shape from Trelm: appending observations,
// creating variables, dropping and keeping variables and observations, the
// change counter and temporary names.
#include "trelm/builtins/data/tlb_dsshape.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/mem_alloc.h"
#include "core/temp_names.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/dmprims.h"
#include "interp/syntax/names.h"
#include "trelm/builtins/data/tlb_esample.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/vm/tlv_view.h"

namespace {

// Missing values sort from MV_SYS upwards, so one comparison finds them. NaN compares false here,
// which is why callers that must refuse it also test x != x.
bool sh_is_missing(double x) { return x >= MV_SYS; }

const double* sh_reals(const tl_matrix* v) { return static_cast<const double*>(v->data); }
void** sh_slots(const tl_matrix* v) { return static_cast<void**>(v->data); }

// The 1-based number of the variable called name, or 0 when there is none. The search runs from
// the last variable down, so of two equal names the higher number would win.
int32_t sh_var_named(const char* name)
{
    for (uint32_t v = ds_K; v >= 1; --v)
        if (strcmp(ds_nam + static_cast<int64_t>(v - 1) * DS_NAME_SIZE, name) == 0) return static_cast<int32_t>(v);
    return 0;
}

// A real 1 x 1 option that may not be an op.var view: true when given and
// not 0. false with the code set.
bool sh_flag_arg(tl_matrix* a, bool* on)
{
    double x;
    if (!tl_test_matrix(a) || !tl_test_real(a) || !tl_test_scalar(a)) return false;
    if (tl_view_no_opvars(a)) return false;
    x = tl_real_at(a, 0);
    *on = x != 0;
    return true;
}

// --- observations ------------------------------------------------------------------

// 0 or the store's return code; -1 for an argument error (code set).
int32_t sh_addobs(int32_t m)
{
    tl_matrix* n = tl_arg(m, 1);
    if (!tl_test_matrix(n) || !tl_test_real(n) || !tl_test_scalar(n) || tl_view_no_opvars(n)) return -1;
    bool nofill = false;
    if (tl_arg_given(m, 2) && !sh_flag_arg(tl_arg(m, 2), &nofill)) return -1;
    const double x = tl_real_at(n, 0);
    // Written as a negated range so that NaN, which fails both comparisons, is refused with 3300
    // too.
    if (!(x >= 0 && x <= double(TL_MAX_DIM))) return tl_bi_fail(3300), -1;
    // The count is truncated: 2.7 adds two observations, and 0.4 becomes 0 and returns before the
    // store is touched.
    const auto add = static_cast<int64_t>(x);
    if (add == 0) return 0;
    // Taken before the store grows, because the marker loop below must start at the first new
    // observation.
    const uint32_t N0 = ds_N;
    const int32_t rc = ds_add_obs(ds_current, add, nofill ? 0 : 1);
    // New observations are put outside the estimation sample by a 0 in "(e)", even when nofill was
    // asked for. With N0 = 10 and add = 3 the loop writes observations 11 to 13.
    if (rc == 0)
        if (const int32_t e = sh_var_named("(e)"))
            for (uint32_t o = N0 + 1; o <= ds_N; ++o) ds_set_num(ds_current, static_cast<uint32_t>(e), o, 0);
    return rc;
}

// --- variables ----------------------------------------------------------------------

// The storage type of a type element; 0 when it is none.
uint16_t sh_type_of(const tl_matrix* types, int32_t k)
{
    if (types->cu2 == TL_REAL) {
        const double x = tl_real_at(types, k);
        // The bounds lie half a unit outside 1 and 2045, leaving room for rounding; NaN fails the
        // test and gives 0, no type.
        if (!(x >= 0.5 && x < 2045.5)) return 0;
        return static_cast<uint16_t>(tl_round_int(x));
    }
    char buf[TL_VIEW_STRBUF];
    const char* s;
    if (types->cu3) {
        s = tl_view_get_str_lin(types, k, buf);
    } else {
        const void* e = sh_slots(types)[k];
        // syn_storage_type takes a C string and would stop at an inner NUL, so text with a NUL of
        // its own is refused here instead of being judged by its first part.
        if (memchr(tl_str_bytes(e), 0, static_cast<size_t>(tl_str_len(e)))) return 0;
        s = tl_str_bytes(e);
    }
    return syn_storage_type(s);
}

// The new variables' numbers (K0 + 1 ...), or a negative code: -rc of a
// refusal by the creator (message printed), or -1 for an argument error
// with the code set.
int32_t sh_addvar(int32_t m, int32_t* K0out)
{
    tl_matrix* types = tl_arg(m, 1);
    tl_matrix* names = tl_arg(m, 2);
    if (!tl_test_matrix(types) || !tl_test_real_or_string(types) || !tl_test_rowvector(types)) return -1;
    if (!tl_test_matrix(names) || !tl_test_string(names) || !tl_test_rowvector(names)) return -1;
    if (tl_view_no_opvars(types) || tl_view_no_opvars(names)) return -1;
    bool nofill = false;
    if (tl_arg_given(m, 3) && !sh_flag_arg(tl_arg(m, 3), &nofill)) return -1;

    // The number of variables and the change counter are kept so that undo can put both back if a
    // later name fails.
    const uint32_t K0 = ds_K;
    const int32_t counter0 = ds_change_count;
    *K0out = static_cast<int32_t>(K0);
    const int32_t nnames = names->u2;
    // Makes the call all or nothing: variables above K0 are cut off and the counter is restored,
    // so a refusal at the third name also removes the first two.
    auto undo = [&] {
        if (ds_K > K0) ds_trunc_vars(ds_current, K0, 0);
        ds_change_count = counter0;
    };
    for (int32_t k = 0; k < nnames; ++k) {
        // The last type serves the remaining names: two types for four names are read at 0, 1, 1,
        // 1. An empty types vector gives type 0, which is refused below.
        const int32_t ti = (k < types->u2 ? k : types->u2 - 1);
        const uint16_t t = types->u2 > 0 ? sh_type_of(types, ti) : 0;
        char nbuf[TL_VIEW_STRBUF];
        std::string name;
        if (names->cu3) {
            name = tl_view_get_str_lin(names, k, nbuf);
        } else {
            const void* e = sh_slots(names)[k];
            name.assign(tl_str_bytes(e), static_cast<size_t>(tl_str_len(e)));
        }
        // A name is checked just before it is created, when earlier ones already exist, hence the
        // undo. The NUL test must come first, since c_str() would hide whatever follows the NUL.
        if (t == 0 || name.find('\0') != std::string::npos || syn_check_name_sp(name.c_str(), 1)) {
            undo();
            return tl_bi_fail(3300), -1;
        }
        if (const int32_t rc = syn_newvar(name.c_str(), t)) {
            undo();
            return -rc;
        }
        ds_note_var_change(ds_K);
    }
    // Without nofill the new cells get "" or system missing, according to type. ST_STRL variables
    // are passed over and stay as the creator left them.
    if (!nofill) {
        for (uint32_t v = K0 + 1; v <= ds_K; ++v) {
            const uint16_t t = ds_var_type(ds_current, v);
            if (t == ST_STRL) continue;
            for (uint32_t o = 1; o <= ds_N; ++o) {
                if (ds_is_str(t))
                    ds_put_str(ds_current, v, o, "");
                else
                    ds_set_num(ds_current, v, o, MV_SYS);
            }
        }
    }
    return 0;
}

// Builds the row of new variable numbers from the count before the call: K0 = 5 with three names
// gives 6, 7, 8. It relies on sh_addvar having succeeded, so that each name has its variable.
void sh_addvar_result(int32_t m, int32_t K0)
{
    const int32_t n = tl_arg(m, 2)->u2;
    tl_matrix* r = tl_new_matrix(TL_REAL, 1, n);
    if (!r) return;
    auto* d = static_cast<double*>(r->data);
    for (int32_t k = 0; k < n; ++k) d[k] = K0 + k + 1;
    tl_result_replace(m, r);
}

// Shared by the two temporary-name built-ins; files chooses the generator. Without an argument one
// name is made, and an argument of 0 gives a 1 x 0 result.
void sh_tempnames(int32_t m, bool files, const char* name)
{
    tl_bi_begin(name);
    int32_t n = 1;
    if (tl_arg_given(m, 1)) {
        tl_matrix* a = tl_arg(m, 1);
        if (!tl_test_matrix(a) || !tl_test_real(a) || !tl_test_scalar(a)) return;
        const double x = tl_real_at(a, 0);
        n = tl_round_int(x);
        // Rounding has already been done, so missing and NaN are tested on x itself and n is not
        // used for them.
        if (n < 0 || sh_is_missing(x) || x != x) {
            tl_errcode = 3300;
            return;
        }
    }
    tl_matrix* r = tl_new_matrix(TL_STRING, 1, n);
    if (!r) return;
    for (int32_t k = 0; k < n; ++k) {
        char buf[4200];
        if (files)
            util_tmpfile_new(buf);
        else
            util_tempname_new(buf);
        if (tl_str_set(sh_slots(r), k, buf, static_cast<int64_t>(strlen(buf)))) {
            tl_free_matrix(r);
            tl_errcode = 3900;
            return;
        }
    }
    tl_result_replace(m, r);
}

// Resolves the whole selector to variable numbers first and calls dm_drop_vars once at the end, so
// one bad name or number leaves the dataset unchanged.
void sh_dropkeep_vars(int32_t m, bool keep, const char* name)
{
    tl_bi_begin(name);
    tl_matrix* j = tl_arg(m, 1);
    if (!tl_test_matrix(j) || !tl_test_array(j) || !tl_test_real_or_string(j) || !tl_test_rowvector(j)) return;
    const bool all_missing = j->cu2 == TL_REAL && j->u2 == 1 && sh_is_missing(sh_reals(j)[0]);
    if (j->u2 == 0 || all_missing) {
        // No columns: a drop does nothing, a keep clears the data; a
        // missing value the other way round.
        if (keep == (j->u2 == 0)) dm_clear_data(false);
        tl_result_empty(m);
        return;
    }
    if (j->u2 > maxmaxvar + 1) {
        tl_errcode = 3300;
        return;
    }
    // The list may be longer than the dataset, since a variable can be named twice, so the larger
    // of the two sizes is taken.
    std::vector<int32_t> vars(std::max<size_t>(static_cast<size_t>(j->u2), ds_K + 1));
    for (int32_t k = 0; k < j->u2; ++k) {
        int32_t v;
        if (j->cu2 == TL_REAL) {
            const double x = sh_reals(j)[k];
            // Here 0 stands for "no such variable" and leads to 3300 below. With ds_K = 8, both 9
            // and a missing value end as 0.
            v = sh_is_missing(x) ? 0 : tl_round_int(x);
            if (v < 1 || v > static_cast<int32_t>(ds_K)) v = 0;
        } else {
            const void* s = sh_slots(j)[k];
            const std::string nm(tl_str_bytes(s), static_cast<size_t>(tl_str_len(s)));
            v = nm.empty() || nm.find('\0') != std::string::npos ? 0 : sh_var_named(nm.c_str());
        }
        // The estimation-sample marker is named neither way.
        if (v == 0 || tl_ds_is_marker(v)) {
            tl_errcode = 3300;
            return;
        }
        vars[size_t(k)] = v;
    }
    int32_t count = j->u2;
    if (const int32_t rc = dm_drop_vars(vars.data(), &count, keep)) {
        tl_errcode = rc;
        return;
    }
    tl_result_empty(m);
}

// The work variable flagging observations; its number, or 0 with the code
// set.
int32_t sh_open_workvar(uint8_t value)
{
    const int32_t v = syn_workvar(ST_BYTE, 1);
    if (v < 0) {
        tl_errcode = -v;
        return 0;
    }
    // Each observation needs a starting flag, because sh_dropkeep_obsin afterwards changes just
    // the listed ones.
    for (uint32_t o = 1; o <= ds_N; ++o) ds_set_num(ds_current, static_cast<uint32_t>(v), o, value);
    return v;
}

// Truncation removes whatever variable is last, so the work variable is cut only while it still
// holds that place.
void sh_close_workvar(int32_t v)
{
    if (v == static_cast<int32_t>(ds_K)) ds_trunc_vars(ds_current, ds_K - 1, 0);
}

void sh_drop_all_obs()
{
    ds_trunc_obs(ds_current, 0);
    // The counter runs up to 32766 and then restarts at 1, not 0, because 0 is the value
    // ov_updata(0) sets for unchanged data.
    ds_change_count = ds_change_count >= 32766 ? 1 : ds_change_count + 1;
}

// Each row is one observation or a from-to range. For a keep the flags start at 1 and listed
// observations are cleared; for a drop they start at 0 and listed ones are set. Keeping the range
// 2 to 3 of five observations gives flags 1 0 0 1 1. Overlapping rows do no harm, as they write
// the same mark.
void sh_dropkeep_obsin(int32_t m, bool keep, const char* name)
{
    tl_bi_begin(name);
    tl_matrix* i = tl_arg(m, 1);
    if (!tl_test_matrix(i) || !tl_test_array(i) || !tl_test_real(i)) return;
    if (i->u2 != 1 && i->u2 != 2) {
        tl_errcode = 3200;
        return;
    }
    const bool one_missing = i->u1 == 1 && i->u2 == 1 && sh_is_missing(sh_reals(i)[0]);
    if (i->u1 == 0 || one_missing) {
        // No rows empties the data for a keep, and a single missing value empties it for a drop;
        // the other two combinations change nothing.
        if (keep == (i->u1 == 0)) sh_drop_all_obs();
        tl_result_empty(m);
        return;
    }
    const int32_t w = sh_open_workvar(keep ? 1 : 0);
    if (!w) return;
    const uint8_t mark = keep ? 0 : 1;
    auto obs_index = [](double x, int32_t* o) {
        if (sh_is_missing(x) || x != x) return false;
        *o = tl_round_int(x);
        return *o >= 1 && *o <= static_cast<int32_t>(ds_N);
    };
    for (int32_t r = 0; r < i->u1; ++r) {
        int32_t a, b;
        const double* row = sh_reals(i) + int64_t(r) * i->u2;
        bool ok = obs_index(row[0], &a);
        b = a;
        // The second bound is read after the first has passed, and it may not lie below it: 2, 4
        // is a range, while 4, 2 gives 3300.
        if (ok && i->u2 == 2) ok = obs_index(row[1], &b) && b >= a;
        if (!ok) {
            // Nothing has been dropped yet at this point, so removing the work variable is enough
            // to restore the dataset.
            sh_close_workvar(w);
            tl_errcode = 3300;
            return;
        }
        for (int32_t o = a; o <= b; ++o)
            ds_set_num(ds_current, static_cast<uint32_t>(w), static_cast<uint32_t>(o), mark);
    }
    // The flags must last until the observations are gone, so the work variable is closed after
    // the drop.
    dm_drop_flagged_obs(w);
    sh_close_workvar(w);
    tl_result_empty(m);
}

void sh_dropkeep_obsif(int32_t m, bool keep, const char* name)
{
    tl_bi_begin(name);
    tl_matrix* x = tl_arg(m, 1);
    if (!tl_test_matrix(x) || !tl_test_array(x) || !tl_test_real(x) || !tl_test_colvector(x)) return;
    // The vector is read with one element per observation, so its length has to equal ds_N before
    // the loop below may index it.
    if (x->u1 != static_cast<int32_t>(ds_N)) {
        tl_errcode = 3200;
        return;
    }
    const int32_t w = sh_open_workvar(0);
    if (!w) return;
    const double* d = sh_reals(x);
    for (uint32_t o = 1; o <= ds_N; ++o) {
        // A missing value is not 0 and so counts as true: ov_dropobsif() drops that observation
        // and ov_keepobsif() keeps it.
        const bool nonzero = d[o - 1] != 0;
        ds_set_num(ds_current, static_cast<uint32_t>(w), o, (keep ? !nonzero : nonzero) ? 1 : 0);
    }
    dm_drop_flagged_obs(w);
    sh_close_workvar(w);
    tl_result_empty(m);
}

}  // namespace

// A positive code from the store is raised as an error here, whereas _ov_addobs() hands the same
// code back as its result.
void tlb_ov_addobs(int32_t m)
{
    tl_bi_begin("ov_addobs()");
    const int32_t rc = sh_addobs(m);
    if (rc < 0) return;
    if (rc > 0) {
        tl_errcode = rc;
        return;
    }
    tl_result_empty(m);
}

void tlb__ov_addobs(int32_t m)
{
    tl_bi_begin("_ov_addobs()");
    const int32_t rc = sh_addobs(m);
    if (rc < 0) return;
    tl_result_real(m, rc);
}

void tlb_ov_addvar(int32_t m)
{
    tl_bi_begin("ov_addvar()");
    int32_t K0 = 0;
    const int32_t rc = sh_addvar(m, &K0);
    if (rc == -1) return;
    if (rc < 0) {
        // The creator printed its message; the negative code prints nothing
        // more than the return code.
        tl_errcode = rc;
        return;
    }
    sh_addvar_result(m, K0);
}

// Returns the creator's refusal as a negative number, so the caller can tell it from the positive
// variable numbers of a success.
void tlb__ov_addvar(int32_t m)
{
    tl_bi_begin("_ov_addvar()");
    int32_t K0 = 0;
    const int32_t rc = sh_addvar(m, &K0);
    if (rc == -1) return;
    if (rc < 0) {
        tl_result_real(m, rc);
        return;
    }
    sh_addvar_result(m, K0);
}

// Without an argument it reads the change counter. An argument of 0 clears the counter and sets
// ds_editor_reload; another value, missing included, advances it.
void tlb_ov_updata(int32_t m)
{
    tl_bi_begin("ov_updata()");
    if (!tl_arg_given(m, 1)) {
        tl_result_real(m, ds_change_count);
        return;
    }
    tl_matrix* x = tl_arg(m, 1);
    if (!tl_test_matrix(x) || !tl_test_array(x) || !tl_test_real(x) || !tl_test_scalar(x)) return;
    if (sh_reals(x)[0] == 0) {
        ds_change_count = 0;
        ds_editor_reload = 1;
    } else {
        ds_change_count = ds_change_count >= 32766 ? 1 : ds_change_count + 1;
    }
    tl_result_empty(m);
}

void tlb_ov_tempname(int32_t m) { sh_tempnames(m, false, "ov_tempname()"); }
void tlb_ov_tempfilename(int32_t m) { sh_tempnames(m, true, "ov_tempfilename()"); }
void tlb_ov_dropvar(int32_t m) { sh_dropkeep_vars(m, false, "ov_dropvar()"); }
void tlb_ov_keepvar(int32_t m) { sh_dropkeep_vars(m, true, "ov_keepvar()"); }
void tlb_ov_dropobsin(int32_t m) { sh_dropkeep_obsin(m, false, "ov_dropobsin()"); }
void tlb_ov_keepobsin(int32_t m) { sh_dropkeep_obsin(m, true, "ov_keepobsin()"); }
void tlb_ov_dropobsif(int32_t m) { sh_dropkeep_obsif(m, false, "ov_dropobsif()"); }
void tlb_ov_keepobsif(int32_t m) { sh_dropkeep_obsif(m, true, "ov_keepobsif()"); }

void tlb__ov_limitnote(int32_t m)
{
    tl_bi_begin("_ov_limitnote()");
    tl_matrix* c = tl_arg(m, 1);
    if (!tl_test_matrix(c) || !tl_test_real(c) || !tl_test_scalar(c) || tl_view_no_opvars(c)) return;
    const double code = tl_real_at(c, 0);
    if (code != 900 && code != 901) {
        tl_bi_fail(3300);
        return;
    }
    dm_limit_more_note(static_cast<int32_t>(code));
    tl_result_empty(m);
}

std::span<const tlb_row> tlb_dsshape_rows()
{
    // Static storage keeps the returned span valid after the call. The last two numbers of a row
    // match the fewest and most arguments its function reads, so they must change together with
    // it.
    static constexpr tlb_row rows[] = {
        {"ov_addobs", 1505, tlb_ov_addobs, 0, 0, 1, 2},
        {"_ov_addobs", 1506, tlb__ov_addobs, 1, 1, 1, 2},
        {"ov_addvar", 1507, tlb_ov_addvar, 1, 3, 2, 3},
        {"_ov_addvar", 1508, tlb__ov_addvar, 1, 3, 2, 3},
        {"ov_updata", 1509, tlb_ov_updata, 0, 0, 0, 1},
        {"ov_tempname", 1510, tlb_ov_tempname, 2, 3, 0, 1},
        {"ov_tempfilename", 1511, tlb_ov_tempfilename, 2, 3, 0, 1},
        {"ov_dropvar", 1512, tlb_ov_dropvar, 0, 0, 1, 1},
        {"ov_keepvar", 1513, tlb_ov_keepvar, 0, 0, 1, 1},
        {"ov_dropobsin", 1514, tlb_ov_dropobsin, 0, 0, 1, 1},
        {"ov_keepobsin", 1515, tlb_ov_keepobsin, 0, 0, 1, 1},
        {"ov_dropobsif", 1516, tlb_ov_dropobsif, 0, 0, 1, 1},
        {"ov_keepobsif", 1517, tlb_ov_keepobsif, 0, 0, 1, 1},
        {"_ov_limitnote", 1569, tlb__ov_limitnote, 0, 0, 1, 1},
    };
    return rows;
}
