#include "gui/shell/shell_script.h"

#include <QRegularExpression>
#include <QWidget>
#include <cstdarg>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/events.h"
#include "core/hooks.h"
#include "core/key_ring.h"
#include "core/mem_alloc.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/output_stream.h"
#include "core/results.h"
#include "core/startup.h"
#include "core/strutil.h"
#include "core/window_title.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/strl.h"
#include "data/vlabels.h"
#include "gui/shell/shell_bootstrap.h"
#include "gui/shell/shell_loc.h"
#include "gui/shell/shell_string.h"
#include "interp/expr/cvals.h"
#include "interp/exec/dispatch.h"
#include "interp/exec/input.h"
#include "interp/macro/macro.h"
#include "interp/syntax/names.h"
#include "interp/exec/prefix.h"
#include "interp/exec/scalars.h"
#include "matrix/mat/mat_ref.h"
#include "matrix/stripes/stripes.h"
#include "unicode/loc_tables.h"

void (*script_data_changed_hook)() = nullptr;

namespace {

constexpr int NAME_BUFFER = 129;         // engine names: 128 bytes and the terminator
constexpr long LINE_MAX_CHARS = 8192;    // a longer line is refused, not cut
constexpr int LINE_BUFFER = 8193;        // what a line may take in bytes, with the terminator
constexpr int CVAL_TEXT_BUFFER = PATH_MAX_ORVEL;   // a c() text: 5286 bytes and the terminator
constexpr int LABEL_BUFFER = 2049;       // a value's label: 2048 bytes and the terminator
constexpr int STRIPE_FULL_NAMES = 3;     // a stripe's names with their equations

// Answers of DoCommand that stop a run of lines.
constexpr int RC_NOT_ALLOWED = 10001;
constexpr int RC_TOO_LONG = 1004;

using args_t = QVariantList;

// ---- Answers ---------------------------------------------------------------------

// The error text of a key: its "ui_ex" text, a _FMT one filled with what
// the format reads (one argument, "%d", "%ld" or "%s"); the key itself
// where no table defines it, as in a headless session.
QString error_text(const char* key, const char* fmt = nullptr, ...)
{
    const QString pattern = localizedUIEXStringForCKey(key);
    if (!fmt || pattern == QString::fromUtf8(key)) return pattern;
    char buf[1024];
    va_list args;
    va_start(args, fmt);
    const char* filled = loc_format_v(buf, sizeof buf, "ui_ex", key, fmt, args);
    va_end(args);
    return filled ? stringWithOrvelString(filled) : pattern;
}

void fail(script_answer* out, int number, QVariant value, QString text)
{
    out->value = std::move(value);
    out->error = number;
    out->text = std::move(text);
}

// "none": an invalid variant.
const QVariant none;

// ---- Arguments --------------------------------------------------------------------

QVariant arg(const args_t& a, int i) { return i < a.size() ? a[i] : QVariant(); }

// A name trimmed and put into an engine buffer (cut at a character).
QByteArray engine_name(const QVariant& v)
{
    char buf[NAME_BUFFER];
    getOrvelString(v.toString().trimmed(), buf, sizeof buf);
    return QByteArray(buf);
}

// Quiet while engine lookups report what they do not find: the answer goes
// to the script, not to the Results.
struct quiet_scope {
    uint8_t old = out_threshold;
    quiet_scope() { out_threshold = 255; }
    ~quiet_scope() { out_threshold = old; }
    quiet_scope(const quiet_scope&) = delete;
    quiet_scope& operator=(const quiet_scope&) = delete;
};

// The variables a script sees: every one but the hidden estimation-sample
// marker, numbered from 1 without it.
struct var_view {
    int32_t hidden = syn_var_index("(e)");  // its number, 0 when there is none
    int32_t count() const { return static_cast<int32_t>(ds_K) - (hidden ? 1 : 0); }
    int32_t real(int32_t i) const { return hidden && i >= hidden ? i + 1 : i; }
    int32_t shown(int32_t v) const { return hidden && v > hidden ? v - 1 : v; }
};

// The variable (its real number) an exact name or a unique abbreviation
// names; 0 for none.
int32_t var_by_name(const QByteArray& name)
{
    if (name.isEmpty() || ds_K == 0) return 0;
    quiet_scope quiet;
    const int32_t v = syn_var_find(name.constData(), 11, 0);
    return v >= 1 && static_cast<uint32_t>(v) <= ds_K && v != var_view().hidden ? v : 0;
}

const char* var_name(int32_t v) { return ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE; }
const char* var_vlab(int32_t v) { return ds_lbl + static_cast<size_t>(v - 1) * DS_NAME_SIZE; }

QString engine_text(const char* s) { return stringWithOrvelString(s); }

// The first max bytes of a text, never cut inside a character.
QString engine_text_cut(const char* s, int64_t len, int64_t max)
{
    int64_t n = len < max ? len : max;
    if (n < len)
        while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
    return engine_text(std::string(s, static_cast<size_t>(n)).c_str());
}

// ---- Running commands -------------------------------------------------------------

bool is_abbrev(const QString& word, const char* full, int min)
{
    const QString f = QString::fromLatin1(full);
    return word.size() >= min && word.size() <= f.size() && f.startsWith(word);
}

// Lines that open a block needing more lines than the one given.
bool is_program_def(const QStringList& w)
{
    return w.size() >= 2 && is_abbrev(w[0], "program", 3) && is_abbrev(w[1], "define", 2);
}
bool is_input(const QStringList& w) { return w.size() >= 2 && is_abbrev(w[0], "input", 3); }

// Why a line stopped a run of lines without running, with the code it
// answers.
enum class refused { no, not_allowed, too_long, busy };

// One line: its return code, or the code of why it did not run.
int do_line(const QString& raw, bool add_to_review, refused* why)
{
    *why = refused::no;
    const QString line = raw.trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1String("exit"))) return 0;
    const QStringList words = line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    if (is_program_def(words) || is_input(words)) return *why = refused::not_allowed, RC_NOT_ALLOWED;
    if (line.toUcs4().size() > LINE_MAX_CHARS) return *why = refused::too_long, RC_TOO_LONG;
    char text[LINE_BUFFER];
    getOrvelString(line, text, sizeof text);
    int32_t rc = 0;
    // A busy engine (starting, or running a command that pumps the events
    // this request came in with) runs nothing, and says so: a 0 would tell
    // the caller the line ran.
    if (!exec_from_gui(text, &rc, 1)) return *why = refused::busy, SCRIPT_RC_BUSY;
    gui_refresh_title(0);
    if (script_data_changed_hook) script_data_changed_hook();
    if (add_to_review) {
        gui_review_push(text, 1);
        gui_review_record_rc(rc);
    }
    return rc;
}

