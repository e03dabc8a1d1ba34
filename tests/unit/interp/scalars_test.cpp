/*
 * Tests named scalars, which hold a number, a text or binary bytes, through both the command line
 * and the direct functions. Values are set, read back and measured by their stored length, and
 * wrong or missing names must give their return codes. The fixture clears the scalars around each
 * test, because they live in the shared object store.
 */
#include "interp/exec/scalars.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/missing.h"
#include "core/object_store.h"
#include "core/settings.h"
#include "data/cells.h"
#include "data/data_fixture.h"
#include "data/strl.h"
#include "interp/exec/dispatch.h"
#include "interp_fixture.h"

namespace {

// Every test starts without scalars and under the engine's version.
class Scalars : public InterpTest {
protected:
    void SetUp() override
    {
        InterpTest::SetUp();
        // The long string tests create strl_gso values, so their storage must be ready first.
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
        EXPECT_EQ(scalar_get(name, &x, 0), 0) << name;
        return x;
    }
    static std::string text(const char* name)
    {
        // Room for the 2045 bytes that scalar_text gives at most, plus the NUL.
        char buf[2046];
        EXPECT_EQ(scalar_text(buf, name, 0), 0) << name;
        return buf;
    }
    static int32_t stored_length(const char* name)
    {
        // The preset -1 cannot be confused with 0, the length of a number.
        int32_t n = -1;
        scalar_exists(name, &n);
        return n;
    }
    int16_t saved_version_ = 0;
};

TEST_F(Scalars, LongAndBinaryStringsRoundTrip)
{
    // A short string is stored as byte 0, the text and its NUL; a number
    // has length 0 (scalar_cases shows the commands).
    run("scalar x = \"abc\"");
    EXPECT_EQ(stored_length("x"), 5);
    run("scalar x = 2");
    EXPECT_EQ(stored_length("x"), 0);
    EXPECT_EQ(number("x"), 2);

    const std::string long_text(5000, 'x');
    // The length of a text value includes its NUL, hence the + 1; the binary value below has none
    // and passes 3.
    strl_gso* v = strl_gso_new(STRL_TEXT, static_cast<int64_t>(long_text.size()) + 1, long_text.c_str());
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(scalar_set_str("t", v), 0);
    // The test gives up its own reference at once; the scalar must still return the full text
    // afterwards.
    strl_gso_release(v);
    // A long value costs 8 bytes beyond its data: 5001 + 8 = 5009 here, and 3 + 8 = 11 for the
    // binary one.
    EXPECT_EQ(stored_length("t"), static_cast<int32_t>(long_text.size()) + 1 + 8);
    strl_gso* back = nullptr;
    ASSERT_EQ(scalar_get_str("t", &back, 0), 0);
    EXPECT_EQ(back->type, STRL_TEXT);
    EXPECT_EQ(std::string(strl_gso_bytes(back)), long_text);
    strl_gso_release(back);
    // scalar_text gives at most 2045 bytes.
    EXPECT_EQ(text("t"), long_text.substr(0, 2045));

    const char bin[] = {'a', 0, 'b'};
    v = strl_gso_new(STRL_BINARY, 3, bin);
    ASSERT_EQ(scalar_set_str("t", v), 0);  // a new length replaces the old object
    strl_gso_release(v);
    EXPECT_EQ(stored_length("t"), 3 + 8);
    ASSERT_EQ(scalar_get_str("t", &back, 0), 0);
    EXPECT_EQ(back->type, STRL_BINARY);
    EXPECT_EQ(std::string(strl_gso_bytes(back), 3), std::string(bin, 3));
    strl_gso_release(back);
    // The listing shows the zero byte as \0 instead of ending there.
    EXPECT_EQ(run("scalar list t"), "         t = a\\0b\n");

    // Null deletes; a number replaces a string.
    ASSERT_EQ(scalar_set_str("t", nullptr), 0);
    // 111 means that no such scalar exists, 109 that it holds the other type.
    EXPECT_EQ(scalar_get_str("t", &back, 0), 111);
    const double two = 2;
    ASSERT_EQ(scalar_set("u", &two), 0);
    EXPECT_EQ(scalar_get_str("u", &back, 0), 109);
}

TEST_F(Scalars, ANewScalarTakesOverAMatrixName)
{
    const double cell = 1;
    // Three objects share the name m, one of each kind, and the new scalar must remove them all.
    // keep has kind 9 too, but its name differs, so it stays.
    for (int32_t kind : {9, 10, 11}) ASSERT_NE(obj_new_copy("m", kind, 8, &cell, 8), nullptr);
    ASSERT_NE(obj_new_copy("keep", 9, 8, &cell, 8), nullptr);
    run("scalar m = 5");
    for (int32_t kind : {9, 10, 11}) EXPECT_EQ(obj_find_plain("m", kind), nullptr) << kind;
    EXPECT_NE(obj_find_plain("keep", 9), nullptr);
    // The fixture frees only scalars, so this object must be freed here.
    obj_free(obj_find_plain("keep", 9));
}

TEST_F(Scalars, ReportingLookupsPrintTheirMessages)
{
    double v;
    output_capture cap;
    // The last argument 1 asks for the message; the fixture's helpers pass 0 and stay silent.
    EXPECT_EQ(scalar_get("nosuch", &v, 1), 111);
    EXPECT_EQ(cap.text(), "scalar nosuch not found\n");
    run("scalar s = \"a\"");
    // A second capture holds only the second message.
    output_capture cap2;
    EXPECT_EQ(scalar_get("s", &v, 1), 109);
    EXPECT_EQ(cap2.text(), "type mismatch\n");
}

}  // namespace
