// The document and project built-ins, whose handlers this layer serves,
// take a view onto the dataset as their view rules say (the walk of
// trelm/tl_viewcopy_walk.h): as its copy, or refused with 3103 before
// anything is written. The world of every call: the walk's dataset and
// books, two PDF documents, two PDF tables of 2 x 2 cells of text and two PDF
// paragraphs (so that handles 0 and 1 name each), all in a sandbox, where
// Java is refused: the Word and project built-ins read and check their
// arguments and then get the bridge's refusal as their result.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridges/pdf/pdf_doc.h"
#include "bridges/pdf/pdf_store.h"
#include "bridges/pdf/pdf_table.h"
#include "bridges/served_fixture.h"
#include "trelm/tl_viewcopy_walk.h"

namespace {

namespace vc = viewcopy;

class ServedViewCopy : public ServedBuiltins {
protected:
    void SetUp() override
    {
        ServedBuiltins::SetUp();
        ASSERT_TRUE(world());
    }
    void TearDown() override
    {
        pdf_closeall(0);
        for (int32_t k = 0; k < 2; ++k) {
            pdf_table_release(k);
            pdf_store_paragraph_release(k);
        }
        for (int32_t b = 0; b < vc::BOOKS; ++b) xls_book_release(b);
        ServedBuiltins::TearDown();
    }
    bool world()
    {
        if (!vc::make_data_and_books(ds)) return false;
        // Made afresh: what the parent or an earlier call made goes first
        // (a new handle is the largest in use plus one).
        pdf_closeall(0);
        for (int32_t k = 0; k < 16; ++k) {
            pdf_table_release(k);
            pdf_store_paragraph_release(k);
        }
        for (int k = 0; k < 2; ++k) {
            if (pdf_new(0) != k || pdf_table_new(2, 2) != k || pdf_store_paragraph_new() != k) return false;
            for (int32_t r = 1; r <= 2; ++r)
                for (int32_t c = 1; c <= 2; ++c)
                    if (pdf_table_set_cell_string(k, r, c, "x") != 0) return false;
        }
        return true;
    }
};

TEST_F(ServedViewCopy, EveryServedBuiltinTakesAViewAsItsRuleSays)
{
    std::vector<tlb_row> rows;
    for (auto family : {tlb_docx_rows, tlb_pdf_rows, tlb_proj_rows})
        for (const tlb_row& r : family()) rows.push_back(r);
    const vc::report rep = vc::walk(vc::calls_of(rows, 0, 1), dir_, [this] { return world(); });
    for (const std::string& f : rep.faults) ADD_FAILURE() << f;
    for (const std::string& f : vc::reach_faults(rep)) ADD_FAILURE() << f;
    printf("[ viewcopy ] %zu of %zu served built-ins called with a view and with its copy (%d calls)\n",
           rep.reached.size(), rep.walked.size(), rep.compared);
}

}  // namespace
