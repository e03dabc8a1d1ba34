// The document and project built-ins, whose handlers this layer installs
// into rows the language's table declares, read only the arguments their
// rows let a caller pass: each handler, at every count its row allows,
// touches no stack slot beside its arguments and asks its argument frame
// for no argument past the row's most (the probe of trelm/tl_arity_probe.h).
// A frame answers an argument not given with its default without reading
// the stack, so only the frame's note of what was asked shows a row that
// falls short of its handler. Java is refused inside the probe's sandbox,
// so the Word and project calls fail at once after reading their arguments.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridges/served_fixture.h"
#include "trelm/tl_arity_probe.h"

namespace {

class ServedArity : public ServedBuiltins {
protected:
    void SetUp() override
    {
        ServedBuiltins::SetUp();
        load({1, 2});
    }
};

TEST_F(ServedArity, EveryServedRowDeclaresTheArgumentsItsHandlerReads)
{
    std::vector<tlb_row> rows;
    for (auto family : {tlb_docx_rows, tlb_pdf_rows, tlb_proj_rows})
        for (const tlb_row& r : family()) rows.push_back(r);
    // A row whose handler was never installed answers 3996 in a session,
    // and the probe would see nothing of it.
    for (const tlb_row& r : rows)
        EXPECT_NE(trelm_hooks.served[r.number - TLB_SERVED_FIRST], nullptr) << r.name << "() has no handler";
    for (const std::string& fault : tl_arity::ar_probe_rows(rows, dir_)) ADD_FAILURE() << fault;
}

}  // namespace
