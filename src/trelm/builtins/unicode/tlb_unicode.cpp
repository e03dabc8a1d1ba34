// The Unicode built-ins on the operand stack: the values of the stack are
// copied into the kernels' values (views read through the dataset, a view
// element as text of at most 2,047 bytes), the kernel runs, and its result
// replaces the arguments. A kernel that changes an argument (the target
// of _usubstr(), the flags of _ustrfromstop(), the destination of
// _stringabbrevatetocol()) has the change copied back into that value, so
// the caller's variable sees it.
#include "trelm/builtins/unicode/tlb_unicode.h"

#include <cstring>
#include <new>
#include <string>

#include "trelm/builtins/tlb_frame.h"
#include "trelm/vm/tlv_view.h"
#include "trelm/builtins/unicode/tlb_uconv.h"
#include "trelm/builtins/unicode/tlb_ukernel.h"
#include "trelm/builtins/unicode/tlb_ulocinfo.h"
#include "trelm/builtins/unicode/tlb_uregex.h"
#include "trelm/builtins/unicode/tlb_ustr.h"
#include "trelm/builtins/unicode/tlb_uword.h"

namespace {

// The built-in's name as the traceback prints it; the kernel's own copy is
// cleared when it succeeds.
std::string bridge_name;

// A stack entry as a kernel value; false (3900 set) when memory ran out.
bool to_val(const void* entry, tl_val& out)
{
    if (tl_is_function(entry)) {
        out.kind = -1;
        return true;
    }
    const auto* v = static_cast<const tl_matrix*>(entry);
    out.kind = v->cu3 == 0 ? 0 : 1;
    out.eltype = v->cu2;
    out.rows = v->u1;
    out.cols = v->u2;
    out.refs = v->lc;
    const int64_t n = int64_t(v->u1) * v->u2;
    try {
        if (v->cu2 == TL_STRING) {
            out.str.resize(static_cast<size_t>(n));
            if (v->cu3 == 0) {
                auto* const* slots = static_cast<void* const*>(v->data);
                for (int64_t k = 0; k < n; ++k)
                    out.str[static_cast<size_t>(k)].assign(tl_str_bytes(slots[k]),
                                                           static_cast<size_t>(tl_str_len(slots[k])));
            } else {
                char buf[TL_VIEW_STRBUF + 1];
                for (int64_t k = 0; k < n; ++k) out.str[static_cast<size_t>(k)] = tl_view_get_str_lin(v, k, buf);
            }
        } else if (v->cu2 == TL_REAL) {
            if (v->cu3 != 0) {
                const int32_t saved = tl_errcode;
                out.opvars = tl_view_no_opvars(v) != 0;
                tl_errcode = saved;
            }
            out.re.resize(static_cast<size_t>(n));
            if (!out.opvars)
                for (int64_t k = 0; k < n; ++k) out.re[static_cast<size_t>(k)] = tl_real_at(v, k);
        } else {
            // Complex, pointer, struct and class values only fail the type
            // checks; their elements are never read.
            out.re.assign(static_cast<size_t>(n), 0.0);
        }
    } catch (const std::bad_alloc&) {
        tl_errcode = 3900;
        return false;
    }
    return true;
}

// Copies a kernel value into a new array; null (3900 set) when memory ran
// out.
tl_matrix* to_matrix(const tl_val& r)
{
    const bool str = r.eltype == TL_STRING;
    tl_matrix* m = tl_new_matrix(str ? TL_STRING : TL_REAL, static_cast<int32_t>(r.rows), static_cast<int32_t>(r.cols));
    if (!m) return nullptr;
    const int64_t n = int64_t(r.rows) * r.cols;
    if (str) {
        auto** slots = static_cast<void**>(m->data);
        for (int64_t k = 0; k < n; ++k) {
            const std::string& t = r.str[static_cast<size_t>(k)];
            if (!t.empty() && tl_str_set(slots, k, t.data(), static_cast<int64_t>(t.size()))) {
                tl_free_matrix(m);
                return nullptr;
            }
        }
    } else if (n > 0) {
        std::memcpy(m->data, r.re.data(), static_cast<size_t>(n) * sizeof(double));
    }
    return m;
}

// Replaces the contents of the caller's array by a changed kernel value.
bool copy_back(tl_matrix* target, const tl_val& changed)
{
    tl_matrix* m = to_matrix(changed);
    if (!m) return false;
    tl_swap_contents(target, m);
    tl_free_matrix(m);
    return true;
}

// changed: the argument (0-based) that the kernel may change, or -1.
template <tl_kernel K, int changed = -1>
void bridge(int32_t m)
{
    tl_args a(static_cast<size_t>(m));
    for (int32_t k = 1; k <= m; ++k)
        if (!to_val(tl_arg_any(m, k), a[static_cast<size_t>(k - 1)])) return;
    tl_val res;
    const int rc = tl_run(K, a, res);
    bridge_name = tl_builtin_name;
    tl_regs.bi_name = bridge_name.c_str();
    if (rc != 0) {
        tl_errcode = rc;
        return;
    }
    if (changed >= 0 && tl_arg_given(m, changed + 1) &&
        !copy_back(tl_arg(m, changed + 1), a[static_cast<size_t>(changed)]))
        return;
    tl_matrix* r = to_matrix(res);
    if (!r) return;
    tl_result_replace(m, r);
}

}  // namespace

