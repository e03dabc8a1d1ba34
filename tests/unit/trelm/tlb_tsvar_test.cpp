// The data interface's lookup of a variable named with operators: strict,
// the lookup's message and run-time error 3598; lenient, silent.
#include <gtest/gtest.h>

#include <string>

#include "data/cells.h"
#include "data/data_fixture.h"
#include "data/dataset.h"
#include "interp/syntax/tsops.h"
#include "support/output_capture.h"
#include "trelm/builtins/data/tlb_data.h"
#include "trelm/tl_ops_fixture.h"

namespace {

using TlTsvar = TlOperators;

TEST_F(TlTsvar, StrictRaisesLenientIsSilent)
{
    ds_ptr ds;
    ASSERT_TRUE(start_fresh_current_dataset(ds));
    ASSERT_EQ(ds_add_var(ds.get(), ST_DOUBLE, "price", "%9.0g"), 0);
    syn_tsop rec;
    int32_t var = 0;
    // The lookup takes a writable char pointer, so the name lives in a string. The check further
    // down that it still reads "L.price" shows that parsing the operator leaves the caller's text
    // alone.
    std::string name = "L.price";
    tl_errcode = 0;
    EXPECT_FALSE(ds_tsvar_lookup(&rec, &var, name.data(), 1));
    EXPECT_EQ(var, 1);
    EXPECT_EQ(rec.lag, 1);
    EXPECT_EQ(name, "L.price");
    EXPECT_EQ(tl_errcode, 0);

    name = "L.nosuch";
    {
        output_capture cap(200);
        EXPECT_TRUE(ds_tsvar_lookup(&rec, &var, name.data(), 1));
        EXPECT_EQ(cap.text(), "variable nosuch not found\n");
    }
    EXPECT_EQ(tl_errcode, 3598);
    // Clears the 3598 left by the strict call; otherwise the zero check after the lenient call
    // could not pass.
    tl_errcode = 0;
    {
        output_capture cap(200);
        EXPECT_TRUE(ds_tsvar_lookup(&rec, &var, name.data(), 0));
        EXPECT_EQ(cap.text(), "");
    }
    // The failed lookup leaves -111 here, not the 1 from "L.price".
    EXPECT_EQ(var, -111);
    EXPECT_EQ(tl_errcode, 0);
}

}  // namespace
