#include "bridges/java_natives.h"

#include <cstring>
#include <span>

#include "bridges/java_host.h"
#include "core/hooks.h"
#include "bridges/java_nat_data.h"
#include "bridges/java_nat_frame.h"
#include "bridges/java_nat_classes.h"

namespace {

struct native_class {
    const char* name;
    std::span<const JNINativeMethod> methods;
};

// The order is the one Java code may rely on: a class that cannot be
// found leaves every class after it without its natives. Each class gets
// its methods here as their engine side is written.
const native_class classes[] = {
    {"com/orvel/xpi/Data", java_data_natives()},
    {"com/orvel/xpi/DataFrame", java_frame_natives()},
    {"com/orvel/xpi/Macro", java_nat_macro()},
    {"com/orvel/xpi/Scalar", java_nat_scalar()},
    {"com/orvel/xpi/Matrix", java_nat_matrix()},
    {"com/orvel/xpi/Trelm", java_nat_trelm()},
    {"com/orvel/xpi/ValueLabel", java_nat_vlabel()},
    {"com/orvel/ui/UITools", java_nat_uitools()},
    {"com/orvel/ui/OvFrame", java_nat_ovframe()},
    {"com/orvel/xpi/XPIToolkit", java_nat_toolkit()},
    {"com/orvel/xpi/util/Preference", java_nat_pref()},
    {"com/orvel/Resource", {}},
    {"com/orvel/OvUrlExtender", java_nat_urlext()},
    {"com/orvel/OvImportDelimitedPreview", java_nat_preview()},
};

int32_t register_class(JNIEnv* env, const native_class& c)
{
    jclass cls = env->FindClass(c.name);
    if (cls) {
        // One at a time; a method the class does not declare leaves a
        // Java error pending, which ends the registration with its trace
        // (no further Java call is allowed while it is pending).
        for (const JNINativeMethod& m : c.methods) {
            env->RegisterNatives(cls, &m, 1);
            if (env->ExceptionCheck()) break;
        }
        env->DeleteLocalRef(cls);
    }
    return java_exc_check(env, 0);
}

}  // namespace

int32_t java_register_natives(JNIEnv* env)
{
    for (const native_class& c : classes) {
        if (int32_t rc = register_class(env, c)) return rc;
        // The resource class's lookups are the desktop interface's (the
        // terminal registers none).
        if (strcmp(c.name, "com/orvel/Resource") == 0)
            if (int32_t rc = gui_java_register_resource(env)) return rc;
    }
    return java_exc_check(env, 0);
}
