// com/orvel/xpi/util/Preference: Java code keeps its own settings in the
// program's preference store, under "group.key".
#include <string>

#include "bridges/java_nat_classes.h"
#include "bridges/java_native_util.h"
#include "core/prefs.h"

// Named, so that its helpers stay apart from the other classes' in a
// batched build.
namespace java_nat_pref_local {
namespace {

constexpr int PREF_VALUE_SIZE = 5400;

jstring JNICALL get_pref(JNIEnv* env, jclass, jstring jgroup, jstring jkey, jstring jdefault)
{
    java_arg_text group(env, jgroup), key(env, jkey), dflt(env, jdefault);
    if (!group.ok() || !key.ok() || !dflt.ok()) return nullptr;
    // The store is the engine's: its file and its cache are kept by the
    // main thread. An absent key registers nothing, so that every caller
    // gets its own default.
    const std::string value = java_on_main([&] {
        std::string buf(PREF_VALUE_SIZE, '\0');
        pref_get_str(group.c_str(), key.c_str(), dflt.c_str(), buf.data(), PREF_VALUE_SIZE, 0);
        return std::string(buf.c_str());
    });
    return java_str_result(env, value.c_str());
}

jboolean JNICALL set_pref(JNIEnv* env, jclass, jstring jgroup, jstring jkey, jstring jvalue)
{
    java_arg_text group(env, jgroup), key(env, jkey), value(env, jvalue);
    if (!group.ok() || !key.ok() || !value.ok()) return JNI_FALSE;
    const int rc = java_on_main([&] { return set_pref_put_str(group.c_str(), key.c_str(), value.c_str()); });
    return rc == 0 ? JNI_TRUE : JNI_FALSE;
}

void JNICALL delete_pref(JNIEnv* env, jclass, jstring jgroup, jstring jkey)
{
    java_arg_text group(env, jgroup), key(env, jkey);
    if (!group.ok() || !key.ok()) return;
    java_on_main([&] { set_pref_remove(group.c_str(), key.c_str()); });
}

const JNINativeMethod methods[] = {
    java_native("getSavedPref", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;",
                get_pref),
    java_native("setSavedPref", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)Z", set_pref),
    java_native("deleteSavedPref", "(Ljava/lang/String;Ljava/lang/String;)V", delete_pref),
};

}  // namespace
}  // namespace java_nat_pref_local

std::span<const JNINativeMethod> java_nat_pref() { return java_nat_pref_local::methods; }
