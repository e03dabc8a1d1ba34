/*
 * Holds the named results of the classes r(), e() and s() and the pending results of each program
 * level. Scalars of r() and e() go first into small fixed tables; what does not fit there, and all
 * macros and matrices, are objects in the store, told apart by kind. A find leaves the place of
 * its hit in res_cursor, and the res_found_ functions read it from there, so they must run before
 * the tables or the objects change. Results move from the pending kinds to r() and back by
 * retyping objects, and res_r_flags has to be kept in step with that.
 */
#include "core/results.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/fmt.h"
#include "core/hooks.h"
#include "core/missing.h"
#include "core/numparse.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/settings.h"
#include "core/strutil.h"
#include "core/temp_names.h"

// An element without an initialiser would start as 0 and not as MV_SYS, so this list has to grow
// with RES_LEGACY_SLOTS.
double res_legacy_slots[RES_LEGACY_SLOTS] = {MV_SYS, MV_SYS, MV_SYS, MV_SYS, MV_SYS, MV_SYS, MV_SYS,
                                             MV_SYS, MV_SYS, MV_SYS, MV_SYS, MV_SYS, MV_SYS, MV_SYS,
                                             MV_SYS, MV_SYS, MV_SYS, MV_SYS, MV_SYS, MV_SYS, MV_SYS};

res_fast_table res_r_fast;
// RES_R_FAST says that the count and entries of res_r_fast are valid; RES_R_OBJECTS says that r()
// may have objects in the store.
uint8_t res_r_flags = 0;
res_fast_table res_e_fast;
// The type is 0 for nothing found, 1 for an entry of res_r_fast, 2 for one of res_e_fast, and 3, 4
// or 5 for a scalar, macro or matrix object. The index counts for 1 and 2, the object pointer for
// 3 to 5.
res_found res_cursor;
char res_est_tmpfile[4300];
uint8_t res_temp_holds = 0;

namespace {

// Given to res_find_kinds in place of a kind that the class does not have.
constexpr int32_t NO_KIND = -2;

// ---- Objects ----------------------------------------------------------------------------

// A scalar object (8-byte payload); null after the store's message.
void* new_scalar(const char* name, int32_t kind, int16_t category, double value)
{
    void* p = obj_new_attr(name, kind, 0, -1, category, sizeof value);
    if (p) memcpy(p, &value, sizeof value);
    return p;
}

// A macro object: the text with its NUL; null after the store's message.
void* new_macro(const char* name, int32_t kind, int16_t category, const char* text)
{
    // The length leaves out the NUL and the size counts it: "abc" has length 3 and size 4.
    const size_t n = strlen(text);
    return obj_new_copy_attr(name, kind, static_cast<int32_t>(n), -1, category, text, static_cast<int64_t>(n) + 1);
}

// Searches again after each removal, since posting to r() or e() does not remove an older object
// of the same name and several can stand side by side.
void free_named(const char* name, int32_t kind)
{
    while (void* p = obj_find_plain(name, kind)) obj_free(p);
}

// Frees a matrix and its stripes (with their element storage).
void free_matrix(const char* name, int32_t matrix, int32_t rows, int32_t cols, int32_t rows_elem,
                 int32_t cols_elem)
{
    // Without the matrix itself nothing is freed, not even stripes of that name.
    if (!obj_find_plain(name, matrix)) return;
    free_named(name, matrix);
    for (int32_t k : {rows, cols, rows_elem, cols_elem}) free_named(name, k);
}

double scalar_of(const void* p)
{
    double x;
    memcpy(&x, p, sizeof x);
    return x;
}

// ---- Fast tables ------------------------------------------------------------------------

// Result names are short: compared byte by byte in place.
bool same_name(const char* a, const char* b)
{
    for (; *a == *b; ++a, ++b)
        if (!*a) return true;
    return false;
}

// The first match wins, so of two entries with one name the older is found.
int fast_index(const res_fast_table& t, const char* name)
{
    for (int i = 0; i < t.count; ++i)
        if (same_name(t.names[i], name)) return i;
    return -1;
}

// The caller must have checked that count is below RES_FAST_MAX; an append to a full table would
// write past the arrays.
void fast_append(res_fast_table& t, const char* name, int16_t category, double value)
{
    const int i = t.count++;
    str_lcopy(t.names[i], name, sizeof t.names[i]);
    t.categories[i] = category;
    t.values[i] = value;
}

// Closes the gap so that the posting order stays. Entries behind i move down by one, so an index
// taken earlier, such as the one in res_cursor, may then mean another entry.
void fast_remove(res_fast_table& t, int i)
{
    for (int k = i + 1; k < t.count; ++k) {
        memcpy(t.names[k - 1], t.names[k], sizeof t.names[k]);
        t.categories[k - 1] = t.categories[k];
        t.values[k - 1] = t.values[k];
    }
    --t.count;
}

// Gives 0 for an index outside the table, so a caller can count up from 0 until it gets 0.
// name_out needs room for a whole names element; either output may be null.
int fast_entry(const res_fast_table& t, int i, char* name_out, double* value_out)
{
    if (i < 0 || i >= t.count) return 0;
    if (name_out) strcpy(name_out, t.names[i]);
    if (value_out) *value_out = t.values[i];
    return 1;
}

// Moves the fast entries into scalar objects of kind, in table order; on a
// failure the objects made so far go again and the table stays.
int32_t spill(res_fast_table& t, int32_t kind)
{
    // Remembers the new objects by pointer, because freeing by name on a failure would also take
    // older objects that share a name and kind.
    std::vector<void*> made;
    for (int i = 0; i < t.count; ++i) {
        void* p = new_scalar(t.names[i], kind, static_cast<int16_t>(t.categories[i]), t.values[i]);
        if (!p) {
            for (void* q : made) obj_free(q);
            return 950;
        }
        made.push_back(p);
    }
    t.count = 0;
    return 0;
}

// Passes the code through, so that a finder can set the cursor and return in one statement.
int32_t found(int32_t type, void* object, int32_t code)
{
    res_cursor.type = type;
    res_cursor.index = 0;
    res_cursor.object = object;
    return code;
}

int32_t found_fast(int32_t type, int index)
{
    res_cursor.type = type;
    res_cursor.index = index;
    res_cursor.object = nullptr;
    return RES_FOUND_SCALAR;
}

void free_kinds(std::initializer_list<int32_t> kinds)
{
    for (int32_t k : kinds) obj_free_type(k);
}

bool has_prefix_se(const char* name) { return strncmp(name, "S_E_", 4) == 0; }

// Frees the objects of kind whose names pass the test.
template <typename Test>
void free_where(int32_t kind, Test test)
{
    // Gathers first and frees afterwards: the walk goes on from the current object, which must
    // therefore still exist when obj_next is called.
    std::vector<void*> gone;
    char name[OBJ_NAME_MAX + 1];
    for (void* p = obj_next(nullptr, name, kind, nullptr); p; p = obj_next(p, name, kind, nullptr))
        if (test(name)) gone.push_back(p);
    for (void* p : gone) obj_free(p);
}

// The path is forgotten in either case; the file is deleted only when its name has the engine's
// own pattern.
void remove_est_tmpfile()
{
    if (res_est_tmpfile[0] && res_is_engine_tmpfile(res_est_tmpfile)) unlink(res_est_tmpfile);
    res_est_tmpfile[0] = 0;
}

}  // namespace