void do_command(const args_t& a, script_answer* out)
{
    const bool stop_on_error = arg(a, 1).toBool(), add_to_review = arg(a, 2).toBool();
    const QStringList lines = arg(a, 0).toString().split(QRegularExpression(QStringLiteral("[\\n\\r\\x{2028}\\x{2029}]")));
    int rc = 0;
    for (const QString& l : lines) {
        refused why = refused::no;
        rc = do_line(l, add_to_review, &why);
        switch (why) {
        case refused::not_allowed:
            return fail(out, SCRIPT_ERR_PARAM, rc, error_text("SCRIPT_ERR_NOT_ALLOWED_WHEN_USING_DOCOMMAND"));
        case refused::too_long: return fail(out, SCRIPT_ERR_PARAM, rc, error_text("SCRIPT_ERR_COMMAND_TOO_LONG"));
        case refused::busy: return script_busy_answer(out);
        case refused::no: break;
        }
        if (rc && stop_on_error)
            return fail(out, SCRIPT_ERR_PARAM, rc, error_text("SCRIPT_ERR_COMMAND_RESULTED_IN_NON_ZERO_RETURN_CODE"));
    }
    out->value = rc;
}

void do_command_async(const args_t& a, script_answer* out)
{
    const QString text = arg(a, 0).toString().trimmed();
    if (text.toUcs4().size() > LINE_MAX_CHARS)
        return fail(out, SCRIPT_ERR_PARAM, RC_TOO_LONG, error_text("SCRIPT_ERR_COMMAND_TOO_LONG"));
    execStringAndEcho(text, true);
    out->value = 0;
}

