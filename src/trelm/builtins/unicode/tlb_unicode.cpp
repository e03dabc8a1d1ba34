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
    if (changed >= 0 && changed < m && !copy_back(tl_arg(m, changed + 1), a[static_cast<size_t>(changed)])) return;
    tl_matrix* r = to_matrix(res);
    if (!r) return;
    tl_result_replace(m, r);
}

}  // namespace

void tlb_unicode_fill(tl_builtin_fn* fn)
{
    namespace H = tlb_unicode_h;
    fn[H::GETLOCALE] = bridge<tlb_getlocale>;
    fn[H::GETCONVERTER] = bridge<tlb_getconverter>;
    fn[H::GETALIASES] = bridge<tlb_getaliases>;
    fn[H::ICU_COL_LOCALE] = bridge<tlb_icu_col_locale>;
    fn[H::UDSTRLEN] = bridge<tlb_udstrlen>;
    fn[H::UDSUBSTR] = bridge<tlb_udsubstr>;
    fn[H::UCHAR] = bridge<tlb_uchar>;
    fn[H::USTRFROM] = bridge<tlb_ustrfrom>;
    fn[H::USTRTO] = bridge<tlb_ustrto>;
    fn[H::USTRFROMSTOP] = bridge<tlb__ustrfromstop, 2>;
    fn[H::ISVALIDCONVERTER] = bridge<tlb_isvalidconverter>;
    fn[H::UFILECONV] = bridge<tlb_ufileconv>;
    fn[H::USTRLEN] = bridge<tlb_ustrlen>;
    fn[H::USTRINVALIDCNT] = bridge<tlb_ustrinvalidcnt>;
    fn[H::ISASCII] = bridge<tlb_isascii>;
    fn[H::USTRLTRIM] = bridge<tlb_ustrltrim>;
    fn[H::USTRRTRIM] = bridge<tlb_ustrrtrim>;
    fn[H::USTRTRIM] = bridge<tlb_ustrtrim>;
    fn[H::USTRUNESCAPE] = bridge<tlb_ustrunescape>;
    fn[H::USTRFIX] = bridge<tlb_ustrfix>;
    fn[H::USTRTOHEX] = bridge<tlb_ustrtohex>;
    fn[H::USTRUPPER] = bridge<tlb_ustrupper>;
    fn[H::USTRLOWER] = bridge<tlb_ustrlower>;
    fn[H::USTRTITLE] = bridge<tlb_ustrtitle>;
    fn[H::USTRPOS] = bridge<tlb_ustrpos>;
    fn[H::USTRRPOS] = bridge<tlb_ustrrpos>;
    fn[H::USUBSTR] = bridge<tlb_usubstr>;
    fn[H::USTRLEFT] = bridge<tlb_ustrleft>;
    fn[H::USTRRIGHT] = bridge<tlb_ustrright>;
    fn[H::UBSUBSTR] = bridge<tlb_ubsubstr>;
    fn[H::USTRLASTCHAR] = bridge<tlb_ustrlastchar>;
    fn[H::UUSUBSTR] = bridge<tlb__usubstr, 0>;
    fn[H::USTRREVERSE] = bridge<tlb_ustrreverse>;
    fn[H::USUBINSTR] = bridge<tlb_usubinstr>;
    fn[H::USTRREGEXM] = bridge<tlb_ustrregexm>;
    fn[H::USTRREGEXS] = bridge<tlb_ustrregexs>;
    fn[H::USTRREGEXRF] = bridge<tlb_ustrregexrf>;
    fn[H::USTRREGEXRA] = bridge<tlb_ustrregexra>;
    fn[H::USTRWORDCOUNT] = bridge<tlb_ustrwordcount>;
    fn[H::USTRWORD] = bridge<tlb_ustrword>;
    fn[H::USTRNORMALIZE] = bridge<tlb_ustrnormalize>;
    fn[H::USTRCOMPARE] = bridge<tlb_ustrcompare>;
    fn[H::USTRSORTKEY] = bridge<tlb_ustrsortkey>;
    fn[H::USTRCOMPAREEX] = bridge<tlb_ustrcompareex>;
    fn[H::USTRSORTKEYEX] = bridge<tlb_ustrsortkeyex>;
    fn[H::USTRTONAME] = bridge<tlb_ustrtoname>;
    fn[H::GET_ISO3_COUNTRY] = bridge<tlb__get_ISO3_country>;
    fn[H::GET_ISO3_LANGUAGE] = bridge<tlb__get_ISO3_language>;
    fn[H::GET_COUNTRY] = bridge<tlb__get_country>;
    fn[H::GET_LANGUAGE] = bridge<tlb__get_language>;
    fn[H::GETLANGPACKAGE] = bridge<tlb_getlangpackage>;
    fn[H::ISSAMEFILE] = bridge<tlb_issamefile>;
    fn[H::BYTE_TO_CHARLEAD] = bridge<tlb_byte_to_charlead>;
    fn[H::BYTE_TO_CHAREND] = bridge<tlb_byte_to_charend>;
    fn[H::BYTELEFTADJ] = bridge<tlb_byteleftadj>;
    fn[H::STRINGABBREVATETOCOL] = bridge<tlb__stringabbrevatetocol, 2>;
}
