// Listing named objects and characteristics: ov_dir(), ov_char_dir() and
// ov_char_rm().
#include "trelm/builtins/data/tlb_dir.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/object_store.h"
#include "core/results.h"
#include "data/cells.h"
#include "data/chars.h"
#include "interp/macro/macro.h"
#include "interp/syntax/names.h"
#include "interp/text/regex.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/vm/tlv_view.h"

namespace {

// Reads element 0 only, so the caller must first know that v is a string scalar, as dr_str_arg()
// checks. The length comes from the string cell and not from a terminator, so zero bytes inside
// the text are kept.
std::string dr_text_of(const tl_matrix* v)
{
    const void* e = static_cast<void* const*>(v->data)[0];
    return std::string(tl_str_bytes(e), static_cast<size_t>(tl_str_len(e)));
}

// Fills *out only when v passes all four tests, which run in this order before its data is
// touched. On false the caller returns at once and sets no code of its own.
bool dr_str_arg(tl_matrix* v, std::string* out)
{
    if (!tl_test_matrix(v) || !tl_test_array(v) || !tl_test_string(v) || !tl_test_scalar(v)) return false;
    *out = dr_text_of(v);
    return true;
}

bool dr_matches(const char* name, const std::string& pattern)
{
    return expr_wildcard_match(name, static_cast<int>(strlen(name)), pattern.data(),
                               static_cast<int>(pattern.size())) != 0;
}

// The names of the objects of a kind that pass keep, in store order.
template <class Keep>
void dr_objects_of(int32_t kind, const std::string& pattern, std::vector<std::string>* out, Keep keep)
{
    char name[OBJ_NAME_MAX + 2];
    // A null position starts the walk, and each object found is the position for the next step.
    // keep sees the object itself, so it can filter on more than the name.
    for (void* p = obj_next(nullptr, name, kind, nullptr); p; p = obj_next(p, name, kind, nullptr))
        if (keep(p) && dr_matches(name, pattern)) out->emplace_back(name);
}

// Appends to out and sets no error: a pair with no store, such as 's' with "matrix", leaves kind
// at 0 and adds nothing.
void dr_results_of(char cls, const std::string& sub, const std::string& pattern, bool adorn,
                std::vector<std::string>* out)
{
    int32_t kind = 0;
    int fast = 0;  // 1 r() table, 2 e() table
    if (cls == 'r' || cls == 'e') {
        const bool r = cls == 'r';
        if (sub == "macro") kind = r ? RES_K_R_MACRO : RES_K_E_MACRO;
        // The comma joins both assignments under the one if, so fast is set only for numeric
        // scalars.
        if (sub == "numscalar") kind = r ? RES_K_R_SCALAR : RES_K_E_SCALAR, fast = r ? 1 : 2;
        if (sub == "matrix") kind = r ? RES_K_R_MATRIX : RES_K_E_MATRIX;
    } else if (sub == "macro") {
        kind = RES_K_S_MACRO;
    }
    if (!kind) return;
    std::vector<std::string> names;
    char name[RES_NAME_MAX + 2];
    double value;
    // Numeric scalars are read from two places, the fast table first and then the object store.
    // With fast at 0 the loop body never runs; otherwise it ends at the first index without an
    // entry.
    for (int i = 0; fast; ++i) {
        const int got = fast == 1 ? res_r_fast_entry(i, name, &value) : res_e_fast_entry(i, name, &value);
        if (!got) break;
        if (dr_matches(name, pattern)) names.emplace_back(name);
    }
    dr_objects_of(kind, pattern, &names, [](void*) { return true; });
    // The pattern was matched against the bare name; the wrapper is added only now, so "mean" from
    // class 'r' comes out as "r(mean)".
    for (std::string& n : names) out->push_back(adorn ? std::string(1, cls) + "(" + n + ")" : n);
}

// Builds the string column apart from the call's result and hands it over only when complete; a
// failed cell frees it and sets 3900. An empty list gives a 0 x 1 matrix.
bool dr_fill(int32_t m, const std::vector<std::string>& names)
{
    tl_matrix* r = tl_new_matrix(TL_STRING, static_cast<int32_t>(names.size()), 1);
    if (!r) return false;
    for (size_t k = 0; k < names.size(); ++k)
        if (tl_str_set(static_cast<void**>(r->data), static_cast<int64_t>(k), names[k].data(),
                       static_cast<int64_t>(names[k].size()))) {
            tl_free_matrix(r);
            tl_errcode = 3900;
            return false;
        }
    tl_result_replace(m, r);
    return true;
}

}  // namespace

