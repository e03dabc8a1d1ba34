// Data-management primitives: emptying the dataset, dropping and keeping
// variables, renaming, recasting and promoting storage types.
#include "data/dmprims.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "core/errors.h"
#include "core/events.h"
#include "core/fmt.h"
#include "core/hooks.h"
#include "core/window_title.h"
#include "core/missing.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/settings.h"
#include "data/cells.h"
#include "data/chars.h"
#include "data/dataset.h"
#include "data/segments.h"
#include "data/hooks.h"
#include "data/strl.h"

namespace {
constexpr int32_t OBJ_BUSINESS_CALENDAR = 61;

// The pointer leads into the dataset's own array, so writing through it changes the name in place.
// v counts from 1, here and in the two functions below.
char* name_of(uint32_t v) { return ds_nam + static_cast<int64_t>(v - 1) * DS_NAME_SIZE; }
char* fmt_of(uint32_t v) { return ds_fmt + static_cast<int64_t>(v - 1) * DS_FMT_SIZE; }
char* vlab_of(uint32_t v) { return ds_lbl + static_cast<int64_t>(v - 1) * DS_NAME_SIZE; }

void free_global(const char* name)
{
    // A macro that does not exist is passed over silently.
    if (void* p = obj_find_plain(name, OBJ_GLOBAL_MACRO)) obj_free(p);
}

// The exact number of the variable named name, 0 when absent.
uint32_t exact_var(const char* name)
{
    for (uint32_t v = 1; v <= ds_K; ++v)
        if (strcmp(name_of(v), name) == 0) return v;
    return 0;
}

// The store's own check and creation of a new variable, used when the
// interpreter has not given its own: a plain name (letters, digits,
// underscores, not first a digit, at most 32 bytes) not yet in use.
int32_t plain_newvar(const char* name, uint16_t type)
{
    const size_t n = strlen(name);
    // The limit is in bytes: eleven characters of three bytes each make 33 and are refused.
    bool ok = n > 0 && n <= 32 && !isdigit(static_cast<unsigned char>(name[0]));
    for (size_t i = 0; ok && i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        // Bytes from 0x80 up are let through, so UTF-8 letters are accepted without being decoded.
        ok = c == '_' || isalnum(c) || c >= 0x80;
    }
    if (!ok) {
        out_set_level(OUT_ERROR);
        out_text(name);
        out_text(" invalid name\n");
        return 198;
    }
    if (exact_var(name)) {
        out_set_level(OUT_ERROR);
        out_text("variable ");
        out_text(name);
        out_text(" already defined\n");
        return 110;
    }
    char fmt[16];
    // On success the new variable is the last one, number ds_K, with the default format of its
    // type.
    return ds_add_var(ds_current, type, name, dm_default_format(fmt, type));
}

// The display format of a string variable recast to type: the old format's
// justification and the new type's default width.
void string_format(char* dst, const char* old_fmt, uint16_t type)
{
    const char* just = "";
    if (old_fmt[0] == '%' && old_fmt[1] == '-') just = "-";
    else if (old_fmt[0] == '%' && old_fmt[1] == '~') just = "~";
    // strL has to be tested first, because its type code is a large number that would otherwise be
    // taken for a width. Narrow types get at least 9: "%-5s" recast to str20 becomes "%-20s", and
    // recast to str5 it becomes "%-9s".
    const int width = ds_is_strl(type) ? 9 : (type > 9 ? type : 9);
    snprintf(dst, DS_FMT_SIZE, "%%%s%ds", just, width);
}

// Copies observation o of variable from into variable to (both strings).
// 0, or a long-string layer status.
int copy_string_cell(dsadf* ds, uint32_t from, uint32_t to, uint32_t o, bool to_strl, char* buf)
{
    // buf belongs to the caller and is reused for each cell; it needs ST_STR_MAX + 1 bytes.
    if (!to_strl) {
        // At most 2045 bytes of the old text (binary contents stop at their
        // first NUL), cut to the new width by the store.
        ds_get_str(ds, from, o, buf);
        ds_put_str(ds, to, o, buf);
        return 0;
    }
    int err = 0;
    // The value obtained here is released on the error and empty paths; on the last path it is
    // handed to ds_set_str_gso instead.
    strl_gso* value = ds_get_str_gso(ds, from, o, &err);
    if (err) {
        strl_gso_release(value);
        return err;
    }
    // An empty text leaves the new cell empty, as a new strL cell is.
    const bool empty = !value || strl_is_status(value) ||
                       (value->type == STRL_POOLED ? reinterpret_cast<const char*>(value)[1] == 0
                                                   : strl_textlen(value->type, value->storlen) == 0);
    if (empty) {
        strl_gso_release(value);
        return 0;
    }
    return ds_set_str_gso(ds, to, o, value);
}

void point_sort_entries(uint32_t from, uint32_t to)
{
    // Entries are changed in place, so the order of the sort keys and the closing 0 stay as they
    // are.
    for (int16_t* e = ds_srt; *e; ++e)
        if (static_cast<uint32_t>(*e) == from) *e = static_cast<int16_t>(to);
}
}  // namespace