// ---- r() ------------------------------------------------------------------------------------

int32_t res_r_post_scalar(const char* name, int16_t category, double value)
{
    // Without the flag the entries are leftovers of an earlier set, so the table starts again from
    // 0. Objects that r() already has stay.
    if (!(res_r_flags & RES_R_FAST)) {
        res_r_fast.count = 0;
        res_r_flags |= RES_R_FAST;
    }
    if (res_r_fast.count < RES_FAST_MAX) {
        fast_append(res_r_fast, name, category, value);
        return 0;
    }
    // A result that cannot be kept is a failure the caller must see: a lost
    // r() value would otherwise pass for success.
    if (!new_scalar(name, RES_K_R_SCALAR, category, value)) return 950;
    res_r_flags |= RES_R_OBJECTS;
    return 0;
}

int32_t res_r_post_macro(const char* name, const char* text, int16_t category)
{
    // An empty text makes no object and counts as success, so the macro is then absent, and an
    // older one of that name stays.
    if (!text || !*text) return 0;
    if (!new_macro(name, RES_K_R_MACRO, category, text)) return 950;
    res_r_flags |= RES_R_OBJECTS;
    return 0;
}

// Changes a scalar in place when it sits in the fast table. A name that is absent, or that is an
// object, is passed over silently. The find moves res_cursor.
void res_r_reset_scalar(const char* name, int16_t category, double value)
{
    if (res_r_find(name) != RES_FOUND_SCALAR || res_cursor.type != 1) return;
    res_r_fast.values[res_cursor.index] = value;
    res_r_fast.categories[res_cursor.index] = category;
}

// The table is searched before the store, so its entry hides an object of the same name.
int32_t res_r_find(const char* name)
{
    if (res_r_flags & RES_R_FAST) {
        const int i = fast_index(res_r_fast, name);
        if (i >= 0) return found_fast(1, i);
    }
    return res_find_kinds(name, RES_K_R_SCALAR, RES_K_R_MACRO, RES_K_R_MATRIX);
}

// A hit in the table ends the work there; the store is searched only when the table has no such
// entry.
void res_r_drop(const char* name)
{
    if (res_r_flags & RES_R_FAST) {
        const int i = fast_index(res_r_fast, name);
        if (i >= 0) {
            fast_remove(res_r_fast, i);
            return;
        }
    }
    free_named(name, RES_K_R_SCALAR);
    free_named(name, RES_K_R_MACRO);
    free_matrix(name, RES_K_R_MATRIX, RES_K_R_ROWS, RES_K_R_COLS, RES_K_R_ROWS_ELEM, RES_K_R_COLS_ELEM);
}

