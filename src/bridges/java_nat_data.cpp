/*
 * Serves Java calls that read, store and reshape the dataset in memory. String arguments are
 * converted on the calling thread, the work on cells and variables runs in a lambda passed to
 * java_on_main, and a Java string result is built only after that returns. Storing checks the
 * range first, then the string or numeric kind, and may recast the whole variable to a larger type
 * before the cell is written. What the command's line parsed is reached through one shared
 * pointer, which java_call_line_scope sets and puts back. The table near the end ties the Java
 * names and signatures to these functions.
 */
#include "bridges/java_nat_data.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "bridges/java_native_util.h"
#include "bridges/java_text.h"
#include "bridges/java_host.h"
#include "core/errors.h"
#include "core/fmt.h"
#include "core/missing.h"
#include "core/numparse.h"
#include "core/output.h"
#include "core/settings.h"
#include "core/strutil.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/dmprims.h"
#include "data/strl.h"
#include "data/vlabels.h"
#include "fileio/text/varname.h"
#include "interp/exec/dispatch.h"
#include "interp/syntax/names.h"
#include "interp/syntax/options.h"

// The variable is judged before the observation, so when both are out of range only the first
// message appears. Callers treat any nonzero result as the code to return.
int32_t java_cell_range(bool var_in, bool obs_in)
{
    if (!var_in) {
        java_debug_error("var out of range\n");
        return 198;
    }
    if (!obs_in) {
        java_debug_error("obs out of range\n");
        return 198;
    }
    return 0;
}

int32_t java_type_mismatch()
{
    java_debug_error("type mismatch\n");
    return 109;
}

// The text is parsed in a local copy, and the slot is written only once the parse has succeeded.
// The slot needs room for FMT_TEXT_MAX characters and the ending byte.
int32_t java_set_format(char* slot, uint16_t type, const char* text)
{
    char cut[FMT_TEXT_MAX + 1];
    // A longer text is cut before the parse, so it is the shortened text that is judged and
    // stored.
    str_lcopy(cut, text, sizeof cut);
    const int allowed = ds_is_string(type) ? FMT_ALLOW_STRING : FMT_ALLOW_NUMERIC;
    if (syn_fmt_parse(cut, allowed, nullptr)) return 120;
    // The extra byte is the terminator; whatever the slot held beyond it stays there.
    memcpy(slot, cut, strlen(cut) + 1);
    return 0;
}

