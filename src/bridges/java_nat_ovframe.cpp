// com/orvel/ui/OvFrame: the window background that Java frames would take
// from the system; this program gives none.
#include "bridges/java_nat_classes.h"
#include "bridges/java_native_util.h"

// Named, so that its helpers stay apart from the other classes' in a
// batched build.
namespace java_nat_ovframe_local {
namespace {

jint JNICALL sys_window_bg(JNIEnv*, jclass) { return -1; }

const JNINativeMethod methods[] = {
    java_native("_getSysWindowBg", "()I", sys_window_bg),
};

}  // namespace
}  // namespace java_nat_ovframe_local

std::span<const JNINativeMethod> java_nat_ovframe() { return java_nat_ovframe_local::methods; }