void is_free(const args_t&, script_answer* out) { out->value = script_engine_free() ? 1 : 0; }

void show_app(const args_t& a, script_answer* out)
{
    QWidget* w = shell_main_window();
    if (w) {
        if (arg(a, 0).toInt() == 1) w->hide();
        else w->show();
    }
    out->value = 0;
}

// ---- Macros, scalars and results ------------------------------------------------

void macro_value(const args_t& a, script_answer* out)
{
    int32_t len = 0;
    const char* v = mac_find_len(engine_name(arg(a, 0)).constData(), &len);
    out->value = v ? engine_text(v) : QString();
}

void scalar_type(const args_t& a, script_answer* out)
{
    int32_t len = 0;
    if (scalar_exists(engine_name(arg(a, 0)).constData(), &len)) out->value = 0;
    else out->value = len == 0 ? 1 : 2;
}

void scalar_numeric(const args_t& a, script_answer* out)
{
    quiet_scope quiet;
    double x = MV_SYS;
    const int32_t rc = scalar_get(engine_name(arg(a, 0)).constData(), &x, 0);
    if (rc == 109 || rc == 111) return fail(out, SCRIPT_ERR_PARAM, MV_SYS, error_text("SCRIPT_ERR_UNRECOGNIZED_SCALAR_NAME"));
    if (rc) return fail(out, SCRIPT_ERR_NO_VALUE, MV_SYS, QString());
    out->value = x;
}

void scalar_string(const args_t& a, script_answer* out)
{
    quiet_scope quiet;
    const QByteArray name = engine_name(arg(a, 0));
    strl_gso* value = nullptr;
    const int32_t rc = scalar_get_str(name.constData(), &value, 0);
    if (rc == 109 || rc == 111)
        return fail(out, SCRIPT_ERR_PARAM, QString(), error_text("SCRIPT_ERR_UNRECOGNIZED_SCALAR_NAME"));
    if (rc || !value) return fail(out, SCRIPT_ERR_NO_VALUE, QString(), QString());
    int64_t len = 0;
    const char* bytes = strl_gso_text(value, &len);
    out->value = engine_text(std::string(bytes, static_cast<size_t>(len)).c_str());
    strl_gso_free(value);
}

// e(x) 5, r(x) 3, s(x) 6, c(x) 8 with the inner name; anything else whole,
// class 4 (what the running program returns). Names cut to 128 bytes.
int result_class(const QString& text, QByteArray* name)
{
    const QString t = text.trimmed();
    static const struct {
        char letter;
        int cls;
    } wrappers[] = {{'e', RES_CLASS_E}, {'r', RES_CLASS_R}, {'s', RES_CLASS_S}, {'c', 8}};
    int cls = RES_CLASS_RETURN;
    QString inner = t;
    for (const auto& w : wrappers) {
        if (t.size() >= 3 && t[0] == QLatin1Char(w.letter) && t[1] == '(' && t.endsWith(')')) {
            inner = t.mid(2, t.size() - 3);
            cls = w.cls;
            break;
        }
    }
    char buf[NAME_BUFFER];
    getOrvelString(inner, buf, sizeof buf);
    *name = QByteArray(buf);
    return cls;
}

int32_t matrix_dim(const QByteArray& ref, int what);

// e(b), e(V) and e(Cns) are no saved results of their own but the
// estimation's matrices: they are matrices to a script too.
bool is_est_matrix(int cls, const QByteArray& name)
{
    return cls == RES_CLASS_E && mat_est_internal_name(name.constData()) && matrix_dim("e(" + name + ")", 0) >= 0;
}