// A named namespace: the bridges are compiled in batches of files, where
// anonymous namespaces of different files meet.
namespace java_nat_data_impl {

// One byte more than the longest label, for the terminator.
constexpr int32_t VARLABEL_ROOM = DS_VARLABEL_BYTES + 1;
// The number of leading bytes makeVarName works on; the rest of a longer text is ignored.
constexpr size_t MAKE_NAME_MAX = 320;

// The parsed line in force, or null when there is none. It is borrowed: whoever opens the scope
// owns the structure and must keep it alive until the scope ends. There is no lock, so the natives
// read it only inside work run on the main thread.
java_call_line* line = nullptr;

// ---- Checks shared by the cell methods --------------------------------------------

inline bool var_ok(int32_t var) { return var >= 1 && static_cast<uint32_t>(var) <= ds_K; }
// Compared in 64 bits, before any cast to uint32_t. Were the cast done first, observation
// 4294967297 would turn into 1 and pass.
inline bool obs_ok(int64_t obs) { return obs >= 1 && obs <= static_cast<int64_t>(ds_N); }
// This and the next three helpers subtract 1 and index without a check, so the number must have
// passed var_ok first.
inline uint16_t type_of(int32_t var) { return ds_typ[var - 1]; }
// Names lie end to end in slots of DS_NAME_SIZE bytes: variable 3 starts at 2 * DS_NAME_SIZE.
inline const char* name_of(int32_t var) { return ds_nam + static_cast<size_t>(var - 1) * DS_NAME_SIZE; }
// Points into the dataset itself; setVarFormat writes the new format through it.
inline char* format_of(int32_t var) { return ds_fmt + static_cast<size_t>(var - 1) * DS_FMT_SIZE; }
inline const char* vlab_of(int32_t var) { return ds_lbl + static_cast<size_t>(var - 1) * DS_NAME_SIZE; }

inline int32_t cell_range(int32_t var, int64_t obs) { return java_cell_range(var_ok(var), obs_ok(obs)); }

// Looked up at each use and not remembered, since dropping an earlier variable changes the numbers
// of those after it.
int32_t esample_var() { return syn_var_index("(e)"); }

// ---- The engine work of the storing and shaping methods ----------------------------

int32_t store_num(int32_t var, int64_t obs, double raw)
{
    // Must come first: type_of below indexes the type array with this number.
    if (int32_t rc = cell_range(var, obs)) return rc;
    // A Java double may be NaN or infinite: what is no number of the
    // program is stored as ., and it promotes no variable.
    const double value = mv_from_outside(raw);
    const uint16_t old_type = type_of(var);
    if (ds_is_string(old_type)) return java_type_mismatch();
    uint16_t t = dm_promote_numtype(old_type, value);
    // With double as the set type, an answer of float is raised to double. This does not depend on
    // the old type, so a float variable for which the promotion answers float is recast too.
    if (t == ST_FLOAT && set_type == ST_DOUBLE) t = ST_DOUBLE;
    const uint32_t v = static_cast<uint32_t>(var);
    // The whole variable is recast before the cell is written, because the value would not fit the
    // old type. If the recast fails, its code goes back and the cell is not written.
    if (t != old_type)
        if (int32_t rc = dm_recast_var(v, t, ds_N)) return rc;
    ds_set_num(ds_current, v, static_cast<uint32_t>(obs), value);
    ds_note_var_change(v);
    return 0;
}

// Only a str# is widened; a strL goes straight to java_store_text with all its bytes. The type is
// not passed on: java_store_text reads it again and so sees the widened one.
int32_t store_str(int32_t var, int64_t obs, const char* text, size_t len)
{
    if (int32_t rc = cell_range(var, obs)) return rc;
    const uint16_t old_type = type_of(var);
    if (!ds_is_string(old_type)) return java_type_mismatch();
    const uint32_t v = static_cast<uint32_t>(var);
    // A str# is widened for the text before a byte 0, which is all it can
    // hold of it.
    const int64_t text_len = static_cast<int64_t>(strnlen(text, len));
    // The type number of a str# is its width, so the two compare directly. Eight bytes for a str5
    // make it a str8, 3000 bytes make it a strL, and three bytes leave it as it is.
    if (ds_is_str(old_type) && text_len > old_type) {
        const uint16_t wider = text_len > ST_STR_MAX ? ST_STRL : static_cast<uint16_t>(text_len);
        // Only a positive code stops the store; after zero or a negative one it goes on.
        if (int32_t rc = dm_recast_clamped(v, wider, ds_N); rc > 0) return rc;
    }
    if (int32_t rc = java_store_text(ds_current, var, obs, text, len)) return rc;
    ds_note_var_change(v);
    return 0;
}

int32_t set_obs(int64_t n)
{
    const int64_t have = ds_N;
    // The smaller of the two limits counts.
    const int64_t limit = std::min<int64_t>(dm_obs_limit(), SYN_OBS_MAX);
    // The check comes before the subtraction below, so the number added is not negative: with 100
    // observations, n = 130 adds 30 and n = 100 adds 0.
    if (int32_t rc = syn_check_obs_total("obs", n, have, limit)) return rc;
    // The new observations are missing and outside the estimation sample;
    // the counters move as for set obs.
    return dm_obs_add(n - have);
}

// The name is checked for form, then for being taken, and only then is the variable made, so a
// refused name leaves the dataset unchanged.
int32_t add_var_named(const char* name, uint16_t type)
{
    if (int32_t rc = syn_check_name_sp(name, set_debug)) return rc;
    if (syn_var_index(name) > 0) return 110;
    int32_t rc = syn_newvar(name, type);
    if (rc == 0) {
        // The new variable is the last one, so its number is the count read after syn_newvar has
        // succeeded.
        const uint32_t v = ds_K;
        // Numeric cells become system missing and str# cells empty. A strL matches neither branch
        // and stays as syn_newvar made it.
        for (uint32_t o = 1; o <= ds_N; ++o) {
            if (ds_is_numeric(type))
                ds_set_num(ds_current, v, o, MV_SYS);
            else if (ds_is_str(type))
                ds_put_str(ds_current, v, o, "");
        }
        // Kept when the command ends, as a variable the user made.
        cmd_var_mark = static_cast<int32_t>(ds_K);
        ds_note_var_change(v);
    }
    // A failure of syn_newvar is reported only with debug on; otherwise the code goes back
    // silently. A taken name has already returned 110 without a message.
    return rc && set_debug ? err_rc(rc) : rc;
}

int32_t drop_var(int32_t var)
{
    // Takes the place of the parsed line when there is none, so that the steps below have a list
    // to work with in both cases.
    java_call_line none;
    java_call_line& l = line ? *line : none;
    // The list of the parsed line itself is emptied and reused as the argument of the drop, so its
    // former contents are gone even when the number is then refused.
    l.vars.clear();
    if (!var_ok(var) || var == esample_var()) return 1;
    l.vars.push_back(var);
    int32_t count = 1;
    int32_t rc = dm_drop_vars(l.vars.data(), &count, false);
    // Variables behind the dropped one move down by one, and the mark has to follow. With the mark
    // at 5, dropping variable 3 makes it 4, while dropping variable 6 leaves it at 5.
    if (rc == 0 && count > 0 && var <= cmd_var_mark) --cmd_var_mark;
    return rc;
}

// ---- The methods ---------------------------------------------------------------------

jdouble getNum(JNIEnv*, jclass, jint var, jlong obs)
{
    return java_on_main([var, obs] {
        // Out of range gives system missing without a message, so the caller cannot tell it from a
        // cell that is missing.
        if (!var_ok(var) || !obs_ok(obs)) return MV_SYS;
        return ds_get_num(ds_current, static_cast<uint32_t>(var), static_cast<uint32_t>(obs));
    });
}

// The cell is copied into a std::string on the main thread and turned into a Java string
// afterwards on the calling thread, because a JNIEnv may be used only on the thread it belongs to.
// Null means a number out of range, a numeric variable or a binary strL.
jstring getStr(JNIEnv* env, jclass, jint var, jlong obs)
{
    std::string text;
    const bool ok = java_on_main([&] {
        if (cell_range(var, obs)) return false;
        // The comma reports the mismatch, drops its code and makes the lambda return false.
        if (!ds_is_string(type_of(var))) return java_type_mismatch(), false;
        return java_cell_text(ds_current, var, obs, &text);
    });
    return ok ? java_str_from_c(env, text.c_str()) : nullptr;
}

// Gives an empty string, not null, for a cell out of range. The label argument matters only for
// numeric variables.
jstring getFormattedValue(JNIEnv* env, jclass, jint var, jlong obs, jboolean labels)
{
    std::string text;
    java_on_main([&] {
        if (!var_ok(var) || !obs_ok(obs)) return;
        const uint32_t v = static_cast<uint32_t>(var), o = static_cast<uint32_t>(obs);
        if (ds_is_str(type_of(var))) {
            char cell[ST_STR_MAX + 3];
            // The assignment copies the characters, so nothing points into the local buffer when
            // the lambda ends.
            text = ds_get_str(ds_current, v, o, cell);
            return;
        }
        if (ds_is_strl(type_of(var))) {
            // What a str# could show of it, whatever its kind.
            int64_t len = 0;
            const char* bytes = ds_strl_text(ds_current, v, o, &len);
            // At most ST_STR_MAX bytes are taken. A binary value is not refused here as in getStr,
            // but the result is passed on as a C string and so ends at its first byte 0.
            text.assign(bytes, static_cast<size_t>(std::min<int64_t>(len, ST_STR_MAX)));
            return;
        }
        const double x = ds_get_num(ds_current, v, o);
        char buf[OUT_FMTBUF_SIZE];
        text = fmt_num_vlab_to_str(buf, format_of(var), labels ? vlab_of(var) : "", x);
    });
    return java_str_from_c(env, text.c_str());
}

jint storeNum(JNIEnv*, jclass, jint var, jlong obs, jdouble value)
{
    return java_on_main([=] { return java_store_num(var, obs, value); });
}

jint storeStr(JNIEnv* env, jclass, jint var, jlong obs, jstring s)
{
    java_arg_text text(env, s);
    if (!text.ok()) return 0;
    return java_on_main([&] { return java_store_str(var, obs, text.c_str(), text.size()); });
}

jint getVarCount(JNIEnv*, jclass)
{
    return java_on_main([] { return static_cast<jint>(ds_K); });
}

jlong getObsTotal(JNIEnv*, jclass)
{
    return java_on_main([] { return static_cast<jlong>(ds_N); });
}

jint setObsTotal(JNIEnv*, jclass, jlong n)
{
    return java_on_main([n] { return java_set_obs(n); });
}

// The storage-type constants are the Java class's: read once, and again
// while any of them could not be read.
struct type_constants {
    // In the order byte, int, long, float, double. The names in read_type_constants and the
    // indexes chosen in getBestType must keep the same order.
    jint value[5] = {};
    bool known = false;
};
type_constants type_consts;

// The values are collected in a local copy and published only when all five were read, so a
// failure halfway leaves type_consts unknown. A field that is not found also leaves a Java
// exception pending, which getBestType deals with.
bool read_type_constants(JNIEnv* env, jclass cls)
{
    static const char* const names[5] = {"TYPE_BYTE", "TYPE_INT", "TYPE_LONG", "TYPE_FLOAT", "TYPE_DOUBLE"};
    type_constants got;
    for (int i = 0; i < 5; ++i) {
        jfieldID f = env->GetStaticFieldID(cls, names[i], "I");
        if (!f) return false;
        got.value[i] = env->GetStaticIntField(cls, f);
    }
    got.known = true;
    type_consts = got;
    return true;
}

jint getBestType(JNIEnv* env, jclass cls, jdouble value)
{
    jint result = -1;
    if (type_consts.known || read_type_constants(env, cls)) {
        const int which = java_on_main([value] {
            // Starting from byte, the promotion gives the type needed for this value alone. As in
            // store_num, float becomes double when the set type is double.
            switch (dm_promote_numtype(ST_BYTE, value)) {
            case ST_BYTE: return 0;
            case ST_INT: return 1;
            case ST_LONG: return 2;
            case ST_FLOAT: return set_type == ST_DOUBLE ? 4 : 3;
            case ST_DOUBLE: return 4;
            default: return -1;
            }
        });
        if (which >= 0) result = type_consts.value[which];
    }
    // An exception left pending would be thrown in the Java caller as soon as this method
    // returned. It is printed and cleared here, and the code below tells of it instead.
    if (env->ExceptionCheck()) {
        java_exc_print(env);
        env->ExceptionDescribe();
        env->ExceptionClear();
        return -5100;
    }
    return result;
}

// The addVar methods: a name that cannot be converted is refused aloud.
jint add_var(JNIEnv* env, jstring s, uint16_t type)
{
    java_arg_text name(env, s);
    if (!name.ok()) return java_err_main(102);
    return java_on_main([&] { return java_add_var(name.c_str(), type); });
}

jint addVarDouble(JNIEnv* env, jclass, jstring name) { return add_var(env, name, ST_DOUBLE); }
jint addVarFloat(JNIEnv* env, jclass, jstring name) { return add_var(env, name, ST_FLOAT); }
jint addVarLong(JNIEnv* env, jclass, jstring name) { return add_var(env, name, ST_LONG); }
jint addVarInt(JNIEnv* env, jclass, jstring name) { return add_var(env, name, ST_INT); }
jint addVarByte(JNIEnv* env, jclass, jstring name) { return add_var(env, name, ST_BYTE); }
jint addVarStrL(JNIEnv* env, jclass, jstring name) { return add_var(env, name, ST_STRL); }

// The width is narrowed to 16 bits only after it is known to be at most ST_STR_MAX: 10 makes a
// str10, 3000 a strL, and zero or less is refused with 198.
jint addVarStr(JNIEnv* env, jclass, jstring name, jint width)
{
    if (width <= 0) return 198;
    return add_var(env, name, width <= ST_STR_MAX ? static_cast<uint16_t>(width) : ST_STRL);
}

jint getVarIndex(JNIEnv* env, jclass, jstring s)
{
    java_arg_text name(env, s);
    if (!name.ok()) return 0;
    // Exact and silent: an abbreviation or a bad name is no variable.
    return java_on_main([&] { return syn_var_find(name.c_str(), 10, 1); });
}

jstring getVarName(JNIEnv* env, jclass, jint var)
{
    std::string text;
    java_on_main([&] {
        // A number out of range leaves the text empty, and Java gets an empty string, not null.
        if (var_ok(var)) text = name_of(var);
    });
    return java_str_from_c(env, text.c_str());
}

jint renameVar(JNIEnv* env, jclass, jint var, jstring s)
{
    java_arg_text name(env, s);
    if (!name.ok()) return 0;
    return java_on_main([&] {
        if (!var_ok(var)) return 111;
        // A text from Java may hold blanks, which no command's token does
        // and the rename's own checks let through.
        if (int32_t rc = syn_check_name_sp(name.c_str(), 1)) return rc;
        return dm_rename_var(static_cast<uint32_t>(var), name.c_str());
    });
}

jstring getVarLabel(JNIEnv* env, jclass, jint var)
{
    // Starts out empty, which is what Java gets for a number out of range.
    char label[VARLABEL_ROOM] = "";
    java_on_main([&] {
        if (var_ok(var)) ds_get_varlabel_n(static_cast<uint32_t>(var), label, VARLABEL_ROOM);
    });
    return java_str_from_c(env, label);
}

jint setVarLabel(JNIEnv* env, jclass, jint var, jstring s)
{
    java_arg_text label(env, s);
    if (!label.ok()) return 0;
    return java_on_main([&] {
        if (!var_ok(var)) return 111;
        ds_set_varlabel(static_cast<uint32_t>(var), label.c_str(), nullptr);
        return 0;
    });
}

jstring getVarFormat(JNIEnv* env, jclass, jint var)
{
    std::string text;
    java_on_main([&] {
        if (var_ok(var)) text = format_of(var);
    });
    return java_str_from_c(env, text.c_str());
}

jint setVarFormat(JNIEnv* env, jclass, jint var, jstring s)
{
    java_arg_text format(env, s);
    if (!format.ok()) return 0;
    return java_on_main([&] {
        if (!var_ok(var)) return 111;
        // A refused format returns before the counter below moves. An accepted one counts even
        // when it equals the format already there.
        if (int32_t rc = java_set_format(format_of(var), type_of(var), format.c_str())) return rc;
        ++fmt_change_count;
        return 0;
    });
}

jint dropVar(JNIEnv*, jclass, jint var)
{
    return java_on_main([var] { return java_drop_var(var); });
}

// Gives null when no name can be made of the text and also when the name made is already taken, so
// a name returned was free at that moment.
jstring makeVarName(JNIEnv* env, jclass, jstring s, jboolean keep_case)
{
    java_arg_text text(env, s);
    if (!text.ok()) return nullptr;
    std::string name(text.c_str(), std::min(strlen(text.c_str()), MAKE_NAME_MAX));
    const bool ok = java_on_main([&] {
        // The conversion works in the string's own buffer, and the string's size does not follow
        // it. The result is therefore read through c_str(), up to its first byte 0.
        return io_make_varname(name.data(), keep_case != 0) == 1 && syn_var_index(name.c_str()) == 0;
    });
    return ok ? java_str_from_c(env, name.c_str()) : nullptr;
}

jint getMaxStrLength(JNIEnv*, jclass) { return ST_STR_MAX; }
jint getMaxVars(JNIEnv*, jclass) { return static_cast<jint>(ds_maxvar); }

// A type test of a variable; false when out of range.
template <bool (*test)(uint16_t)>
jboolean var_type_is(JNIEnv*, jclass, jint var)
{
    // var_ok is tested first, so type_of is not reached with a number out of range.
    return java_on_main([var] { return var_ok(var) && test(type_of(var)); }) ? JNI_TRUE : JNI_FALSE;
}

// For a str# the type number is the width itself, so a str12 gives 12. A strL, a numeric variable
// and a number out of range all give 0.
jint getStrVarWidth(JNIEnv*, jclass, jint var)
{
    return java_on_main([var] {
        if (!var_ok(var) || !ds_is_str(type_of(var))) return 0;
        return static_cast<int>(type_of(var));
    });
}

jboolean isValueMissing(JNIEnv*, jclass, jdouble x) { return mv_is_missing(x) ? JNI_TRUE : JNI_FALSE; }
jdouble getMissingValue(JNIEnv*, jclass) { return MV_SYS; }

// Returns an object and not a plain double, so that null can stand for a text that is no number.
jobject getRealOfString(JNIEnv* env, jclass, jstring s)
{
    java_arg_text text(env, s);
    if (!text.ok()) return nullptr;
    double x = 0;
    const bool ok = java_on_main([&] { return syn_str_to_num(text.c_str(), &x, 1) == 0; });
    return ok ? java_new_double(env, x) : nullptr;
}

jlong getObsParsedIn1(JNIEnv*, jclass)
{
    return java_on_main([] { return static_cast<jlong>(line && line->has_in ? line->in_first : 1); });
}

// Without an in range this is the number of observations at the time of the call, so it grows
// after setObsTotal; a parsed range stays as it was.
jlong getObsParsedIn2(JNIEnv*, jclass)
{
    return java_on_main([] { return static_cast<jlong>(line && line->has_in ? line->in_last : ds_N); });
}

jboolean isVarlistSpecified(JNIEnv*, jclass)
{
    return java_on_main([] { return line && line->has_vl; }) ? JNI_TRUE : JNI_FALSE;
}

// Without a parsed list the count is 0, not the number of variables; isVarlistSpecified tells that
// case from an empty list.
jint getParsedVarCount(JNIEnv*, jclass)
{
    return java_on_main([] { return line && line->has_vl ? static_cast<jint>(line->vars.size()) : 0; });
}

// With the parsed list 4 7, index 1 gives 4, 2 gives 7 and 3 gives 0. Without a list the index
// comes back unchanged and is not checked against the dataset.
jint mapParsedVarIndex(JNIEnv*, jclass, jint i)
{
    return java_on_main([i] {
        if (!line || !line->has_vl) return i;
        if (i < 1 || static_cast<size_t>(i) > line->vars.size()) return 0;
        return line->vars[static_cast<size_t>(i) - 1];
    });
}

jboolean isParsedIfTrue(JNIEnv*, jclass, jlong obs)
{
    return java_on_main([obs] {
        // Without a condition the answer is true for any number, even one outside the data.
        if (!line || !line->if_true) return true;
        // The condition reads the observation's cells: outside the data
        // there is nothing for it to hold at.
        return obs_ok(obs) && line->if_true(obs);
    })
               ? JNI_TRUE
               : JNI_FALSE;
}

const JNINativeMethod methods[] = {
    java_native("getNum", "(IJ)D", getNum),
    java_native("getStr", "(IJ)Ljava/lang/String;", getStr),
    java_native("getFormattedValue", "(IJZ)Ljava/lang/String;", getFormattedValue),
    java_native("storeNum", "(IJD)I", storeNum),
    java_native("storeStr", "(IJLjava/lang/String;)I", storeStr),
    java_native("getVarCount", "()I", getVarCount),
    java_native("getObsTotal", "()J", getObsTotal),
    java_native("setObsTotal", "(J)I", setObsTotal),
    java_native("getBestType", "(D)I", getBestType),
    java_native("addVarDouble", "(Ljava/lang/String;)I", addVarDouble),
    java_native("addVarFloat", "(Ljava/lang/String;)I", addVarFloat),
    java_native("addVarLong", "(Ljava/lang/String;)I", addVarLong),
    java_native("addVarInt", "(Ljava/lang/String;)I", addVarInt),
    java_native("addVarByte", "(Ljava/lang/String;)I", addVarByte),
    java_native("addVarStr", "(Ljava/lang/String;I)I", addVarStr),
    java_native("addVarStrL", "(Ljava/lang/String;)I", addVarStrL),
    java_native("getVarIndex", "(Ljava/lang/String;)I", getVarIndex),
    java_native("getVarName", "(I)Ljava/lang/String;", getVarName),
    java_native("renameVar", "(ILjava/lang/String;)I", renameVar),
    java_native("getVarLabel", "(I)Ljava/lang/String;", getVarLabel),
    java_native("setVarLabel", "(ILjava/lang/String;)I", setVarLabel),
    java_native("getVarFormat", "(I)Ljava/lang/String;", getVarFormat),
    java_native("setVarFormat", "(ILjava/lang/String;)I", setVarFormat),
    java_native("dropVar", "(I)I", dropVar),
    java_native("makeVarName", "(Ljava/lang/String;Z)Ljava/lang/String;", makeVarName),
    java_native("getMaxStrLength", "()I", getMaxStrLength),
    java_native("getMaxVars", "()I", getMaxVars),
    java_native("isVarTypeString", "(I)Z", var_type_is<ds_is_string>),
    java_native("isVarTypeStr", "(I)Z", var_type_is<ds_is_str>),
    java_native("getStrVarWidth", "(I)I", getStrVarWidth),
    java_native("isVarTypeStrL", "(I)Z", var_type_is<ds_is_strl>),
    java_native("isValueMissing", "(D)Z", isValueMissing),
    java_native("getMissingValue", "()D", getMissingValue),
    java_native("getRealOfString", "(Ljava/lang/String;)Ljava/lang/Double;", getRealOfString),
    java_native("getObsParsedIn1", "()J", getObsParsedIn1),
    java_native("getObsParsedIn2", "()J", getObsParsedIn2),
    java_native("isVarlistSpecified", "()Z", isVarlistSpecified),
    java_native("getParsedVarCount", "()I", getParsedVarCount),
    java_native("mapParsedVarIndex", "(I)I", mapParsedVarIndex),
    java_native("isParsedIfTrue", "(J)Z", isParsedIfTrue),
};
// A method added or removed has to change this count as well, or the build stops.
static_assert(std::size(methods) == 40);

}  // namespace java_nat_data_impl