void res_r_clear()
{
    // The store is walked only when the flag is set, which keeps the common case of a few scalars
    // cheap. Whatever puts objects under the r() kinds must set RES_R_OBJECTS, or they would
    // outlive this call.
    if (res_r_flags & RES_R_OBJECTS) res_r_clear_all();
    res_r_fast.count = 0;
    res_r_flags = 0;
}

namespace {
// The macro object the last in-place set of r() filled, with the store's
// count of changes then and its size; macro is the name it was set under.
struct set_in_place {
    // The object may be used only while this equals obj_store_epoch(); after any other change the
    // pointer may lead to freed storage.
    uint64_t epoch = 0;
    void* object = nullptr;
    int64_t size = 0;
    // Compared by address and not by spelling. The same name at another address just misses the
    // shortcut.
    const char* macro = nullptr;
};
set_in_place last_set;

// Whether r() has no object besides its macros.
bool no_other_r_objects()
{
    // RES_R_OBJECTS does not tell which kinds exist, so the store is asked. Macros are not in this
    // list, as obj_refill_only is given their kind itself.
    static constexpr int32_t others[] = {RES_K_R_SCALAR, RES_K_R_MATRIX,    RES_K_R_ROWS,
                                         RES_K_R_COLS,   RES_K_R_ROWS_ELEM, RES_K_R_COLS_ELEM};
    return obj_kinds_empty(others, 6);
}
}  // namespace

namespace {
// res_r_set_scalar_macro when the macro's object does not hold the text
// already.
[[gnu::noinline]] int32_t set_scalar_macro_anew(const char* scalar, double value, const char* macro, const char* text,
                                                size_t n, int16_t category)
{
    // The macro's object as res_r_post_macro would make it: only its text
    // and attributes differ. When nothing was made, freed or resized in the
    // store since the last set, the object that set filled is still r()'s
    // only one (its room is checked again).
    if (res_r_flags == (RES_R_FAST | RES_R_OBJECTS) && res_r_fast.count == 1 && same_name(res_r_fast.names[0], scalar)) {
        const auto size = static_cast<int64_t>(n) + 1;
        const auto length = static_cast<int32_t>(n);
        void* m = nullptr;
        // The epoch is compared before obj_refill gets the pointer; the order of the tests keeps a
        // stale object from being touched.
        if (last_set.object && last_set.epoch == obj_store_epoch() && last_set.size == size &&
            last_set.macro == macro && obj_refill(last_set.object, text, size, length, -1, category)) {
            m = last_set.object;
        } else if (no_other_r_objects()) {
            m = obj_refill_only(RES_K_R_MACRO, macro, text, size, length, -1, category);
        }
        if (m) {
            // The epoch is read after the refill, so that a change the refill itself made does not
            // spoil the next call's shortcut.
            last_set = {obj_store_epoch(), m, size, macro};
            res_r_fast.values[0] = value;
            res_r_fast.categories[0] = category;
            return 0;
        }
    }
    // The general way clears r() and posts both results. With an empty text no macro is made and
    // RES_R_OBJECTS stays off, so the next call comes this way too.
    res_r_clear();
    if (int32_t rc = res_r_post_scalar(scalar, category, value)) return rc;
    return res_r_post_macro(macro, text, category);
}
}  // namespace

int32_t res_r_set_scalar_macro(const char* scalar, double value, const char* macro, const char* text, size_t n,
                               int16_t category)
{
    // A loop posts the same macro text again and again: when the object the
    // last set filled holds it already (and would stay where it is), only
    // the scalar's value is new.
    const auto size = static_cast<int64_t>(n) + 1;
    // n must be the length of text, since the shortcuts compare with n while res_r_post_macro
    // measures the text itself. The flags and the count of 1 make sure that r() has no other
    // scalar in the table that would wrongly survive, and the epoch is tested before the object is
    // read.
    if (res_r_flags == (RES_R_FAST | RES_R_OBJECTS) && res_r_fast.count == 1 && last_set.object &&
        last_set.size == size && last_set.macro == macro && last_set.epoch == obj_store_epoch() &&
        same_name(res_r_fast.names[0], scalar) &&
        obj_holds_text(last_set.object, text, size, static_cast<int32_t>(n), -1, category)) {
        res_r_fast.values[0] = value;
        res_r_fast.categories[0] = category;
        return 0;
    }
    return set_scalar_macro_anew(scalar, value, macro, text, n, category);
}

// Unlike res_r_clear this walks the store whatever the flags say, so it also removes r() objects
// that the flags do not know of.
void res_r_clear_all()
{
    free_kinds({RES_K_R_SCALAR, RES_K_R_MACRO, RES_K_R_MATRIX, RES_K_R_ROWS, RES_K_R_COLS, RES_K_R_ROWS_ELEM,
                RES_K_R_COLS_ELEM});
    res_r_fast.count = 0;
    res_r_flags = 0;
}