// ---- Whole dataset ------------------------------------------------------------------

void dm_note_new_data()
{
    // Zero means unchanged since the last save. The other counters are raised instead of reset, so
    // that a reader comparing with a remembered value sees a difference.
    ds_change_count = 0;
    ++ds_obs_change_count;
    ++ds_change_events;
    ++ds_varlabel_change_count;
    ++vl_change_count;
    ++fmt_change_count;
    ++ds_sort_change_count;
    ++ds_char_change_count;
    ++ds_snapshot_change_count;
    ++ds_varname_change_count;
    ds_order_changed = 1;
    ds_editor_reload = 1;
}

int64_t dm_obs_limit()
{
    if (!ds_current) return 0;
    const uint32_t n_max = ds_current->tune.dta.N_max;
    // One less than N_max, and never above the fixed ceiling: an N_max of 1000 gives 999. The sum
    // is done in 64 bits, so a large unsigned N_max does not turn negative.
    return n_max == 0 ? 0 : std::min<int64_t>(static_cast<int64_t>(n_max) - 1, 2147483619);
}

void dm_limit_more_note(int32_t code)
{
    // Codes other than 900 and 901 print nothing, so a caller can pass on any return code.
    if (code == 900) err_more_vars(ds_maxvar);
    else if (code == 901) err_more_obs(dm_obs_limit());
}

int32_t dm_obs_add(int64_t n)
{
    dsadf* ds = ds_current;
    if (!ds) return 198;
    const uint32_t old_n = ds_N;
    if (n > 0) {
        // On failure nothing below runs: no counter moves and the sort list stays.
        if (int32_t rc = ds_add_obs(ds, n, 1)) return rc;
        // The estimation sample does not include observations added later.
        for (uint32_t v = 1; v <= ds_K; ++v) {
            if (strcmp(ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE, "(e)") != 0) continue;
            // Only the added range is filled; the marks of the old observations are kept.
            for (uint32_t o = old_n + 1; o <= ds_N; ++o) ds_set_num(ds, v, o, 0);
            break;
        }
        // New observations are system-missing: a sort by a variable whose
        // last value is .a to .z no longer holds from that variable on.
        int16_t* srt = ds->var.srt.p;
        // With no old observations there is no last value to compare, and a list that begins with
        // 0 has no sort order to shorten.
        if (old_n > 0 && srt && srt[0]) {
            for (uint32_t v = 1; v <= ds_K; ++v) {
                if (ds_typ[v - 1] < ST_DOUBLE || !(ds_get_num(ds, v, old_n) > MV_SYS)) continue;
                for (int16_t* p = srt; *p; ++p) {
                    if (*p == static_cast<int16_t>(v)) {
                        *p = 0;
                        break;
                    }
                }
                break;
            }
        }
    }
    // Below version 11 the addition is not counted as a data change, so only ds_obs_change_count
    // tells of it. Both lines also run when n is zero or negative, although no observation is
    // added then.
    if (set_version >= 1100) ++ds_change_count;
    ++ds_obs_change_count;
    return 0;
}

void dm_clear_data(bool with_value_labels)
{
    // Value labels are separate objects shared by name, so the caller decides if they survive;
    // dropping the last variable, for instance, keeps them.
    if (with_value_labels) obj_free_type(OBJ_VALUE_LABEL);
    // Characteristics, notes and variable labels of the dataset and of
    // every variable.
    dm_char_drop_all(nullptr);
    obj_free_type(OBJ_BUSINESS_CALENDAR);
    free_global("S_FN");
    gui_set_dataset_name(nullptr);
    gui_refresh_title(0);
    free_global("S_FNDATE");
    if (ds_current) {
        // Variables go before observations, and only then is the emptied store started over.
        // Without a dataset the objects, macros and counters are still reset.
        ds_trunc_vars_keep(ds_current, 0);
        ds_trunc_obs(ds_current, 0);
        ds_start_over(ds_current);
    }
    // Comes after the truncations, so that whatever they add to ds_change_count is wiped and the
    // empty dataset counts as unchanged.
    dm_note_new_data();
    if (ds_srt) ds_srt[0] = 0;
}

