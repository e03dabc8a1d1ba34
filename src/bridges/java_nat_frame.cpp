/*
 * Gives Java code cell, format and variable access to frames chosen by name. The methods convert
 * the name on the calling thread and look the frame up inside the lambda run on the main thread,
 * at every call, so no frame pointer is kept from one call to the next. Range checks, format
 * setting and the reading and storing of text go through the functions shared with the natives of
 * the dataset in memory, given the frame's own structure. Storing a value leaves the variable's
 * type as it is.
 */
#include "bridges/java_nat_frame.h"

#include <cstring>
#include <string>

#include "bridges/java_native_util.h"
#include "bridges/java_text.h"
#include "bridges/java_frames.h"
#include "bridges/java_host.h"
#include "bridges/java_nat_data.h"
#include "core/errors.h"
#include "core/missing.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/strl.h"

// A named namespace: the bridges are compiled in batches of files, where
// anonymous namespaces of different files meet.
namespace java_nat_frame_impl {

// The bounds are those of the frame passed in, not the global counts of the dataset in memory.
inline bool var_ok(const dsadf* ds, int32_t var) { return var >= 1 && var <= java_frame_nvars(ds); }
// Tested on the 64-bit number, before the callers cast it to uint32_t, so that a large number
// cannot wrap into range.
inline bool obs_ok(const dsadf* ds, int64_t obs) { return obs >= 1 && obs <= java_frame_nobs(ds); }
// Needs a number that has passed var_ok, as do format_of and name_of: they index without a check.
inline uint16_t type_of(const dsadf* ds, int32_t var) { return ds->var.typ.p[var - 1]; }
// The pointer leads into the frame's own storage and can be written through, although the frame is
// taken as const; setVarFormat relies on this.
inline char* format_of(const dsadf* ds, int32_t var) { return ds->var.fmt.p + static_cast<size_t>(var - 1) * DS_FMT_SIZE; }
inline const char* name_of(const dsadf* ds, int32_t var)
{
    return ds->var.nam.p + static_cast<size_t>(var - 1) * DS_NAME_SIZE;
}

inline int32_t cell_range(const dsadf* ds, int32_t var, int64_t obs)
{
    return java_cell_range(var_ok(ds, var), obs_ok(ds, obs));
}

// ---- The methods ---------------------------------------------------------------------

jint allocate(JNIEnv* env, jclass, jstring f)
{
    java_arg_text name(env, f);
    if (!name.ok()) return 102;
    // The name is captured by reference, which works because java_on_main returns only when the
    // lambda has run.
    return java_on_main([&] { return java_frame_alloc(name.c_str()); });
}

jint free_frame(JNIEnv* env, jclass, jstring f)
{
    java_arg_text name(env, f);
    if (!name.ok()) return 102;
    return java_on_main([&] { return java_frame_free(name.c_str()); });
}

jdouble getNum(JNIEnv* env, jclass, jstring f, jint var, jlong obs)
{
    java_arg_text name(env, f);
    if (!name.ok()) return java_err_main(102);
    return java_on_main([&] {
        const dsadf* ds = java_frame_find(name.c_str());
        // An unknown frame, variable or observation gives the same system missing value, without a
        // message. The null test has to come first, since the range checks read the frame.
        if (!ds || !var_ok(ds, var) || !obs_ok(ds, obs)) return MV_SYS;
        return ds_get_num(ds, static_cast<uint32_t>(var), static_cast<uint32_t>(obs));
    });
}

// Null covers each way to fail: a name that cannot be converted, an unknown frame, a number out of
// range, a numeric variable or a binary strL.
jstring getStr(JNIEnv* env, jclass, jstring f, jint var, jlong obs)
{
    java_arg_text name(env, f);
    if (!name.ok()) return nullptr;
    std::string text;
    const bool ok = java_on_main([&] {
        const dsadf* ds = java_frame_find(name.c_str());
        if (!ds || cell_range(ds, var, obs)) return false;
        // Reports the mismatch and then yields false; the code 109 itself is dropped, because Java
        // gets a string here and no code.
        if (!ds_is_string(type_of(ds, var))) return java_type_mismatch(), false;
        return java_cell_text(ds, var, obs, &text);
    });
    return ok ? java_str_from_c(env, text.c_str()) : nullptr;
}

jint storeNum(JNIEnv* env, jclass, jstring f, jint var, jlong obs, jdouble value)
{
    java_arg_text name(env, f);
    if (!name.ok()) return 102;
    return java_on_main([&] {
        dsadf* ds = java_frame_find(name.c_str());
        if (!ds) return 111;
        // The range is settled before type_of indexes with the number. An unknown frame thus gives
        // 111, a bad number 198 and a string variable 109, in that order.
        if (int32_t rc = cell_range(ds, var, obs)) return rc;
        if (ds_is_string(type_of(ds, var))) return java_type_mismatch();
        // The value goes in as the variable's type holds it: a frame's
        // variables are never promoted.
        ds_set_num(ds, static_cast<uint32_t>(var), static_cast<uint32_t>(obs), mv_from_outside(value));
        return 0;
    });
}

// Storing abcdef in a str4 of a frame keeps abcd, prints the note and returns 0, where the same
// store in the dataset in memory would make the variable a str6.
jint storeStr(JNIEnv* env, jclass, jstring f, jint var, jlong obs, jstring s)
{
    java_arg_text name(env, f);
    if (!name.ok()) return 102;
    java_arg_text text(env, s);
    if (!text.ok()) return 0;
    return java_on_main([&] {
        dsadf* ds = java_frame_find(name.c_str());
        if (!ds) return 111;
        if (int32_t rc = cell_range(ds, var, obs)) return rc;
        if (!ds_is_string(type_of(ds, var))) return java_type_mismatch();
        // A frame's str# is not widened: it keeps what fits, and says so.
        return java_store_text(ds, var, obs, text.c_str(), text.size());
    });
}

// Null means only that the frame's name could not be converted. An unknown frame or a variable
// number out of range gives an empty string.
jstring getVarFormat(JNIEnv* env, jclass, jstring f, jint var)
{
    java_arg_text name(env, f);
    if (!name.ok()) return nullptr;
    std::string text;
    java_on_main([&] {
        const dsadf* ds = java_frame_find(name.c_str());
        if (ds && var_ok(ds, var)) text = format_of(ds, var);
    });
    return java_str_from_c(env, text.c_str());
}

jint setVarFormat(JNIEnv* env, jclass, jstring f, jint var, jstring s)
{
    java_arg_text name(env, f);
    if (!name.ok()) return 102;
    java_arg_text format(env, s);
    if (!format.ok()) return 0;
    return java_on_main([&] {
        dsadf* ds = java_frame_find(name.c_str());
        if (!ds || !var_ok(ds, var)) return 111;
        // Gives 120 and leaves the old format when the text is no format for this type. Unlike
        // setVarFormat for the dataset in memory, this does not move fmt_change_count.
        return java_set_format(format_of(ds, var), type_of(ds, var), format.c_str());
    });
}

jint getVarCount(JNIEnv* env, jclass, jstring f)
{
    java_arg_text name(env, f);
    if (!name.ok()) return java_err_main(102);
    return java_on_main([&] {
        const dsadf* ds = java_frame_find(name.c_str());
        return ds ? java_frame_nvars(ds) : 111;
    });
}

jlong getObsTotal(JNIEnv* env, jclass, jstring f)
{
    java_arg_text name(env, f);
    if (!name.ok()) return java_err_main(102);
    return java_on_main([&] {
        const dsadf* ds = java_frame_find(name.c_str());
        return ds ? static_cast<jlong>(java_frame_nobs(ds)) : jlong{111};
    });
}

jint setObsTotal(JNIEnv* env, jclass, jstring f, jlong n)
{
    java_arg_text name(env, f);
    if (!name.ok()) return java_err_main(102);
    return java_on_main([&] {
        dsadf* ds = java_frame_find(name.c_str());
        return ds ? java_frame_set_obs(ds, n) : 111;
    });
}

// The shared body of the addVar methods, which differ only in the type they pass. Both names are
// converted before anything is posted, so a bad one is refused before the frame is looked up.
jint add_var(JNIEnv* env, jstring f, jstring s, uint16_t type)
{
    java_arg_text name(env, f);
    if (!name.ok()) return java_err_main(102);
    java_arg_text var(env, s);
    if (!var.ok()) return java_err_main(102);
    return java_on_main([&] {
        dsadf* ds = java_frame_find(name.c_str());
        return ds ? java_frame_add_var(ds, var.c_str(), type) : 111;
    });
}

jint addVarDouble(JNIEnv* env, jclass, jstring f, jstring name) { return add_var(env, f, name, ST_DOUBLE); }
jint addVarFloat(JNIEnv* env, jclass, jstring f, jstring name) { return add_var(env, f, name, ST_FLOAT); }
jint addVarLong(JNIEnv* env, jclass, jstring f, jstring name) { return add_var(env, f, name, ST_LONG); }
jint addVarInt(JNIEnv* env, jclass, jstring f, jstring name) { return add_var(env, f, name, ST_INT); }
jint addVarByte(JNIEnv* env, jclass, jstring f, jstring name) { return add_var(env, f, name, ST_BYTE); }
jint addVarStrL(JNIEnv* env, jclass, jstring f, jstring name) { return add_var(env, f, name, ST_STRL); }

// Follows the same rule as for the dataset in memory: a width of 20 gives a str20, one above
// ST_STR_MAX a strL, and zero or less gives 198 before either name is looked at.
jint addVarStr(JNIEnv* env, jclass, jstring f, jstring name, jint width)
{
    if (width <= 0) return 198;
    return add_var(env, f, name, width <= ST_STR_MAX ? static_cast<uint16_t>(width) : ST_STRL);
}

jint getVarIndex(JNIEnv* env, jclass, jstring f, jstring s)
{
    java_arg_text name(env, f);
    // Trouble with the frame comes back negated, here and below, so that it cannot be taken for a
    // variable number, which starts at 1. A variable name that cannot be converted gives 0
    // instead.
    if (!name.ok()) return -java_err_main(102);
    java_arg_text var(env, s);
    if (!var.ok()) return 0;
    return java_on_main([&] {
        const dsadf* ds = java_frame_find(name.c_str());
        if (!ds) return -err_rc(111);
        return java_frame_var_index(ds, var.c_str());
    });
}

// Answers with an empty string whatever goes wrong, and reports trouble with the frame only with
// debug on. A variable number out of range is not reported at all.
jstring getVarName(JNIEnv* env, jclass, jstring f, jint var)
{
    java_arg_text name(env, f);
    if (!name.ok()) {
        if (set_debug) java_err_main(102);
        return java_str_from_c(env, "");
    }
    std::string text;
    java_on_main([&] {
        const dsadf* ds = java_frame_find(name.c_str());
        if (!ds) {
            // Already on the main thread here, so err_rc is called directly; the failed conversion
            // above happens on the calling thread and goes through java_err_main.
            if (set_debug) err_rc(111);
        } else if (var_ok(ds, var)) {
            text = name_of(ds, var);
        }
    });
    return java_str_from_c(env, text.c_str());
}

// A type test of a frame's variable; an unknown frame is said aloud.
template <bool (*test)(uint16_t)>
jboolean var_type_is(JNIEnv* env, jclass, jstring f, jint var)
{
    java_arg_text name(env, f);
    if (!name.ok()) {
        java_err_main(102);
        return JNI_FALSE;
    }
    return java_on_main([&] {
        const dsadf* ds = java_frame_find(name.c_str());
        // The comma reports the unknown frame and then yields false, so Java gets the same answer
        // as for a variable that fails the test.
        if (!ds) return err_rc(111), false;
        return var_ok(ds, var) && test(type_of(ds, var));
    })
               ? JNI_TRUE
               : JNI_FALSE;
}

// Adjacent string literals are joined by the compiler, so the entry for getNum reads
// (Ljava/lang/String;IJ)D: the frame's name, a jint and a jlong in, a jdouble out.
#define STR "Ljava/lang/String;"
// The Java name and the C++ name need not agree: free is served by free_frame. The signature must
// match the Java declaration, and the frame's name is the first argument of each method.
const JNINativeMethod methods[] = {
    java_native("allocate", "(" STR ")I", allocate),
    java_native("free", "(" STR ")I", free_frame),
    java_native("getNum", "(" STR "IJ)D", getNum),
    java_native("getStr", "(" STR "IJ)" STR, getStr),
    java_native("storeNum", "(" STR "IJD)I", storeNum),
    java_native("storeStr", "(" STR "IJ" STR ")I", storeStr),
    java_native("getVarFormat", "(" STR "I)" STR, getVarFormat),
    java_native("setVarFormat", "(" STR "I" STR ")I", setVarFormat),
    java_native("getVarCount", "(" STR ")I", getVarCount),
    java_native("getObsTotal", "(" STR ")J", getObsTotal),
    java_native("setObsTotal", "(" STR "J)I", setObsTotal),
    java_native("addVarDouble", "(" STR STR ")I", addVarDouble),
    java_native("addVarFloat", "(" STR STR ")I", addVarFloat),
    java_native("addVarLong", "(" STR STR ")I", addVarLong),
    java_native("addVarInt", "(" STR STR ")I", addVarInt),
    java_native("addVarByte", "(" STR STR ")I", addVarByte),
    java_native("addVarStr", "(" STR STR "I)I", addVarStr),
    java_native("addVarStrL", "(" STR STR ")I", addVarStrL),
    java_native("getVarIndex", "(" STR STR ")I", getVarIndex),
    java_native("getVarName", "(" STR "I)" STR, getVarName),
    java_native("isVarTypeString", "(" STR "I)Z", var_type_is<ds_is_string>),
    java_native("isVarTypeStr", "(" STR "I)Z", var_type_is<ds_is_str>),
    java_native("isVarTypeStrL", "(" STR "I)Z", var_type_is<ds_is_strl>),
};
#undef STR
// Stops the build when a method is added or removed without changing the count.
static_assert(std::size(methods) == 23);

}  // namespace java_nat_frame_impl

// Refers to the static table, so the caller has nothing to release.
std::span<const JNINativeMethod> java_frame_natives() { return java_nat_frame_impl::methods; }
