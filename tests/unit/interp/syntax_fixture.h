// The interpreter fixture with a syntax block of its own, for tests that
// parse a line straight into a block and look at what it found and printed.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "core/tokenizer.h"
#include "interp/syntax/syntax.h"
#include "interp_fixture.h"

// What a command asks of its line, set on a block after the defaults.
using spec_fn = std::function<void(syn_block*)>;

class SyntaxParseTest : public InterpTest {
protected:
    void SetUp() override
    {
        InterpTest::SetUp();
        ASSERT_EQ(block_.init_rc(), 0);
    }

    // Parses line into b (the fixture's block when null) after giving it
    // the dispatcher's defaults and then spec; the messages are in
    // printed(). The line is kept in the fixture, where the cursor reads it.
    int32_t parse(const std::string& line, const spec_fn& spec = nullptr, syn_block* b = nullptr)
    {
        b = b ? b : block_.get();
        syn_block_reset(b);
        if (spec) spec(b);
        line_ = line;
        tok_init(&cur_, line_.c_str());
        capture_->clear();
        return syn_parse(&cur_, b);
    }
    std::string printed() { return capture_->text(); }
    syn_block* b() const { return block_.get(); }

    syn_local_block block_;
    std::string line_;
    tok_cursor cur_;
};