int32_t res_r_spill()
{
    if (!(res_r_flags & RES_R_FAST)) return 0;
    // Noted beforehand because spill sets the count to 0. RES_R_FAST stays on with an empty table,
    // so the next scalar goes into the table again.
    const bool any = res_r_fast.count > 0;
    if (int32_t rc = spill(res_r_fast, RES_K_R_SCALAR)) return rc;
    if (any) res_r_flags |= RES_R_OBJECTS;
    return 0;
}

int res_r_fast_entry(int i, char* name_out, double* value_out)
{
    // With the flag off the table may still hold old entries, which must not be listed.
    if (!(res_r_flags & RES_R_FAST)) return 0;
    return fast_entry(res_r_fast, i, name_out, value_out);
}

// The pointer leads into the table or into the object and is good only until r() changes. If an
// earlier entry is removed, for instance, the same address holds the value of the next one. Null
// when the name is absent or is not a scalar.
const double* res_r_scalar(const char* name)
{
    if (res_r_find(name) != RES_FOUND_SCALAR) return nullptr;
    if (res_cursor.type == 1) return &res_r_fast.values[res_cursor.index];
    return static_cast<const double*>(res_cursor.object);
}

const char* res_r_macro(const char* name) { return res_r_find(name) == RES_FOUND_MACRO ? res_found_macro() : nullptr; }

// ---- e() ------------------------------------------------------------------------------------

int32_t res_e_post_scalar(const char* name, int16_t category, double value)
{
    // Posting does not replace: N posted as 5 and then as 7 leaves two entries, and a find gives
    // 5. res_e_set_scalar drops the old one first. The e() table has no flag for being valid; its
    // count alone tells.
    if (res_e_fast.count < RES_FAST_MAX) {
        fast_append(res_e_fast, name, category, value);
        return 0;
    }
    return new_scalar(name, RES_K_E_SCALAR, category, value) ? 0 : 950;
}

int32_t res_e_post_macro(const char* name, const char* text, int16_t category)
{
    if (!text || !*text) return 0;
    return new_macro(name, RES_K_E_MACRO, category, text) ? 0 : 950;
}

int32_t res_e_set_scalar(const char* name, int16_t category, double value)
{
    res_e_drop(name);
    res_e_drop_estname();
    return res_e_post_scalar(name, category, value);
}

int32_t res_e_set_macro(const char* name, const char* text, int16_t category)
{
    // Both drops come before the post, so setting "_estimates_name" itself works: the old one goes
    // and the new one stays. If the post then fails, the old value is already lost.
    res_e_drop(name);
    res_e_drop_estname();
    return res_e_post_macro(name, text, category);
}

void res_e_drop_estname() { free_named("_estimates_name", RES_K_E_MACRO); }

int32_t res_e_find(const char* name)
{
    // As with r(), the table comes before the store, then scalar, macro and matrix in that order.
    const int i = fast_index(res_e_fast, name);
    if (i >= 0) return found_fast(2, i);
    return res_find_kinds(name, RES_K_E_SCALAR, RES_K_E_MACRO, RES_K_E_MATRIX);
}

void res_e_drop(const char* name)
{
    const int i = fast_index(res_e_fast, name);
    if (i >= 0) {
        fast_remove(res_e_fast, i);
        return;
    }
    free_named(name, RES_K_E_SCALAR);
    free_named(name, RES_K_E_MACRO);
    // The results' temporary file goes with a name equal to its path, but
    // only when this engine made it: a result never deletes a user's file.
    if (res_est_tmpfile[0] && strcmp(res_est_tmpfile, name) == 0) remove_est_tmpfile();
    free_matrix(name, RES_K_E_MATRIX, RES_K_E_ROWS, RES_K_E_COLS, RES_K_E_ROWS_ELEM, RES_K_E_COLS_ELEM);
}

void res_e_clear(int keep_file)
{
    // The hook runs while the estimation objects still exist; they are freed below.
    if (res_hooks.est_reset) res_hooks.est_reset();
    res_e_fast.count = 0;
    free_kinds({RES_K_EST, RES_K_EST_STRIPE, RES_K_EST_STRIPE_ELEM, RES_K_EST_VLABEL, RES_K_E_SCALAR, RES_K_E_MACRO,
                RES_K_E_MATRIX, RES_K_E_ROWS, RES_K_E_ROWS_ELEM, RES_K_E_COLS, RES_K_E_COLS_ELEM});
    // Names that begin with S_E_ belong to the results too, although they lie among the ordinary
    // global macros, scalars and matrices and not under the e() kinds.
    free_where(OBJ_GLOBAL_MACRO, has_prefix_se);
    free_where(OBJ_SCALAR, has_prefix_se);
    // S_E_ matrices with their stripes and the stripes' element storage.
    free_where(OBJ_MATRIX, has_prefix_se);
    for (int32_t k : {10, 11, 50, 51}) free_where(k, has_prefix_se);
    // With keep_file set, both the file and its recorded path stay.
    if (!keep_file) remove_est_tmpfile();
}

