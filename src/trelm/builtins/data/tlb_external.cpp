// External variables by name: crexternal(), findexternal(),
// valofexternal(), rmexternal(), direxternal() and nameexternal().
#include "trelm/builtins/data/tlb_external.h"

#include <cstring>
#include <string>
#include <vector>

#include "interp/syntax/names.h"
#include "interp/text/regex.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/vm/tlv_calls.h"
#include "trelm/vm/tlv_funcstore.h"
#include "trelm/vm/tlv_view.h"

namespace {

// Valid only for string and pointer matrices, whose data is an array of pointers; the elements of
// a real matrix would be misread as addresses.
void** ex_slots(const tl_matrix* v) { return static_cast<void**>(v->data); }

bool ex_name_ok(const std::string& name)
{
    // The zero-byte test comes first because c_str() would cut the text there: "ab", a zero byte
    // and "cd" would be checked as plain "ab".
    return name.find('\0') == std::string::npos && syn_check_name_sp(name.c_str(), 0) == 0;
}

// Reads element (0, 0) without testing type or shape, so callers run the string and scalar tests
// first.
std::string ex_first_text(const tl_matrix* v)
{
    // With cu3 set, the text comes through the view reader. The returned string owns its bytes, so
    // buf may go out of scope.
    if (v->cu3) {
        char buf[TL_VIEW_STRBUF];
        return tl_view_get_str(v, 0, 0, buf);
    }
    const void* e = ex_slots(v)[0];
    return std::string(tl_str_bytes(e), static_cast<size_t>(tl_str_len(e)));
}

// The name argument: matrix, string, 1 x 1 (scalar_first: matrix, 1 x 1,
// string), then the name check (3300). false with the code set.
bool ex_name_arg(tl_matrix* v, bool scalar_first, std::string* name)
{
    if (!tl_test_matrix(v)) return false;
    // The order decides which test rejects an argument that is neither a string nor 1 x 1.
    if (scalar_first ? (!tl_test_scalar(v) || !tl_test_string(v)) : (!tl_test_string(v) || !tl_test_scalar(v)))
        return false;
    *name = ex_first_text(v);
    return ex_name_ok(*name) || tl_bi_fail(3300);
}

// A pointer scalar to target (NULL for none) in the first argument's slot.
void ex_push_pointer(int32_t m, void* target)
{
    tl_matrix* r = tl_new_matrix(TL_POINTER, 1, 1);
    if (!r) return;
    ex_slots(r)[0] = nullptr;
    if (target) tl_ptr_slot_set(ex_slots(r), 0, target);
    tl_result_replace(m, r);
}

bool ex_is_external(const tl_matrix* v) { return v->al != 0 && v->lvl < 0 && v->name && v->name->name[0]; }

}  // namespace

// An existing external is left alone and answered with a NULL pointer; otherwise a 0 x 0 real is
// created and its address returned.
void tlb_crexternal(int32_t m)
{
    tl_bi_begin("crexternal()");
    std::string name;
    if (!ex_name_arg(tl_arg(m, 1), false, &name)) return;
    if (tl_find_external(name.c_str())) {
        ex_push_pointer(m, nullptr);
        return;
    }
    tl_matrix* x = tl_new_external(name.c_str(), TL_REAL, 0, 0);
    if (!x) return;
    ex_push_pointer(m, x);
}

void tlb_findexternal(int32_t m)
{
    tl_bi_begin("findexternal()");
    tl_matrix* a = tl_arg(m, 1);
    if (!tl_test_matrix(a) || !tl_test_string(a) || !tl_test_scalar(a)) return;
    std::string name = ex_first_text(a);
    // The lower bound keeps size() - 2 from wrapping and leaves at least one character: "f()"
    // becomes "f", while "()" goes to the name check unchanged.
    const bool fn = name.size() >= 3 && name.size() <= 130 && name.compare(name.size() - 2, 2, "()") == 0;
    if (fn) name.resize(name.size() - 2);
    if (!ex_name_ok(name)) {
        tl_errcode = 3300;
        return;
    }
    void* found = fn ? tl_find_object(name.c_str(), TL_KIND_FUNCTION) : tl_find_external(name.c_str());
    ex_push_pointer(m, found);
}

