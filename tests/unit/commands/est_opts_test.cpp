// The coefficient table's options as the command layer reads them from a
// command line's options: values, defaults and the conflicts refused.
#include <gtest/gtest.h>

#include <string>

#include "core/tokenizer.h"
#include "interp/syntax/syntax.h"
#include "matrix/cmd/opts/opts_table.h"
#include "matrix/matrix_fixture.h"
#include "support/output_capture.h"

namespace {

// The label-column options of a command line's options.
class LabelOptions : public Matrix {
protected:
    // Returns the first nonzero code of the two option readers. The display reader runs only when
    // the table reader returned 0, so after a table refusal o keeps whatever it held before the
    // call.
    int32_t parse(const char* options, ms_disp_opts* o, ms_table_opts* t, std::string* message)
    {
        // The leading comma makes the text the option part of a command line, so "joint" is parsed
        // as ", joint". The cursor is set on the characters of line_, a member that outlives this
        // call.
        line_ = std::string(", ") + options;
        syn_local_block b;
        b->sp_vl = SYN_REFUSED;
        b->sp_opts = SYN_OPTIONAL;
        tok_cursor cur;
        tok_init(&cur, line_.c_str());
        EXPECT_EQ(syn_parse(&cur, b.get()), 0);
        // Capturing starts after syn_parse, so message holds only what the two option readers
        // print.
        output_capture cap;
        int32_t rc = ms_table_parse_opts(b.get(), t, 0, 1);
        if (!rc) rc = ms_disp_parse_opts(b.get(), o, 0, 0);
        *message = cap.text();
        return rc;
    }
    std::string line_;
};

TEST_F(LabelOptions, ValuesAndConflicts)
{
    ms_disp_opts o;
    ms_table_opts t;
    std::string msg;
    // Numbers that are too small are adjusted, not refused: width(3) gives 7 and indent(-4) gives
    // 0, both with return code 0. The line names no base-level option, so the 2 in baselevels is
    // the default.
    ASSERT_EQ(parse("width(3) indent(-4) nextra(2)", &o, &t, &msg), 0);
    EXPECT_EQ(o.width, 7);
    EXPECT_EQ(o.indent, 0);
    EXPECT_EQ(o.nextra, 0);  // without wextra() no extra columns
    EXPECT_EQ(o.fvlabel, 2);
    EXPECT_EQ(t.baselevels, 2);
    // fvwrap(3) is stored as 2, and wid is long enough as a suboption, while the lone w in the
    // table below is refused.
    ASSERT_EQ(parse("allbaselevels fvwrapon(wid) fvwrap(3) joint cformat(%9.2f)", &o, &t, &msg), 0);
    EXPECT_EQ(t.baselevels, 1);
    EXPECT_EQ(o.fvwrapon, 1);
    EXPECT_EQ(o.fvwrap, 2);
    EXPECT_EQ(o.coding, 1);
    EXPECT_STREQ(t.cformat, "%9.2f");
    const struct {
        const char* options;
        const char* message;
    } failures[] = {
        {"sem gsem", "only one of sem or gsem is allowed\n"},
        {"compare coding", "only one of compare or coding is allowed\n"},
        {"compare versus", "only one of compare or versus is allowed\n"},
        {"coding versus", "only one of coding or versus is allowed\n"},
        {"coeflegend selegend", "only one of coeflegend or selegend is allowed\n"},
        {"fvwrapon(w)", "invalid fvwrapon() option;\nsuboption w not allowed\n"},
    };
    // The message is compared whole, so extra output would fail the case as well as a different
    // code.
    for (const auto& f : failures) {
        EXPECT_EQ(parse(f.options, &o, &t, &msg), 198) << f.options;
        EXPECT_EQ(msg, f.message) << f.options;
    }
}

}  // namespace