// Removes scalars, macros and the temporary file. Matrices and coefficients stay, so est_reset is
// not called.
void res_e_clear_values()
{
    res_e_fast.count = 0;
    free_kinds({RES_K_E_SCALAR, RES_K_E_MACRO});
    remove_est_tmpfile();
}

// The counterpart of res_e_clear_values: scalars, macros and the e() matrices stay.
void res_e_clear_coefs()
{
    if (res_hooks.est_reset) res_hooks.est_reset();
    free_kinds({RES_K_EST, RES_K_EST_STRIPE, RES_K_EST_STRIPE_ELEM});
}

int32_t res_e_spill() { return spill(res_e_fast, RES_K_E_SCALAR); }

int res_e_fast_entry(int i, char* name_out, double* value_out) { return fast_entry(res_e_fast, i, name_out, value_out); }

char* res_e_get_macro(const char* name, char* dst, int64_t size)
{
    const void* p = obj_find_plain(name, RES_K_E_MACRO);
    // An absent macro gives an empty text. A size of 0 or less leaves dst untouched. The search
    // goes straight to the store, since macros are not kept in the table, and leaves res_cursor as
    // it was.
    if (size > 0) str_lcopy(dst, p ? static_cast<const char*>(p) : "", static_cast<size_t>(size));
    return dst;
}

// Does not move res_cursor. An absent scalar gives MV_SYS, which a caller cannot tell from a
// stored MV_SYS.
double res_e_get_scalar(const char* name)
{
    const int i = fast_index(res_e_fast, name);
    if (i >= 0) return res_e_fast.values[i];
    const void* p = obj_find_plain(name, RES_K_E_SCALAR);
    return p ? scalar_of(p) : MV_SYS;
}

bool res_is_engine_tmpfile(const char* path)
{
    // util_tmpfile_name's pattern: "<tmpdir>/S<letter><process>." and six
    // base-34 digits.
    char prefix[4300];
    // With tmpdir_path "/tmp" dir is 4, so path[4] must be '/', path[5] 'S' and path[6] some
    // letter. The tests run from left to right and each stops at a NUL, so a short path is not
    // read past its end.
    const size_t dir = strlen(tmpdir_path);
    if (!tmpdir_path[0] || strncmp(path, tmpdir_path, dir) != 0 || path[dir] != '/' || path[dir + 1] != 'S' ||
        !path[dir + 2])
        return false;
    // The prefix is built anew with the letter taken from the path, so any letter passes while the
    // rest must agree with what util_tmpfile_name gives now.
    const int n = util_tmpfile_name(prefix, path[dir + 2], 0);
    if (strncmp(path, prefix, static_cast<size_t>(n)) != 0) return false;
    const char* d = path + n;
    // The digits are 0 to 9 and the 24 letters a to x; y and z fail. A NUL is no digit either, so
    // a path that ends early leaves the loop there.
    for (int i = 0; i < 6; ++i)
        if (!((d[i] >= '0' && d[i] <= '9') || (d[i] >= 'a' && d[i] < 'a' + 24))) return false;
    return d[6] == 0;
}

// ---- s() ------------------------------------------------------------------------------------

int32_t res_s_post_macro(const char* name, const char* text)
{
    // The old macro goes before the text is looked at, so posting an empty text removes the name,
    // unlike in r() and e().
    free_named(name, RES_K_S_MACRO);
    if (!text || !*text) return 0;
    return new_macro(name, RES_K_S_MACRO, RES_ORDINARY, text) ? 0 : 950;
}

int32_t res_s_find(const char* name) { return res_find_kinds(name, NO_KIND, RES_K_S_MACRO, NO_KIND); }

void res_s_clear() { obj_free_type(RES_K_S_MACRO); }

// ---- Pending return() results ---------------------------------------------------------------

int32_t res_ret_base() { return res_hooks.local_base ? res_hooks.local_base() : OBJ_LOCAL_MACRO_BASE; }

int32_t res_ret_find(const char* name)
{
    // The pending kinds are offsets from a base that res_hooks.local_base can supply, so the same
    // name can be pending at several program levels without a clash.
    const int32_t b = res_ret_base();
    return res_find_kinds(name, b + RES_RET_SCALAR, b + RES_RET_MACRO, b + RES_RET_MATRIX);
}

void res_ret_drop(const char* name)
{
    const int32_t b = res_ret_base();
    free_named(name, b + RES_RET_SCALAR);
    free_named(name, b + RES_RET_MACRO);
    free_named(name, b + RES_RET_MATRIX);
    // The stripes go even when no matrix of that name is left, which free_matrix would not do.
    for (int32_t off : {RES_RET_ROWS, RES_RET_COLS, RES_RET_ROWS_ELEM, RES_RET_COLS_ELEM}) free_named(name, b + off);
}

int32_t res_ret_post_scalar(const char* name, int16_t category, double value)
{
    // The drop covers all the kinds, so a scalar also replaces a pending macro or matrix of the
    // same name. Pending scalars have no fast table.
    res_ret_drop(name);
    return new_scalar(name, res_ret_base() + RES_RET_SCALAR, category, value) ? 0 : 950;
}