void return_type(const args_t& a, script_answer* out)
{
    QByteArray name;
    const int cls = result_class(arg(a, 0).toString(), &name);
    if (cls == 8) {
        const char* text = nullptr;
        double number = 0;
        out->value = set_cval(name.constData(), &text, &number);
        return;
    }
    switch (res_find(cls, name.constData())) {
    case RES_FOUND_MATRIX: out->value = 3; break;
    case RES_FOUND_SCALAR: out->value = 1; break;
    case RES_FOUND_MACRO: out->value = 2; break;
    default: out->value = is_est_matrix(cls, name) ? 3 : 0; break;
    }
}

void return_numeric(const args_t& a, script_answer* out)
{
    QByteArray name;
    const int cls = result_class(arg(a, 0).toString(), &name);
    if (cls == 8) {
        const char* text = nullptr;
        double number = 0;
        out->value = set_cval(name.constData(), &text, &number) == 1 ? number : MV_SYS;
        return;
    }
    res_find(cls, name.constData());
    out->value = res_found_value();
}

void return_string(const args_t& a, script_answer* out)
{
    QByteArray name;
    const int cls = result_class(arg(a, 0).toString(), &name);
    if (cls == 8) {
        char text[CVAL_TEXT_BUFFER];
        if (set_cval_text(name.constData(), text, sizeof text) != 2)
            return fail(out, SCRIPT_ERR_PARAM, QString(), error_text("SCRIPT_ERR_INVALID_RETURN_TYPE"));
        out->value = engine_text(text);
        return;
    }
    if (res_find(cls, name.constData()) == RES_FOUND_NONE && is_est_matrix(cls, name)) {
        out->value = QStringLiteral("matrix");
        return;
    }
    std::vector<char> text(static_cast<size_t>(macrolen) + 1);
    res_found_text(text.data(), static_cast<int64_t>(text.size()));
    out->value = engine_text(text.data());
}

// ---- Matrices ----------------------------------------------------------------------

// what 0 elements, 1 rows, 2 columns; -1 when the reference names no matrix.
int32_t matrix_dim(const QByteArray& ref, int what)
{
    quiet_scope quiet;
    int32_t n = -1;
    if (mat_dim_by_ref(ref.constData(), &n, what)) return -1;
    return n;
}

QByteArray matrix_ref(const args_t& a)
{
    char buf[MAT_REF_SIZE + 8];
    getOrvelString(arg(a, 0).toString().trimmed(), buf, sizeof buf);
    return QByteArray(buf);
}

void matrix_not_found(script_answer* out, const QByteArray& ref, QVariant value)
{
    fail(out, SCRIPT_ERR_NO_VALUE, std::move(value), error_text("SCRIPT_ERR_UNABLE_TO_FIND_MATRIX_FMT", "%s", ref.constData()));
}

void matrix_data(const args_t& a, script_answer* out)
{
    const QByteArray ref = matrix_ref(a);
    const int32_t n = matrix_dim(ref, 0);
    if (n < 0) return matrix_not_found(out, ref, QVariant::fromValue(QList<double>()));
    QList<double> values;
    try {
        values.resize(n);
    } catch (const std::bad_alloc&) {
        return fail(out, SCRIPT_ERR_NO_MEMORY, QVariant::fromValue(QList<double>()), error_text("SCRIPT_ERR_UNABLE_TO_ALLOCATE_MEMORY_FOR_MATRIX"));
    }
    quiet_scope quiet;
    if (n > 0 && mat_values_by_ref(ref.constData(), values.data())) return matrix_not_found(out, ref, QVariant::fromValue(QList<double>()));
    out->value = QVariant::fromValue(values);
}

