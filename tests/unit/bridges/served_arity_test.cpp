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
#include <stdlib.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "bridges/docx/docx_builtins.h"
#include "bridges/java_host.h"
#include "bridges/pdf/pdf_builtins.h"
#include "bridges/project/proj_builtins.h"
#include "core/sandbox.h"
#include "trelm/builtins/tlb_served.h"
#include "trelm/hooks.h"
#include "trelm/tl_arity_probe.h"
#include "trelm/tl_view_fixture.h"

namespace {

class ServedArity : public TlOperatorViews {
protected:
    void SetUp() override
    {
        // The probe's children are forks: a machine in this process would
        // be attached to from children that lack its threads.
        ASSERT_FALSE(java_vm_exists());
        TlOperatorViews::SetUp();
        std::copy(std::begin(trelm_hooks.served), std::end(trelm_hooks.served), kept_);
        ASSERT_EQ(tlc_builtins_init(), 0);
        load({1, 2});
        docx_install();
        pdf_install();
        proj_install();
        dir_ = ::testing::TempDir() + "orvel_served_arity_XXXXXX";
        ASSERT_NE(mkdtemp(dir_.data()), nullptr);
        ASSERT_EQ(sandbox_set(dir_.c_str()), 0);
    }
    void TearDown() override
    {
        sandbox_set(nullptr);
        std::copy(std::begin(kept_), std::end(kept_), trelm_hooks.served);
        std::string cmd = "rm -rf '" + dir_ + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
        TlOperatorViews::TearDown();
        tlc_builtins_free();
    }
    std::string dir_;
    tl_builtin_fn kept_[TLB_SERVED_COUNT] = {};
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