// Remembers the line in force before, so nested scopes must end in the reverse order of their
// start. A null line is allowed and hides the outer one.
java_call_line_scope::java_call_line_scope(java_call_line* l) : saved_(java_nat_data_impl::line)
{
    java_nat_data_impl::line = l;
}

java_call_line_scope::~java_call_line_scope() { java_nat_data_impl::line = saved_; }

int32_t java_store_num(int32_t var, int64_t obs, double value) { return java_nat_data_impl::store_num(var, obs, value); }
int32_t java_store_str(int32_t var, int64_t obs, const char* text, size_t len)
{
    return java_nat_data_impl::store_str(var, obs, text, len);
}

// Does no checks of its own: the variable must be a string variable of ds and the observation in
// range.
int32_t java_store_text(dsadf* ds, int32_t var, int64_t obs, const char* text, size_t len)
{
    const uint32_t v = static_cast<uint32_t>(var), o = static_cast<uint32_t>(obs);
    const uint16_t t = ds->var.typ.p[var - 1];
    const auto n = static_cast<int64_t>(len);
    if (ds_is_strl(t)) {
        // A text value is stored with its terminator counted, so text[len] must be 0; a binary
        // value has exactly len bytes. Thus ab goes in as 3 bytes of text, and a, byte 0, b as 3
        // bytes of binary.
        const int32_t status = memchr(text, 0, len) ? ds_set_strl_bytes(ds, v, o, STRL_BINARY, n, text)
                                                    : ds_set_strl_bytes(ds, v, o, STRL_TEXT, n + 1, text);
        return status ? err_dsa_rc(status) : 0;
    }
    const size_t kept = std::min<size_t>(strnlen(text, len), t);
    // The temporary string supplies a terminator right after the last byte kept, which the source
    // lacks when it is cut at the width.
    ds_set_str_bytes(ds, v, o, STRL_TEXT, static_cast<int64_t>(kept) + 1, std::string(text, kept).c_str());
    // Either cause leads here. Six plain bytes for a str4 keep 4, and the width is named; two
    // bytes, a byte 0 and two more keep 2, and the byte 0 is named. The result is 0 all the same.
    if (kept < len) {
        const char* name = ds->var.nam.p + static_cast<size_t>(var - 1) * DS_NAME_SIZE;
        const std::string why = kept < strnlen(text, len) ? "str" + std::to_string(t) + " holds no more"
                                                          : "a str# variable holds no byte 0";
        const std::string note = "note: storeStr kept " + std::to_string(kept) + " of the " + std::to_string(len) +
                                 " bytes given for " + name + "[" + std::to_string(obs) + "]; " + why + "\n";
        out_level_scope lv(OUT_TEXT);
        out_text(note.c_str());
    }
    return 0;
}
int32_t java_set_obs(int64_t n) { return java_nat_data_impl::set_obs(n); }
int32_t java_add_var(const char* name, uint16_t type) { return java_nat_data_impl::add_var_named(name, type); }
int32_t java_drop_var(int32_t var) { return java_nat_data_impl::drop_var(var); }

bool java_cell_text(const dsadf* ds, int32_t var, int64_t obs, std::string* out)
{
    const uint32_t v = static_cast<uint32_t>(var), o = static_cast<uint32_t>(obs);
    const uint16_t t = ds->var.typ.p[var - 1];
    if (ds_is_str(t)) {
        char cell[ST_STR_MAX + 3];
        out->assign(ds_get_str(ds, v, o, cell));
        return true;
    }
    dsablobdf* blob;
    strl_gso* value;
    ds_get_strl(ds, v, o, &blob, &value);
    // The order of the tests matters: the pointer may be null or a status value, and its type may
    // be read only when it is neither.
    if (value && !strl_is_status(value) && value->type == STRL_BINARY) {
        java_debug_error("strL (binary)\n");
        return false;
    }
    int64_t len = 0;
    const char* text = strl_gso_text(value, &len);
    out->assign(text, static_cast<size_t>(len));
    return true;
}

// The span refers to the static table, so it stays valid as long as the program runs.
std::span<const JNINativeMethod> java_data_natives() { return java_nat_data_impl::methods; }
