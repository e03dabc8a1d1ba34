// Every row of the table of built-ins declares the argument counts its
// handler reads: each handler, called through its number with each count
// its row allows, touches no stack slot beside those arguments (the probe
// of tl_arity_probe.h, which feeds each argument the kinds of value the
// handler's checks ask for). The served families answer 3996 here: their
// handlers live above the language, and bridges/served_arity_test.cpp
// probes them.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "trelm/tl_arity_probe.h"
#include "trelm/tl_view_fixture.h"

namespace {

using TlArity = TlBuiltinsSession;

TEST_F(TlArity, EveryRowDeclaresTheArgumentsItsHandlerReads)
{
    std::string tmpl = ::testing::TempDir() + "orvel_arity_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    const std::vector<tlb_row> rows = tlb_all_rows();
    for (const std::string& fault : tl_arity::ar_probe_rows(rows, tmpl)) ADD_FAILURE() << fault;
    // The walk reaches the spreadsheet writers, whose rows once fell short.
    bool writers = false;
    for (const tlb_row& r : rows) writers = writers || r.number == 965;
    EXPECT_TRUE(writers);
    std::string cmd = "rm -rf '" + tmpl + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
}

}  // namespace
