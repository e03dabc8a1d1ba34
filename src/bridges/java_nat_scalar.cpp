// com/orvel/xpi/Scalar: Java code reads and sets numeric scalars.
#include "bridges/java_nat_classes.h"
#include "bridges/java_native_util.h"
#include "core/missing.h"
#include "interp/syntax/names.h"
#include "interp/exec/scalars.h"

// Named, so that its helpers stay apart from the other classes' in a
// batched build.
namespace java_nat_scalar_local {
namespace {

jobject JNICALL get_value(JNIEnv* env, jclass, jstring jname)
{
    java_arg_text name(env, jname);
    if (!name.ok()) return nullptr;
    double value = 0;
    const bool found = java_on_main(
        [&] { return syn_check_name_sp(name.c_str(), 0) == 0 && scalar_get(name.c_str(), &value, 0) == 0; });
    return found ? java_new_double(env, value) : nullptr;
}

jint JNICALL set_value(JNIEnv* env, jclass, jstring jname, jdouble value)
{
    java_arg_text name(env, jname);
    if (!name.ok()) return 0;
    return java_on_main([&] {
        if (int32_t rc = syn_check_name_sp(name.c_str(), 0)) return rc;
        const double v = mv_from_outside(value);
        return scalar_set(name.c_str(), &v);
    });
}

const JNINativeMethod methods[] = {
    java_native("getValue", "(Ljava/lang/String;)Ljava/lang/Double;", get_value),
    java_native("setValue", "(Ljava/lang/String;D)I", set_value),
};

}  // namespace
}  // namespace java_nat_scalar_local

std::span<const JNINativeMethod> java_nat_scalar() { return java_nat_scalar_local::methods; }