// ---- Observations --------------------------------------------------------------------

void dm_drop_flagged_obs(int32_t var)
{
    dsadf* ds = ds_current;
    // A missing dataset or a number outside 1 to ds_K is ignored without a message.
    if (!ds || var < 1 || static_cast<uint32_t>(var) > ds_K) return;
    bool any = false;
    // The marks are read as raw bytes, so var has to be stored as byte. The scan stops at the
    // first mark; when there is none, the function returns without counting a change.
    for (uint32_t o = 1; o <= ds_N && !any; ++o) any = ds_get_byte_raw(ds, static_cast<uint32_t>(var), o) != 0;
    if (!any) return;
    ds_drop_marked_obs(ds, static_cast<uint32_t>(var));
    dm_note_data_change();
    ++ds_obs_change_count;
}

// ---- Dropping and keeping -------------------------------------------------------------

int32_t dm_drop_vars(int32_t* vars, int32_t* count, bool keep)
{
    dsadf* ds = ds_current;
    if (!ds) return 0;
    uint8_t* flags = ds_drop_open(ds, 0);
    if (!flags) return 909;
    // Closes the flags on every return below, including the early ones.
    struct flags_guard {
        dsadf* ds;
        uint8_t* p;
        ~flags_guard() { ds_drop_close(ds, p); }
    } guard{ds, flags};

    if (ds_K > ds->tune.dta.K_max) return err_rc(1000);
    const uint32_t K = ds_K;
    const uint32_t e = exact_var("(e)");

    if (keep) {
        // With keep, vars is turned into its complement in place: of 5 variables, keeping 2 and 4
        // leaves vars as 1, 3, 5 and count as 3. The array therefore needs room for ds_K entries,
        // however few were passed in.
        for (int32_t i = 0; i < *count; ++i)
            if (vars[i] >= 1 && static_cast<uint32_t>(vars[i]) <= K) flags[vars[i] - 1] = 1;
        // The marker is never listed for dropping just because the user did not name it.
        if (e) flags[e - 1] = 1;
        int32_t n = 0;
        for (uint32_t v = 1; v <= K; ++v)
            if (!flags[v - 1]) vars[n++] = static_cast<int32_t>(v);
        *count = n;
        if (n == 0) return 0;
    }

    // The sort list holds variable numbers, so it is cut while they are still valid; the drop
    // renumbers the variables that remain.
    dm_sort_cut_vars(vars, *count);

    // Until now a flag meant keep; from here on it means drop, so the old marks must go.
    memset(flags, 0, K ? K : 1);
    const int32_t counter0 = ds_change_count;
    uint32_t distinct = 0;
    for (int32_t i = 0; i < *count; ++i) {
        const int32_t v = vars[i];
        if (v < 1 || static_cast<uint32_t>(v) > K) continue;
        // A variable listed twice is counted once, because the comparison with K below relies on
        // the number of different variables.
        if (!flags[v - 1]) ++distinct;
        flags[v - 1] = 1;
        ds_note_var_change(static_cast<uint32_t>(v));
        ds_order_changed = 1;
    }
    // The estimation-sample marker goes only when everything else goes.
    if (e && distinct + 1 == K) flags[e - 1] = 1;

    const int32_t counter0_changed = ds_change_count;
    // The count is put back for the duration of the drop, so a failed drop does not leave the data
    // marked as changed. After success the raised value returns, replacing whatever the drop
    // itself added.
    ds_change_count = counter0;
    if (int32_t rc = ds_drop_flagged(ds, flags, 1)) return rc;

    if (ds_K > 0) ds_change_count = counter0_changed;
    else dm_clear_data(false);
    return 0;
}

// ---- Renaming -----------------------------------------------------------------------

