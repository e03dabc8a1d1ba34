// Definitions compiled from source lines held by the test: the first line
// starts the unit, the compiler reads the rest through the line source, and
// define() returns the function, struct or class the unit made.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/output_capture.h"
#include "trelm/vm/tlv_funcstore.h"
#include "trelm/compiler/tlc_lexer.h"
#include "trelm/tl_vm_fixture.h"
#include "trelm/compiler/tlc_driver.h"

class TlSource : public TlVm {
protected:
    void SetUp() override
    {
        TlVm::SetUp();
        saved_lines = tlc_lines;
        tlc_lines.allow_continuation = true;
        tlc_lines.interactive = false;
        tlc_lines.user = this;
        tlc_lines.read_line = [](void* user, const char** line) {
            auto* self = static_cast<TlSource*>(user);
            if (self->next >= self->lines.size()) return 1;
            *line = self->lines[self->next++].c_str();
            return 0;
        };
    }
    void TearDown() override
    {
        tlc_lines = saved_lines;
        TlVm::TearDown();
    }
    // Compiles the unit and finds what it defined by the name that follows
    // the unit's first word.
    tl_function* define(std::vector<std::string> source)
    {
        lines = std::move(source);
        next = 1;
        output_capture out;
        tlc_reset(lines[0].c_str());
        EXPECT_EQ(tlc_compile(), 0) << out.text();
        const std::string head = lines[0];
        const size_t b = head.find(' ') + 1;
        const size_t e = head.find_first_of(" {", b);
        return tl_fn_find(nullptr, head.substr(b, e - b).c_str(), "");
    }

    std::vector<std::string> lines;
    size_t next = 1;
    tlc_line_source saved_lines;
};