void tlb_ov_dir(int32_t m)
{
    tl_bi_begin("ov_dir()");
    std::string cat, sub, pattern;
    if (!dr_str_arg(tl_arg(m, 1), &cat) || !dr_str_arg(tl_arg(m, 2), &sub) || !dr_str_arg(tl_arg(m, 3), &pattern)) return;
    bool adorn = false;
    if (tl_arg_given(m, 4)) {
        tl_matrix* a = tl_arg(m, 4);
        // All of these tests must pass before element 0 is read.
        if (!tl_test_matrix(a) || !tl_test_real(a) || !tl_test_scalar(a) || tl_view_no_opvars(a)) return;
        adorn = tl_real_at(a, 0) != 0;
    }
    const bool result = cat == "r()" || cat == "e()" || cat == "s()";
    if (cat != "local" && cat != "global" && cat != "char" && !result) {
        tl_errcode = 3300;
        return;
    }
    static const char* const subcats[] = {"macro",   "numscalar",     "strscalar",  "matrix",
                                          "typeusb", "typeusbstripe", "typeusbvlab"};
    if (cat == "char") {
        // For characteristics the second argument is an owner, "_dta" or a valid name, not a
        // subcategory. An embedded zero byte is refused first because c_str() would end there, and
        // only the part before it would be checked and looked up.
        if (sub != "_dta" && (sub.find('\0') != std::string::npos || syn_check_name_sp(sub.c_str(), 0))) {
            tl_errcode = 3300;
            return;
        }
    } else {
        bool known = false;
        // The subcategory is checked against the whole list, not against its category: "local"
        // with "matrix" is accepted and gives an empty column, while an unlisted word gives 3300.
        for (const char* s : subcats) known = known || sub == s;
        if (!known) {
            tl_errcode = 3300;
            return;
        }
    }
    std::vector<std::string> names;
    auto all = [](void*) { return true; };
    if (cat == "local") {
        if (sub == "macro") {
            char name[OBJ_NAME_MAX + 2];
            // Each macro level has its own object kind, so only the locals of the level in
            // mac_level are listed.
            const int32_t kind = OBJ_LOCAL_MACRO_BASE + mac_level;
            for (void* p = obj_next(nullptr, name, kind, nullptr); p; p = obj_next(p, name, kind, nullptr)) {
                // One leading underscore is dropped before matching, so a stored "_1" is matched
                // and returned as "1", and "__x" as "_x".
                const char* bare = name[0] == '_' ? name + 1 : name;
                if (dr_matches(bare, pattern)) names.emplace_back(bare);
            }
        }
    } else if (cat == "global") {
        if (sub == "macro") dr_objects_of(OBJ_GLOBAL_MACRO, pattern, &names, all);
        // Numeric and string scalars share one object kind; a user length of 0 marks the numeric
        // ones, a length above 0 the string ones.
        if (sub == "numscalar")
            dr_objects_of(OBJ_SCALAR, pattern, &names, [](void* p) { return obj_user_length(p) == 0; });
        if (sub == "strscalar")
            dr_objects_of(OBJ_SCALAR, pattern, &names, [](void* p) { return obj_user_length(p) > 0; });
        if (sub == "matrix") dr_objects_of(OBJ_MATRIX, pattern, &names, all);
        if (sub == "typeusb") dr_objects_of(OBJ_EST_RESULT, pattern, &names, all);
        if (sub == "typeusbstripe") dr_objects_of(RES_K_EST_STRIPE, pattern, &names, all);
        if (sub == "typeusbvlab") dr_objects_of(RES_K_EST_VLABEL, pattern, &names, all);
    } else if (result) {
        dr_results_of(cat[0], sub, pattern, adorn, &names);
    } else {
        char cname[DM_CHAR_NAME_SIZE];
        for (void* p = dm_char_next(nullptr, sub.c_str(), nullptr, cname, nullptr); p;
             p = dm_char_next(p, sub.c_str(), nullptr, cname, nullptr))
            if (dr_matches(cname, pattern)) names.push_back(adorn ? sub + "[" + cname + "]" : std::string(cname));
    }
    dr_fill(m, names);
}

void tlb_ov_char_dir(int32_t m)
{
    tl_bi_begin("ov_char_dir()");
    std::vector<std::string> names;
    char owner[DM_CHAR_NAME_SIZE], cname[DM_CHAR_NAME_SIZE];
    // With a null owner the walk covers the characteristics of every owner, and the owner buffer
    // receives the one each entry belongs to.
    for (void* p = dm_char_next(nullptr, nullptr, owner, cname, nullptr); p;
         p = dm_char_next(p, nullptr, owner, cname, nullptr))
        names.push_back(std::string(owner) + "[" + cname + "]");
    dr_fill(m, names);
}

void tlb_ov_char_rm(int32_t m)
{
    tl_bi_begin("ov_char_rm()");
    obj_free_type(OBJ_CHAR);
    // Counted on every call, even when there was no characteristic to free.
    ++ds_char_change_count;
    tl_result_empty(m);
}

std::span<const tlb_row> tlb_dir_rows()
{
    // Static storage keeps the rows alive after the return, since the span only points at them.
    static constexpr tlb_row rows[] = {
        {"ov_dir", 1540, tlb_ov_dir, 2, 4, 3, 4},
        {"ov_char_dir", 1541, tlb_ov_char_dir, 2, 4, 0, 0},
        {"ov_char_rm", 1542, tlb_ov_char_rm, 0, 0, 0, 0},
    };
    return rows;
}