int32_t dm_rename_var(uint32_t var, const char* new_name)
{
    dsadf* ds = ds_current;
    if (!ds || var < 1 || var > ds_K) return err_rc(111);
    const uint32_t K0 = ds_K;
    // The new name is checked by creating a work variable under it.
    const int32_t rc = dm_upcalls.newvar ? dm_upcalls.newvar(new_name, ST_BYTE) : plain_newvar(new_name, ST_BYTE);
    if (rc) {
        // A failed creation may already have added the work variable; cutting back to K0 removes
        // it.
        if (ds_K > K0) ds_trunc_vars_keep(ds, K0);
        return rc;
    }
    ds_note_var_change(var);
    ds_note_var_change(K0 + 1);

    char old_name[DS_NAME_SIZE];
    snprintf(old_name, sizeof old_name, "%s", name_of(var));
    // There is at most one label to move, but there can be many characteristics. Each rename takes
    // one away from the old name, so the search ends when none is left; this depends on the new
    // name being different, which plain_newvar ensures by refusing names in use.
    if (void* label = obj_find_plain(old_name, OBJ_VAR_LABEL)) obj_rename(label, new_name);
    while (void* c = obj_find_plain(old_name, OBJ_CHAR)) obj_rename(c, new_name);

    // These dataset characteristics hold variable names as their text, so they have to follow when
    // the renamed variable is the one they refer to.
    for (const char* ts : {"_TStvar", "_TSpanel"}) {
        char value[DS_NAME_SIZE + 1];
        dm_char_get_n("_dta", ts, value, sizeof value);
        if (strcmp(value, old_name) == 0) dm_char_set("_dta", ts, new_name);
    }

    // The work variable leaves before the real one takes its name, so the two do not end up
    // sharing it.
    ds_trunc_vars_keep(ds, K0);
    snprintf(name_of(var), DS_NAME_SIZE, "%s", new_name);
    ++ds_varname_change_count;
    return 0;
}

// ---- Recasting ----------------------------------------------------------------------

int32_t dm_recast_var(uint32_t var, uint16_t new_type, uint32_t nobs)
{
    dsadf* ds = ds_current;
    // var is not checked here; the caller has to pass a number from 1 to ds_K.
    const uint16_t old_type = ds_typ[var - 1];
    if (old_type == new_type) return 0;
    // Text and numbers are not converted into each other; such a request ends with 109 before
    // anything is touched.
    if (ds_is_string(old_type) != ds_is_string(new_type)) return err_rc(109);

    char name[DS_NAME_SIZE], fmt[DS_FMT_SIZE];
    snprintf(name, sizeof name, "%s", name_of(var));
    if (ds_is_string(new_type)) string_format(fmt, fmt_of(var), new_type);
    else snprintf(fmt, sizeof fmt, "%s", fmt_of(var));

    // The copy is a second variable of the same name at the end; the label
    // and characteristics, kept under the name, serve both. It lives only
    // while the cells are copied, so it may stand one past the variable
    // limit: a dataset of as many variables as allowed can still be
    // recast and compressed.
    struct one_over {
        dsadf* ds;
        uint32_t K_max;
        // The old limit is stored before it is raised, and the destructor puts it back on success,
        // error and Break alike. With a limit of 100 it is 101 while the copy exists.
        explicit one_over(dsadf* d) : ds(d), K_max(d->tune.dta.K_max) { ++ds->tune.dta.K_max; }
        ~one_over() { ds->tune.dta.K_max = K_max; }
    } room(ds);
    if (int32_t rc = ds_add_var(ds, new_type, name, fmt)) return rc;
    const uint32_t nv = ds_K;
    // Observations after nobs are not copied; in the new variable they stay as ds_add_var created
    // them.
    if (nobs > ds_N) nobs = ds_N;

    // The copy is the last variable, so cutting to nv - 1 removes just that. The original has not
    // been touched, so a Break or a failed cell costs no data.
    auto drop_copy = [&] { ds_trunc_vars_keep(ds, nv - 1); };
    if (!ds_is_string(new_type)) {
        for (uint32_t o = 1; o <= nobs; ++o) {
            util_poll_tick();
            if (break_flag) {
                drop_copy();
                return 1;
            }
            // Values travel as doubles, whatever the two storage types are.
            ds_set_num(ds, nv, o, ds_get_num(ds, var, o));
        }
    } else {
        const bool to_strl = ds_is_strl(new_type);
        char buf[ST_STR_MAX + 1];
        for (uint32_t o = 1; o <= nobs; ++o) {
            util_poll_tick();
            if (break_flag) {
                drop_copy();
                return 1;
            }
            if (int status = copy_string_cell(ds, var, nv, o, to_strl, buf)) {
                drop_copy();
                return err_dsa_rc(status);
            }
        }
    }

    memcpy(vlab_of(nv), vlab_of(var), DS_NAME_SIZE);
    // The sort entries are moved to the copy before it replaces the original. If that fails, they
    // are pointed back first and the copy is removed afterwards, so that no entry names a variable
    // that is gone.
    point_sort_entries(var, nv);
    if (int32_t rc = ds_replace_var(ds, var)) {
        point_sort_entries(nv, var);
        ds_trunc_vars_keep(ds, ds_K - 1);
        return rc;
    }
    return 0;
}