int32_t res_ret_post_macro(const char* name, const char* text, int16_t category)
{
    // Dropped before the text is tested: an empty text removes the pending result and returns 0.
    res_ret_drop(name);
    if (!text || !*text) return 0;
    return new_macro(name, res_ret_base() + RES_RET_MACRO, category, text) ? 0 : 950;
}

void res_ret_clear()
{
    const int32_t b = res_ret_base();
    for (int32_t off : {RES_RET_SCALAR, RES_RET_MACRO, RES_RET_MATRIX, RES_RET_COLS, RES_RET_COLS_ELEM, RES_RET_ROWS,
                        RES_RET_ROWS_ELEM})
        obj_free_type(b + off);
}

int32_t res_ret_add_r()
{
    const int32_t b = res_ret_base();
    if (res_r_flags & RES_R_FAST) {
        for (int i = 0; i < res_r_fast.count; ++i) {
            const char* name = res_r_fast.names[i];
            // A result already pending wins over the table's scalar of the same name, whatever its
            // type.
            if (obj_find_plain(name, b + RES_RET_SCALAR) || obj_find_plain(name, b + RES_RET_MACRO) ||
                obj_find_plain(name, b + RES_RET_MATRIX))
                continue;
            if (!new_scalar(name, b + RES_RET_SCALAR, static_cast<int16_t>(res_r_fast.categories[i]),
                            res_r_fast.values[i]))
                return 950;
        }
    }
    // Retyping hands the objects over without a copy. It must come before res_r_clear, which would
    // otherwise free them; afterwards that call finds the r() kinds empty and just resets the
    // table and flags.
    if (res_r_flags & RES_R_OBJECTS) {
        obj_retype_all(RES_K_R_SCALAR, b + RES_RET_SCALAR);
        obj_retype_all(RES_K_R_MACRO, b + RES_RET_MACRO);
        obj_retype_all(RES_K_R_MATRIX, b + RES_RET_MATRIX);
        obj_retype_all(RES_K_R_COLS, b + RES_RET_COLS);
        obj_retype_all(RES_K_R_ROWS, b + RES_RET_ROWS);
        obj_retype_all(RES_K_R_COLS_ELEM, b + RES_RET_COLS_ELEM);
        obj_retype_all(RES_K_R_ROWS_ELEM, b + RES_RET_ROWS_ELEM);
    }
    res_r_clear();
    util_poll_events();
    // By the time a break is reported here the results have already moved.
    return break_flag ? 1 : 0;
}

// ---- The end of a program level -------------------------------------------------------------

void res_program_end(int64_t mark, bool rclass)
{
    const int32_t b = res_ret_base();
    // The base kind itself holds the level's local macros, which end with the program.
    obj_free_type(b);
    if (rclass) {
        // The old r() must be gone before the pending objects take over its kinds, or the two sets
        // would mix.
        res_r_clear_all();
        // Found out before the retyping, because afterwards the pending kinds are empty and the
        // flags could not be set from them.
        bool moved = false;
        for (int32_t off : {RES_RET_SCALAR, RES_RET_MACRO, RES_RET_MATRIX})
            moved = moved || obj_next(nullptr, nullptr, b + off, nullptr) != nullptr;
        const bool matrices = obj_next(nullptr, nullptr, b + RES_RET_MATRIX, nullptr) != nullptr;
        obj_retype_all(b + RES_RET_SCALAR, RES_K_R_SCALAR);
        obj_retype_all(b + RES_RET_MACRO, RES_K_R_MACRO);
        obj_retype_all(b + RES_RET_MATRIX, RES_K_R_MATRIX);
        // Stripes move only along with a matrix; otherwise res_ret_clear below frees them.
        if (matrices) {
            obj_retype_all(b + RES_RET_ROWS, RES_K_R_ROWS);
            obj_retype_all(b + RES_RET_COLS, RES_K_R_COLS);
            obj_retype_all(b + RES_RET_ROWS_ELEM, RES_K_R_ROWS_ELEM);
            obj_retype_all(b + RES_RET_COLS_ELEM, RES_K_R_COLS_ELEM);
        }
        // RES_R_FAST stays off: all scalars are objects now, and the next post starts the table
        // afresh.
        res_r_flags = moved ? RES_R_OBJECTS : 0;
    }
    // Whatever is still pending at this level belongs to no one now; a
    // later program at the same depth must not inherit it.
    res_ret_clear();
    res_drop_temp_objects(mark);
}

void res_drop_temp_objects(int64_t mark)
{
    // When no temporary name was given out since the mark there is nothing to look for: with mark
    // 12 and counter 12 the walks over the kinds are skipped.
    if (util_tempname_counter() <= mark) return;
    auto temp = [mark](const char* name) { return util_is_tempname_since(name, mark) != 0; };
    for (int32_t kind : {static_cast<int32_t>(OBJ_MATRIX), 11, 10, 51, 50, static_cast<int32_t>(OBJ_SCALAR),
                         static_cast<int32_t>(OBJ_VALUE_LABEL)})
        free_where(kind, temp);
}

