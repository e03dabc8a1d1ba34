// The check that stops the build on a native row whose signature does not
// fit its function: it must refuse every kind of mismatch, or a drifted row
// would compile and the machine would call its function with the wrong
// arguments.
#include <gtest/gtest.h>

#include "bridges/java_native_util.h"

namespace {

jint text_flag(JNIEnv*, jclass, jstring, jboolean) { return 0; }
void nothing(JNIEnv*, jobject) {}
jdoubleArray long_double(JNIEnv*, jclass, jlong, jdouble) { return nullptr; }
jint plain(jint x) { return x; }

using java_sig_check::fits;

struct sig_case {
    const char* signature;
    bool fits;
};

TEST(JavaNative, SignatureFitsOnlyTheFunctionsArgumentsAndResult)
{
    constexpr sig_case text_flag_cases[] = {
        {"(Ljava/lang/String;Z)I", true},
        {"([Ljava/lang/String;Z)I", true},  // any reference is one pointer
        {"(Ljava/lang/String;)I", false},   // one argument short
        {"(Ljava/lang/String;ZI)I", false}, // one too many
        {"(Ljava/lang/String;I)I", false},  // another kind
        {"(ZLjava/lang/String;)I", false},  // another order
        {"(Ljava/lang/String;Z)V", false},  // another result
        {"(Ljava/lang/String Z)I", false},  // a class name never closed
        {"Ljava/lang/String;Z)I", false},
        {"(Ljava/lang/String;Z)", false},
    };
    for (const sig_case& c : text_flag_cases)
        EXPECT_EQ(fits<decltype(text_flag)>(c.signature), c.fits) << c.signature;
    EXPECT_TRUE(fits<decltype(nothing)>("()V"));
    EXPECT_FALSE(fits<decltype(nothing)>("()I"));
    EXPECT_FALSE(fits<decltype(nothing)>("(V)V"));
    EXPECT_TRUE(fits<decltype(long_double)>("(JD)[D"));
    EXPECT_FALSE(fits<decltype(long_double)>("(DJ)[D"));
    EXPECT_FALSE(fits<decltype(long_double)>("(JD)D"));
    // A function without the environment and receiver is no native.
    EXPECT_FALSE(fits<decltype(plain)>("(I)I"));
}

}  // namespace
