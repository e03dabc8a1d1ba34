/*
 * Carries each project store operation over JNI to a static method of the Java class PROJ_CLASS.
 * The proj_ functions only name the method, its signature and the arguments; pj_call converts the
 * arguments, makes the call, fetches the answer and releases the local references. Text answers
 * are re-encoded from UTF-16 into a caller's buffer, and array answers go into a caller's array.
 * Failures come back as negative numbers with no exception passed on as such, and proj_store_java
 * offers the whole set as one table, so that the project model can work through pointers.
 */
#include "bridges/project/proj_store.h"

#include <jni.h>
#include <sys/stat.h>

#include <cstring>
#include <initializer_list>

#include "bridges/java_host.h"
#include "bridges/java_text.h"

namespace {

// One argument of a call: an int, an engine text or an int array.
struct pj_param {
    char kind;  // 'I', 'S' or 'A'
    // For kind 'A' this is the number of elements in a.
    int32_t i = 0;
    const char* s = nullptr;
    const int32_t* a = nullptr;
};
pj_param pj_I(int32_t v) { return {'I', v}; }
// A null text is sent as an empty Java string, so a null here does not reach pj_call's conversion.
pj_param pj_S(const char* s) { return {'S', 0, s ? s : ""}; }
pj_param pj_A(const int32_t* a, int32_t n) { return {'A', n, nullptr, a}; }

// Sizes two arrays in pj_call that are filled without a bounds check. The longest list at present
// is the seven parameters of proj_add_node_at; a call with more than eight needs this raised
// first.
constexpr size_t PJ_MAX_PARAMS = 8;

// Where the method's answer goes: an int result, a text into buf, or an
// int array into ints (room for cap).
struct pj_result {
    char kind;  // 'I', 'S' or 'A'
    char* buf = nullptr;
    int32_t* ints = nullptr;
    int32_t cap = 0;
};

int32_t pj_take_text(JNIEnv* env, jstring s, char* buf)
{
    // Room for the longest text that can still fit: every UTF-16 unit is at
    // least one byte, and one more unit completes a pair at the edge.
    jchar units[PROJ_TEXT_MAX + 1];
    const jsize len = env->GetStringLength(s);
    // A pair cut in half by this limit leaves no stray U+FFFD behind: its high half would be the
    // last unit read, and the PROJ_TEXT_MAX units before it already fill the buffer.
    const jsize n = len < PROJ_TEXT_MAX + 1 ? len : PROJ_TEXT_MAX + 1;
    env->GetStringRegion(s, 0, n, units);
    if (env->ExceptionCheck()) return -5100;
    static_assert(sizeof(jchar) == sizeof(char16_t));
    proj_utf16_to_buf(reinterpret_cast<const char16_t*>(units), static_cast<size_t>(n), buf);
    return 0;
}

int32_t pj_take_array(JNIEnv* env, jintArray a, const pj_result& r)
{
    const jsize len = env->GetArrayLength(a);
    // An array too long for the caller is refused whole, with nothing written; for
    // proj_get_index_path that means a node nested deeper than cap.
    if (len > r.cap) return -1;
    static_assert(sizeof(jint) == sizeof(int32_t));
    if (len > 0) env->GetIntArrayRegion(a, 0, len, reinterpret_cast<jint*>(r.ints));
    if (env->ExceptionCheck()) return -5100;
    return len;
}

// Runs one static method and gives its int, 0 for a text, the element count for an array, or a
// negative code: -5101 when the class, the method or a string argument cannot be had, -909 for an
// array argument, -5100 when Java threw, -1 for a null answer or an array that does not fit. The
// signature must agree with ps in order and type, and its return type with r.kind, because the
// values are passed as untyped jvalues.
int32_t pj_call(const char* method, const char* sig, std::initializer_list<pj_param> ps, const pj_result& r)
{
    JNIEnv* env = nullptr;
    // Callers take a negative number as failure, so a positive error code is negated; otherwise it
    // could pass for a project id or a list index.
    if (int32_t rc = java_env_get(&env)) return rc > 0 ? -rc : rc;
    jvalue v[PJ_MAX_PARAMS];
    jobject made[PJ_MAX_PARAMS];
    size_t nmade = 0;
    int32_t result = -5101;
    jclass c = env->FindClass(PROJ_CLASS);
    if (c) {
        // Counts the arguments converted so far. A break leaves k short of ps.size(), which later
        // tells a failed argument from a missing method and keeps the code set here.
        size_t k = 0;
        for (const pj_param& p : ps) {
            if (p.kind == 'I') {
                v[k].i = p.i;
            } else if (p.kind == 'S') {
                jstring s = java_str_from_c(env, p.s);
                if (!s) {
                    result = -5101;
                    break;
                }
                made[nmade++] = s;
                v[k].l = s;
            } else {
                // A negative length is turned away here and ends as -909 like a failed allocation;
                // a length of 0 makes a valid empty array.
                jintArray a = p.i >= 0 ? env->NewIntArray(p.i) : nullptr;
                if (!a) {
                    result = -909;
                    break;
                }
                made[nmade++] = a;
                if (p.i > 0) env->SetIntArrayRegion(a, 0, p.i, reinterpret_cast<const jint*>(p.a));
                v[k].l = a;
            }
            ++k;
        }
        // Looked up only when all arguments were converted: after a failed conversion an exception
        // may be pending, and JNI forbids most calls in that state.
        jmethodID m = k == ps.size() ? env->GetStaticMethodID(c, method, sig) : nullptr;
        if (m) {
            if (r.kind == 'I') {
                // The method's own int goes back unchanged, so negative answers with a meaning
                // survive, such as the -2 that proj_manager::add_file_path waits for.
                result = env->CallStaticIntMethodA(c, m, v);
                if (env->ExceptionCheck()) result = -5100;
            } else {
                jobject o = env->CallStaticObjectMethodA(c, m, v);
                // Tested before the null check, since a throwing method has no usable return value
                // and would otherwise be reported as -1 instead of -5100.
                if (env->ExceptionCheck()) {
                    result = -5100;
                } else if (!o) {
                    result = -1;
                } else if (r.kind == 'S') {
                    result = pj_take_text(env, static_cast<jstring>(o), r.buf);
                } else {
                    result = pj_take_array(env, static_cast<jintArray>(o), r);
                }
                if (o) env->DeleteLocalRef(o);
            }
        } else if (k == ps.size()) {
            result = -5101;
        }
        // Released here rather than left to the JVM, which frees local references only when native
        // code returns to Java; a long run of calls from one native frame would pile them up.
        // DeleteLocalRef is allowed while an exception is pending.
        for (size_t i = 0; i < nmade; ++i) env->DeleteLocalRef(made[i]);
        env->DeleteLocalRef(c);
    }
    // Comes last because the branches above look at the pending exception to choose their code.
    java_exc_check(env, 0);
    return result;
}

constexpr pj_result PJ_INT{'I'};

int32_t pj_by_id(const char* method, int32_t id) { return pj_call(method, "(I)I", {pj_I(id)}, PJ_INT); }
int32_t pj_by_node(const char* method, int32_t id, int32_t index)
{
    return pj_call(method, "(II)I", {pj_I(id), pj_I(index)}, PJ_INT);
}

// Puts the code point c as UTF-8 at out; its length (1 to 4).
size_t pj_put_utf8(char32_t c, char* out)
{
    // Each further byte carries six bits after the lead byte's share. U+00E9 takes two: 0xC0 | 3
    // gives C3 and 0x80 | 0x29 gives A9. Surrogates must be dealt with beforehand, as
    // proj_utf16_to_buf does; here they would be encoded as they stand.
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<char>(0xC0 | (c >> 6));
        out[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (c >> 12));
        out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (c >> 18));
    out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (c & 0x3F));
    return 4;
}

}  // namespace