// ---- Lookups by class and the cursor --------------------------------------------------------

int32_t res_find(int cls, const char* name)
{
    switch (cls) {
    case RES_CLASS_R: return res_r_find(name);
    case RES_CLASS_RETURN: return res_ret_find(name);
    case RES_CLASS_E: return res_e_find(name);
    case RES_CLASS_S: return res_s_find(name);
    // An unknown class leaves res_cursor alone, so the hit of an earlier find still stands there.
    default: return 0;
    }
}

int32_t res_find_kinds(const char* name, int32_t scalar_kind, int32_t macro_kind, int32_t matrix_kind)
{
    // The order decides when a name exists under several kinds: scalar, then macro, then matrix. A
    // miss sets the type to 0, so that the res_found_ functions do not report the previous hit.
    if (scalar_kind != NO_KIND)
        if (void* p = obj_find_plain(name, scalar_kind)) return found(3, p, RES_FOUND_SCALAR);
    if (macro_kind != NO_KIND)
        if (void* p = obj_find_plain(name, macro_kind)) return found(4, p, RES_FOUND_MACRO);
    if (matrix_kind != NO_KIND)
        if (void* p = obj_find_plain(name, matrix_kind)) return found(5, p, RES_FOUND_MATRIX);
    return found(0, nullptr, RES_FOUND_NONE);
}

// The type alone is enough, since the readers look at it before they use the index or the object.
void res_found_reset() { res_cursor.type = 0; }

double res_found_value()
{
    switch (res_cursor.type) {
    case 1: return res_r_fast.values[res_cursor.index];
    case 2: return res_e_fast.values[res_cursor.index];
    case 3: return scalar_of(res_cursor.object);
    default: return MV_SYS;
    }
}

// dst must have at least 32 bytes. The format pads to 18 columns, so the text is shifted to the
// front, with its NUL; source and target overlap, hence memmove.
char* res_num_text(char* dst, double value)
{
    str_lcopy(dst, fmt_num("%18.0g", value), 32);
    char* t = str_trim(dst);
    if (t != dst) memmove(dst, t, strlen(t) + 1);
    return dst;
}

char* res_found_text(char* dst, int64_t size)
{
    // Without any room not even a NUL may be written, so dst stays as it was.
    if (size <= 0) return dst;
    char num[32];
    switch (res_cursor.type) {
    case 1: case 2: case 3: str_lcopy(dst, res_num_text(num, res_found_value()), static_cast<size_t>(size)); break;
    case 4: str_lcopy(dst, static_cast<const char*>(res_cursor.object), static_cast<size_t>(size)); break;
    case 5: str_lcopy(dst, "matrix", static_cast<size_t>(size)); break;
    default: dst[0] = 0;
    }
    return dst;
}

// Returns 0 with a number and 1 without. A macro counts when its text reads as a number; a matrix
// or an empty cursor gives 1 and leaves out alone.
int res_found_number(double* out)
{
    if (res_cursor.type >= 1 && res_cursor.type <= 3) {
        *out = res_found_value();
        return 0;
    }
    if (res_cursor.type != 4) return 1;
    char text[256];
    // At most 255 bytes of the macro take part in the conversion.
    str_lcopy(text, static_cast<const char*>(res_cursor.object), sizeof text);
    return syn_str_to_num(text, out, 1) ? 1 : 0;
}

int32_t res_found_category()
{
    switch (res_cursor.type) {
    case 1: return res_r_fast.categories[res_cursor.index];
    case 2: return res_e_fast.categories[res_cursor.index];
    // new_scalar and new_macro stored the category as the object's second attribute. Matrices fall
    // to the default.
    case 3: case 4: return obj_attr2(res_cursor.object);
    default: return RES_NO_CATEGORY;
    }
}

// The text is the store's own, not a copy, so it lasts only until that macro is freed or refilled.
const char* res_found_macro()
{
    return res_cursor.type == 4 ? static_cast<const char*>(res_cursor.object) : nullptr;
}

// ---- Name lists -----------------------------------------------------------------------------

namespace {

// Builds a list separated by blanks. at is the length so far without the NUL, and each added name
// ends with one, so dst is a proper text after every step.
struct name_sink {
    char* dst;
    int64_t size;
    int64_t at = 0;
    // 0, or 1000 when the name and its separator do not fit.
    int32_t add(const char* name)
    {
        const int64_t n = static_cast<int64_t>(strlen(name));
        // Counts the separator, the name and the NUL before writing. For "ab" and then "cd" the
        // second needs 2 + 1 + 2 + 1 = 6 bytes: a size of 6 is enough, with 5 the result is 1000
        // and dst still reads "ab".
        if (at + (at ? 1 : 0) + n + 1 > size) return 1000;
        if (at) dst[at++] = ' ';
        memcpy(dst + at, name, static_cast<size_t>(n) + 1);
        at += n;
        return 0;
    }
    int32_t add_kind(int32_t kind)
    {
        char name[OBJ_NAME_MAX + 1];
        for (void* p = obj_next(nullptr, name, kind, nullptr); p; p = obj_next(p, name, kind, nullptr))
            if (int32_t rc = add(name)) return rc;
        return 0;
    }
};

}  // namespace