void matrix_names(const args_t& a, script_answer* out, int columns)
{
    const QByteArray ref = matrix_ref(a);
    const int32_t n = matrix_dim(ref, columns ? 2 : 1);
    if (n < 0) return matrix_not_found(out, ref, QStringList());
    const int64_t size = static_cast<int64_t>(n) * (MS_EQ_MAX + MS_SPEC_NAME_MAX + 64) + 64;
    std::unique_ptr<char[]> area(size <= INT32_MAX ? new (std::nothrow) char[static_cast<size_t>(size)] : nullptr);
    std::unique_ptr<char*[]> pointers(new (std::nothrow) char*[static_cast<size_t>(n) + 1]);
    const QString no_memory = error_text("SCRIPT_ERR_UNABLE_TO_ALLOCATE_MEMORY_FOR_MATRIX_NAMES");
    if (!area || !pointers) return fail(out, SCRIPT_ERR_NO_MEMORY, QStringList(), no_memory);
    quiet_scope quiet;
    const int32_t rc =
        mat_names_by_ref(ref.constData(), pointers.get(), area.get(), static_cast<int32_t>(size), columns, STRIPE_FULL_NAMES);
    if (rc == 1000) return fail(out, SCRIPT_ERR_NO_MEMORY, QStringList(), no_memory);
    if (rc) return matrix_not_found(out, ref, QStringList());
    QStringList names;
    for (int32_t i = 0; i < n; ++i) names << engine_text(pointers[i]);
    out->value = names;
}

void matrix_dim_answer(const args_t& a, script_answer* out, int what)
{
    const QByteArray ref = matrix_ref(a);
    const int32_t n = matrix_dim(ref, what);
    if (n < 0) return matrix_not_found(out, ref, none);
    out->value = n;
}

// ---- Variables --------------------------------------------------------------------

// The real number of the variable a script's index names.
bool index_ok(const QVariant& v, int32_t* out)
{
    const var_view view;
    bool ok = false;
    const qlonglong i = v.toLongLong(&ok);
    if (!ok || i < 1 || i > view.count()) return false;
    *out = view.real(static_cast<int32_t>(i));
    return true;
}

void index_out_of_bounds(script_answer* out)
{
    fail(out, SCRIPT_ERR_PARAM, none, error_text("SCRIPT_ERR_VARIABLE_INDEX_OUT_OF_BOUNDS_FMT", "%d", var_view().count()));
}

void variable_not_found(script_answer* out, const QVariant& name, int number)
{
    char buf[NAME_BUFFER];
    getOrvelString(name.toString(), buf, sizeof buf);
    fail(out, number, none, error_text("SCRIPT_ERR_VARIABLE_NOT_FOUND_FMT", "%s", buf));
}

void variable_index(const args_t& a, script_answer* out)
{
    const int32_t v = var_by_name(engine_name(arg(a, 0)));
    if (!v) return index_out_of_bounds(out);
    out->value = var_view().shown(v);
}

void variable_label(const args_t& a, script_answer* out)
{
    const int32_t v = var_by_name(engine_name(arg(a, 0)));
    if (!v) return variable_not_found(out, arg(a, 0), SCRIPT_ERR_NO_VALUE);
    char label[DS_VARLABEL_BYTES + 1];
    out->value = engine_text(ds_get_varlabel(static_cast<uint32_t>(v), label));
}

// One text per variable, in variable order.
QStringList per_variable(const std::function<QString(int32_t)>& text)
{
    const var_view view;
    QStringList all;
    all.reserve(view.count());
    for (int32_t i = 1; i <= view.count(); ++i) all << text(view.real(i));
    return all;
}

void variable_label_array(const args_t&, script_answer* out)
{
    out->value = per_variable([](int32_t v) {
        char label[DS_VARLABEL_BYTES + 1];
        return engine_text(ds_get_varlabel(static_cast<uint32_t>(v), label));
    });
}

void variable_name(const args_t& a, script_answer* out)
{
    int32_t v = 0;
    if (!index_ok(arg(a, 0), &v)) return index_out_of_bounds(out);
    out->value = engine_text(var_name(v));
}

