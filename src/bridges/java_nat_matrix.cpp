// com/orvel/xpi/Matrix: Java code reads the classic matrices, r() and e()
// results included, by the references users write (name, r(name), e(b)).
// Every read is silent: a reference that names nothing gives null or -1.
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "bridges/java_nat_classes.h"
#include "bridges/java_native_util.h"
#include "matrix/mat/mat_ref.h"

// Named, so that its helpers stay apart from the other classes' in a
// batched build.
namespace java_nat_matrix_local {
namespace {

constexpr int32_t NAMES_TEXT_SIZE = 51800;  // the engine's macro-expansion size
constexpr int STRIPE_FULL_NAMES = 3;

// what: 0 elements, 1 rows, 2 columns; -1 when there is no such matrix.
int32_t dim_of(const char* ref, int what)
{
    java_quiet_scope quiet;
    int32_t n = -1;
    if (mat_dim_by_ref(ref, &n, what)) return -1;
    return n < -1 ? -1 : n;
}

jdoubleArray JNICALL get_matrix(JNIEnv* env, jclass, jstring jref)
{
    java_arg_text ref(env, jref);
    if (!ref.ok()) return nullptr;
    std::vector<double> values;
    const bool found = java_on_main([&] {
        const int32_t n = dim_of(ref.c_str(), 0);
        if (n <= 0) return false;
        values.resize(static_cast<size_t>(n));
        java_quiet_scope quiet;
        return mat_values_by_ref(ref.c_str(), values.data()) == 0;
    });
    return found ? java_double_array(env, values) : nullptr;
}

jint JNICALL get_rows(JNIEnv* env, jclass, jstring jref)
{
    java_arg_text ref(env, jref);
    if (!ref.ok()) return -1;
    return java_on_main([&] { return dim_of(ref.c_str(), 1); });
}

jint JNICALL get_cols(JNIEnv* env, jclass, jstring jref)
{
    java_arg_text ref(env, jref);
    if (!ref.ok()) return -1;
    return java_on_main([&] { return dim_of(ref.c_str(), 2); });
}

jobjectArray stripe_names(JNIEnv* env, jstring jref, int columns)
{
    java_arg_text ref(env, jref);
    if (!ref.ok()) return nullptr;
    std::vector<std::string> texts;
    const bool found = java_on_main([&] {
        const int32_t n = dim_of(ref.c_str(), columns ? 2 : 1);
        if (n < 0) return false;
        std::unique_ptr<char[]> area(new (std::nothrow) char[NAMES_TEXT_SIZE]);
        std::unique_ptr<char*[]> pointers(new (std::nothrow) char*[static_cast<size_t>(n) + 1]);
        if (!area || !pointers) return false;
        java_quiet_scope quiet;
        if (mat_names_by_ref(ref.c_str(), pointers.get(), area.get(), NAMES_TEXT_SIZE, columns, STRIPE_FULL_NAMES))
            return false;
        // Copied out here: the texts live in the engine's area.
        for (int32_t i = 0; i < n; ++i) texts.emplace_back(pointers[i]);
        return true;
    });
    return found ? java_str_array(env, texts) : nullptr;
}

jobjectArray JNICALL get_row_names(JNIEnv* env, jclass, jstring jref) { return stripe_names(env, jref, 0); }
jobjectArray JNICALL get_col_names(JNIEnv* env, jclass, jstring jref) { return stripe_names(env, jref, 1); }

const JNINativeMethod methods[] = {
    java_native("getMatrix", "(Ljava/lang/String;)[D", get_matrix),
    java_native("getMatrixRow", "(Ljava/lang/String;)I", get_rows),
    java_native("getMatrixCol", "(Ljava/lang/String;)I", get_cols),
    java_native("getMatrixRowNames", "(Ljava/lang/String;)[Ljava/lang/String;", get_row_names),
    java_native("getMatrixColNames", "(Ljava/lang/String;)[Ljava/lang/String;", get_col_names),
};

}  // namespace
}  // namespace java_nat_matrix_local

std::span<const JNINativeMethod> java_nat_matrix() { return java_nat_matrix_local::methods; }
