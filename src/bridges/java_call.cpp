#include "bridges/java_call.h"

#include <jni.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "bridges/java_host.h"
#include "bridges/java_main_queue.h"
#include "bridges/java_text.h"
#include "core/tokenizer.h"

namespace {

// The argument tokens: a quoted token without its quotes, a one-character
// delimiter other than a blank as a token of its own. Each comes whole,
// however long: the room is that of the whole text.
std::vector<std::string> arg_tokens(const char* args)
{
    std::vector<std::string> out;
    std::vector<char> room(strlen(args) + 2);
    tok_cursor cur;
    tok_init(&cur, args);
    for (;;) {
        const char* t = tok_next_to(&cur, tok_delims_std, room.data(), static_cast<long>(room.size()) - 1);
        if (!*t) break;
        out.emplace_back(*t == '"' ? t + 1 : t);
    }
    return out;
}

}  // namespace

int32_t java_call_main_now(const char* cls, const char* method, const char* args)
{
    JNIEnv* env = nullptr;
    if (int32_t rc = java_env_get(&env)) return rc;
    int32_t result = 0;
    jclass c = env->FindClass(cls);
    if (c) {
        const std::vector<std::string> tokens = arg_tokens(args);
        jclass sc = java_string_class(env);
        jstring empty = sc ? env->NewStringUTF("") : nullptr;
        jobjectArray arr = empty ? env->NewObjectArray(static_cast<jsize>(tokens.size()), sc, empty) : nullptr;
        if (empty) env->DeleteLocalRef(empty);
        jmethodID m = arr ? env->GetStaticMethodID(c, method, "([Ljava/lang/String;)I") : nullptr;
        bool complete = m != nullptr;
        for (size_t i = 0; complete && i < tokens.size(); ++i) {
            jstring s = java_str_from_c(env, tokens[i].c_str());
            if (!s) {
                complete = false;
                break;
            }
            env->SetObjectArrayElement(arr, static_cast<jsize>(i), s);
            env->DeleteLocalRef(s);
        }
        if (complete) result = env->CallStaticIntMethod(c, m, arr);
        if (arr) env->DeleteLocalRef(arr);
        env->DeleteLocalRef(c);
    }
    if (env->ExceptionCheck()) {
        java_exc_print(env);
        env->ExceptionClear();
        return 5100;
    }
    return result;
}

int32_t java_call_main(const char* cls, const char* method, const char* args, int ui)
{
    if (!ui) return java_call_main_now(cls, method, args);
    // A new worker for every call, attached to the machine for the call
    // and detached as its thread ends.
    struct shared_call {
        std::string cls, method, args;
        int32_t result = 0;
        bool done = false;
    } call{cls, method, args};
    std::thread worker([&call] {
        call.result = java_call_main_now(call.cls.c_str(), call.method.c_str(), call.args.c_str());
        java_thread_detach();
        java_main_finish(&call.done);
    });
    java_main_serve_until(&call.done);
    worker.join();
    return call.result;
}