int32_t dm_recast_clamped(uint32_t var, uint16_t new_type, uint32_t nobs)
{
    bool clamped = false;
    // Type codes between the longest fixed string and strL stand for widths that cannot be stored,
    // so they are lowered to ST_STR_MAX. The caller learns of it by -1, which is no failure;
    // errors are returned as they came.
    if (new_type > ST_STR_MAX && new_type < ST_STRL) {
        new_type = ST_STR_MAX;
        clamped = true;
    }
    if (int32_t rc = dm_recast_var(var, new_type, nobs)) return rc;
    ++fmt_change_count;
    return clamped ? -1 : 0;
}

uint16_t dm_promote_numtype(uint16_t type, double x)
{
    const uint16_t base = ds_base_type(type);
    if (base == ST_FLOAT || base == ST_DOUBLE) return type;
    // Missing values, MV_SYS and above, ask for no wider type.
    if (x >= MV_SYS) return type;
    // A byte or int fits a float exactly, but a float has only 24 significant bits and would round
    // large longs, so a fraction turns a long into double.
    if (x != std::floor(x)) return base == ST_LONG ? ST_DOUBLE : ST_FLOAT;
    // Settled before the cast, which bounds i on both sides; that is why only the upper end is
    // tested for long below.
    if (std::fabs(x) >= 2147483648.0) return ST_DOUBLE;
    const int64_t i = static_cast<int64_t>(x);
    uint16_t t = type;
    // Each test starts from the result of the one before: 1000000 in a byte variable first gives
    // int, is too large for that too, and ends as long. A value that fits leaves the original type
    // code, variants included.
    if (ds_base_type(t) == ST_BYTE && (i < DS_BYTE_MIN || i > DS_BYTE_MAX)) t = ST_INT;
    if (ds_base_type(t) == ST_INT && (i < DS_INT_MIN || i > DS_INT_MAX)) t = ST_LONG;
    if (ds_base_type(t) == ST_LONG && i > DS_LONG_MAX) t = ST_DOUBLE;
    return t;
}

int32_t dm_promote_var(uint32_t var, double x, uint16_t* out_type)
{
    const uint16_t t = ds_typ[var - 1];
    const uint16_t u = dm_promote_numtype(t, x);
    *out_type = u;
    if (u == t) return 0;
    if (int32_t rc = dm_recast_var(var, u, ds_N)) {
        *out_type = t;
        return rc;
    }
    ++fmt_change_count;
    return 0;
}

// ---- Messages -----------------------------------------------------------------------

const char* dm_stype_name(uint16_t type)
{
    // Shared by all calls: the name of a str type is overwritten when the next one is asked for,
    // so it has to be printed or copied first. dm_note_recast prints the old name before it asks
    // for the new one.
    static char buf[16];
    switch (type) {
    case ST_DOUBLE:
    case ST_DOUBLE_1MV: return "double";
    case ST_FLOAT:
    case ST_FLOAT_1MV: return "float";
    case ST_LONG:
    case ST_LONG_1MV: return "long";
    case ST_INT:
    case ST_INT_1MV: return "int";
    case ST_BYTE:
    case ST_BYTE_1MV: return "byte";
    case ST_STRL:
    case ST_STRL_FILEREF: return "strL";
    default: snprintf(buf, sizeof buf, "str%u", static_cast<unsigned>(type)); return buf;
    }
}

void dm_note_recast(const char* name, uint16_t old_type, uint16_t new_type, bool indent)
{
    // The caller's output level is kept and set again at the end, since the message switches
    // between text and result style.
    const uint8_t level = out_set_level(OUT_TEXT);
    if (indent) out_text("  ");
    out_text("variable ");
    out_ovtx("{bf}");
    out_text(name);
    out_ovtx("{sf}");
    out_text(" was ");
    out_set_level(OUT_RESULT);
    out_ovtx("{bf}");
    out_text(dm_stype_name(old_type));
    out_ovtx("{sf}");
    out_set_level(OUT_TEXT);
    out_text(" now ");
    out_set_level(OUT_RESULT);
    out_ovtx("{bf}");
    out_text(dm_stype_name(new_type));
    out_ovtx("{sf}");
    out_set_level(OUT_TEXT);
    out_newline();
    out_set_level(level);
}

