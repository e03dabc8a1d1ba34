#include "interp/parsecmd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/settings.h"
#include "interp/dispatch.h"
#include "interp/macro.h"
#include "interp_fixture.h"

namespace {

constexpr const char* UNDEFINED = "<undefined>";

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

TEST_F(Tokenize, SplitsAtBlanksOrTheParseCharacters)
{
    const struct {
        const char* line;
        std::vector<std::string> tokens;  // 1, 2, ... and one more that must be undefined
    } cases[] = {
        {"tokenize a \"b c\" d", {"a", "b c", "d", UNDEFINED}},
        {"tokenize \"a,b c\", parse(\", \")", {"a", ",", "b", "c", UNDEFINED}},
        {"tokenize \"a,b c\", parse(\",\")", {"a", ",", "b c", UNDEFINED}},
        {"tokenize x<=5, parse(\"=<>\")", {"x", "<=", "5", UNDEFINED}},
        {"tokenize a!=b, p(\"!=\")", {"a", "!=", "b", UNDEFINED}},
        {"tokenize `\"a \"b\" c\"'", {"a", "b", "c", UNDEFINED}},
        {"tokenize a \"\" c", {"a", UNDEFINED, "c", UNDEFINED}},      // an empty string counts
        {"tokenize x\"y,z\"w v, parse(\",\")", {"x\"y,z\"w v", UNDEFINED}},  // quotes inside hide the comma
        {"tokenize    lead   trail   ", {"lead", "trail", UNDEFINED}},
        {"tokenize", {UNDEFINED}},
    };
    for (const auto& c : cases) {
        mac_drop_level();
        mac_set("_4", "left over");
        mac_set("_12", "left over");
        mac_set("_04", "kept");
        const std::string out = run(c.line);
        EXPECT_EQ(cmd_rc, 0) << c.line << "\n" << out;
        EXPECT_EQ(numbered(static_cast<int>(c.tokens.size())), c.tokens) << c.line;
        EXPECT_EQ(mac_find("_12"), nullptr) << c.line;
        EXPECT_STREQ(mac_find("_04"), "kept") << c.line;
    }
}

TEST_F(Tokenize, TextAndOptionErrors)
{
    const struct {
        const char* line;
        int32_t rc;
        const char* message;
    } cases[] = {
        {"tokenize \"abc", 198, "invalid syntax\nr(198);\n"},
        {"tokenize `\"abc\"", 198, "invalid syntax\nr(198);\n"},
        {"tokenize a, bogus", 198, "option bogus not allowed\nr(198);\n"},
        {"tokenize \"a\" b", 101, "varlist not allowed\nr(101);\n"},  // words after a quoted text
        {"parse \"abc", 198, "invalid syntax\nr(198);\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.line), c.message) << c.line;
        EXPECT_EQ(cmd_rc, c.rc) << c.line;
    }
}

TEST_F(Tokenize, ParseSplitsTheArgumentsOrAQuotedText)
{
    mac_set("_0", "p, q");
    run("parse , parse(\",\")");
    EXPECT_EQ(cmd_rc, 0);
    EXPECT_EQ(numbered(4), (std::vector<std::string>{"p", ",", "q", UNDEFINED}));
    run("parse \"u v\", parse(\" \")");
    EXPECT_EQ(numbered(3), (std::vector<std::string>{"u", "v", UNDEFINED}));

    // Before 6 the text must be quoted.
    set_version = 500;
    EXPECT_EQ(run("parse , parse(\",\")"), "invalid syntax\nr(198);\n");
    run("parse \"a b\", parse(\" \")");
    EXPECT_EQ(cmd_rc, 0);
    EXPECT_EQ(numbered(2), (std::vector<std::string>{"a", "b"}));
}

TEST_F(Tokenize, SplitFunction)
{
    ASSERT_EQ(syn_old_parse_split("a=b", "="), 0);
    EXPECT_EQ(numbered(4), (std::vector<std::string>{"a", "=", "b", UNDEFINED}));
    ASSERT_EQ(syn_old_parse_split("==>", "=>"), 0);
    EXPECT_EQ(numbered(3), (std::vector<std::string>{"==", ">", UNDEFINED}));
}

}  // namespace