void variable_name_array(const args_t&, script_answer* out)
{
    out->value = per_variable([](int32_t v) { return engine_text(var_name(v)); });
}

void variable_type(const args_t& a, script_answer* out)
{
    const int32_t v = var_by_name(engine_name(arg(a, 0)));
    out->value = v ? script_type_code(ds_typ[v - 1]) : 0;
}

void variable_type_array(const args_t&, script_answer* out)
{
    const var_view view;
    QList<int> codes;
    codes.reserve(view.count());
    for (int32_t i = 1; i <= view.count(); ++i) codes << script_type_code(ds_typ[view.real(i) - 1]);
    out->value = QVariant::fromValue(codes);
}

void variable_vallabel(const args_t& a, script_answer* out)
{
    int32_t v = 0;
    if (!index_ok(arg(a, 0), &v)) return index_out_of_bounds(out);
    out->value = engine_text(var_vlab(v));
}

void variable_vallabel_array(const args_t&, script_answer* out)
{
    out->value = per_variable([](int32_t v) { return engine_text(var_vlab(v)); });
}

// ---- Value labels -----------------------------------------------------------------

void vallabel_count(const args_t& a, script_answer* out) { out->value = vl_count(engine_name(arg(a, 0)).constData()); }

void vallabel_for_value(const args_t& a, script_answer* out)
{
    const vl_set* set = vl_find(engine_name(arg(a, 0)).constData());
    char label[LABEL_BUFFER];
    if (!set || !vl_label_of(set, label, -1, sizeof label, static_cast<double>(arg(a, 1).toInt()))) {
        out->value = none;
        return;
    }
    out->value = engine_text(label);
}

// Each entry of a set in the set's order; false when there is no such set.
bool vallabel_entries(const args_t& a, script_answer* out, const std::function<void(double, const char*)>& each)
{
    const vl_set* set = vl_find(engine_name(arg(a, 0)).constData());
    if (!set) {
        fail(out, SCRIPT_ERR_NO_VALUE, QVariantList(), error_text("SCRIPT_ERR_COULD_NOT_FIND_VALUE_LABEL"));
        return false;
    }
    const int32_t n = vl_count_of(set);
    for (int32_t i = 0; i < n; ++i) {
        const char* text = nullptr;
        int32_t code = 0;
        vl_entry_ptr(set, i, &text, &code);
        each(vl_value_of_code(code), text);
    }
    return true;
}

void vallabel_values(const args_t& a, script_answer* out)
{
    QList<double> values;
    if (vallabel_entries(a, out, [&](double x, const char*) { values << x; })) out->value = QVariant::fromValue(values);
}

void vallabel_labels(const args_t& a, script_answer* out)
{
    QStringList labels;
    if (vallabel_entries(a, out, [&](double, const char* t) { labels << engine_text(t); })) out->value = labels;
}

// ---- Variable data ----------------------------------------------------------------

enum class data_kind { numeric, string, strl };

// The observation range of the named arguments, checked: false after the
// error (obsStart above obsEnd is an empty range, not an error).
bool obs_range(const args_t& a, int64_t* first, int64_t* last, script_answer* out)
{
    const QVariant s = arg(a, 1), e = arg(a, 2);
    *first = s.isValid() ? s.toLongLong() : 1;
    *last = e.isValid() ? e.toLongLong() : static_cast<int64_t>(ds_N);
    if (*first < 1 || *last > static_cast<int64_t>(ds_N)) {
        fail(out, SCRIPT_ERR_PARAM, none,
             error_text("SCRIPT_ERR_OBSTART_AND_OBSEND_OUT_OF_RANGE_FMT", "%ld", static_cast<long>(ds_N)));
        return false;
    }
    return true;
}

