#include "bridges/java_native_util.h"

#include "bridges/java_text.h"
#include "core/output.h"
#include "core/settings.h"
#include "interp/exec/prefix.h"

java_arg_text::java_arg_text(JNIEnv* env, jstring s) : p_(java_str_to_c(env, s, &n_)) {}

jstring java_str_result(JNIEnv* env, const char* text)
{
    jstring s = java_str_from_c(env, text);
    if (!s) env->ExceptionClear();
    return s;
}

jobjectArray java_str_array(JNIEnv* env, const std::vector<std::string>& texts)
{
    jclass sc = java_string_class(env);
    jstring empty = sc ? env->NewStringUTF("") : nullptr;
    jobjectArray arr = empty ? env->NewObjectArray(static_cast<jsize>(texts.size()), sc, empty) : nullptr;
    if (empty) env->DeleteLocalRef(empty);
    for (size_t i = 0; arr && i < texts.size(); ++i) {
        jstring s = java_str_from_c(env, texts[i].c_str());
        if (!s) {
            env->DeleteLocalRef(arr);
            arr = nullptr;
            break;
        }
        env->SetObjectArrayElement(arr, static_cast<jsize>(i), s);
        env->DeleteLocalRef(s);
    }
    if (!arr) env->ExceptionClear();
    return arr;
}

jdoubleArray java_double_array(JNIEnv* env, const std::vector<double>& values)
{
    const jsize n = static_cast<jsize>(values.size());
    jdoubleArray arr = env->NewDoubleArray(n);
    if (!arr) {
        env->ExceptionClear();
        return nullptr;
    }
    env->SetDoubleArrayRegion(arr, 0, n, values.data());
    return arr;
}

jobject java_new_double(JNIEnv* env, double x)
{
    jobject d = nullptr;
    if (jclass c = env->FindClass("java/lang/Double")) {
        if (jmethodID ctor = env->GetMethodID(c, "<init>", "(D)V")) d = env->NewObject(c, ctor, x);
        env->DeleteLocalRef(c);
    }
    if (!d) env->ExceptionClear();
    return d;
}

java_quiet_scope::java_quiet_scope() : old(out_threshold), gui_was(cmd_gui_active)
{
    out_threshold = 255;
    cmd_gui_active = 1;
}
java_quiet_scope::~java_quiet_scope()
{
    out_threshold = old;
    cmd_gui_active = gui_was;
}

void java_debug_error(const char* text)
{
    if (set_debug) out_error(text);
}
