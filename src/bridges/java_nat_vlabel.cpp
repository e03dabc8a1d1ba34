// com/orvel/xpi/ValueLabel: Java code lists, reads, makes, changes and
// drops value-label sets and attaches them to variables. Every answer is a
// result or a return code; nothing is printed.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bridges/java_nat_classes.h"
#include "bridges/java_native_util.h"
#include "core/object_store.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/vlabels.h"
#include "interp/syntax/names.h"

// Named, so that its helpers stay apart from the other classes' in a
// batched build.
namespace java_nat_vlabel_local {
namespace {

constexpr int LABEL_TEXT_SIZE = 32001;  // a label's text, at most 32,000 bytes

char* vlab_slot(int32_t var) { return ds_lbl + static_cast<size_t>(var - 1) * DS_NAME_SIZE; }
bool var_in_range(jint var) { return var >= 1 && static_cast<uint32_t>(var) <= ds_K; }

int32_t create_set(const char* name)
{
    if (int32_t rc = syn_check_name_sp(name, 0)) return rc;
    if (vl_find(name)) return 110;
    vl_create(name, 0, 0);
    return vl_last_rc_raw();
}

jobjectArray JNICALL get_names(JNIEnv* env, jclass)
{
    const std::vector<std::string> names = java_on_main([] {
        std::vector<std::string> all;
        char name[OBJ_NAME_MAX + 1];
        for (void* p = obj_next(nullptr, name, OBJ_VALUE_LABEL, nullptr); p;
             p = obj_next(p, name, OBJ_VALUE_LABEL, nullptr))
            all.emplace_back(name);
        return all;
    });
    return java_str_array(env, names);
}

// The entries of a set with at least one; false otherwise.
bool entries_of(const char* name, std::vector<int32_t>* codes, std::vector<std::string>* texts)
{
    const vl_set* set = *name ? vl_find(name) : nullptr;
    const int32_t n = vl_count_of(set);
    if (n < 1) return false;
    for (int32_t i = 0; i < n; ++i) {
        const char* text = nullptr;
        int32_t code = 0;
        if (!vl_entry_ptr(set, i, &text, &code)) break;
        if (codes) codes->push_back(code);
        if (texts) texts->emplace_back(text);
    }
    return true;
}

jintArray JNICALL get_values(JNIEnv* env, jclass, jstring jname)
{
    java_arg_text name(env, jname);
    if (!name.ok()) return nullptr;
    std::vector<int32_t> codes;
    if (!java_on_main([&] { return entries_of(name.c_str(), &codes, nullptr); })) return nullptr;
    const jsize n = static_cast<jsize>(codes.size());
    jintArray arr = env->NewIntArray(n);
    if (!arr) {
        env->ExceptionClear();
        return nullptr;
    }
    for (jsize i = 0; i < n; ++i) {
        const jint v = codes[static_cast<size_t>(i)];
        env->SetIntArrayRegion(arr, i, 1, &v);
    }
    return arr;
}

jobjectArray JNICALL get_labels(JNIEnv* env, jclass, jstring jname)
{
    java_arg_text name(env, jname);
    if (!name.ok()) return nullptr;
    std::vector<std::string> texts;
    if (!java_on_main([&] { return entries_of(name.c_str(), nullptr, &texts); })) return nullptr;
    return java_str_array(env, texts);
}

// A value without an entry has no label: null, as for a set that is absent.
jstring JNICALL get_label(JNIEnv* env, jclass, jstring jname, jint value)
{
    java_arg_text name(env, jname);
    if (!name.ok()) return nullptr;
    std::string text;
    const bool found = java_on_main([&] {
        const vl_set* set = *name.c_str() ? vl_find(name.c_str()) : nullptr;
        if (vl_count_of(set) < 1) return false;
        std::vector<char> buf(LABEL_TEXT_SIZE);
        if (vl_lookup(set, buf.data(), -1, LABEL_TEXT_SIZE, value) < 0) return false;
        text = buf.data();
        return true;
    });
    return found ? java_str_result(env, text.c_str()) : nullptr;
}

jint JNICALL create_label(JNIEnv* env, jclass, jstring jname)
{
    java_arg_text name(env, jname);
    if (!name.ok()) return 0;
    return java_on_main([&] { return create_set(name.c_str()); });
}

jint JNICALL remove_label(JNIEnv* env, jclass, jstring jname)
{
    java_arg_text name(env, jname);
    if (!name.ok()) return 0;
    java_on_main([&] {
        if (void* p = obj_find_plain(name.c_str(), OBJ_VALUE_LABEL)) {
            obj_free(p);
            ++vl_change_count;
        }
    });
    return 0;
}

int32_t set_label_value(const char* name, int32_t value, const char* text)
{
    vl_set* set = vl_find(name);
    if (!set) {
        if (int32_t rc = create_set(name)) return rc;
        set = vl_find(name);
        if (!set) return 198;
    }
    int32_t at = vl_lookup(set, nullptr, 0, 1, value);
    if (at >= 0) {
        set = vl_delete(set, at);
        if (!set) return vl_last_rc_raw();
        at = vl_lookup(set, nullptr, 0, 1, value);
    }
    if (!vl_insert(set, -at - 1, text, value)) return vl_last_rc_raw();
    ++vl_change_count;
    return 0;
}

jint JNICALL set_label(JNIEnv* env, jclass, jstring jname, jint value, jstring jtext)
{
    java_arg_text name(env, jname), text(env, jtext);
    if (!name.ok() || !text.ok()) return 0;
    return java_on_main([&] { return set_label_value(name.c_str(), value, text.c_str()); });
}

jint JNICALL remove_label_value(JNIEnv* env, jclass, jstring jname, jint value)
{
    java_arg_text name(env, jname);
    if (!name.ok()) return 0;
    return java_on_main([&] {
        vl_set* set = *name.c_str() ? vl_find(name.c_str()) : nullptr;
        if (!set) return 111;
        const int32_t at = vl_lookup(set, nullptr, 0, 1, value);
        if (at < 0) return 0;
        if (!vl_delete(set, at)) return vl_last_rc_raw();
        ++vl_change_count;
        return 0;
    });
}

jstring JNICALL get_var_label(JNIEnv* env, jclass, jint var)
{
    bool in_range = false;
    const std::string name = java_on_main([&] {
        in_range = var_in_range(var);
        return std::string(in_range ? vlab_slot(var) : "");
    });
    return in_range ? java_str_result(env, name.c_str()) : nullptr;
}

jint JNICALL set_var_label(JNIEnv* env, jclass, jint var, jstring jname)
{
    java_arg_text name(env, jname);
    if (!name.ok()) return 0;
    return java_on_main([&] {
        if (!var_in_range(var)) return 111;
        if (int32_t rc = syn_check_name_sp(name.c_str(), 0)) return rc;
        snprintf(vlab_slot(var), DS_NAME_SIZE, "%s", name.c_str());
        ++vl_change_count;
        return 0;
    });
}

const JNINativeMethod methods[] = {
    java_native("getNames", "()[Ljava/lang/String;", get_names),
    java_native("getValues", "(Ljava/lang/String;)[I", get_values),
    java_native("getLabels", "(Ljava/lang/String;)[Ljava/lang/String;", get_labels),
    java_native("getLabel", "(Ljava/lang/String;I)Ljava/lang/String;", get_label),
    java_native("createLabel", "(Ljava/lang/String;)I", create_label),
    java_native("removeLabel", "(Ljava/lang/String;)I", remove_label),
    java_native("setLabelValue", "(Ljava/lang/String;ILjava/lang/String;)I", set_label),
    java_native("removeLabelValue", "(Ljava/lang/String;I)I", remove_label_value),
    java_native("getVarValueLabel", "(I)Ljava/lang/String;", get_var_label),
    java_native("setVarValueLabel", "(ILjava/lang/String;)I", set_var_label),
};

}  // namespace
}  // namespace java_nat_vlabel_local

std::span<const JNINativeMethod> java_nat_vlabel() { return java_nat_vlabel_local::methods; }