// The result is a duplicate, so the external stays in place; an unknown name gives the empty
// result, not an error.
void tlb_valofexternal(int32_t m)
{
    tl_bi_begin("valofexternal()");
    std::string name;
    if (!ex_name_arg(tl_arg(m, 1), true, &name)) return;
    const tl_matrix* x = tl_find_external(name.c_str());
    if (!x) {
        tl_result_empty(m);
        return;
    }
    tl_matrix* r = tl_dup(x);
    if (!r) return;
    tl_result_replace(m, r);
}

// No lookup precedes the drop, and the empty result follows whether or not the name was found.
void tlb_rmexternal(int32_t m)
{
    tl_bi_begin("rmexternal()");
    std::string name;
    if (!ex_name_arg(tl_arg(m, 1), false, &name)) return;
    tl_drop_external(name.c_str());
    tl_result_empty(m);
}

void tlb_direxternal(int32_t m)
{
    tl_bi_begin("direxternal()");
    tl_matrix* a = tl_arg(m, 1);
    if (!tl_test_matrix(a) || !tl_test_array(a) || !tl_test_string(a) || !tl_test_scalar(a)) return;
    const std::string pat = ex_first_text(a);
    // These pointers borrow the values' own names, so no listed external may go away before the
    // copy loop below ends.
    std::vector<const char*> names;
    for (tl_matrix* v = tl_value_next(nullptr); v; v = tl_value_next(v)) {
        if (!ex_is_external(v)) continue;
        const char* n = v->name->name;
        if (expr_wildcard_match(n, static_cast<int>(strlen(n)), pat.data(), static_cast<int>(pat.size())))
            names.push_back(n);
    }
    // Names keep the order of the walk, unsorted; no match gives 0 x 1.
    tl_matrix* r = tl_new_matrix(TL_STRING, static_cast<int32_t>(names.size()), 1);
    if (!r) return;
    for (size_t k = 0; k < names.size(); ++k)
        if (tl_str_set(ex_slots(r), static_cast<int64_t>(k), names[k], static_cast<int64_t>(strlen(names[k])))) {
            // The half-filled result was never put in the argument's slot, so it must be freed
            // here.
            tl_free_matrix(r);
            tl_errcode = 3900;
            return;
        }
    tl_result_replace(m, r);
}

void tlb_nameexternal(int32_t m)
{
    tl_bi_begin("nameexternal()");
    tl_matrix* p = tl_arg(m, 1);
    if (!tl_test_matrix(p) || !tl_test_pointer(p) || !tl_test_scalar(p)) return;
    const void* target = ex_slots(p)[0];
    std::string name;
    if (target) {
        // The name is read before the function test, so functions must keep their name field where
        // tl_matrix has it. A function f gives "f()", the form findexternal() takes; a NULL
        // pointer gives "".
        const auto* t = static_cast<const tl_matrix*>(target);
        if (t->name) name = t->name->name;
        if (tl_is_function(target)) name += "()";
    }
    tl_result_str(m, name.data(), static_cast<int64_t>(name.size()));
}

std::span<const tlb_row> tlb_external_rows()
{
    // Static storage keeps the returned span valid after the call.
    static constexpr tlb_row rows[] = {
        {"crexternal", 1562, tlb_crexternal, 5, 1, 1, 1},
        {"findexternal", 1563, tlb_findexternal, 5, 1, 1, 1},
        {"valofexternal", 1564, tlb_valofexternal, 0, 0, 1, 1},
        {"rmexternal", 1565, tlb_rmexternal, 0, 0, 1, 1},
        {"direxternal", 1566, tlb_direxternal, 2, 4, 1, 1},
        {"nameexternal", 1567, tlb_nameexternal, 2, 1, 1, 1},
    };
    return rows;
}
