// The _docx_ built-ins that read documents back and place images.
#include <cstring>
#include <vector>

#include "bridges/docx/docx_args.h"
#include "bridges/docx/docx_builtins.h"
#include "bridges/docx/docx_jni.h"
#include "trelm/builtins/tlb_frame.h"

namespace {

constexpr int32_t DOCX_UNREACHABLE = -16512;

}  // namespace

void tlb__docx_query(int32_t m)
{
    tl_bi_begin("_docx_query()");
    void* p = tl_arg_any(m, 1);
    if (!tl_test_matrix(p)) return;
    auto* ids = static_cast<tl_matrix*>(p);
    if (!tl_test_array(ids) || !tl_test_real(ids) || !docx_dims_ok(ids)) return;
    const int32_t max = docx_jni_getMaxDocs();
    if (max < 0) {
        tl_result_real(m, DOCX_UNREACHABLE);
        return;
    }
    const int32_t n = docx_jni_getDocInUseCount();
    if (n < 0) {
        tl_result_real(m, DOCX_UNREACHABLE);
        return;
    }
    if (n == 0) {
        tl_result_real(m, 0);
        return;
    }
    // Only ids the class confirms go in, and ids is replaced whole once the
    // new row is made: a failure leaves it as it was.
    std::vector<double> open;
    for (int32_t id = 0; id < max && static_cast<int32_t>(open.size()) < n; ++id)
        if (docx_jni_isDocInUse(id) == 1) open.push_back(id);
    tl_matrix* row = tl_new_matrix(TL_REAL, 1, static_cast<int32_t>(open.size()));
    if (!row) {
        tl_errcode = 0;
        tl_result_real(m, -3900);
        return;
    }
    if (!open.empty()) std::memcpy(row->data, open.data(), open.size() * sizeof(double));
    tl_swap_contents(ids, row);
    tl_free_matrix(row);
    tl_result_real(m, n);
}

void tlb__docx_getmainbodyparts_num(int32_t m)
{
    docx_forward(m, "_docx_getmainbodyparts_num()", docx_jni_getMainDocPartSize, true);
}

void tlb__docx_getmainbodypart(int32_t m)
{
    docx_args a(m, "_docx_getmainbodypart()", "RRS", true);
    if (!a.ok()) return;
    char buf[DOCX_PART_BUF] = "";
    const int32_t rc = docx_jni_getMainDocPartObjectAsString(a.i(0), a.i(1), buf);
    auto* text = tl_arg(m, 3);
    // A view's cell is the dataset's: the text goes only into an array.
    if (text->cu3 == 0 && tl_str_set(static_cast<void**>(text->data), 0, buf, static_cast<int64_t>(strlen(buf)))) {
        tl_errcode = 0;
        a.finish(-3900);
        return;
    }
    a.finish(rc);
}

void tlb__docx_image_add(int32_t m)
{
    docx_args a(m, "_docx_image_add()", "RSRRR");
    if (a.ok()) a.finish(docx_add_image(a.i(0), a.s(1), a.i(3, -1), a.i(4, -1), a.i(2, 0), 1));
}