void dm_out_count(int64_t n)
{
    char buf[48];
    out_text(str_rjust_commas(buf, 0, static_cast<long>(n)));
}

int32_t dm_generate_aside(int status)
{
    // Translates the storage status once; the caller returns this code as its own.
    const int32_t rc = err_dsa_rc(status);
    out_set_level(OUT_ERROR);
    out_newline();
    for (const char* line : {"{p 4 4 2}\n", "Aside: The error occurred during\n",
                             "{bf:generate}. The variable being generated\n",
                             "has been dropped. Your data are undamaged.\n", "{p_end}\n"})
        out_ovtx(line);
    return rc;
}

int32_t dm_replace_aside(int status, int64_t nchanges)
{
    const int32_t rc = err_dsa_rc(status);
    out_set_level(OUT_ERROR);
    out_newline();
    out_ovtx("{p 4 4 2}\n");
    out_ovtx("Aside: The error occurred during\n");
    out_ovtx("{bf:replace}.\n");
    if (nchanges != 0) {
        // Chooses the grammar: 1 gives "1 change was made to the variable, which is", 5 gives "5
        // changes were made to the variable, which are", and both run on into the lines below.
        // Zero gets a text of its own.
        const bool one = nchanges == 1;
        out_ovtxf("%lld change%s made to the variable, which\n", static_cast<long long>(nchanges),
                  one ? " was" : "s were");
        out_ovtx(one ? "is\n" : "are\n");
        for (const char* line : {"fewer than all the changes you wanted made.\n",
                                 "If you are running Orvel/Quad, do not assume\n",
                                 "changes were made in early observations and not\n",
                                 "in later observations.  Orvel/Quad divided the\n",
                                 "problem into parts and worked on them all\n", "simultaneously.\n"})
            out_ovtx(line);
    } else {
        for (const char* line : {"Lucky you; no changes were made and the variable\n",
                                 "is just as if the {bf:replace} had never been\n", "issued.\n"})
            out_ovtx(line);
    }
    out_ovtx("{p_end}\n");
    return rc;
}

// ---- Small helpers ----------------------------------------------------------------------

char* dm_default_format(char* dst, uint16_t type)
{
    // dst needs 16 bytes. Switching on the base type gives the variants of a numeric type one
    // format; strings fall to the default, where str5 gives "%9s" and str20 gives "%20s".
    switch (ds_base_type(type)) {
    case ST_BYTE:
    case ST_INT: strcpy(dst, "%8.0g"); break;
    case ST_LONG: strcpy(dst, "%12.0g"); break;
    case ST_FLOAT: strcpy(dst, "%9.0g"); break;
    case ST_DOUBLE: strcpy(dst, "%10.0g"); break;
    default: snprintf(dst, 16, "%%%ds", ds_is_strl(type) ? 9 : (type > 9 ? type : 9)); break;
    }
    return dst;
}

void dm_sort_cut_vars(const int32_t* vars, int32_t count)
{
    if (!ds_srt) return;
    // Looks for the earliest sort key that is in vars, since each later key orders only within the
    // ones before it. With the data sorted by 3 1 4 and vars holding 4 and 1, the cut is at index
    // 1 and the sort by 3 remains.
    for (int i = 0; ds_srt[i]; ++i) {
        for (int32_t j = 0; j < count; ++j) {
            if (ds_srt[i] == vars[j]) {
                ds_sort_cut(i);
                ++ds_sort_change_count;
                return;
            }
        }
    }
}

void dm_move_new_var(uint32_t before, uint32_t after)
{
    const uint32_t k = ds_K;
    // The new variable is the last one, number k, and before wins when both are given. With k = 5,
    // after = 2 moves it to place 3, while after = 4 needs no move because it already stands
    // there. Zero means that the position was not given.
    if (before >= 1 && before < k) ds_move_var(ds_current, k, before, nullptr, 0);
    else if (after >= 1 && after + 1 < k) ds_move_var(ds_current, k, after + 1, nullptr, 0);
}

// Wraps from 32766 to 1 and not to 0, because 0 would say that the data had not changed.
void dm_note_data_change() { ds_change_count = ds_change_count >= 32766 ? 1 : ds_change_count + 1; }