void variable_data_of(int32_t v, const args_t& a, data_kind want, script_answer* out)
{
    int64_t first = 0, last = 0;
    if (!obs_range(a, &first, &last, out)) return;
    const uint16_t type = ds_typ[v - 1];
    const uint32_t var = static_cast<uint32_t>(v);
    if (want == data_kind::strl) {
        if (!ds_is_strl(type)) return fail(out, SCRIPT_ERR_PARAM, none, error_text("SCRIPT_ERR_VARIABLE_TYPE_IS_NOT_STRL"));
        QVariantList values;
        for (int64_t o = first; o <= last; ++o) {
            dsablobdf* blob = nullptr;
            strl_gso* value = nullptr;
            ds_get_strl(ds_current, var, static_cast<uint32_t>(o), &blob, &value);
            int64_t len = 0;
            const char* bytes = strl_gso_text(value, &len);
            // An empty cell is an empty text like any other.
            if (!strl_is_status(value) && value->type == STRL_BINARY)
                values << QByteArray(bytes, static_cast<qsizetype>(len));
            else
                values << engine_text(std::string(bytes, static_cast<size_t>(len)).c_str());
        }
        out->value = values;
        return;
    }
    const bool is_string = ds_is_string(type);
    if (is_string != (want == data_kind::string)) {
        return fail(out, SCRIPT_ERR_PARAM, none,
                    error_text(is_string ? "SCRIPT_ERR_VARIABLE_TYPE_IS_STRING_REQUESTED_NUMERIC"
                                         : "SCRIPT_ERR_VARIABLE_TYPE_IS_NUMERIC_REQUESTED_STRING"));
    }
    if (want == data_kind::numeric) {
        QList<double> values;
        if (last >= first) values.resize(static_cast<qsizetype>(last - first + 1));
        double* at = values.data();
        for (int64_t o = first; o <= last; ++o) *at++ = ds_get_num(ds_current, var, static_cast<uint32_t>(o));
        out->value = QVariant::fromValue(values);
        return;
    }
    QStringList values;
    if (last >= first) values.reserve(static_cast<qsizetype>(last - first + 1));
    char cell[ST_STR_MAX + 3];
    for (int64_t o = first; o <= last; ++o) {
        const uint32_t obs = static_cast<uint32_t>(o);
        if (ds_is_strl(type)) {
            int64_t len = 0;
            const char* bytes = ds_strl_text(ds_current, var, obs, &len);
            values << engine_text_cut(bytes, len, ST_STR_MAX);
        } else {
            values << engine_text(ds_get_str(ds_current, var, obs, cell));
        }
    }
    out->value = values;
}

void variable_data(const args_t& a, script_answer* out, data_kind want)
{
    int32_t v = 0;
    if (!index_ok(arg(a, 0), &v)) return index_out_of_bounds(out);
    variable_data_of(v, a, want, out);
}

void variable_data_from_name(const args_t& a, script_answer* out, data_kind want)
{
    const int32_t v = var_by_name(engine_name(arg(a, 0)));
    if (!v) return variable_not_found(out, arg(a, 0), SCRIPT_ERR_PARAM);
    variable_data_of(v, a, want, out);
}

void variable_is_strl(const args_t& a, script_answer* out)
{
    const int32_t v = var_by_name(engine_name(arg(a, 0)));
    if (!v) return variable_not_found(out, arg(a, 0), SCRIPT_ERR_PARAM);
    out->value = ds_is_strl(ds_typ[v - 1]);
}

// ---- Utilities --------------------------------------------------------------------

void is_missing(const args_t& a, script_answer* out) { out->value = mv_is_missing(arg(a, 0).toDouble()); }
void get_missing(const args_t&, script_answer* out) { out->value = MV_SYS; }
void set_break(const args_t&, script_answer* out)
{
    util_break_request();
    out->value = none;
}
void error_code(const args_t&, script_answer* out) { out->value = cmd_capture_rc; }

using handler = std::function<void(const args_t&, script_answer*)>;

