// classname() and structname(): the type name of the instance a class or
// struct scalar holds, or "" for anything else. Neither fails.
#include <cstdio>
#include <cstring>

#include "trelm/builtins/tlb_frame.h"
#include "trelm/builtins/numeric/tlb_numeric.h"
#include "trelm/vm/tlv_classdef.h"
#include "trelm/vm/tlv_value.h"

namespace tlb_typename_local {
namespace {

// The name of the instance in x's only element, or "".
void type_name(int32_t m, int16_t type)
{
    char buf[129] = "";
    const void* p = tl_arg_any(m, 1);
    if (!tl_is_function(p)) {
        const auto* x = static_cast<const tl_matrix*>(p);
        if (x->cu2 == type && x->cu3 == 0 && x->u1 == 1 && x->u2 == 1) {
            const auto* inst = static_cast<const tl_matrix* const*>(x->data)[0];
            const char* name = nullptr;
            if (inst && type == TL_CLASS)
                name = tl_classname_of_element(x, 0);
            else if (inst && inst->name)
                name = inst->name->name2;
            if (name) std::snprintf(buf, sizeof buf, "%s", name);
        }
    }
    tl_result_str(m, buf, int64_t(strlen(buf)));
}

void tlb_classname(int32_t m)
{
    tl_bi_begin("classname()");
    type_name(m, TL_CLASS);
}
void tlb_structname(int32_t m)
{
    tl_bi_begin("structname()");
    type_name(m, TL_STRUCT);
}

constexpr tlb_row rows[] = {
    {"classname", 335, tlb_classname, 2, 1, 1, 1},
    {"structname", 336, tlb_structname, 2, 1, 1, 1},
};

}  // namespace
}  // namespace tlb_typename_local

std::span<const tlb_row> tlb_typename_rows() { return tlb_typename_local::rows; }
