#include "interp/scalars.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/missing.h"
#include "core/object_store.h"
#include "core/settings.h"
#include "data/cells.h"
#include "data/data_fixture.h"
#include "data/strl.h"
#include "interp/dispatch.h"
#include "interp_fixture.h"

namespace {

// Every test starts without scalars and under the engine's version.
class Scalars : public InterpTest {
protected:
    void SetUp() override
    {
        InterpTest::SetUp();
        ASSERT_TRUE(long_strings_ready());
        obj_free_type(OBJ_SCALAR);
        saved_version_ = set_version;
    }
    void TearDown() override
    {
        set_version = saved_version_;
        obj_free_type(OBJ_SCALAR);
        InterpTest::TearDown();
    }
    static double number(const char* name)
    {
        double x = -1;
        EXPECT_EQ(cmd_scalar_get(name, &x, 0), 0) << name;
        return x;
    }
    static std::string text(const char* name)
    {
        char buf[2046];
        EXPECT_EQ(cmd_scalar_text(buf, name, 0), 0) << name;
        return buf;
    }
    static int32_t stored_length(const char* name)
    {
        int32_t n = -1;
        cmd_scalar_exists(name, &n);
        return n;
    }
    int16_t saved_version_ = 0;
};

TEST_F(Scalars, DefinitionsKeepTheLastValueAndItsKind)
{
    run("scalar x = 2");
    EXPECT_EQ(cmd_rc, 0);
    EXPECT_EQ(number("x"), 2);
    EXPECT_EQ(stored_length("x"), 0);

    run("scalar x = \"a\" + \"bc\"");
    EXPECT_EQ(text("x"), "abc");
    EXPECT_EQ(stored_length("x"), 5);  // byte 0, the text, its NUL
    double v;
    EXPECT_EQ(cmd_scalar_get("x", &v, 0), 109);

    run("scalar define x = x + \"d\"");
    EXPECT_EQ(text("x"), "abcd");
    run("scalar x = 1/0");
    EXPECT_TRUE(mv_is_missing(number("x")));

    // The keyword words are names when "=" follows them.
    run("scalar list = 3");
    run("scalar drop = 4");
    EXPECT_EQ(number("list"), 3);
    EXPECT_EQ(number("drop"), 4);
}

TEST_F(Scalars, StringsNeedVersion8Point2)
{
    set_version = 810;
    run("scalar s = \"a\"");
    EXPECT_EQ(cmd_rc, 109);
    EXPECT_EQ(stored_length("s"), 0);
    set_version = 820;
    run("scalar s = \"a\"");
    EXPECT_EQ(cmd_rc, 0);
    EXPECT_EQ(text("s"), "a");
}

TEST_F(Scalars, BadDefinitionsAreRefused)
{
    const struct {
        const char* line;
        int32_t code;
        const char* message;
    } cases[] = {
        {"scalar", 198, "invalid syntax\n"},
        {"scalar 1x = 2", 198, "1x invalid name\n"},
        {"scalar _n = 2", 198, "_n invalid name (reserved word)\n"},
        {"scalar x = 2 if 1", 101, nullptr},
        {"scalar x = 2, opt", 101, nullptr},
    };
    for (const auto& c : cases) {
        const std::string out = run(c.line);
        EXPECT_EQ(cmd_rc, c.code) << c.line;
        if (c.message) {
            EXPECT_EQ(out.substr(0, strlen(c.message)), c.message) << c.line;
        }
    }
    int32_t n = -1;
    EXPECT_EQ(cmd_scalar_exists("x", &n), 111);
    EXPECT_EQ(n, 0);
}

TEST_F(Scalars, ListingShowsNamesRightAlignedAndValuesByG10)
{
    run("scalar x = 2");
    run("scalar longer_name = 1/3");
    run("scalar s = \"text\"");
    EXPECT_EQ(run("scalar list x"), "         x =          2\n");
    EXPECT_EQ(run("scalar l longer_name s"), "longer_name =  .33333333\n         s = text\n");
    const std::string all = run("scalar dir");
    EXPECT_NE(all.find("         x =          2\n"), std::string::npos);
    EXPECT_NE(all.find("         s = text\n"), std::string::npos);
    EXPECT_EQ(run("scalar list _all"), all);

    EXPECT_EQ(run("scalar list nosuch"), "scalar nosuch not found\nr(111);\n");
}

TEST_F(Scalars, DropNeedsEveryNameToExist)
{
    run("scalar a = 1");
    run("scalar b = 2");
    EXPECT_EQ(run("scalar drop a nosuch"), "scalar nosuch not found\nr(111);\n");
    EXPECT_EQ(number("a"), 1);  // nothing was dropped

    run("scalar drop a");
    EXPECT_EQ(stored_length("a"), 0);
    double v;
    EXPECT_EQ(cmd_scalar_get("a", &v, 0), 111);
    EXPECT_EQ(number("b"), 2);

    run("scalar drop");
    EXPECT_EQ(cmd_rc, 100);
    run("scalar drop _all");
    EXPECT_EQ(obj_next(nullptr, nullptr, OBJ_SCALAR, nullptr), nullptr);
}

TEST_F(Scalars, LongAndBinaryStringsRoundTrip)
{
    const std::string long_text(5000, 'x');
    strl_gso* v = strl_gso_new(STRL_TEXT, static_cast<int64_t>(long_text.size()) + 1, long_text.c_str());
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(cmd_scalar_set_str("t", v), 0);
    strl_gso_release(v);
    EXPECT_EQ(stored_length("t"), static_cast<int32_t>(long_text.size()) + 1 + 8);
    strl_gso* back = nullptr;
    ASSERT_EQ(cmd_scalar_get_str("t", &back, 0), 0);
    EXPECT_EQ(back->type, STRL_TEXT);
    EXPECT_EQ(std::string(strl_gso_bytes(back)), long_text);
    strl_gso_release(back);
    // cmd_scalar_text gives at most 2045 bytes.
    EXPECT_EQ(text("t"), long_text.substr(0, 2045));

    const char bin[] = {'a', 0, 'b'};
    v = strl_gso_new(STRL_BINARY, 3, bin);
    ASSERT_EQ(cmd_scalar_set_str("t", v), 0);  // a new length replaces the old object
    strl_gso_release(v);
    EXPECT_EQ(stored_length("t"), 3 + 8);
    ASSERT_EQ(cmd_scalar_get_str("t", &back, 0), 0);
    EXPECT_EQ(back->type, STRL_BINARY);
    EXPECT_EQ(std::string(strl_gso_bytes(back), 3), std::string(bin, 3));
    strl_gso_release(back);
    EXPECT_EQ(run("scalar list t"), "         t = a\\0b\n");

    // Null deletes; a number replaces a string.
    ASSERT_EQ(cmd_scalar_set_str("t", nullptr), 0);
    EXPECT_EQ(cmd_scalar_get_str("t", &back, 0), 111);
    const double two = 2;
    ASSERT_EQ(cmd_scalar_set("u", &two), 0);
    EXPECT_EQ(cmd_scalar_get_str("u", &back, 0), 109);
}

TEST_F(Scalars, ANewScalarTakesOverAMatrixName)
{
    const double cell = 1;
    for (int32_t kind : {9, 10, 11}) ASSERT_NE(obj_new_copy("m", kind, 8, &cell, 8), nullptr);
    ASSERT_NE(obj_new_copy("keep", 9, 8, &cell, 8), nullptr);
    run("scalar m = 5");
    for (int32_t kind : {9, 10, 11}) EXPECT_EQ(obj_find_plain("m", kind), nullptr) << kind;
    EXPECT_NE(obj_find_plain("keep", 9), nullptr);
    obj_free(obj_find_plain("keep", 9));
}

TEST_F(Scalars, ReportingLookupsPrintTheirMessages)
{
    double v;
    output_capture cap;
    EXPECT_EQ(cmd_scalar_get("nosuch", &v, 1), 111);
    EXPECT_EQ(cap.text(), "scalar nosuch not found\n");
    run("scalar s = \"a\"");
    output_capture cap2;
    EXPECT_EQ(cmd_scalar_get("s", &v, 1), 109);
    EXPECT_EQ(cap2.text(), "type mismatch\n");
}

// ---- With data ------------------------------------------------------------------------

// A current dataset with a numeric x = 10, 20, ... and a string s = "o1", "o2", ...
class ScalarData : public Scalars {
protected:
    void SetUp() override
    {
        Scalars::SetUp();
        ASSERT_TRUE(start_fresh_current_dataset(ds_));
        ASSERT_EQ(ds_add_var(ds_.get(), ST_DOUBLE, "x", "%9.0g"), 0);
        ASSERT_EQ(ds_add_var(ds_.get(), 3, "s", "%9s"), 0);
        ASSERT_EQ(ds_add_obs(ds_.get(), 6, 1), 0);
        for (uint32_t o = 1; o <= 6; ++o) {
            ds_set_num(ds_.get(), 1, o, 10.0 * o);
            ds_set_str(ds_.get(), 2, o, ("o" + std::to_string(o)).c_str());
        }
    }
    void TearDown() override
    {
        ds_.reset();
        Scalars::TearDown();
    }
    ds_ptr ds_;
};

TEST_F(ScalarData, TheValueComesFromTheFirstObservationOfTheRange)
{
    run("scalar y = x");
    EXPECT_EQ(number("y"), 10);
    run("scalar y = x in 5");
    EXPECT_EQ(number("y"), 50);
    run("scalar y = x[_n+1] in 2/4");
    EXPECT_EQ(number("y"), 30);
    run("scalar t = s in 3");
    EXPECT_EQ(text("t"), "o3");
    run("scalar y = x in 9");
    EXPECT_EQ(cmd_rc, 198);
    EXPECT_EQ(number("y"), 30);
}

}  // namespace
