#include "interp/syntax/parsecmd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/settings.h"
#include "interp/exec/dispatch.h"
#include "interp/macro/macro.h"
#include "interp_fixture.h"

namespace {

constexpr const char* UNDEFINED = "<undefined>";

// The split that tokenize and parse(chars) share (tokenize_cases shows the
// commands).
class Tokenize : public InterpTest {
protected:
    void TearDown() override
    {
        set_version = 1420;
        mac_drop_level();
        InterpTest::TearDown();
    }
    // The numbered locals 1 .. n.
    static std::vector<std::string> numbered(int n)
    {
        std::vector<std::string> out;
        for (int i = 1; i <= n; ++i) {
            const char* v = mac_find(("_" + std::to_string(i)).c_str());
            out.emplace_back(v ? v : UNDEFINED);
        }
        return out;
    }
};

TEST_F(Tokenize, SplitFunction)
{
    ASSERT_EQ(syn_old_parse_split("a=b", "="), 0);
    EXPECT_EQ(numbered(4), (std::vector<std::string>{"a", "=", "b", UNDEFINED}));
    ASSERT_EQ(syn_old_parse_split("==>", "=>"), 0);
    EXPECT_EQ(numbered(3), (std::vector<std::string>{"==", ">", UNDEFINED}));
}

}  // namespace
