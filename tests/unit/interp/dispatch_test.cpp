#include <gtest/gtest.h>

#include <cstdio>

#include "core/settings.h"
#include "interp/dispatch.h"
#include "interp_fixture.h"

namespace {

TEST(BuiltinTable, HoldsEveryCommandName) { EXPECT_EQ(cmd_builtin_count(), 338); }

TEST(BuiltinTable, AbbreviationsAndVersionGuards)
{
    const struct {
        int16_t version;
        const char* word;
        const char* name;  // null: takes the program path
    } cases[] = {
        {1420, "d", nullptr},        {1420, "di", "display"},   {1420, "Display", nullptr},
        {1420, "q", "query"},        {1420, "qui", "quietly"},  {1420, "g", "generate"},
        {1420, "gr", nullptr},       {799, "gr", "graph"},      {1420, "ren", nullptr},
        {1199, "ren", "rename"},     {1420, "est", nullptr},    {700, "est", "estimates"},
        {1420, "numlist", "numlist"}, {599, "numlist", nullptr}, {1420, "predict", nullptr},
        {599, "pre", "predict"},     {1420, "m", "m"},          {1420, "trelm_clear", "trelm_clear"},
        {1420, "trelm_cl", nullptr}, {1420, "_dsasys", "_dsasys"}, {1420, "e", "exit"},
        {1420, "generatex", nullptr},
    };
    int16_t saved = set_version;
    for (const auto& c : cases) {
        set_version = c.version;
        const char* got = cmd_builtin_name(c.word);
        if (c.name) EXPECT_STREQ(got, c.name) << c.word << " at " << c.version;
        else EXPECT_EQ(got, nullptr) << c.word << " at " << c.version;
    }
    set_version = saved;
}

TEST(BuiltinTable, AWordLongerThan128BytesIsCut)
{
    std::string w = "display" + std::string(200, 'y');
    EXPECT_EQ(cmd_builtin_name(w.c_str()), nullptr);
}

TEST(LineHash, MatchesTheRule)
{
    uint32_t h = 0;
    for (const char* p = "display 1"; *p; ++p) h = h * 31 + static_cast<unsigned char>(*p);
    EXPECT_EQ(cmd_line_hash("display 1"), h % 1997333137u);
}

using Execute = InterpTest;

TEST_F(Execute, SkipModeRecognisesOnlyBlockWords)
{
    cmd_executing = 0;
    EXPECT_EQ(run("error 198"), "");
    EXPECT_EQ(cmd_rc, 0);
    cmd_executing = 1;
}

}  // namespace

namespace {

}  // namespace