std::span<const tlb_row> tlb_unicode_rows()
{
    static constexpr tlb_row rows[] = {
        // Unicode text: locales and encodings, measuring, cutting, case,
        // searching, regular expressions, words, collation and names.
        {"getlocale", 700, bridge<tlb_getlocale>, 2, 0, 1, 1},
        {"getconverter", 701, bridge<tlb_getconverter>, 2, 0, 0, 0},
        {"getaliases", 702, bridge<tlb_getaliases>, 2, 0, 1, 1},
        {"icu_col_locale", 703, bridge<tlb_icu_col_locale>, 2, 0, 0, 0},
        {"udstrlen", 704, bridge<tlb_udstrlen>, 1, 0, 1, 1},
        {"udsubstr", 705, bridge<tlb_udsubstr>, 2, 0, 3, 3},
        {"ufileconv", 711, bridge<tlb_ufileconv>, 1, 1, 10, 10},
        {"uchar", 706, bridge<tlb_uchar>, 2, 0, 1, 1},
        {"ustrfrom", 707, bridge<tlb_ustrfrom>, 2, 0, 3, 3},
        {"ustrto", 708, bridge<tlb_ustrto>, 2, 0, 3, 3},
        {"_ustrfromstop", 709, bridge<tlb__ustrfromstop, 2>, 2, 0, 3, 3, TLB_VIEWS_AS_ARRAYS},
        {"isvalidconverter", 710, bridge<tlb_isvalidconverter>, 1, 1, 1, 1},
        {"ustrlen", 712, bridge<tlb_ustrlen>, 1, 0, 1, 1},
        {"ustrinvalidcnt", 713, bridge<tlb_ustrinvalidcnt>, 1, 0, 1, 1},
        {"isascii", 714, bridge<tlb_isascii>, 1, 0, 1, 1},
        {"ustrltrim", 715, bridge<tlb_ustrltrim>, 2, 0, 1, 1},
        {"ustrrtrim", 716, bridge<tlb_ustrrtrim>, 2, 0, 1, 1},
        {"ustrtrim", 717, bridge<tlb_ustrtrim>, 2, 0, 1, 1},
        {"ustrunescape", 718, bridge<tlb_ustrunescape>, 2, 0, 1, 1},
        {"ustrfix", 719, bridge<tlb_ustrfix>, 2, 0, 1, 2},
        {"ustrtohex", 720, bridge<tlb_ustrtohex>, 2, 0, 1, 2},
        {"ustrupper", 721, bridge<tlb_ustrupper>, 2, 0, 1, 2},
        {"ustrlower", 722, bridge<tlb_ustrlower>, 2, 0, 1, 2},
        {"ustrtitle", 723, bridge<tlb_ustrtitle>, 2, 0, 1, 2},
        {"ustrpos", 724, bridge<tlb_ustrpos>, 1, 0, 2, 3},
        {"ustrfindfirst", 724, bridge<tlb_ustrpos>, 1, 0, 2, 3},
        {"ustrrpos", 725, bridge<tlb_ustrrpos>, 1, 0, 2, 3},
        {"ustrfindlast", 725, bridge<tlb_ustrrpos>, 1, 0, 2, 3},
        {"usubstr", 726, bridge<tlb_usubstr>, 2, 0, 3, 3},
        {"ustrleft", 727, bridge<tlb_ustrleft>, 2, 0, 2, 2},
        {"ustrright", 728, bridge<tlb_ustrright>, 2, 0, 2, 2},
        {"ubsubstr", 729, bridge<tlb_ubsubstr>, 2, 0, 2, 3, TLB_VIEWS_AS_ARRAYS},
        {"ustrlastchar", 730, bridge<tlb_ustrlastchar>, 2, 0, 1, 1},
        {"_usubstr", 731, bridge<tlb__usubstr, 0>, 1, 0, 3, 3, TLB_VIEWS_AS_ARRAYS},
        {"ustrreverse", 732, bridge<tlb_ustrreverse>, 2, 0, 1, 1},
        {"usubinstr", 733, bridge<tlb_usubinstr>, 2, 0, 4, 4},
        {"ustrregexm", 734, bridge<tlb_ustrregexm>, 1, 0, 2, 3},
        {"ustrregexs", 735, bridge<tlb_ustrregexs>, 2, 0, 1, 1},
        {"ustrregexrf", 736, bridge<tlb_ustrregexrf>, 2, 0, 3, 4},
        {"ustrregexra", 737, bridge<tlb_ustrregexra>, 2, 0, 3, 4},
        {"ustrwordcount", 738, bridge<tlb_ustrwordcount>, 1, 0, 1, 2},
        {"ustrwordcnt", 738, bridge<tlb_ustrwordcount>, 1, 0, 1, 2},
        {"ustrword", 739, bridge<tlb_ustrword>, 2, 0, 2, 3},
        {"ustrnormalize", 740, bridge<tlb_ustrnormalize>, 2, 0, 2, 2},
        {"ustrcompare", 741, bridge<tlb_ustrcompare>, 1, 0, 2, 3},
        {"ustrsortkey", 742, bridge<tlb_ustrsortkey>, 2, 0, 1, 2},
        {"ustrcompareex", 743, bridge<tlb_ustrcompareex>, 1, 0, 10, 10},
        {"ustrsortkeyex", 744, bridge<tlb_ustrsortkeyex>, 2, 0, 9, 9},
        {"ustrtoname", 745, bridge<tlb_ustrtoname>, 2, 0, 1, 2},
        {"_get_ISO3_country", 746, bridge<tlb__get_ISO3_country>, 2, 1, 1, 1},
        {"_get_ISO3_language", 747, bridge<tlb__get_ISO3_language>, 2, 1, 1, 1},
        {"_get_country", 748, bridge<tlb__get_country>, 2, 1, 1, 1},
        {"_get_language", 749, bridge<tlb__get_language>, 2, 1, 1, 1},
        {"getlangpackage", 750, bridge<tlb_getlangpackage>, 2, 0, 0, 0},
        {"issamefile", 751, bridge<tlb_issamefile>, 1, 1, 2, 2},
        {"byte_to_charlead", 752, bridge<tlb_byte_to_charlead>, 1, 1, 2, 2},
        {"byte_to_charend", 753, bridge<tlb_byte_to_charend>, 1, 1, 2, 2},
        {"byteleftadj", 754, bridge<tlb_byteleftadj>, 1, 1, 2, 2},
        {"_stringabbrevatetocol", 755, bridge<tlb__stringabbrevatetocol, 2>, 1, 1, 6, 6},
    };
    return rows;
}