const std::unordered_map<QString, handler>& commands()
{
    static const std::unordered_map<QString, handler> table = {
        {"DoCommand", do_command},
        {"DoCommandAsync", do_command_async},
        {"UtilIsOrvelFree", is_free},
        {"UtilIsOrvelFreeEvent", [](const args_t&, script_answer* out) { out->value = 0; }},
        {"UtilShowOrvel", show_app},
        {"MacroValue", macro_value},
        {"ScalarType", scalar_type},
        {"ScalarNumeric", scalar_numeric},
        {"ScalarString", scalar_string},
        {"OvReturnType", return_type},
        {"OvReturnNumeric", return_numeric},
        {"OvReturnString", return_string},
        {"MatrixData", matrix_data},
        {"MatrixRowNames", [](const args_t& a, script_answer* out) { matrix_names(a, out, 0); }},
        {"MatrixColNames", [](const args_t& a, script_answer* out) { matrix_names(a, out, 1); }},
        {"MatrixRowDim", [](const args_t& a, script_answer* out) { matrix_dim_answer(a, out, 1); }},
        {"MatrixColDim", [](const args_t& a, script_answer* out) { matrix_dim_answer(a, out, 2); }},
        {"OvVariableIndex", variable_index},
        {"VariableLabel", variable_label},
        {"VariableLabelArray", variable_label_array},
        {"OvVariableName", variable_name},
        {"VariableNameArray", variable_name_array},
        {"VariableType", variable_type},
        {"VariableTypeArray", variable_type_array},
        {"VariableValLabel", variable_vallabel},
        {"VariableValLabelArray", variable_vallabel_array},
        {"VariableValLabelCount", vallabel_count},
        {"VariableValLabelForValue", vallabel_for_value},
        {"VariableValLabelValueArray", vallabel_values},
        {"VariableValLabelLabelArray", vallabel_labels},
        {"VariableDataNumeric", [](const args_t& a, script_answer* out) { variable_data(a, out, data_kind::numeric); }},
        {"VariableDataString", [](const args_t& a, script_answer* out) { variable_data(a, out, data_kind::string); }},
        {"VariableDataStrL", [](const args_t& a, script_answer* out) { variable_data(a, out, data_kind::strl); }},
        {"VariableDataNumericFromName",
         [](const args_t& a, script_answer* out) { variable_data_from_name(a, out, data_kind::numeric); }},
        {"VariableDataStringFromName",
         [](const args_t& a, script_answer* out) { variable_data_from_name(a, out, data_kind::string); }},
        {"VariableDataStrLFromName",
         [](const args_t& a, script_answer* out) { variable_data_from_name(a, out, data_kind::strl); }},
        {"VariableIsStrLFromName", variable_is_strl},
        {"UtilIsOvMissingValue", is_missing},
        {"UtilGetOvMissingValue", get_missing},
        {"UtilSetOrvelBreak", set_break},
        {"UtilOrvelErrorCode", error_code},
    };
    return table;
}

}  // namespace

bool script_typed_line_pending() { return exec_typed_line_pending(); }

void script_busy_answer(script_answer* out)
{
    fail(out, SCRIPT_ERR_PARAM, SCRIPT_RC_BUSY, error_text("SCRIPT_ERR_ORVEL_BUSY"));
}

bool script_engine_free() { return exec_gui_free(); }

int script_type_code(uint16_t t)
{
    if (t >= 1 && t <= 244) return t;
    if (ds_is_str(t) && t > 244) return 244;
    if (ds_is_strl(t)) return 244;
    switch (t) {
    case ST_BYTE:
    case ST_BYTE_1MV: return 251;
    case ST_INT:
    case ST_INT_1MV: return 252;
    case ST_LONG:
    case ST_LONG_1MV: return 253;
    case ST_FLOAT:
    case ST_FLOAT_1MV: return 254;
    case ST_DOUBLE:
    case ST_DOUBLE_1MV: return 255;
    default: return 0;
    }
}

bool script_perform(const QString& name, const QVariantList& args, script_answer* out)
{
    const auto& table = commands();
    const auto it = table.find(name);
    if (it == table.end()) return false;
    *out = script_answer{};
    it->second(args, out);
    return true;
}
