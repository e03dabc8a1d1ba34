// com/orvel/OvImportDelimitedPreview: the import window's preview is split,
// typed and named by import delimited's own reader, so it shows what the
// import makes; the Java class only puts the result in its frame.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bridges/java_nat_classes.h"
#include "bridges/java_native_util.h"
#include "core/missing.h"
#include "data/dataset.h"
#include "fileio/text/import_delimited.h"
#include "fileio/text/sheet_reader.h"
#include "interp/syntax/names.h"

// Named, so that its helpers stay apart from the other classes' in a
// batched build.
namespace java_nat_preview_local {
namespace {

constexpr int64_t PREVIEW_ROWS = 50;          // data rows shown at most
constexpr int32_t PREVIEW_COLS_MAX = 1 << 20;  // columns a preview may show

int64_t number(const std::string& s, int64_t otherwise)
{
    char* end;
    const long long v = strtoll(s.c_str(), &end, 10);
    return end == s.c_str() ? otherwise : v;
}

std::vector<int32_t> numbers(const std::string& s)
{
    std::vector<int32_t> out;
    const char* p = s.c_str();
    for (char* end;; p = end) {
        const long v = strtol(p, &end, 10);
        if (end == p) break;
        if (v > 0) out.push_back(static_cast<int32_t>(v));
    }
    return out;
}

// The settings (file, delimiter characters, collapse, multi-character,
// names auto/always/never/#, case lower/upper/preserve, binding
// loose/strict/none, stripping auto/always/never, first and last row and
// column or -1, forced string and numeric columns, encoding) as the
// import's options, the rows cut to what the preview shows.
io_import_opts options_of(const std::vector<std::string>& a)
{
    io_import_opts o;
    io_delim_opts& s = o.split;
    const bool multi = a[3] == "true";
    io_import_delims(a[1], multi, &s);
    s.collapse = a[2] == "true" && !multi;
    s.names_row = a[4] == "auto" ? -1 : a[4] == "always" ? 1 : a[4] == "never" ? 0
                                                       : static_cast<int32_t>(std::max<int64_t>(0, number(a[4], 1)));
    s.bind = a[6] == "strict" ? io_bind::strict : a[6] == "none" ? io_bind::none : io_bind::loose;
    s.strip = a[7] == "always" ? io_strip::yes : a[7] == "never" ? io_strip::no : io_strip::automatic;
    s.row0 = number(a[8], -1);
    s.row1 = number(a[9], -1);
    s.col0 = static_cast<int32_t>(number(a[10], -1));
    s.col1 = static_cast<int32_t>(number(a[11], -1));
    s.string_cols = numbers(a[12]);
    s.numeric_cols = numbers(a[13]);
    // Every column is shown, pages of them: a file wider than the variables
    // there may be is refused when it is imported, with the line it fails in.
    s.maxvar = PREVIEW_COLS_MAX;
    o.encoding = a[14];
    o.encoding_given = true;
    // Past the rows shown nothing is read (the names are decided from the
    // first 51 records, which are always read).
    const int64_t start = std::max<int64_t>(s.row0 > 0 ? s.row0 : 1, (s.names_row > 0 ? s.names_row : 1) + 1);
    const int64_t cap = std::max<int64_t>(start + PREVIEW_ROWS - 1, 52);
    s.row1 = s.row1 > 0 ? std::min(s.row1, cap) : cap;
    io_insheet_opts& st = o.store;
    st.maxvar = s.maxvar;
    st.keep_case = a[5] != "lower";
    st.upper_names = a[5] == "upper";
    st.refused_heading_default = true;
    st.na_missing = st.text_headings = st.long_strl = true;
    st.name_ok = syn_newvar_name_ok;
    return o;
}

// What a numeric cell shows: its number as written, or the missing value
// the import stores.
std::string numeric_text(const char* p, size_t len, double x)
{
    size_t a = 0, b = len;
    while (a < b && p[a] == ' ') ++a;
    while (b > a && p[b - 1] == ' ') --b;
    const std::string t(p + a, b - a);
    if (!mv_is_missing(x)) return t;
    return t.size() == 2 && t[0] == '.' && t[1] >= 'a' && t[1] <= 'z' ? t : ".";
}

// The preview as texts: the return code and the failure's text, the
// columns and the rows; each column's name and kind (%1s string, %2s forced
// string, %-1s numeric, %-2s forced numeric); each row's number among the
// file's records; the cells row by row.
std::vector<std::string> preview(const std::vector<std::string>& a)
{
    if (a.size() < 15) return {"198", "The preview was given too few settings."};
    const io_import_opts o = options_of(a);
    io_delim_table t;
    io_delim_error err;
    if (int32_t rc = io_import_split(a[0].c_str(), o, &t, &err))
        return {std::to_string(rc), err.message.empty() ? "The file could not be read." : err.message};
    io_sheet_layout lay;
    if (int32_t rc = io_insheet_layout(t, o.store, &lay))
        return {std::to_string(rc), rc == 612 ? "The file holds no rows to preview." : "A column could not be named."};
    const size_t K = lay.names.size();
    const size_t first = lay.headings ? 1 : 0;
    const size_t rows = std::min<size_t>(t.records() - first, PREVIEW_ROWS);
    if (rows == 0) return {"198", "The file holds no rows to preview."};
    std::vector<std::string> out = {"0", "", std::to_string(K), std::to_string(rows)};
    for (const std::string& n : lay.names) out.push_back(n);
    for (size_t c = 0; c < K; ++c) {
        const uint8_t kind = c < t.kinds.size() ? t.kinds[c] : 0;
        const bool str = ds_is_string(lay.types[c]);
        out.push_back(kind == 1 ? "%2s" : kind == 2 ? "%-2s" : str ? "%1s" : "%-1s");
    }
    for (size_t r = first; r < first + rows; ++r) out.push_back(std::to_string(t.row_of(r)));
    for (size_t r = first; r < first + rows; ++r)
        for (size_t c = 0; c < K; ++c) {
            if (c >= t.width(r)) {
                out.push_back(ds_is_string(lay.types[c]) ? "" : ".");
                continue;
            }
            size_t len;
            const size_t k = t.first[r] + c;
            const char* p = t.cell(k, &len);
            len = std::min<size_t>(len, IO_SHEET_FIELD_MAX);
            if (ds_is_string(lay.types[c]))
                out.emplace_back(p, io_sheet_na_emptied(t, lay, k, c) ? 0 : strnlen(p, len));
            else
                out.push_back(numeric_text(p, len, lay.values[k]));
        }
    return out;
}

jobjectArray JNICALL split(JNIEnv* env, jclass, jobjectArray args)
{
    std::vector<std::string> a;
    const jsize n = args ? env->GetArrayLength(args) : 0;
    for (jsize i = 0; i < n; ++i) {
        auto s = static_cast<jstring>(env->GetObjectArrayElement(args, i));
        java_arg_text t(env, s);
        a.emplace_back(t.ok() ? t.c_str() : "");
        if (s) env->DeleteLocalRef(s);
    }
    const std::vector<std::string> out = java_on_main([&] {
        // The failures go back as texts, nothing printed.
        java_quiet_scope quiet;
        return preview(a);
    });
    return java_str_array(env, out);
}

const JNINativeMethod methods[] = {
    java_native("split", "([Ljava/lang/String;)[Ljava/lang/String;", split),
};

}  // namespace
}  // namespace java_nat_preview_local

std::span<const JNINativeMethod> java_nat_preview() { return java_nat_preview_local::methods; }