int32_t res_names_list(int cls, int what, char* dst, int64_t size)
{
    if (size <= 0) return 1000;
    dst[0] = 0;
    name_sink sink{dst, size};
    int32_t rc = 0;
    const bool r = cls == RES_CLASS_R, e = cls == RES_CLASS_E;
    // 1 lists scalars, 2 macros, 3 matrices and 4 the estimation sample. Any other value gives an
    // empty list and 0.
    switch (what) {
    case 1:
        if (r || e) {
            const res_fast_table& t = r ? res_r_fast : res_e_fast;
            // Without RES_R_FAST the r() table may hold old names, so it counts as empty; the e()
            // count is valid at all times.
            const int count = r && !(res_r_flags & RES_R_FAST) ? 0 : t.count;
            for (int i = 0; i < count && !rc; ++i) rc = sink.add(t.names[i]);
            if (!rc) rc = sink.add_kind(r ? RES_K_R_SCALAR : RES_K_E_SCALAR);
        }
        break;
    case 2:
        if (r || e || cls == RES_CLASS_S)
            rc = sink.add_kind(r ? RES_K_R_MACRO : e ? RES_K_E_MACRO : RES_K_S_MACRO);
        break;
    case 3:
        if (e) {
            // The coefficients and their companions lie under RES_K_EST with internal names and
            // not among the e() matrices, so they are listed first under fixed names: "_b" appears
            // as "b" and "VCE" as "V".
            if (obj_find_plain("_b", RES_K_EST)) rc = sink.add("b");
            if (!rc && obj_find_plain("VCE", RES_K_EST)) rc = sink.add("V");
            if (!rc && set_version >= 1100 && obj_find_plain("Cns", RES_K_EST))
                rc = sink.add("Cns");
        }
        if (!rc && (r || e)) rc = sink.add_kind(r ? RES_K_R_MATRIX : RES_K_E_MATRIX);
        break;
    case 4:
        if (e && res_hooks.esample_exists && res_hooks.esample_exists()) rc = sink.add("sample");
        break;
    default: break;
    }
    // On a failure dst keeps the names that fitted.
    if (rc) return err_rc(rc);
    return 0;
}

// ---- Held r() sets --------------------------------------------------------------------------

void res_hold_drop(void* hold)
{
    // Each hold has its own set of kinds, shifted by its slot. The slot is read while the hold
    // still exists, and the hold itself is freed last.
    const int32_t s = res_hold_slot(hold);
    for (int32_t k : {RES_K_HOLD_MACRO, RES_K_HOLD_SCALAR, RES_K_HOLD_MATRIX, RES_K_HOLD_ROWS, RES_K_HOLD_COLS,
                      RES_K_HOLD_ROWS_ELEM, RES_K_HOLD_COLS_ELEM})
        obj_free_type(k + s);
    obj_free(hold);
}

void res_hold_drop_temps(int64_t mark)
{
    // Gathered first, because dropping a hold frees the object from which the walk would go on.
    std::vector<void*> gone;
    char name[OBJ_NAME_MAX + 1];
    for (void* p = obj_next(nullptr, name, RES_K_HOLD, nullptr); p; p = obj_next(p, name, RES_K_HOLD, nullptr))
        if (util_is_tempname_since(name, mark)) gone.push_back(p);
    for (void* p : gone) res_hold_drop(p);
}

int32_t res_hold_copy_kind(int32_t from, int32_t to)
{
    // Copied oldest first, so that the copies keep the originals' order.
    std::vector<void*> all;
    for (void* p = obj_next(nullptr, nullptr, from, nullptr); p; p = obj_next(p, nullptr, from, nullptr))
        all.push_back(p);
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        void* p = *it;
        // Length, attributes and raw bytes are copied, so this serves scalars, macros and matrices
        // alike. On a failure the copies made so far stay under the target kind, and clearing them
        // is left to the caller.
        if (!obj_new_copy_attr(obj_name(p), to, obj_user_length(p), obj_attr1(p), obj_attr2(p), p, obj_size(p)))
            return 950;
    }
    return 0;
}

int32_t res_hold_copy_stripes(int32_t from, int32_t to) { return res_hold_copy_kind(from, to); }

// To be called after objects were put under the r() kinds directly, as by res_hold_copy_kind:
// without the flag res_r_clear would leave them behind. It sets the flag when it finds something
// and does not take it away.
void res_hold_mark_r()
{
    for (int32_t k : {RES_K_R_SCALAR, RES_K_R_MACRO, RES_K_R_MATRIX})
        if (obj_next(nullptr, nullptr, k, nullptr)) res_r_flags |= RES_R_OBJECTS;
}
