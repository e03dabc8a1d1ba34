// com/orvel/xpi/Trelm: Java code reads the matrix language's global
// variables (never changes them): their size, element type, all elements
// or one. Views read their elements through the dataset. Indexes from
// Java count from 0.
#include <string>
#include <vector>

#include "bridges/java_host.h"
#include "bridges/java_nat_classes.h"
#include "bridges/java_native_util.h"
#include "core/missing.h"
#include "core/settings.h"
#include "trelm/vm/tlv_view.h"

// Named, so that its helpers stay apart from the other classes' in a
// batched build.
namespace java_nat_trelm_local {
namespace {

// The global of that name when it is a value of element type want.
const tl_matrix* find_global(const char* name, int16_t want)
{
    // A global of another element type counts as not found, so get_real on a complex matrix gives
    // null. The callers use the returned pointer only within the same main-thread job, and copy
    // out what they need before it ends.
    const tl_matrix* v = tl_find_external(name);
    return v && v->cu2 == want ? v : nullptr;
}

// Rows and columns are tested apart, because a bad column can still give a linear index within the
// data: in a 2 by 3 matrix (0,3) would land on element 3, which is (1,0).
bool inside(const tl_matrix* v, jlong i, jlong j) { return i >= 0 && i < v->u1 && j >= 0 && j < v->u2; }

// A real or complex element (k counts row by row); the imaginary part of
// a complex element sits in the second plane.
double real_at(const tl_matrix* v, int64_t k)
{
    // A nonzero cu3 marks a view, whose elements are fetched through the dataset and not from
    // data.
    if (v->cu3) return tl_view_get_lin(v, k);
    return static_cast<const double*>(v->data)[k];
}

std::string str_at(const tl_matrix* v, int32_t i, int32_t j)
{
    if (v->cu3) {
        char buf[TL_VIEW_STRBUF];
        // The std::string is built before buf goes out of scope.
        return tl_view_get_str(v, i, j, buf);
    }
    // A string matrix holds one block pointer for each element, row by row. The row is widened
    // first so that the product can't overflow 32 bits.
    const void* block = static_cast<void* const*>(v->data)[int64_t(i) * v->u2 + j];
    // The length comes from the block, so the copy doesn't stop at a zero byte.
    return std::string(tl_str_bytes(block), static_cast<size_t>(tl_str_len(block)));
}

// An empty global has nothing to hand over; with debug on that is said.
bool nonempty(const tl_matrix* v)
{
    // Either dimension may be 0: a 0 by 5 global is empty too. The product is taken in 64 bits.
    if (int64_t(v->u1) * v->u2 >= 1) return true;
    if (set_debug) java_err_main(1001);
    return false;
}

jdoubleArray JNICALL get_real(JNIEnv* env, jclass, jstring jname)
{
    java_arg_text name(env, jname);
    if (!name.ok()) return nullptr;
    std::vector<double> values;
    // Null covers three cases alike: no such global, another element type, or no elements.
    const bool found = java_on_main([&] {
        const tl_matrix* v = find_global(name.c_str(), TL_REAL);
        if (!v || !nonempty(v)) return false;
        const int64_t n = int64_t(v->u1) * v->u2;
        values.resize(static_cast<size_t>(n));
        for (int64_t k = 0; k < n; ++k) values[static_cast<size_t>(k)] = real_at(v, k);
        return true;
    });
    return found ? java_double_array(env, values) : nullptr;
}

jdoubleArray JNICALL get_comp(JNIEnv* env, jclass, jstring jname)
{
    java_arg_text name(env, jname);
    if (!name.ok()) return nullptr;
    std::vector<double> values;
    const bool found = java_on_main([&] {
        const tl_matrix* v = find_global(name.c_str(), TL_COMPLEX);
        if (!v || !nonempty(v)) return false;
        const int64_t n = int64_t(v->u1) * v->u2;
        const auto* d = static_cast<const double*>(v->data);
        values.resize(static_cast<size_t>(2 * n));
        for (int64_t k = 0; k < n; ++k) {
            // Java gets the parts in pairs, while the engine keeps all real parts before all
            // imaginary ones. For a 1 by 2 matrix stored as 1, 2, 10, 20, n is 2 and the result is
            // 1, 10, 2, 20.
            values[static_cast<size_t>(2 * k)] = d[k];
            values[static_cast<size_t>(2 * k + 1)] = d[n + k];
        }
        return true;
    });
    return found ? java_double_array(env, values) : nullptr;
}

jobjectArray JNICALL get_string(JNIEnv* env, jclass, jstring jname)
{
    java_arg_text name(env, jname);
    if (!name.ok()) return nullptr;
    std::vector<std::string> texts;
    const bool found = java_on_main([&] {
        const tl_matrix* v = find_global(name.c_str(), TL_STRING);
        if (!v || !nonempty(v)) return false;
        // Row by row, so Java finds element (i,j) at i * columns + j, as in the numeric arrays.
        for (int32_t i = 0; i < v->u1; ++i)
            for (int32_t j = 0; j < v->u2; ++j) texts.push_back(str_at(v, i, j));
        return true;
    });
    return found ? java_str_array(env, texts) : nullptr;
}

jlong total(JNIEnv* env, jstring jname, bool rows)
{
    java_arg_text name(env, jname);
    if (!name.ok()) return -1;
    return java_on_main([&]() -> jlong {
        // Looked up without a type test, so the size of a global of any element type can be asked.
        // An absent one gives -1, an empty dimension 0.
        const tl_matrix* v = tl_find_external(name.c_str());
        if (!v) return -1;
        return rows ? v->u1 : v->u2;
    });
}

jlong JNICALL get_rows(JNIEnv* env, jclass, jstring jname) { return total(env, jname, true); }
jlong JNICALL get_cols(JNIEnv* env, jclass, jstring jname) { return total(env, jname, false); }

jdouble JNICALL get_real_at(JNIEnv* env, jclass, jstring jname, jlong i, jlong j)
{
    java_arg_text name(env, jname);
    if (!name.ok()) return MV_SYS;
    return java_on_main([&] {
        const tl_matrix* v = find_global(name.c_str(), TL_REAL);
        // A failed lookup or an index outside gives the system missing value, which Java can't
        // tell from an element that holds it. An empty global needs no test of its own, since no
        // index is inside it.
        if (!v || !inside(v, i, j)) return MV_SYS;
        // Row-major index: in a 2 by 3 matrix (1,2) is 1 * 3 + 2 = 5, the last element.
        return real_at(v, i * v->u2 + j);
    });
}

jdoubleArray JNICALL get_comp_at(JNIEnv* env, jclass, jstring jname, jlong i, jlong j)
{
    java_arg_text name(env, jname);
    if (!name.ok()) return nullptr;
    std::vector<double> parts;
    const bool found = java_on_main([&] {
        const tl_matrix* v = find_global(name.c_str(), TL_COMPLEX);
        if (!v || !inside(v, i, j)) return false;
        const int64_t n = int64_t(v->u1) * v->u2, k = i * v->u2 + j;
        const auto* d = static_cast<const double*>(v->data);
        // The imaginary part lies n elements after the real one: for (1,0) of a 2 by 3 matrix k is
        // 3 and n is 6, so the pair is d[3] and d[9].
        parts = {d[k], d[n + k]};
        return true;
    });
    return found ? java_double_array(env, parts) : nullptr;
}

jstring JNICALL get_string_at(JNIEnv* env, jclass, jstring jname, jlong i, jlong j)
{
    java_arg_text name(env, jname);
    if (!name.ok()) return java_str_result(env, "");
    const std::string text = java_on_main([&] {
        const tl_matrix* v = find_global(name.c_str(), TL_STRING);
        if (!v || !inside(v, i, j)) return std::string();
        // The casts lose nothing, as inside has already held both indexes below the matrix's own
        // dimensions.
        return str_at(v, static_cast<int32_t>(i), static_cast<int32_t>(j));
    });
    // Unlike get_comp_at, failure is an empty string here, the same as an element that is empty.
    return java_str_result(env, text.c_str());
}

jstring JNICALL get_eltype(JNIEnv* env, jclass, jstring jname)
{
    java_arg_text name(env, jname);
    if (!name.ok()) return java_str_result(env, "");
    const std::string type = java_on_main([&] {
        const tl_matrix* v = tl_find_external(name.c_str());
        // Any element type is accepted; an empty text means there is no such global.
        return std::string(v ? tl_eltype_name(v->cu2) : "");
    });
    return java_str_result(env, type.c_str());
}

// Java binds each entry by its name and descriptor together, so the descriptor has to follow the
// function's parameters: the indexes are J, jlong here, and a change to one side needs the same
// change on the other and in the Java class.
const JNINativeMethod methods[] = {
    java_native("getTrelmReal", "(Ljava/lang/String;)[D", get_real),
    java_native("getTrelmComp", "(Ljava/lang/String;)[D", get_comp),
    java_native("getTrelmString", "(Ljava/lang/String;)[Ljava/lang/String;", get_string),
    java_native("getTrelmRowTotal", "(Ljava/lang/String;)J", get_rows),
    java_native("getTrelmColTotal", "(Ljava/lang/String;)J", get_cols),
    java_native("getTrelmRealAt", "(Ljava/lang/String;JJ)D", get_real_at),
    java_native("getTrelmCompAt", "(Ljava/lang/String;JJ)[D", get_comp_at),
    java_native("getTrelmStringAt", "(Ljava/lang/String;JJ)Ljava/lang/String;", get_string_at),
    java_native("getTrelmEltype", "(Ljava/lang/String;)Ljava/lang/String;", get_eltype),
};

}  // namespace
}  // namespace java_nat_trelm_local

std::span<const JNINativeMethod> java_nat_trelm() { return java_nat_trelm_local::methods; }
