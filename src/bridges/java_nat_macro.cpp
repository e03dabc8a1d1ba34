// com/orvel/xpi/Macro: Java code reads and sets the engine's macros; a name
// beginning with "_" is a local of the running program's level.
#include <string>

#include "bridges/java_nat_classes.h"
#include "bridges/java_native_util.h"
#include "interp/macro/macro.h"
#include "interp/syntax/names.h"

// Named, so that its helpers stay apart from the other classes' in a
// batched build.
namespace java_nat_macro_local {
namespace {

jstring JNICALL get_value(JNIEnv* env, jclass, jstring jname)
{
    java_arg_text name(env, jname);
    if (!name.ok()) return nullptr;
    bool found = false;
    const std::string value = java_on_main([&] {
        if (syn_check_name_sp(name.c_str(), 0)) return std::string();
        const char* v = mac_find(name.c_str());
        found = v != nullptr;
        return std::string(v ? v : "");
    });
    return found ? java_str_result(env, value.c_str()) : nullptr;
}

jint JNICALL set_value(JNIEnv* env, jclass, jstring jname, jstring jvalue)
{
    java_arg_text name(env, jname), value(env, jvalue);
    if (!name.ok() || !value.ok()) return 0;
    return java_on_main([&] { return mac_set(name.c_str(), value.c_str()); });
}

const JNINativeMethod methods[] = {
    java_native("getValue", "(Ljava/lang/String;)Ljava/lang/String;", get_value),
    java_native("setValue", "(Ljava/lang/String;Ljava/lang/String;)I", set_value),
};

}  // namespace
}  // namespace java_nat_macro_local

std::span<const JNINativeMethod> java_nat_macro() { return java_nat_macro_local::methods; }