// Writes at most PROJ_TEXT_MAX bytes and a terminating zero, so buf needs room for PROJ_TEXT_MAX +
// 1, and gives the length without the zero.
size_t proj_utf16_to_buf(const char16_t* s, size_t n, char* buf)
{
    size_t out = 0;
    for (size_t k = 0; k < n; ++k) {
        char32_t c = s[k];
        // A zero unit ends the text, as the result is read as a C string.
        if (c == 0) break;
        if (c >= 0xD800 && c <= 0xDBFF && k + 1 < n && s[k + 1] >= 0xDC00 && s[k + 1] <= 0xDFFF) {
            // Joins the ten low bits of each half: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200,
            // which is U+1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (s[k + 1] - 0xDC00);
            ++k;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            // A half without its partner has no valid UTF-8 form and becomes the replacement
            // character.
            c = 0xFFFD;
        }
        char bytes[4];
        const size_t len = pj_put_utf8(c, bytes);
        // Encoded into bytes first so that a character goes in whole or not at all. The first one
        // that does not fit ends the text, even if a shorter one follows.
        if (out + len > static_cast<size_t>(PROJ_TEXT_MAX)) break;
        memcpy(buf + out, bytes, len);
        out += len;
    }
    buf[out] = 0;
    return out;
}

int32_t proj_new_project(const char* name, const char* path, int32_t flag)
{
    return pj_call("newProject", "(Ljava/lang/String;Ljava/lang/String;I)I", {pj_S(name), pj_S(path), pj_I(flag)}, PJ_INT);
}
int32_t proj_open_project(const char* path, int32_t flag)
{
    // The store opens the name itself, where a FIFO's wait for a writer
    // could not be broken off: something there that is not a regular file
    // is refused as a project that cannot be opened.
    struct stat st {};
    // stat follows symbolic links, so a link to a FIFO is refused too, as is a directory. When
    // stat fails, for example because nothing is there, the call goes ahead and the store gives
    // the answer.
    if (path && stat(path, &st) == 0 && !S_ISREG(st.st_mode)) return -1;
    return pj_call("openProject", "(Ljava/lang/String;I)I", {pj_S(path), pj_I(flag)}, PJ_INT);
}
int32_t proj_save_project(int32_t id, const char* path)
{
    return pj_call("saveProject", "(ILjava/lang/String;)I", {pj_I(id), pj_S(path)}, PJ_INT);
}
int32_t proj_close_project(int32_t id) { return pj_by_id("closeProject", id); }
int32_t proj_get_tree_depth_list(int32_t id) { return pj_by_id("getTreeDepthList", id); }
int32_t proj_get_tree_size(int32_t id) { return pj_by_id("getTreeSize", id); }
int32_t proj_is_dirty(int32_t id) { return pj_by_id("isDirty", id); }
int32_t proj_get_node_type(int32_t id, int32_t index) { return pj_by_node("getNodeType", id, index); }
int32_t proj_get_node_is_collapsed(int32_t id, int32_t index) { return pj_by_node("getNodeIsCollapsed", id, index); }
int32_t proj_get_node_no_of_child(int32_t id, int32_t index) { return pj_by_node("getNodeNoOfChild", id, index); }
int32_t proj_get_node_level(int32_t id, int32_t index) { return pj_by_node("getNodeLevel", id, index); }
int32_t proj_get_node_path_is_rel(int32_t id, int32_t index) { return pj_by_node("getNodePathIsRel", id, index); }
int32_t proj_remove_node(int32_t id, int32_t index) { return pj_by_node("removeNode", id, index); }
int32_t proj_chg_node_collapsed(int32_t id, int32_t index) { return pj_by_node("chgNodeCollapsed", id, index); }
int32_t proj_set_node_path_to_full(int32_t id, int32_t index) { return pj_by_node("setNodePathToFull", id, index); }
int32_t proj_set_node_path_to_rel(int32_t id, int32_t index) { return pj_by_node("setNodePathToRel", id, index); }
int32_t proj_chg_node_name(int32_t id, int32_t index, const char* name)
{
    return pj_call("chgNodeName", "(IILjava/lang/String;)I", {pj_I(id), pj_I(index), pj_S(name)}, PJ_INT);
}
int32_t proj_chg_node_path(int32_t id, int32_t index, const char* path)
{
    return pj_call("chgNodePath", "(IILjava/lang/String;)I", {pj_I(id), pj_I(index), pj_S(path)}, PJ_INT);
}
int32_t proj_get_node_name(int32_t id, int32_t index, char* buf)
{
    return pj_call("getNodeName", "(II)Ljava/lang/String;", {pj_I(id), pj_I(index)}, {'S', buf});
}
int32_t proj_get_node_path(int32_t id, int32_t index, int32_t form, char* buf)
{
    return pj_call("getNodePath", "(III)Ljava/lang/String;", {pj_I(id), pj_I(index), pj_I(form)}, {'S', buf});
}
int32_t proj_add_dir(int32_t id, int32_t index, const char* dir, int32_t skip_hidden, int32_t last)
{
    return pj_call("addDir", "(IILjava/lang/String;II)I", {pj_I(id), pj_I(index), pj_S(dir), pj_I(skip_hidden), pj_I(last)}, PJ_INT);
}
int32_t proj_add_node_at(int32_t id, int32_t parent, const char* name, int32_t type, const char* path, int32_t rel,
                         int32_t last)
{
    return pj_call("addNodeAt", "(IILjava/lang/String;ILjava/lang/String;II)I",
                {pj_I(id), pj_I(parent), pj_S(name), pj_I(type), pj_S(path), pj_I(rel), pj_I(last)}, PJ_INT);
}
int32_t proj_get_list_index(int32_t id, const int32_t* path, int32_t n)
{
    return pj_call("getListIndex", "(I[I)I", {pj_I(id), pj_A(path, n)}, PJ_INT);
}
int32_t proj_can_add_new_group_with_selection(int32_t id, const int32_t* indexes, int32_t n)
{
    return pj_call("canAddNewGroupWithSelection", "(I[I)I", {pj_I(id), pj_A(indexes, n)}, PJ_INT);
}
int32_t proj_get_index_path(int32_t id, int32_t index, int32_t* buf, int32_t cap)
{
    return pj_call("getIndexPath", "(II)[I", {pj_I(id), pj_I(index)}, {'A', nullptr, buf, cap});
}
// indexes is both input and output. The n values are copied into a Java array before the call, and
// the answer overwrites them from the front; the result says how many are new. An answer longer
// than n gives -1 and leaves the array untouched.
int32_t proj_move_nodes(int32_t id, int32_t* indexes, int32_t n, int32_t target)
{
    return pj_call("moveNodes", "(I[II)[I", {pj_I(id), pj_A(indexes, n), pj_I(target)}, {'A', nullptr, indexes, n});
}
int32_t proj_add_new_group_with_selection(int32_t id, const int32_t* indexes, int32_t n, const char* name)
{
    return pj_call("addNewGroupWithSelection", "(I[ILjava/lang/String;)I", {pj_I(id), pj_A(indexes, n), pj_S(name)}, PJ_INT);
}
int32_t proj_is_file_exist_in_group(int32_t id, int32_t group, const char* path, const char* second)
{
    return pj_call("isFileExistInGroup", "(IILjava/lang/String;Ljava/lang/String;)I",
                {pj_I(id), pj_I(group), pj_S(path), pj_S(second)}, PJ_INT);
}

const proj_store_ops& proj_store_java()
{
    // Filled by position, so the order must follow the fields of proj_store_ops. Many entries
    // share one signature, and swapping two of them would still compile and then call the wrong
    // Java method. The table is static because proj_item and proj_manager keep a pointer to it.
    static constexpr proj_store_ops ops{
        proj_new_project,           proj_open_project,
        proj_save_project,          proj_close_project,
        proj_get_tree_depth_list,   proj_get_tree_size,
        proj_is_dirty,              proj_get_node_type,
        proj_get_node_is_collapsed, proj_get_node_no_of_child,
        proj_get_node_level,        proj_get_node_path_is_rel,
        proj_remove_node,           proj_chg_node_collapsed,
        proj_set_node_path_to_full, proj_set_node_path_to_rel,
        proj_chg_node_name,         proj_chg_node_path,
        proj_get_node_name,         proj_get_node_path,
        proj_add_dir,               proj_add_node_at,
        proj_get_list_index,        proj_can_add_new_group_with_selection,
        proj_get_index_path,        proj_move_nodes,
        proj_add_new_group_with_selection, proj_is_file_exist_in_group,
    };
    return ops;
}
