// com/orvel/ui/UITools: Java code types a command into the keyboard queue,
// runs one at once while the engine is idle, asks whether it is busy and
// opens dialogs.
#include <string>

#include "bridges/hooks.h"
#include "bridges/java_nat_classes.h"
#include "bridges/java_native_util.h"
#include "core/startup.h"
#include "interp/exec/prefix.h"

// Named, so that its helpers stay apart from the other classes' in a
// batched build.
namespace java_nat_uitools_local {
namespace {

constexpr size_t INSTANCE_MAX = 128;
constexpr size_t ARGS_MAX = 5399;

bool engine_is_busy() { return engine_busy || cmd_gui_active; }

void JNICALL queue(JNIEnv* env, jclass, jstring jcommand, jboolean keep_line)
{
    java_arg_text command(env, jcommand);
    if (!command.ok()) return;
    java_on_main([&] { exec_type_in(command.c_str(), keep_line ? 1 : 0); });
}

jint JNICALL execute(JNIEnv* env, jclass, jstring jcommand)
{
    java_arg_text command(env, jcommand);
    if (!command.ok()) return 0;
    return java_on_main([&] {
        const uint8_t busy = engine_busy, gui = cmd_gui_active;
        int32_t rc = 0;
        const bool ran = exec_from_gui(command.c_str(), &rc, 0);
        engine_busy = busy;
        cmd_gui_active = gui;
        return ran ? rc : -1;
    });
}

jboolean JNICALL is_busy(JNIEnv*, jclass) { return java_on_main(engine_is_busy) ? JNI_TRUE : JNI_FALSE; }

jboolean JNICALL show_dialog(JNIEnv* env, jclass, jstring jname, jstring jinstance, jstring jargs)
{
    if (!jname) return JNI_FALSE;
    java_arg_text name(env, jname), instance(env, jinstance), args(env, jargs);
    if (!name.ok() || (jinstance && !instance.ok()) || (jargs && !args.ok())) return JNI_FALSE;
    const std::string inst = std::string(instance.ok() ? instance.c_str() : "").substr(0, INSTANCE_MAX);
    const std::string text = std::string(args.ok() ? args.c_str() : "").substr(0, ARGS_MAX);
    const int32_t rc = java_on_main([&] {
        return bridges_hooks.open_dialog ? bridges_hooks.open_dialog(name.c_str(), inst.c_str(), text.c_str()) : 9999;
    });
    return rc ? JNI_TRUE : JNI_FALSE;
}

const JNINativeMethod methods[] = {
    java_native("queue", "(Ljava/lang/String;Z)V", queue),
    java_native("execute", "(Ljava/lang/String;)I", execute),
    java_native("isOrvelBusy", "()Z", is_busy),
    java_native("showDialog", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)Z", show_dialog),
};

}  // namespace
}  // namespace java_nat_uitools_local

std::span<const JNINativeMethod> java_nat_uitools() { return java_nat_uitools_local::methods; }
