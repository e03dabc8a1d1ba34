// The built-ins this layer serves into the language's table, installed for
// a test, with a scratch folder as the sandbox: nothing a call does reaches
// beyond it, and Java is refused, so the Word and project calls fail at
// once after reading their arguments. The table and the slots are put back
// afterwards.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "bridges/docx/docx_builtins.h"
#include "bridges/java_host.h"
#include "bridges/pdf/pdf_builtins.h"
#include "bridges/project/proj_builtins.h"
#include "core/sandbox.h"
#include "trelm/builtins/tlb_served.h"
#include "trelm/hooks.h"
#include "trelm/tl_view_fixture.h"

class ServedBuiltins : public TlOperatorViews {
protected:
    void SetUp() override
    {
        // The probes' children are forks: a machine in this process would
        // be attached to from children that lack its threads.
        ASSERT_FALSE(java_vm_exists());
        TlOperatorViews::SetUp();
        std::copy(std::begin(trelm_hooks.served), std::end(trelm_hooks.served), kept_);
        ASSERT_EQ(tlc_builtins_init(), 0);
        docx_install();
        pdf_install();
        proj_install();
        dir_ = ::testing::TempDir() + "orvel_served_XXXXXX";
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
